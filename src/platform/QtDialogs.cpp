/*
 * Callers reach the desktop through dialogs(), which hands out either the implementation given to
 * setDialogs or a built-in QtDialogs. Messages translate the suite's button flags to Qt's and the
 * answer back again; the three file choosers differ in their setup and share chosenPath for
 * showing and reading the result. Preview and printing both prepare an A4 printer and leave the
 * drawing to the caller's paint function.
 */
#include "platform/QtDialogs.h"

#include "platform/FileChooser.h"
#include "platform/MaximisedWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

namespace kavro::platform {

namespace {
// Not owned here: whoever installs an object keeps it alive until another one, or null, takes its
// place.
Dialogs* g_installed = nullptr;

// Tests each flag on its own, so ButtonYes | ButtonNo gives a box with both buttons; a bit with no
// match here is dropped.
QMessageBox::StandardButtons toQt(int buttons) {
    QMessageBox::StandardButtons b;
    if (buttons & ButtonOk) b |= QMessageBox::Ok;
    if (buttons & ButtonCancel) b |= QMessageBox::Cancel;
    if (buttons & ButtonYes) b |= QMessageBox::Yes;
    if (buttons & ButtonNo) b |= QMessageBox::No;
    if (buttons & ButtonAbort) b |= QMessageBox::Abort;
    if (buttons & ButtonRetry) b |= QMessageBox::Retry;
    if (buttons & ButtonIgnore) b |= QMessageBox::Ignore;
    return b;
}

int fromQt(int button) {
    switch (button) {
    case QMessageBox::Ok: return ButtonOk;
    case QMessageBox::Cancel: return ButtonCancel;
    case QMessageBox::Yes: return ButtonYes;
    case QMessageBox::No: return ButtonNo;
    case QMessageBox::Abort: return ButtonAbort;
    case QMessageBox::Retry: return ButtonRetry;
    case QMessageBox::Ignore: return ButtonIgnore;
    // Any other result counts as a cancel, even if the box offered no Cancel button, so callers
    // must be ready for that answer.
    default: return ButtonCancel;
    }
}

QString defaultTitle(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information: return "Informação";
    case MessageKind::Warning: return "Aviso";
    case MessageKind::Error: return "Erro";
    case MessageKind::Confirmation: return "Confirmação";
    }
    return QString();
}

// Shows the chooser as the product shows it; the path chosen, or empty when cancelled.
QString chosenPath(QFileDialog& chooser) {
    prepareFileChooser(chooser);
    if (chooser.exec() != QDialog::Accepted) return QString();
    // value(0) gives an empty path for an empty list, where indexing would go out of range.
    return chooser.selectedFiles().value(0);
}
}  // namespace

// The built-in object is created on the first call and stays until the program ends, so the
// reference to it can be kept; one to an installed object is good only as long as that object.
Dialogs& dialogs() {
    static QtDialogs qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

// Null brings the built-in dialogs back.
void setDialogs(Dialogs* d) { g_installed = d; }

int QtDialogs::message(MessageKind kind, const QString& text, int buttons, const QString& title) {
    // The starting icon also serves a kind that none of the tests below match.
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == MessageKind::Warning) icon = QMessageBox::Warning;
    if (kind == MessageKind::Error) icon = QMessageBox::Critical;
    if (kind == MessageKind::Confirmation) icon = QMessageBox::Question;
    QMessageBox box(icon, title.isEmpty() ? defaultTitle(kind) : title, text, toQt(buttons), QApplication::activeWindow());
    return fromQt(box.exec());
}

// Takes the descriptions at even positions and drops the patterns between them, since Qt reads the
// patterns from the parentheses in each description.
QString QtDialogs::qtFilter(const QString& suiteFilter) {
    const QStringList parts = suiteFilter.split('|');
    QStringList filters;
    // The bound i + 1 asks for a complete pair, so "A|*.a|" splits into three parts and its empty
    // last one adds no filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i];
    // A text without a bar is already a single description and is passed on as it is.
    if (parts.size() == 1) filters << parts[0];
    return filters.join(";;");
}

QString QtDialogs::saveFileName(const QString& title, const QString& filter, const QString& folder) {
    QFileDialog chooser(QApplication::activeWindow(), title, folder, qtFilter(filter));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    // The library asks its own overwrite question, so Qt's is switched off.
    chooser.setOption(QFileDialog::DontConfirmOverwrite);
    return chosenPath(chooser);
}

QString QtDialogs::openFileName(const QString& title, const QString& filter, const QString& folder) {
    QFileDialog chooser(QApplication::activeWindow(), title, folder, qtFilter(filter));
    chooser.setFileMode(QFileDialog::ExistingFile);
    return chosenPath(chooser);
}

QString QtDialogs::existingFolder(const QString& title, const QString& folder) {
    QFileDialog chooser(QApplication::activeWindow(), title, folder);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    return chosenPath(chooser);
}

void QtDialogs::setClipboardText(const QString& text) { QApplication::clipboard()->setText(text); }

QString QtDialogs::clipboardText() { return QApplication::clipboard()->text(); }

bool QtDialogs::openWithDesktop(const QString& filePath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}

QDateTime QtDialogs::localNow() { return QDateTime::currentDateTime(); }

int QtDialogs::showModal(QDialog& dialog) { return dialog.exec(); }

void QtDialogs::printPreview(const QString& title, const std::function<void(QPrinter&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(title);
    QPrintPreviewDialog preview(&printer, QApplication::activeWindow());
    preview.setWindowTitle(title);
    // Must come before exec, which shows the window.
    openMaximised(preview);
    // The preview can ask for its pages again, for instance after a change of page layout, so
    // paint must be able to run more than once. Capturing it by reference works because exec
    // returns only after the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) { paint(*p); });
    preview.exec();
}

// Shows no print dialog: paint runs once, straight on the printer that QPrinter selects by
// default.
void QtDialogs::print(const QString& title, const std::function<void(QPrinter&)>& paint) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(title);
    paint(printer);
}

}  // namespace kavro::platform
