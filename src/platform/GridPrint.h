#pragma once
#include <QString>

class QPrinter;
class QTableView;

namespace kavro::platform {

// Page set-up of a printed grid.
struct GridPrintLayout {
    bool landscape = false;
    double marginMm = 12.7;        // left, top, right and bottom
    double headerMm = 6.35;        // band above the rows (the title)
    double footerMm = 6.35;        // band below the rows (the page number)
    bool shading = true;           // grey column titles
    bool fitToPageWidth = true;    // columns scaled to the page width
};

// Paints the grid's visible columns and every row (as the grid shows them, hidden columns left
// out) on the printer: the column titles at the top of each page, the title in the header band
// and "Página n de m" in the footer band.
void paintGrid(QPrinter& printer, const QTableView& grid, const QString& title, const GridPrintLayout& layout);

}  // namespace kavro::platform
