/*
 * Gives a window its screen's available area as geometry, then adds the maximised flag while
 * keeping its other state flags.
 */
#include "platform/MaximisedWindow.h"

#include <QScreen>
#include <QWidget>

namespace kavro::platform {

void openMaximised(QWidget& window) {
    if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

}  // namespace kavro::platform
