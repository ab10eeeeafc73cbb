#pragma once
#include "platform/Dialogs.h"

#include <QDateTime>
#include <QDialog>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace kavro::test {

// One box the library showed.
struct ShownMessage {
    platform::MessageKind kind;
    QString text;
    int buttons;
    int answer;
};

// Dialogs for tests: answers every question from a script and records what was asked.
// Installed for its lifetime. An unscripted question fails loudly rather than guess.
class ScriptedDialogs : public platform::Dialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Scripts: answers are taken in order.
    void answerNext(int button) { m_answers.enqueue(button); }
    // Boxes with only an OK button are answered OK without a script (they ask nothing).
    void nextSaveFileName(const QString& name) { m_saveNames.enqueue(name); }
    void nextOpenFileName(const QString& name) { m_openNames.enqueue(name); }
    void nextFolder(const QString& folder) { m_folders.enqueue(folder); }
    void setLocalNow(const QDateTime& now) { m_localNow = now; }
    // What to do when a screen is shown modally (drive it, then return its result).
    void onModal(std::function<int(QDialog&)> driver) { m_modalDrivers.enqueue(std::move(driver)); }
    // Where print previews and prints are rendered (a PDF file), if at all.
    void setPrintToPdf(const QString& path) { m_pdfPath = path; }
    // Whether the desktop finds a program to show a file (as when none is associated with it).
    void setDesktopHasViewer(bool has) { m_desktopHasViewer = has; }

    const QList<ShownMessage>& messages() const { return m_messages; }
    QStringList messageTexts() const;
    const QStringList& openedFiles() const { return m_opened; }
    const QList<QString>& modalShown() const { return m_modalShown; }
    int printCount() const { return m_prints; }
    void clear();

    int message(platform::MessageKind kind, const QString& text, int buttons, const QString& title) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& folder) override;
    QString openFileName(const QString& title, const QString& filter, const QString& folder) override;
    QString existingFolder(const QString& title, const QString& folder) override;
    void setClipboardText(const QString& text) override { m_clipboard = text; }
    QString clipboardText() override { return m_clipboard; }
    // Records the file; the desktop starts a viewer unless a test said it has none.
    bool openWithDesktop(const QString& filePath) override { m_opened << filePath; return m_desktopHasViewer; }
    QDateTime localNow() override { return m_localNow.isValid() ? m_localNow : QDateTime::currentDateTime(); }
    int showModal(QDialog& dialog) override;
    void printPreview(const QString& title, const std::function<void(QPrinter&)>& paint) override;
    void print(const QString& title, const std::function<void(QPrinter&)>& paint) override;

    QStringList saveTitles;
    QStringList saveFilters;
    // The folder each open-file chooser started in.
    QStringList openFolders;

private:
    QQueue<int> m_answers;
    QQueue<QString> m_saveNames, m_openNames, m_folders;
    QQueue<std::function<int(QDialog&)>> m_modalDrivers;
    QList<ShownMessage> m_messages;
    QStringList m_opened;
    QList<QString> m_modalShown;
    QString m_clipboard;
    QString m_pdfPath;
    QDateTime m_localNow;
    int m_prints = 0;
    bool m_desktopHasViewer = true;
};

}  // namespace kavro::test
