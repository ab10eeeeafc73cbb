/*
 * Puts finished bytes on disk through QSaveFile, which replaces the target at commit, and turns
 * each failure into an AppError.
 */
#include "platform/SpreadsheetFile.h"

#include "platform/Errors.h"
#include "platform/FileErrors.h"

#include <QSaveFile>

namespace kavro::platform::spreadsheet {

namespace {
[[noreturn]] void failWriting(const QString& path, const QString& reason) {
    throw AppError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, reason));
}
}  // namespace

void saveWholeFile(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) failWriting(path, motivoErroArquivo(file));
    if (file.write(contents) != contents.size()) {
        // Read before cancelWriting, which sets an error of its own on the file and would hide the
        // real reason.
        const QString reason = motivoErroArquivo(file);
        file.cancelWriting();
        failWriting(path, reason);
    }
    if (!file.commit()) failWriting(path, motivoErroArquivo(file));
}

}  // namespace kavro::platform::spreadsheet
