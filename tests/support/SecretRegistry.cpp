#include "support/SecretRegistry.h"
#include "support/TestDatabase.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QMap>
#include <QSaveFile>

namespace kavro::test {

namespace {

// Label -> the rest of its line: the value, and for a stored echo its marker and database.
QMap<QString, QString>& registeredLines() {
    static QMap<QString, QString> lines;
    return lines;
}

// The program's file is rewritten whole with every line it registered in this run.
void registerLine(const QString& label, const QString& rest) {
    QMap<QString, QString>& registered = registeredLines();
    if (registered.value(label) == rest) return;
    registered.insert(label, rest);
    QDir().mkpath(secretRegistryFolder());
    QFile::setPermissions(secretRegistryFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Also called while statics are set up, before the application object exists.
    QSaveFile file(secretRegistryFolder() + "/" + testRunLabel() + ".tsv");
    if (!file.open(QIODevice::WriteOnly)) return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (auto it = registered.cbegin(); it != registered.cend(); ++it)
        file.write((it.key() + "\t" + it.value() + "\n").toUtf8());
    file.commit();
}

}  // namespace

QString secretRegistryFolder() { return QStringLiteral(KAVRO_BINARY_DIR) + "/test-secrets"; }

QString registerSecret(const QString& label, const QString& value) {
    if (!value.isEmpty()) registerLine(label, value);
    return value;
}

QString registerStoredEcho(const QString& label, const QString& value, const QString& database) {
    if (value.isEmpty()) return value;
    const QString base = database.isEmpty() ? TestDatabase::instance().name() : database;
    registerLine(label, value + "\teco guardado\t" + base);
    return value;
}

}  // namespace kavro::test
