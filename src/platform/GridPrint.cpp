/*
 * Draws the visible rows and columns of a table view as a ruled table over one or more printer
 * pages. It first measures the cell texts to choose a type size, then fixes the column widths, row
 * height and page count, and only then draws page by page. Measuring and drawing take their text
 * from the same helper, so the widths suit what is printed.
 */
#include "platform/GridPrint.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTableView>

#include <algorithm>

namespace kavro::platform {

namespace {

// The model's column number and its width in printer pixels.
struct Coluna {
    int section;
    double largura;
};

QString textoCelula(const QAbstractItemModel& model, int row, int column);

// The visible columns, each as wide as its title or its widest cell in `metricas`.
QVector<Coluna> colunasVisiveis(const QTableView& grid, const QVector<int>& linhas, const QFontMetricsF& metricas,
                                const QFontMetricsF& metricasTitulo, double recuo) {
    QVector<Coluna> colunas;
    const QAbstractItemModel& model = *grid.model();
    for (int c = 0; c < model.columnCount(); ++c) {
        if (grid.isColumnHidden(c)) continue;
        double w = metricasTitulo.horizontalAdvance(model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        for (int r : linhas) w = std::max(w, metricas.horizontalAdvance(textoCelula(model, r, c)));
        // Adds the inset on both sides and one pixel more: a text 50 wide with an inset of 2 gets
        // 55.
        colunas.push_back({c, w + 2 * recuo + 1});
    }
    return colunas;
}

double larguraTotal(const QVector<Coluna>& colunas) {
    double total = 0;
    for (const Coluna& c : colunas) total += c.largura;
    return total;
}

QString textoCelula(const QAbstractItemModel& model, int row, int column) {
    const QModelIndex index = model.index(row, column);
    // A valid check state marks a tick column, printed as X or left blank; other cells print their
    // display text.
    const QVariant check = model.data(index, Qt::CheckStateRole);
    if (check.isValid()) return check.toInt() == Qt::Checked ? QStringLiteral("X") : QString();
    return model.data(index, Qt::DisplayRole).toString();
}

Qt::Alignment alinhamento(const QAbstractItemModel& model, int row, int column) {
    const QVariant a = model.data(model.index(row, column), Qt::TextAlignmentRole);
    // The alignment is read back as a plain int, and a model that gives none gets left and
    // vertically centred.
    return a.isValid() ? Qt::Alignment(a.toInt()) : (Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

void paintGrid(QPrinter& printer, const QTableView& grid, const QString& title, const GridPrintLayout& layout) {
    // Orientation and margins come first because the page rectangle read below depends on them.
    printer.setPageOrientation(layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(layout.marginMm, layout.marginMm, layout.marginMm, layout.marginMm),
                           QPageLayout::Millimeter);

    QPainter painter(&printer);
    const QRectF pagina = printer.pageLayout().paintRectPixels(printer.resolution());
    // An inch is 25.4 mm, so at 300 dots per inch a 6.35 mm band takes 75 pixels.
    const double pxPorMm = printer.resolution() / 25.4;
    const double cabecalho = layout.headerMm * pxPorMm;
    const double rodape = layout.footerMm * pxPorMm;
    const QRectF area(0, cabecalho, pagina.width(), pagina.height() - cabecalho - rodape);

    const QAbstractItemModel& model = *grid.model();
    QVector<int> linhas;
    for (int r = 0; r < model.rowCount(); ++r)
        if (!grid.isRowHidden(r)) linhas << r;

    // Columns as wide as their contents; fitted to the page width, with a smaller type when
    // the contents do not fit at the usual size.
    const double recuo = 2;
    QFont fonte = grid.font();
    fonte.setPointSizeF(8);
    QFont negrito = fonte;
    negrito.setBold(true);
    QVector<Coluna> colunas;
    // Tries 8, 7.5 and so on down to 5 points, measuring again each time, and stops at the first
    // size that fits. If even 5 points is too wide, that size stays and the scaling below narrows
    // the columns. Without fitting to the page, the first pass at 8 points is final.
    for (double pontos = 8; pontos >= 5; pontos -= 0.5) {
        fonte.setPointSizeF(pontos);
        negrito.setPointSizeF(pontos);
        colunas = colunasVisiveis(grid, linhas, QFontMetricsF(fonte, &printer), QFontMetricsF(negrito, &printer), recuo);
        if (!layout.fitToPageWidth || larguraTotal(colunas) <= area.width()) break;
    }
    const double total = larguraTotal(colunas);
    // Scales both ways: widths 100 and 300 on an area of 800 become 200 and 600. The test on the
    // total avoids dividing by zero when no column is visible.
    if (layout.fitToPageWidth && total > 0)
        for (Coluna& c : colunas) c.largura = c.largura * area.width() / total;
    painter.setFont(fonte);
    const double alturaLinha = QFontMetricsF(fonte, &printer).height() * 1.4;

    // One row height is set aside for the titles: an area of 1000 with rows of 30 holds 32 rows.
    // The minimum of 1 keeps the next division valid on a very short page.
    const int porPagina = std::max(1, int((area.height() - alturaLinha) / alturaLinha));
    // Rounds up, so 65 rows at 32 a page need 3 pages. An empty grid still gets one page with its
    // titles.
    const int paginas = std::max(1, int((linhas.size() + porPagina - 1) / porPagina));
    for (int p = 0; p < paginas; ++p) {
        // The painter already starts on the first page, so only later ones are requested.
        if (p > 0) printer.newPage();
        painter.drawText(QRectF(0, 0, pagina.width(), cabecalho), Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.drawText(QRectF(0, pagina.height() - rodape, pagina.width(), rodape), Qt::AlignRight | Qt::AlignVCenter,
                         QString("Página %1 de %2").arg(p + 1).arg(paginas));

        double x = area.left();
        double y = area.top();
        painter.setFont(negrito);
        for (const Coluna& c : colunas) {
            const QRectF celula(x, y, c.largura, alturaLinha);
            if (layout.shading) painter.fillRect(celula, QColor(0xD8, 0xD8, 0xD8));
            painter.drawRect(celula);
            painter.drawText(celula.adjusted(recuo, 0, -recuo, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             model.headerData(c.section, Qt::Horizontal, Qt::DisplayRole).toString());
            x += c.largura;
        }
        painter.setFont(fonte);
        y += alturaLinha;

        const int inicio = p * porPagina;
        // The last page may be partly filled: with 65 rows at 32 a page, the third runs from 64 up
        // to but not including 65.
        const int fim = std::min<int>(linhas.size(), inicio + porPagina);
        // i counts printed rows and linhas[i] gives the model's row, so hidden rows leave no gap.
        for (int i = inicio; i < fim; ++i) {
            x = area.left();
            for (const Coluna& c : colunas) {
                const QRectF celula(x, y, c.largura, alturaLinha);
                painter.drawRect(celula);
                painter.drawText(celula.adjusted(recuo, 0, -recuo, 0), alinhamento(model, linhas[i], c.section),
                                 textoCelula(model, linhas[i], c.section));
                x += c.largura;
            }
            y += alturaLinha;
        }
    }
}

}  // namespace kavro::platform
