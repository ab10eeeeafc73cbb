/*
 * Answers modal windows from a script while the test is blocked in the call that opened them. An
 * application-wide event filter notices each modal window as it shows and schedules an answer,
 * which records the window's text and runs the oldest queued step. Steps must therefore be queued
 * before the action that opens the window.
 */
#include "support/PluginWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QTimer>

namespace kavro::test {

QWidget* shownWindow(const QString& objectName) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == objectName && w->isVisible()) return w;
    return nullptr;
}

QString modalText(QWidget& window) {
    if (auto* box = qobject_cast<QMessageBox*>(&window)) return box->text();
    if (auto* chooser = qobject_cast<QFileDialog*>(&window))
        return chooser->windowTitle() + " [" + chooser->nameFilters().join(";;") + "]";
    if (auto* memo = window.findChild<QPlainTextEdit*>("Memo1")) return window.objectName() + ": " + memo->toPlainText();
    return window.objectName();
}

ModalAnswers::ModalAnswers() { qApp->installEventFilter(this); }

ModalAnswers::~ModalAnswers() { qApp->removeEventFilter(this); }

void ModalAnswers::then(std::function<void(QWidget&)> step) { m_steps.enqueue({{}, std::move(step)}); }

void ModalAnswers::thenWhen(std::function<bool(QWidget&)> ready, std::function<void(QWidget&)> step) {
    m_steps.enqueue({std::move(ready), std::move(step)});
}

void ModalAnswers::press(QMessageBox::StandardButton button) {
    then([button](QWidget& window) {
        auto* box = qobject_cast<QMessageBox*>(&window);
        // A failed assertion returns only from this lambda; the window stays open and answer()
        // then closes it.
        ASSERT_NE(box, nullptr) << "a message box was expected, not " << window.objectName().toStdString();
        QAbstractButton* b = box->button(button);
        ASSERT_NE(b, nullptr) << "the message box has no such button: " << box->text().toStdString();
        b->click();
    });
}

void ModalAnswers::closeErrorDialog() {
    then([](QWidget& window) {
        ASSERT_EQ(window.objectName(), "F_Erro");
        auto* ok = window.findChild<QAbstractButton*>("SpeedButton1");
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
}

void ModalAnswers::chooseFile(const QString& path) {
    then([path](QWidget& window) {
        auto* chooser = qobject_cast<QFileDialog*>(&window);
        ASSERT_NE(chooser, nullptr) << "a file chooser was expected, not " << window.objectName().toStdString();
        if (path.isEmpty()) {
            chooser->reject();
            return;
        }
        chooser->selectFile(path);
        // QFileDialog::accept is protected, so the call goes through QDialog, and virtual dispatch
        // still reaches the chooser's version.
        static_cast<QDialog*>(chooser)->accept();  // the chooser's own accept, as its Open button
    });
}

bool ModalAnswers::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        // exec() makes the window modal before it shows it; the step runs in its event loop.
        if (window->isWindow() && window->isModal())
            QTimer::singleShot(0, this, [this, p = QPointer<QWidget>(window)] { answer(p); });
    }
    // The event is only observed, not consumed, so the window goes on to show normally.
    return QObject::eventFilter(watched, event);
}

void ModalAnswers::answer(QPointer<QWidget> window) {
    // The window may have closed or been destroyed before the timer fired; then no step is used
    // up.
    if (!window || !window->isVisible()) return;
    // A window that is not ready keeps its step at the head of the queue and is not recorded yet.
    // One ready at the third check is answered after about 100 ms, and its text is recorded once.
    if (!m_steps.isEmpty() && m_steps.head().ready && !m_steps.head().ready(*window)) {
        QTimer::singleShot(50, this, [this, window] { answer(window); });
        return;
    }
    // The text is taken before the step runs, because the step may close or destroy the window.
    m_shown << modalText(*window);
    if (m_steps.isEmpty()) {
        m_unexpected << modalText(*window);
        dismiss(*window);
        return;
    }
    // The step leaves the queue before it runs, so a second modal window opened from inside it
    // takes the following step.
    m_steps.dequeue().run(*window);
    // A step that failed half-way must not leave the test waiting on an open window.
    if (window && window->isVisible()) {
        ADD_FAILURE() << "the step left " << modalText(*window).toStdString() << " open";
        dismiss(*window);
    }
}

void ModalAnswers::dismiss(QWidget& window) {
    // Rejecting ends a dialog's exec() with the same result as a user's cancel; other windows have
    // no such result and are just closed.
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
    else
        window.close();
}

}  // namespace kavro::test
