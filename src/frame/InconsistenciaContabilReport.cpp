/*
 * Prints the inconsistency rows on A4 portrait pages through a painter that measures in
 * millimetres. PagePainter converts to printer dots, draws texts and rules, and wraps long
 * descriptions; paint() keeps the vertical position y and starts a new page whenever the next line
 * would reach the footer. The page layout must be set before PagePainter is built, since it reads
 * resolution and paintable area once, in its constructor.
 */
#include "frame/InconsistenciaContabilReport.h"

#include "platform/Regional.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <QTextOption>

namespace kavro::frame {

namespace {
using platform::Regional::display;

// A fixed-width column of the table; the caption and the cell below it share the same width and
// alignment.
struct Column {
    const char* caption;
    double widthMm;
    Qt::Alignment alignment;
};

// Empresa, Data, Chave, Espécie, Documento; the description takes the rest of the width.
constexpr Column kColumns[] = {
    {"Empresa", 16, Qt::AlignRight},  {"Data", 34, Qt::AlignLeft},       {"Chave", 20, Qt::AlignRight},
    {"Espécie", 20, Qt::AlignLeft},   {"Documento", 24, Qt::AlignLeft},
};
// Blank space after each fixed column, counted also after the last one, so the description starts
// clear of Documento.
constexpr double kGapMm = 2;

// Paints one page after another in millimetres on the printer's paintable area.
class PagePainter {
public:
    PagePainter(QPrinter& printer, QPainter& painter) : m_printer(printer), m_painter(painter) {
        // There are 25.4 mm to the inch, so a 300 dpi printer has about 11.81 dots per millimetre.
        m_dotsPerMm = printer.resolution() / 25.4;
        QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
        m_widthMm = area.width() / m_dotsPerMm;
        m_heightMm = area.height() / m_dotsPerMm;
    }
    double widthMm() const { return m_widthMm; }
    double heightMm() const { return m_heightMm; }
    double px(double mm) const { return mm * m_dotsPerMm; }
    QRectF rect(double x, double y, double w, double h) const { return QRectF(px(x), px(y), px(w), px(h)); }

    // Callers choose the horizontal alignment; vertical centring is added here for every text.
    void text(double x, double y, double w, double h, const QString& s, Qt::Alignment a = Qt::AlignLeft) {
        m_painter.drawText(rect(x, y, w, h), int(a | Qt::AlignVCenter), s);
    }
    void line(double y) { m_painter.drawLine(QPointF(0, px(y)), QPointF(px(m_widthMm), px(y))); }
    // Measured against the printer rather than the screen, so the height matches what is printed.
    double lineHeightMm(const QFont& font) const {
        return QFontMetricsF(font, &m_printer).lineSpacing() / m_dotsPerMm;
    }
    // The lines of a text wrapped to a width.
    QStringList wrap(const QString& s, const QFont& font, double widthMm) const {
        // Each line feed in the text starts a new paragraph, laid out by itself. A word wider than
        // the column is broken inside, so no part of it is lost. Trimming removes the blank left
        // where a line was broken.
        QStringList lines;
        for (const QString& paragraph : s.split('\n')) {
            QTextLayout layout(paragraph, font, &m_printer);
            QTextOption option;
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                l.setLineWidth(px(widthMm));
                lines << paragraph.mid(l.textStart(), l.textLength()).trimmed();
            }
            layout.endLayout();
            if (paragraph.isEmpty()) lines << QString();
        }
        return lines;
    }
    QPainter& painter() { return m_painter; }

private:
    QPrinter& m_printer;
    QPainter& m_painter;
    double m_dotsPerMm;
    double m_widthMm;
    double m_heightMm;
};
}  // namespace

InconsistenciaContabilReport::InconsistenciaContabilReport(QVector<InconsistenciaContabil> rows, QString empresa,
                                                           QString periodo, QDateTime emissao)
    : m_rows(std::move(rows)), m_empresa(std::move(empresa)), m_periodo(std::move(periodo)),
      m_emissao(std::move(emissao)) {}

void InconsistenciaContabilReport::paint(QPrinter& printer) const {
    // Size and orientation come before the QPainter, because the painter opens the first page as
    // soon as it is created.
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    QPainter painter(&printer);
    PagePainter page(printer, painter);

    QFont body("Helvetica", 8);
    QFont bold = body;
    bold.setBold(true);
    QFont title("Helvetica", 12, QFont::Bold);
    const double line = page.lineHeightMm(body);
    // The footer takes the last text line of the page, with 2 mm left under it. Everything above
    // is limited by this position.
    const double footerTop = page.heightMm() - line - 2;
    double descricaoX = 0;
    // The fixed widths add up to 114 mm and the five gaps to 10 mm, so the description starts at
    // 124 mm and gets the rest of the paintable width.
    for (const Column& c : kColumns) descricaoX += c.widthMm + kGapMm;
    const double descricaoWidth = page.widthMm() - descricaoX;

    int pageNumber = 0;
    double y = 0;
    // Draws the header, captions and footer of a page and leaves y at the first free line with the
    // body font selected. The row loop depends on both, as it may call this in the middle of a
    // description.
    auto startPage = [&] {
        // The painter has already opened page one; asking for a new page there would leave a blank
        // sheet in front.
        if (pageNumber > 0) printer.newPage();
        ++pageNumber;
        painter.setFont(title);
        page.text(0, 0, page.widthMm(), page.lineHeightMm(title), kTitulo, Qt::AlignHCenter);
        y = page.lineHeightMm(title) + 2;
        painter.setFont(bold);
        page.text(0, y, 20, line, "Empresa:");
        page.text(0, y + line, 20, line, "Período:");
        painter.setFont(body);
        page.text(20, y, page.widthMm() - 20, line, m_empresa);
        page.text(20, y + line, page.widthMm() - 20, line, m_periodo);
        y += 2 * line + 1;
        page.line(y);
        y += 1;
        painter.setFont(bold);
        double x = 0;
        for (const Column& c : kColumns) {
            page.text(x, y, c.widthMm, line, QString::fromUtf8(c.caption), c.alignment);
            x += c.widthMm + kGapMm;
        }
        page.text(descricaoX, y, descricaoWidth, line, "Descrição");
        y += line + 1;
        painter.setFont(body);
        page.line(footerTop - 1);
        page.text(0, footerTop, page.widthMm() / 3, line, kTituloSuite);
        page.text(page.widthMm() / 3, footerTop, page.widthMm() / 3, line,
                  "Emissão: " + platform::Regional::formatDateTime(m_emissao), Qt::AlignHCenter);
        page.text(2 * page.widthMm() / 3, footerTop, page.widthMm() / 3, line,
                  "Pag.: " + QString::number(pageNumber), Qt::AlignRight);
    };

    // Called before the loop so that a report without rows still prints one page with header and
    // footer.
    startPage();
    for (const InconsistenciaContabil& r : m_rows) {
        const QStringList descricao = page.wrap(r.descricaoErro, body, descricaoWidth);
        // The footer rule lies at footerTop - 1, so stopping at footerTop - 2 keeps the text 1 mm
        // away from it. The test comes before the cells are drawn, so they share a page with the
        // first line of their description.
        if (y + line > footerTop - 2) startPage();
        // The order must match kColumns, because the loop below uses one index for both.
        const QString cells[] = {display(r.codigoEmpresa), display(r.data), display(r.chave), r.especie,
                                 r.documento};
        double x = 0;
        for (int c = 0; c < 5; ++c) {
            page.text(x, y, kColumns[c].widthMm, line, cells[c], kColumns[c].alignment);
            x += kColumns[c].widthMm + kGapMm;
        }
        // Runs at least once, so y moves below the cells even without a description line. The
        // first line was checked above; later ones may open a new page, where the description goes
        // on without repeating the cells.
        for (int i = 0; i < qMax<qsizetype>(1, descricao.size()); ++i) {
            if (i > 0 && y + line > footerTop - 2) startPage();
            if (i < descricao.size()) page.text(descricaoX, y, descricaoWidth, line, descricao[i]);
            y += line;
        }
        y += 0.5;
    }
}

}  // namespace kavro::frame
