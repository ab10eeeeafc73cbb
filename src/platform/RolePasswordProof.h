#pragma once
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

namespace kavro::platform {

// SET ROLE ... IDENTIFIED BY without the password ever reaching the server: the server keeps a
// salted verifier of the role password and hands each session a one-time challenge; the client
// proves it knows the password by answering HMAC-SHA256(verifier, challenge). Neither the
// password nor the verifier travels, so neither can land in the server's statement log.

// The stored verifier: PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes, 32 bytes.
QByteArray rolePasswordVerifier(const QString& password, const QByteArray& salt, int iterations);

// The answer to a challenge: HMAC-SHA256 with the verifier as key, 32 bytes.
QByteArray rolePasswordProof(const QByteArray& verifier, const QByteArray& challenge);

// Iterations of the verifier for newly set passwords.
inline constexpr int kRolePasswordIterations = 100000;

// Asks the session for a challenge for `role`, answers it with `password` and enables the role
// for the session. A wrong password fails with the server's error (DbError), which names the
// role and nothing else.
void enableRoleWithPassword(const QSqlDatabase& db, const QString& role, const QString& password);

}  // namespace kavro::platform
