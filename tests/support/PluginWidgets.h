#pragma once
// Reaching the windows of the loaded plug-in as a user would: by their object names, and
// answering its modal windows (real Qt message boxes and dialogs) when they show.
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

namespace kavro::test {

// The visible top-level window with this object name, or nullptr.
QWidget* shownWindow(const QString& objectName);

// A child of `parent` by object name and Qt class; fails the test when there is none.
template <typename T>
T* childNamed(QWidget* parent, const QString& objectName) {
    T* child = parent ? parent->findChild<T*>(objectName) : nullptr;
    if (!child) ADD_FAILURE() << "no " << objectName.toStdString() << " of the expected kind";
    return child;
}

// What a modal window says: a message box's text, the exception dialog's message (its object
// name, a colon and the text of its memo), a file chooser's title and its filters in brackets,
// or the object name of any other window.
QString modalText(QWidget& window);

// Answers the modal windows that show while it lives. Each one takes the next step of the
// script, run once the window's own event loop is running, as a user's click would be. A modal
// window with no step left is recorded as unexpected and closed, and one a step leaves open is
// closed with a failure, so a test never hangs on it.
class ModalAnswers : public QObject {
public:
    ModalAnswers();
    ~ModalAnswers() override;

    void then(std::function<void(QWidget&)> step);
    // The same, for a window that works by itself once shown: the step waits until `ready`
    // says the window has done its work (asked again every 50 ms while the window shows).
    void thenWhen(std::function<bool(QWidget&)> ready, std::function<void(QWidget&)> step);
    // The next modal window is a message box: press its button.
    void press(QMessageBox::StandardButton button);
    // The next modal window is the exception dialog: press its OK.
    void closeErrorDialog();
    // The next modal window is a file chooser: choose the file at `path` (an empty path cancels).
    void chooseFile(const QString& path);

    // What each modal window said, in order (answered and unexpected ones alike).
    const QStringList& shown() const { return m_shown; }
    const QStringList& unexpected() const { return m_unexpected; }
    int stepsLeft() const { return int(m_steps.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void answer(QPointer<QWidget> window);
    static void dismiss(QWidget& window);

    struct Step {
        std::function<bool(QWidget&)> ready;  // empty: at once
        std::function<void(QWidget&)> run;
    };
    QQueue<Step> m_steps;
    QStringList m_shown;
    QStringList m_unexpected;
};

}  // namespace kavro::test
