/*
 * Checks the endpoint and the SOAPAction, writes the envelope, posts it and turns the reply into
 * an element or a SoapError. Both call overloads check the destination before they write anything
 * and then meet in posta, which sorts failures in order: transport, HTTP status, envelope.
 */
#include "platform/SoapClient.h"

#include "platform/HttpClient.h"

namespace kavro::platform {

namespace {

// Leaves scheme, host and port, so credentials, path and query stay out of the error texts built
// from it.
QString origemSoapClient(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// Accepts 0x20 to 0x7E and the empty string. A line break would end the header line early, and
// toLatin1 in posta could not carry every other character.
bool cabecalhoValido(const QString& valor) {
    for (QChar c : valor)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() > 0x7E) return false;
    return true;
}

}  // namespace

SoapClient::SoapClient(QUrl endpoint, int timeoutMs) : m_endpoint(std::move(endpoint)), m_timeoutMs(timeoutMs) {}

void SoapClient::verificaDestino(const QString& operation, const QString& soapAction) const {
    if (!m_endpoint.isValid() || m_endpoint.host().isEmpty() ||
        (m_endpoint.scheme() != u"https" && m_endpoint.scheme() != u"http"))
        throw SoapError(SoapError::Kind::Request, QStringLiteral("Endereço do serviço SOAP inválido."));
    if (!cabecalhoValido(soapAction))
        throw SoapError(SoapError::Kind::Request, QStringLiteral("SOAPAction inválida para a operação %1.").arg(operation));
}

SoapElement SoapClient::call(const SoapOperation& operation, const QString& soapAction) {
    verificaDestino(operation.name, soapAction);
    return posta(writeSoapRequest(operation), soapAction);
}

SoapElement SoapClient::call(const QString& namespaceUri, const QString& operation, const SoapBodyWriter& content,
                             const QString& soapAction) {
    verificaDestino(operation, soapAction);
    QByteArray envelope = writeSoapRequest(namespaceUri, operation, content);
    // With a hook set, content runs a second time, so it must be able to write the same request
    // twice.
    if (m_antesDeEnviar) m_antesDeEnviar(operation, writeSoapRequest(namespaceUri, operation, content, true));
    return posta(std::move(envelope), soapAction);
}

SoapElement SoapClient::posta(QByteArray envelope, const QString& soapAction) {
    const QString servico = origemSoapClient(m_endpoint);
    HttpRequest pedido;
    pedido.method = HttpMethod::Post;
    pedido.url = m_endpoint;
    pedido.contentType = "text/xml; charset=utf-8";
    pedido.headers.append({"SOAPAction", '"' + soapAction.toLatin1() + '"'});
    pedido.body = std::move(envelope);
    pedido.timeoutMs = m_timeoutMs;
    // The envelope reader has the same limit, and passing it is Malformed from either side.
    pedido.maxReplyBytes = m_limites.maxBytes;

    const HttpReply resposta = keptHttpClient(m_endpoint).send(pedido);
    if (!resposta.ok()) {
        // The HTTP client's text names the origin and the cause, never the bodies.
        throw SoapError(resposta.failure == HttpFailure::TooLarge ? SoapError::Kind::Malformed : SoapError::Kind::Transport,
                        resposta.errorText);
    }
    const bool sucesso = resposta.status >= 200 && resposta.status < 300;
    if (!sucesso) {
        // SOAP 1.1 services answer a fault with status 500: the fault's text says more than the status.
        try {
            // The element returned is dropped: without a Fault, a readable body still ends in the
            // Http error below.
            readSoapReply(resposta.body, m_limites);
        } catch (const SoapFault&) {
            throw;
        } catch (const SoapError&) {
        }
        throw SoapError(SoapError::Kind::Http,
                        QStringLiteral("O serviço %1 respondeu com o status HTTP %2.").arg(servico).arg(resposta.status));
    }
    try {
        return readSoapReply(resposta.body, m_limites);
    } catch (const SoapFault&) {
        // SoapFault is a SoapError, so this clause has to come first; the next one would rebuild
        // it without its fault code.
        throw;
    } catch (const SoapError& e) {
        throw SoapError(e.kind(), QStringLiteral("%1 (%2)").arg(e.message(), servico));
    }
}

}  // namespace kavro::platform
