#include "support/SecretRegistry.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QMap>
#include <QSaveFile>

namespace kavro::test {

QString secretRegistryFolder() { return QStringLiteral(KAVRO_BINARY_DIR) + "/test-secrets"; }

// The program's file is rewritten whole with every value it registered in this run.
QString registerSecret(const QString& label, const QString& value) {
    static QMap<QString, QString> registered;
    if (value.isEmpty() || registered.value(label) == value) return value;
    registered.insert(label, value);
    QDir().mkpath(secretRegistryFolder());
    QFile::setPermissions(secretRegistryFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Also called while statics are set up, before the application object exists.
    QSaveFile file(secretRegistryFolder() + "/" + testRunLabel() + ".tsv");
    if (!file.open(QIODevice::WriteOnly)) return value;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (auto it = registered.cbegin(); it != registered.cend(); ++it)
        file.write((it.key() + "\t" + it.value() + "\n").toUtf8());
    file.commit();
    return value;
}

}  // namespace kavro::test
