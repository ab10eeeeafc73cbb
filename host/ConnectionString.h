#pragma once
#include <QMap>
#include <QString>

// Reads a libpq connection string ("host=/tmp port=5432 dbname='a b' user=x") into its pairs.
// Throws std::invalid_argument on a malformed string.
QMap<QString, QString> parseConnectionString(const QString& text);
