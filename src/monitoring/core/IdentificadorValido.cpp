#include "monitoring/core/IdentificadorValido.h"

#include "platform/Errors.h"
#include "platform/TextoResposta.h"

namespace kavro::monitoring {

namespace {

// A positive whole number as JSON writes it: digits only, within 64 bits. No service numbers
// its records from zero or below, and "-0" or "-5" put in an address would name nothing.
bool inteiroPositivoJson(const QString& texto) {
    for (const QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    bool ok = false;
    const qlonglong valor = texto.toLongLong(&ok);
    return ok && valor > 0;
}

}  // namespace

bool identificadorAceitavel(const CampoJson& campo, int limite) {
    if (campo.texto.isEmpty() || campo.texto.size() > limite || platform::temControle(campo.texto)) return false;
    switch (campo.tipo) {
    case CampoJson::Tipo::Texto:
        // The text "null" is what a serialised null becomes somewhere on the way: no id either.
        return campo.texto.trimmed().compare(QStringLiteral("null"), Qt::CaseInsensitive) != 0 &&
               !campo.texto.trimmed().isEmpty();
    case CampoJson::Tipo::Numero: return inteiroPositivoJson(campo.texto);
    default: return false;
    }
}

QString identificadorValido(const CampoJson& campo, const QString& chave, int limite) {
    if (identificadorAceitavel(campo, limite)) return campo.texto;
    if (campo.tipo == CampoJson::Tipo::Nenhum || campo.texto.isEmpty())
        throw AppError(QString("A resposta aceita não trouxe o identificador \"%1\".").arg(chave));
    throw AppError(QString("A resposta aceita trouxe em \"%1\" um valor que não é um identificador.").arg(chave));
}

}  // namespace kavro::monitoring
