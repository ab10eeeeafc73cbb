#pragma once

class QFileDialog;

namespace kavro::platform {

// Qt's own file dialog as the product shows it: Brazilian Portuguese whatever the machine's
// locale. The desktop's dialog is never used (it speaks the machine's language); the dialog's
// texts come from Qt's translation while the library is loaded, and its file list shows types,
// sizes and dates by the fixed regional settings (Qt writes the last two by the machine's
// locale and its types in English).
void prepareFileChooser(QFileDialog& chooser);

}  // namespace kavro::platform
