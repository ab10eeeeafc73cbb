// The reader of the Visilog route service's replies, apart from the client so that it can be
// fuzzed without a network.
#include "services/VisiLog_Rotas_PRO_WSSoap.h"

namespace kavro::services {

namespace {

using platform::SoapElement;
using platform::SoapError;

SoapError respostaInvalidaVisilog(const QString& motivo) {
    return SoapError(SoapError::Kind::Malformed,
                     QStringLiteral("A resposta do serviço de rotas do Visilog é inválida: ") + motivo);
}

}  // namespace

QString readVisilogResult(const SoapElement& response, const QString& operation) {
    if (response.name != operation + QStringLiteral("Response") || response.ns != QLatin1String(kVisilogNs))
        throw respostaInvalidaVisilog(QStringLiteral("não é a resposta de %1.").arg(operation));
    const SoapElement* resultado = response.child(QLatin1String(kVisilogNs), operation + QStringLiteral("Result"));
    if (!resultado && response.children.size() == 1) resultado = &response.children.first();
    if (!resultado || resultado->nil) throw respostaInvalidaVisilog(QStringLiteral("não traz o resultado de %1.").arg(operation));
    if (!resultado->children.isEmpty())
        throw respostaInvalidaVisilog(QStringLiteral("o resultado de %1 não é um texto.").arg(operation));
    return resultado->text;
}

}  // namespace kavro::services
