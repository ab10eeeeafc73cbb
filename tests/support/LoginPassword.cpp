/*
 * Reads the tests' login password and turns passwords into salted verifiers on the client side.
 * The login verifier is returned as SCRAM text, while the role verifier comes from the platform
 * code and is stored through a SQL function. Each call draws a new 16-byte salt, so the same
 * password gives different verifiers.
 */
#include "support/LoginPassword.h"

#include "platform/Query.h"
#include "platform/RolePasswordProof.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace kavro::test {

std::optional<QString> loginPassword() {
    QFile passfile(TestDatabase::instance().env().passfile);
    if (!passfile.open(QIODevice::ReadOnly)) return std::nullopt;
    // Everything from the fifth field on is the password, so one holding colons stays whole:
    // h:5432:d:u:a:b gives a:b. Trimming first drops the final newline.
    return QString::fromUtf8(passfile.readAll()).trimmed().section(':', 4);
}

namespace {
QByteArray randomBytes(int count) {
    QByteArray bytes(count, '\0');
    for (char& b : bytes) b = static_cast<char>(QRandomGenerator::system()->bounded(256));
    return bytes;
}

QByteArray hmacSha256(const QByteArray& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}
}  // namespace

QString scramSha256Verifier(const QString& password) {
    constexpr int kIterations = 4096;
    const QByteArray salt = randomBytes(16);
    const QByteArray salted =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, kIterations, 32);
    // The server keeps a hash of the client key, enough to check a login but not to perform one.
    const QByteArray storedKey =
        QCryptographicHash::hash(hmacSha256(salted, "Client Key"), QCryptographicHash::Sha256);
    const QByteArray serverKey = hmacSha256(salted, "Server Key");
    // In Base64 the 16-byte salt takes 24 characters and each 32-byte key 44.
    return QString("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

void storeRolePassword(const QSqlDatabase& owner, const QString& password) {
    const QByteArray salt = randomBytes(16);
    const QByteArray verifier = platform::rolePasswordVerifier(password, salt, platform::kRolePasswordIterations);
    // The iteration count is stored with the salt, since checking a password must repeat the same
    // derivation.
    platform::Query::execute(owner, "SELECT kavro.define_senha_role(:sal, :iteracoes, :verificador)",
                             {{"sal", QString::fromLatin1(salt.toHex())},
                              {"iteracoes", platform::kRolePasswordIterations},
                              {"verificador", QString::fromLatin1(verifier.toHex())}});
}

}  // namespace kavro::test
