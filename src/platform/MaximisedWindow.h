#pragma once

class QWidget;

namespace kavro::platform {

// Makes a top-level window open maximised wherever it is shown. The maximised state is the
// request a window manager honours; where none runs (a bare X server such as Xvfb) the request
// goes unanswered, so the window's own geometry is first set to its screen's available area
// and the window fills it either way. Call before the window is shown.
void openMaximised(QWidget& window);

}  // namespace kavro::platform
