/*
 * Declares the dialogs that run on Qt's own widgets; those that ask the user something block until
 * they are closed, and the file choosers return an empty path when cancelled.
 */
#pragma once
#include "platform/Dialogs.h"

namespace kavro::platform {

// The product's implementation of Dialogs over Qt's widgets.
class QtDialogs : public Dialogs {
public:
    // Takes a combination of button flags but returns a single one; an empty title is replaced by
    // one that suits the kind.
    int message(MessageKind kind, const QString& text, int buttons, const QString& title) override;
    QString saveFileName(const QString& title, const QString& filter, const QString& folder) override;
    QString openFileName(const QString& title, const QString& filter, const QString& folder) override;
    QString existingFolder(const QString& title, const QString& folder) override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    // True means the desktop accepted the request, not that the file was opened successfully.
    bool openWithDesktop(const QString& filePath) override;
    QDateTime localNow() override;
    int showModal(QDialog& dialog) override;
    void printPreview(const QString& title, const std::function<void(QPrinter&)>& paint) override;
    void print(const QString& title, const std::function<void(QPrinter&)>& paint) override;

    // "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS" → "Excel XLSX (*.xlsx);;Excel XLS (*.xls)".
    static QString qtFilter(const QString& suiteFilter);
};

}  // namespace kavro::platform
