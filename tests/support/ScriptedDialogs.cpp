/*
 * Stands in for the platform's dialogs by taking each reply from a queue filled beforehand by the
 * test. Each kind of dialog has its own queue, so order matters only within a kind. Questions and
 * file choosers throw when their queue is empty, whereas a modal screen is then simply rejected.
 */
#include "support/ScriptedDialogs.h"

#include <QPrinter>

namespace kavro::test {

ScriptedDialogs::ScriptedDialogs() { platform::setDialogs(this); }

// Leaves no dialogs installed; whatever was set before this object is not restored.
ScriptedDialogs::~ScriptedDialogs() { platform::setDialogs(nullptr); }

QStringList ScriptedDialogs::messageTexts() const {
    QStringList texts;
    for (const auto& m : m_messages) texts << m.text;
    return texts;
}

// Scripts still queued, the recorded titles, filters and folders, and the PDF path survive this.
void ScriptedDialogs::clear() {
    m_messages.clear();
    m_opened.clear();
    m_modalShown.clear();
    m_prints = 0;
}

int ScriptedDialogs::message(platform::MessageKind kind, const QString& text, int buttons, const QString&) {
    int answer;
    // A queued answer is used first, even by a box with only OK. An unscripted question throws
    // before it is recorded.
    if (!m_answers.isEmpty())
        answer = m_answers.dequeue();
    else if (buttons == platform::ButtonOk)
        answer = platform::ButtonOk;
    else
        throw std::logic_error("unscripted question: " + text.toStdString());
    m_messages.append({kind, text, buttons, answer});
    return answer;
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString& filter, const QString&) {
    saveTitles << title;
    saveFilters << filter;
    if (m_saveNames.isEmpty()) throw std::logic_error("unscripted save dialog: " + title.toStdString());
    return m_saveNames.dequeue();
}

QString ScriptedDialogs::openFileName(const QString& title, const QString&, const QString& folder) {
    openFolders << folder;
    if (m_openNames.isEmpty()) throw std::logic_error("unscripted open dialog: " + title.toStdString());
    return m_openNames.dequeue();
}

QString ScriptedDialogs::existingFolder(const QString& title, const QString&) {
    if (m_folders.isEmpty()) throw std::logic_error("unscripted folder dialog: " + title.toStdString());
    return m_folders.dequeue();
}

int ScriptedDialogs::showModal(QDialog& dialog) {
    m_modalShown << dialog.objectName();
    if (m_modalDrivers.isEmpty()) return QDialog::Rejected;
    // The driver leaves the queue before it runs, so a screen it opens in turn takes the next one.
    return m_modalDrivers.dequeue()(dialog);
}

void ScriptedDialogs::printPreview(const QString& title, const std::function<void(QPrinter&)>& paint) {
    print(title, paint);
}

void ScriptedDialogs::print(const QString& title, const std::function<void(QPrinter&)>& paint) {
    // Previews count here too. Without a PDF path the call is counted but `paint` never runs.
    ++m_prints;
    if (m_pdfPath.isEmpty()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdfPath);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(title);
    paint(printer);
}

}  // namespace kavro::test
