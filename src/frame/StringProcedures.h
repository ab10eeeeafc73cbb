#pragma once
#include <QString>
#include <QVariant>

namespace kavro::frame {

// Text clean-up for the export files and the registry answers; pure functions.

QString SomenteNumeros(const QString& texto);             // the digits 0-9, in order
QString RemoveAcentos(const QString& texto, quint8 removeSimbolos);
QString Espacos(int quantidade);                          // that many blanks; empty for 0 or less
QString SubstituiCaracter(const QString& texto, QChar antigo, QChar novo);
QVariant Nvl(const QVariant& valor, const QVariant& padrao);
// Every occurrence of `antigo` replaced by `novo`, left to right; a replacement is never scanned again.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo);

}  // namespace kavro::frame
