#pragma once
// The demo data under db/demo, for the tests that run the demo against its simulators.
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace kavro::test {

// A demo file's text, by its name under db/demo; a file that cannot be read stops the test.
inline QString demoFile(const QString& name) {
    QFile f(QString(KAVRO_SOURCE_DIR) + "/db/demo/" + name);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + name.toStdString());
    return QString::fromUtf8(f.readAll());
}

// Every demo SQL file, in the order the demo database is loaded.
inline QStringList demoSqlFiles() {
    return QDir(QString(KAVRO_SOURCE_DIR) + "/db/demo").entryList({"*.sql"}, QDir::Files, QDir::Name);
}

// Runs the named demo files on the test database as its owner, in the order given.
inline void loadDemoFiles(const QStringList& names) {
    for (const QString& name : names) TestDatabase::instance().ownerExec(demoFile(name));
}

}  // namespace kavro::test
