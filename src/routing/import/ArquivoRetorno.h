#pragma once
#include "platform/Errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kavro::routing {

// The largest return file an import accepts.
inline constexpr qint64 kTamanhoMaximoRetorno = 64LL * 1024 * 1024;

// A return file refused before anything of the import was written; the message says why.
class ArquivoRetornoRecusado : public AppError {
public:
    using AppError::AppError;
};

// Reads the whole file once (so the bytes parsed are the bytes stored). Refuses a file that
// cannot be read, is empty or is larger than kTamanhoMaximoRetorno.
QByteArray leArquivoRetorno(const QString& caminho);

// The file's text lines, without their line ends (LF or CR LF). An end after the last line does
// not make an empty line of its own. Refuses an empty file, one larger than kTamanhoMaximoRetorno
// and one that is not single-byte text (NUL bytes, UTF-16). Valid UTF-8 is read as UTF-8 (its BOM
// dropped); anything else as Windows-1252.
QStringList linhasRetorno(const QByteArray& bytes);

// The name stored with the route plan: the file's name without folders ("/" and "\" both
// separate them) and without control characters.
QString nomeArquivoRetorno(const QString& caminho);

}  // namespace kavro::routing
