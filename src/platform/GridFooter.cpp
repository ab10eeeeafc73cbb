/*
 * Keeps a strip of labels lined up with the columns of a table view. Labels are made on request
 * and stored by logical column. One routine places them all, and it runs again after header
 * changes, horizontal scrolling, and resize, move or show events of the view or the strip.
 */
#include "platform/GridFooter.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>

namespace kavro::platform {

GridFooter::GridFooter(QTableView* view, QWidget* parent) : QFrame(parent), m_view(view) {
    setFrameShape(QFrame::NoFrame);
    QHeaderView* header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, &GridFooter::placeCells);
    connect(header, &QHeaderView::sectionMoved, this, &GridFooter::placeCells);
    connect(header, &QHeaderView::geometriesChanged, this, &GridFooter::placeCells);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &GridFooter::placeCells);
    view->installEventFilter(this);
    installEventFilter(this);
}

QLabel* GridFooter::cell(int column, Qt::Alignment alignment) {
    // Looking up a new column inserts a null pointer, and the reference lets the new label be
    // stored in its place. The alignment counts only on the call that creates the label.
    QLabel*& label = m_cells[column];
    if (!label) {
        label = new QLabel(this);
        label->setAlignment(alignment | Qt::AlignVCenter);
        setFixedHeight(label->sizeHint().height() + 6);
    }
    placeCells();
    return label;
}

bool GridFooter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)
        placeCells();
    return QFrame::eventFilter(watched, event);
}

// Each cell spans its column as the header shows it, in this strip's coordinates; a hidden
// column hides its cell.
void GridFooter::placeCells() {
    const QHeaderView* header = m_view->horizontalHeader();
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        QLabel* label = it.value();
        const int column = it.key();
        // A label whose column is gone or hidden is kept, so it returns with its text when the
        // column does.
        if (column >= header->count() || header->isSectionHidden(column)) {
            label->hide();
            continue;
        }
        // The view and the strip may have different parents, so the position passes through the
        // window they must share. A column at window x 50 over a strip starting at 5 puts its
        // label at 45.
        const QPoint origin = m_view->viewport()->mapTo(window(), QPoint(header->sectionViewportPosition(column), 0));
        const int left = mapFrom(window(), origin).x();
        label->setGeometry(left, 0, header->sectionSize(column), height());
        label->show();
    }
}

}  // namespace kavro::platform
