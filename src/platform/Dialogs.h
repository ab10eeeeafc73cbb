#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace kavro::platform {

enum class MessageKind { Information, Warning, Error, Confirmation };

// Buttons of a message box; combine with |. The box returns the one that was pressed.
enum MessageButton : int {
    ButtonOk = 0x1,
    ButtonCancel = 0x2,
    ButtonYes = 0x4,
    ButtonNo = 0x8,
    ButtonAbort = 0x10,
    ButtonRetry = 0x20,
    ButtonIgnore = 0x40,
};

// Everything the library asks of the desktop: message boxes, file choosers, the clipboard,
// the desktop's viewer, the local clock, modal showing and print preview. Business code asks
// this interface and never the toolkit directly, so tests answer and record every question.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual int message(MessageKind kind, const QString& text, int buttons, const QString& title = QString()) = 0;
    // Filters use the "Description (*.ext)|*.EXT|..." pairs of the suite's screens.
    virtual QString saveFileName(const QString& title, const QString& filter, const QString& folder = QString()) = 0;
    virtual QString openFileName(const QString& title, const QString& filter, const QString& folder = QString()) = 0;
    virtual QString existingFolder(const QString& title, const QString& folder = QString()) = 0;

    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    // Asks the desktop to show a file with the program associated with its type; false when
    // no program could be started (nothing associated, no desktop). The caller tells the user.
    virtual bool openWithDesktop(const QString& filePath) = 0;

    virtual QDateTime localNow() = 0;

    // Shows a screen modally and returns its result.
    virtual int showModal(QDialog& dialog) = 0;
    // Print preview of a document painted by `paint` on the printer it is given.
    virtual void printPreview(const QString& title, const std::function<void(QPrinter&)>& paint) = 0;
    // Straight to the printer, without preview.
    virtual void print(const QString& title, const std::function<void(QPrinter&)>& paint) = 0;
};

// The process's current implementation (the Qt one unless a test installed another).
Dialogs& dialogs();
// Installs an implementation (not owned); nullptr restores the Qt one.
void setDialogs(Dialogs* dialogs);

// Shorthands for the common boxes.
inline int ShowMessage(MessageKind kind, const QString& text, int buttons = ButtonOk) {
    return dialogs().message(kind, text, buttons);
}

}  // namespace kavro::platform
