/*
 * Compares a window with its screen's available area and explains a mismatch with the three
 * rectangles involved. The lower bound is tested on the frame and the upper bound on the client
 * part, so decorations may reach past the area.
 */
#include "support/ScreenArea.h"

#include <QScreen>
#include <QWidget>

namespace kavro::test {

namespace {
QString text(const QRect& r) {
    return QString("%1x%2 em (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}
}  // namespace

::testing::AssertionResult fillsAvailableArea(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen) return ::testing::AssertionFailure() << "the window has no screen";
    const QRect area = screen->availableGeometry();
    // The client part may not be smaller than the window's minimum size, however small the screen.
    const QSize largest = area.size().expandedTo(window.minimumSize());
    const QSize client = window.geometry().size();
    // With an 800x600 area and a 300x700 minimum, `largest` is 800x700: a client that tall still
    // passes if the frame covers the area.
    if (window.frameGeometry().contains(area) && client.width() <= largest.width() && client.height() <= largest.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "available area " << text(area).toStdString() << ", window frame "
                                         << text(window.frameGeometry()).toStdString() << ", client "
                                         << text(window.geometry()).toStdString();
}

}  // namespace kavro::test
