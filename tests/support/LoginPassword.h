#pragma once
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kavro::test {

// The password of the tests' login role, as the cluster's pass file holds it
// (host:port:database:user:password); nothing when the file cannot be read.
std::optional<QString> loginPassword();

// The SCRAM-SHA-256 verifier of a login password in the form the server stores
// ("SCRAM-SHA-256$4096:salt$StoredKey:ServerKey", RFC 5802/7677), so a test sets a login role's
// password with CREATE/ALTER ROLE ... PASSWORD '<verifier>' and never sends the password itself.
QString scramSha256Verifier(const QString& password);

// Stores `password` as the role password of kavro_user in the owner's session `owner`: a fresh
// salt and the verifier are computed here, only they reach the server.
void storeRolePassword(const QSqlDatabase& owner, const QString& password);

}  // namespace kavro::test
