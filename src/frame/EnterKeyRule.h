#pragma once

class QAbstractItemView;
class QWidget;

namespace kavro::frame {

// The data-entry clerk's Enter key of the single screens and the small dialogs: Enter moves to
// the next control, except in grids and memos.
//
// Two kinds of grid live on the screens: the plain data grid (Enter walks its columns) and the
// richer grid (Enter keeps the grid's own meaning on the single screens). A grid is rich unless
// marked plain.
void markPlainDataGrid(QAbstractItemView* grid, bool plain = true);
bool isPlainDataGrid(const QAbstractItemView* grid);

enum class EnterAction {
    MoveFocus,    // swallow the key and focus the next control in tab order
    NextColumn,   // plain data grid: next column (first after the last); the key goes on
    Leave         // the control keeps the key's normal meaning
};

// What Enter does with the focus on `focused`. `richGridsKeepEnter`: true on the single
// screens, false on the small dialogs (where a rich grid's cell moves the focus on too).
EnterAction enterActionFor(QWidget* focused, bool richGridsKeepEnter);

// The grid that holds `focused` (the grid itself or its in-place editor), or nullptr.
QAbstractItemView* gridOf(QWidget* focused);

// A key event climbs from the focused control to its parents while they ignore it; a screen's
// key preview acts on its first delivery only. True unless `receiver` is a parent of the
// window's focused control (a later step of the climb).
bool isFirstKeyDelivery(QWidget* window, QWidget* receiver);

// Moves the grid's current cell to the next visible column of the row, from the last back to
// the first.
void moveToNextColumn(QAbstractItemView* grid);

}  // namespace kavro::frame
