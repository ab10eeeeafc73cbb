#pragma once

class QWidget;

namespace kavro::frame {

// Esc while a pop-up of `window` is open (a combo box's list, a date edit's calendar, a
// completer's list, a context menu) closes that pop-up and nothing else, for as long as `window`
// lives. Qt offers the key to the window's shortcuts before the pop-up sees it, and the combo
// box's and the completer's lists do not claim it: a screen whose "&Sair" (or a dialog whose
// "Cancela") is on Esc would close under the user's open list, and with the main screen the
// whole program.
void keepEscapeForPopups(QWidget* window);

}  // namespace kavro::frame
