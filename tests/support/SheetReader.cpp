/*
 * Reads workbooks by running a Python script as a child process and parsing the JSON it prints.
 * The sheet functions only build arguments for the shared runner, which blocks until the script
 * ends.
 */
#include "support/SheetReader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace kavro::test {

namespace {
QString python() {
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}
}  // namespace

QJsonObject runReader(const QString& script, const QStringList& arguments) {
    QProcess process;
    process.start(python(), QStringList{QStringLiteral(KAVRO_SOURCE_DIR "/tests/platform/") + script} + arguments);
    // Waits up to four minutes; a script that cannot start also ends up here.
    if (!process.waitForFinished(240000) || process.exitCode() != 0) {
        ADD_FAILURE() << script.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    // Output that is not a JSON object gives an empty object without recording a failure.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QJsonObject readSheet(const QString& path) { return runReader(QStringLiteral("read_sheet.py"), {path}); }

QJsonObject readSheetRows(const QString& path, const QList<int>& rows) {
    QStringList numbers;
    for (int row : rows) numbers.append(QString::number(row));
    // Rows 0 and 5 are passed as "0,5".
    return runReader(QStringLiteral("read_sheet.py"), {path, QStringLiteral("--rows"), numbers.join(u',')});
}

}  // namespace kavro::test
