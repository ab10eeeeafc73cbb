/*
 * Proves knowledge of a role password by deriving the verifier locally and sending only its keyed
 * hash of the server's challenge.
 */
#include "platform/RolePasswordProof.h"

#include "platform/Query.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QPasswordDigestor>

namespace kavro::platform {

// Salt and iteration count must equal those of the stored verifier, or the derived key differs.
QByteArray rolePasswordVerifier(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, 32);
}

// Qt takes the message first and the key second, the reverse of this function's parameters.
QByteArray rolePasswordProof(const QByteArray& verifier, const QByteArray& challenge) {
    return QMessageAuthenticationCode::hash(challenge, verifier, QCryptographicHash::Sha256);
}

// Both statements must run on the same `db`, since the challenge belongs to that session. Salt and
// challenge arrive as hex and are decoded to bytes before hashing; the proof goes back as hex.
void enableRoleWithPassword(const QSqlDatabase& db, const QString& role, const QString& password) {
    Query challenge("SELECT sal, iteracoes, desafio FROM kavro.desafio_role(:role)", db);
    challenge.bind("role", role);
    challenge.exec();
    challenge.next();
    const QByteArray salt = QByteArray::fromHex(challenge.value("sal").toByteArray());
    const int iterations = challenge.value("iteracoes").toInt();
    const QByteArray nonce = QByteArray::fromHex(challenge.value("desafio").toByteArray());
    const QByteArray proof = rolePasswordProof(rolePasswordVerifier(password, salt, iterations), nonce);
    Query::execute(db, "SELECT kavro.habilita_role(:role, :resposta)",
                   {{"role", role}, {"resposta", QString::fromLatin1(proof.toHex())}});
}

}  // namespace kavro::platform
