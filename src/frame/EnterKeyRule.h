#pragma once
#include <functional>
#include <optional>

class QAbstractItemView;
class QEvent;
class QKeyEvent;
class QObject;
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

// A press of Return or of the keypad's Enter.
bool isEnterKeyPress(const QEvent* event);

// The Enter step of a screen's key preview (its filter on the application's events). For an
// Enter whose first delivery goes to `form` or one of its controls: does what enterActionFor
// says (`focusNext` moves the focus on) and returns whether the key is used up. Any other
// event gives std::nullopt and goes on to the screen's base filter.
std::optional<bool> previewEnterKey(QWidget* form, QObject* watched, QEvent* event, bool richGridsKeepEnter,
                                    const std::function<void()>& focusNext);

// The keys of the platform's dialog box (Esc rejects, Enter presses a default button) are not
// the screens' own: for Esc and Enter the event is ignored (it goes on to the parents) and the
// answer is true; a screen passes any other key to its base.
bool ignoreDialogBoxKey(QKeyEvent* event);

// Moves the grid's current cell to the next visible column of the row, from the last back to
// the first.
void moveToNextColumn(QAbstractItemView* grid);

}  // namespace kavro::frame
