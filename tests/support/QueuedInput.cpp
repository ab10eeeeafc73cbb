/*
 * Turns a click or key aimed at a widget into events for the native window that holds it, leaving
 * Qt to route them from there. The two posting functions queue a press and a release and return
 * before either is handled, while the immediate click goes through QTest. Posted input shares one
 * clock that moves forward with each call, so later input carries a later time stamp.
 */
#include "support/QueuedInput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace kavro::test {

namespace {

// The time stamps of the posted input, rising as a user's would.
ulong& ultimoInstante() {
    static ulong instante = 1000000;
    return instante;
}

QWindow* janelaDe(QWidget& widget) {
    QWindow* janela = widget.window()->windowHandle();
    // Records a test failure without throwing, so callers must still return on null.
    if (!janela) ADD_FAILURE() << "input posted to a window that was never shown: " << widget.objectName().toStdString();
    return janela;
}

}  // namespace

void postClick(QWidget& widget, int afterMs) {
    QWindow* janela = janelaDe(widget);
    if (!janela) return;
    // The event goes to the window, so its local position is in window coordinates, not the
    // widget's.
    const QPointF local = widget.mapTo(widget.window(), widget.rect().center());
    const QPointF global = widget.mapToGlobal(widget.rect().center());
    ultimoInstante() += ulong(afterMs);
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // `buttons` is the state after the event: left on press, none on release. The event queue
        // takes ownership, hence `new` without a delete.
        auto* evento = new QMouseEvent(tipo, local, local, global, Qt::LeftButton,
                                       tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                       Qt::NoModifier, QPointingDevice::primaryPointingDevice());
        evento->setTimestamp(ultimoInstante());
        QCoreApplication::postEvent(janela, evento);
    }
}

void clickNow(QWidget& widget) {
    QWindow* janela = janelaDe(widget);
    if (!janela) return;
    QTest::mouseClick(janela, Qt::LeftButton, Qt::NoModifier, widget.mapTo(widget.window(), widget.rect().center()));
}

void postKey(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWindow* janela = janelaDe(widget);
    if (!janela) return;
    // Key_A (65) gives "a"; Key_Return lies above the range and carries no text.
    const QString texto = key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde && !(modifiers & Qt::AltModifier)
                              ? QString(QChar(key)).toLower()
                              : QString();
    ultimoInstante() += 30;
    for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
        auto* evento = new QKeyEvent(tipo, key, modifiers, texto);
        evento->setTimestamp(ultimoInstante());
        QCoreApplication::postEvent(janela, evento);
    }
}

}  // namespace kavro::test
