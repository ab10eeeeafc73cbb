#include "monitoring/core/IdentificadorValido.h"

#include "platform/Errors.h"
#include "platform/TextoResposta.h"

namespace kavro::monitoring {

namespace {

// An integer as JSON writes it: digits, a leading minus at most, within 64 bits.
bool inteiroJson(const QString& texto) {
    bool ok = false;
    texto.toLongLong(&ok);
    return ok && !texto.contains('.') && !texto.contains('e', Qt::CaseInsensitive) && !texto.startsWith('+');
}

}  // namespace

bool identificadorAceitavel(const CampoJson& campo, int limite) {
    if (campo.texto.isEmpty() || campo.texto.size() > limite || platform::temControle(campo.texto)) return false;
    switch (campo.tipo) {
    case CampoJson::Tipo::Texto:
        // The text "null" is what a serialised null becomes somewhere on the way: no id either.
        return campo.texto.trimmed().compare(QStringLiteral("null"), Qt::CaseInsensitive) != 0 &&
               !campo.texto.trimmed().isEmpty();
    case CampoJson::Tipo::Numero: return inteiroJson(campo.texto);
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
