#pragma once
#include "platform/Spreadsheet.h"

#include <QByteArray>

namespace kavro::platform {

// The bytes of an .xlsx workbook holding the sheets (libxlsxwriter works on a private temporary
// folder); an AppError when a sheet cannot be written. writeXlsx puts them in place.
QByteArray xlsxWorkbookBytes(const QList<Sheet>& sheets);

}  // namespace kavro::platform
