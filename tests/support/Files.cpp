/*
 * Gives tests file contents and sorted folder listings, with failures shown in the result rather
 * than thrown: an unreadable file yields marker text, a missing folder an empty list.
 */
#include "support/Files.h"

#include <QDir>
#include <QFile>

namespace kavro::test {

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing " + path.toUtf8() + ">");
    return f.readAll();
}

QStringList fileNames(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

QStringList allFileNames(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace kavro::test
