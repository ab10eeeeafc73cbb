#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace kavro::test {

// The Python readers of tests/platform print what they read of a file as JSON. Runs `script`
// with `arguments`; a reader that fails fails the test and gives an empty object.
QJsonObject runReader(const QString& script, const QStringList& arguments);

// A workbook (.xls or .xlsx) as read_sheet.py reads it.
QJsonObject readSheet(const QString& path);

// Only the given rows (0-based) of a big workbook; "rowCount" still tells all its rows.
QJsonObject readSheetRows(const QString& path, const QList<int>& rows);

}  // namespace kavro::test
