/*
 * Decides what an Enter press does on a data-entry screen and carries it out. previewEnterKey is
 * the way in from the screen's event filter: it passes over other events, receivers outside the
 * form and later steps of the key's climb, then acts on the answer of enterActionFor. That answer
 * depends on the grid or memo found by climbing the receiver's parents. The plain or rich mark is
 * stored on the grid itself as a dynamic property, so no list of grids has to be kept.
 */
#include "frame/EnterKeyRule.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace kavro::frame {

namespace {
constexpr const char* kPlainGridProperty = "kavroPlainDataGrid";

bool isMemo(QWidget* w) {
    // The climb starts at the widget itself, so a memo's inner viewport counts too, and stops at
    // the window: a dialog opened over a memo is not part of it.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QTextEdit*>(p) || qobject_cast<QPlainTextEdit*>(p)) return true;
        if (p->isWindow()) break;
    }
    return false;
}
}  // namespace

void markPlainDataGrid(QAbstractItemView* grid, bool plain) { grid->setProperty(kPlainGridProperty, plain); }

// A grid that was never marked has no such property; the invalid value reads as false, which makes
// it rich.
bool isPlainDataGrid(const QAbstractItemView* grid) { return grid && grid->property(kPlainGridProperty).toBool(); }

QAbstractItemView* gridOf(QWidget* focused) {
    for (QWidget* p = focused; p; p = p->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(p)) return view;
        if (p->isWindow()) break;
    }
    return nullptr;
}

EnterAction enterActionFor(QWidget* focused, bool richGridsKeepEnter) {
    if (!focused) return EnterAction::Leave;
    // The grid is looked for before the memo, so a text editor opened inside a cell follows its
    // grid's rule.
    if (QAbstractItemView* grid = gridOf(focused)) {
        if (isPlainDataGrid(grid)) return EnterAction::NextColumn;
        return richGridsKeepEnter ? EnterAction::Leave : EnterAction::MoveFocus;
    }
    if (isMemo(focused)) return EnterAction::Leave;
    // A focused button is pressed by Enter, as the platform's buttons are.
    if (qobject_cast<QAbstractButton*>(focused)) return EnterAction::Leave;
    return EnterAction::MoveFocus;
}

bool isFirstKeyDelivery(QWidget* window, QWidget* receiver) {
    QWidget* focused = window->focusWidget();
    return !(focused && receiver != focused && receiver->isAncestorOf(focused));
}

bool isEnterKeyPress(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

std::optional<bool> previewEnterKey(QWidget* form, QObject* watched, QEvent* event, bool richGridsKeepEnter,
                                    const std::function<void()>& focusNext) {
    if (!isEnterKeyPress(event)) return std::nullopt;
    auto* receiver = qobject_cast<QWidget*>(watched);
    // The cast drops receivers that are not widgets, such as the QWindow an application-wide
    // filter also sees. isAncestorOf is false across windows, so a child dialog's controls are not
    // taken for the form's.
    if (!receiver || !(receiver == form || form->isAncestorOf(receiver)) || !isFirstKeyDelivery(form, receiver))
        return std::nullopt;
    switch (enterActionFor(receiver, richGridsKeepEnter)) {
    case EnterAction::MoveFocus:
        focusNext();
        return true;
    case EnterAction::NextColumn:
        moveToNextColumn(gridOf(receiver));
        return false;
    case EnterAction::Leave:
        return false;
    }
    return false;
}

bool ignoreDialogBoxKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return true;
    default:
        return false;
    }
}

void moveToNextColumn(QAbstractItemView* grid) {
    QAbstractItemModel* model = grid->model();
    if (!model || model->columnCount() == 0) return;
    auto* table = qobject_cast<QTableView*>(grid);
    // Only a QTableView is asked about hidden columns; in other views each column counts as
    // visible.
    auto hidden = [&](int column) { return table && table->isColumnHidden(column); };
    QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    if (model->rowCount() == 0) return;
    const int columns = model->columnCount();
    // Without a current cell the walk starts at -1, so the first column tried is 0, in row 0.
    int column = current.isValid() ? current.column() : -1;
    // At most one full round, so the loop ends even when all columns are hidden. With 4 columns,
    // the current one 3 and column 0 hidden, it tries 0 and settles on 1.
    for (int step = 0; step < columns; ++step) {
        column = (column + 1) % columns;
        if (!hidden(column)) break;
    }
    grid->setCurrentIndex(model->index(row, column));
}

}  // namespace kavro::frame
