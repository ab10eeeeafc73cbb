#pragma once
#include <QString>
#include <QStringList>

namespace kavro::platform {

// Secrets never reach a screen line, a log row, a message or a kept copy of a request, in any
// form a service may echo them back in:
// - the values of "access_token", "token" and "refresh_token" pairs (JSON, form or query text);
// - the whole value of an `Authorization` header ("Basic …", "Bearer …") and of the Trafegus
//   application code header `X-App-Trafegus`, as a header line or as a JSON or form pair;
// - every given secret (a password, a token, the base64 of "user:password" a basic header
//   carries) wherever it appears, as it is, percent-encoded or escaped inside a JSON string.
QString mascaraSegredos(const QString& texto, const QStringList& segredos = {});

// The base64 text of "user:password" that HTTP basic authorisation sends: a secret of its own.
QString credencialBasica(const QString& usuario, const QString& senha);

}  // namespace kavro::platform
