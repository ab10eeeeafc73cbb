#pragma once
// Input as the window system hands it over: posted to the widget's window, which routes it to
// the widget under the pointer or with the focus (a modal window blocking it, as it blocks a
// real click), whenever the event loop next runs. Posted while an action runs, it is the second
// click of a double click or a key pressed again, waiting behind the action.
#include <QtGlobal>
#include <Qt>

class QWidget;

namespace kavro::test {

// A left click at the middle of `widget`, made `afterMs` milliseconds after the last input the
// window system gave (its time stamp; press and release together).
void postClick(QWidget& widget, int afterMs = 30);

// A key pressed and released in `widget`'s window (to the focused widget there).
void postKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// A left click at the middle of `widget` handed over now, through its window as the window
// system hands one over (the same route as the posted input takes), and the events it leaves.
void clickNow(QWidget& widget);

}  // namespace kavro::test
