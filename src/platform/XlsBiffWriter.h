#pragma once
#include "platform/Spreadsheet.h"

#include <QByteArray>

namespace kavro::platform {

// The "Workbook" stream of an Excel 97-2003 (BIFF8) workbook holding the sheets: workbook
// globals (fonts, formats, cell styles, sheet list, shared strings), then one worksheet
// substream per sheet. An AppError when a sheet breaks the format's limits (65,536 rows,
// 256 columns). writeXls wraps it in a compound document and puts it in place.
QByteArray biffWorkbookStream(const QList<Sheet>& sheets);

// The whole .xls file writeXls puts in place (the stream in its compound document), for a caller
// that writes it into a file of its own; the same checks and AppErrors.
QByteArray xlsFileBytes(const QList<Sheet>& sheets);

}  // namespace kavro::platform
