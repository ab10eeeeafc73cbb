#pragma once
#include <QString>
#include <QStringList>

namespace kavro::platform {

// Secrets never reach a screen line, a log row, a message or a kept copy of a request, in any
// form a service may echo them back in:
// - the values of "access_token", "token" and "refresh_token" pairs (JSON, JSON written inside a
//   JSON string, form or query text);
// - the whole value of an `Authorization` header ("Basic …", "Bearer …") and of the Trafegus
//   application code header `X-App-Trafegus`, as a header line or as a JSON or form pair;
// - every given secret (a password, a token, the base64 of "user:password" a basic header
//   carries) wherever it appears: as it is, and read through one or two layers of the escapes
//   of platform/LeituraSemEscapes.h, JSON ("\u00e1" or "\u00E1" for any of its characters, only
//   some of them or all, "\/" for "/"), percent-encoding ("%2f" or "%2F", "+" or "%20" for a
//   blank) and XML references ("&amp;"), alone or one inside another (a form body echoed inside
//   a JSON string, JSON of JSON). The stretch that spells it goes whole, escapes and all.
// Time and memory grow with the text's length, not with the number of escapes a secret may take
// nor with how often it is echoed: replies can be megabytes of nothing but echoes.
QString mascaraSegredos(const QString& texto, const QStringList& segredos = {});

// The base64 text of "user:password" that HTTP basic authorisation sends: a secret of its own.
QString credencialBasica(const QString& usuario, const QString& senha);

}  // namespace kavro::platform
