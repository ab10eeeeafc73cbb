#pragma once
#include "platform/SoapEnvelope.h"

#include <QUrl>

#include <functional>

namespace kavro::platform {

// A SOAP 1.1 client over the library's HTTP client: one POST per call, the envelope as
// "text/xml; charset=utf-8" with the operation's SOAPAction, within a time-out. The typed
// service clients build the operation and read their result from the element it returns.
//
// Every failure raises SoapError with a Portuguese text naming the service's origin and the
// cause: no connection or time-out (Transport), an HTTP status that is not 2xx and carries no
// SOAP Fault (Http), a Fault (SoapFault, with its faultstring), a reply that is not a usable
// envelope (Malformed). The request envelope (it may carry passwords) and the reply are never
// put in a message or a log.
class SoapClient {
public:
    explicit SoapClient(QUrl endpoint, int timeoutMs = 30000);

    const QUrl& endpoint() const { return m_endpoint; }
    // Points the client at another address (a typed client's getter binds it to its service).
    void setEndpoint(QUrl endpoint) { m_endpoint = std::move(endpoint); }
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setReadLimits(const SoapReadLimits& limits) { m_limites = limits; }
    const SoapReadLimits& readLimits() const { return m_limites; }

    // Posts the operation and returns the Body's first element of the reply.
    SoapElement call(const SoapOperation& operation, const QString& soapAction);

    // The same for a document/literal operation whose content a typed client writes (see
    // writeSoapRequest). When a before-send hook is set, it is handed a copy of the request
    // written with its secrets masked, before the request is posted.
    SoapElement call(const QString& namespaceUri, const QString& operation, const SoapBodyWriter& content,
                     const QString& soapAction);

    // Runs before each request written by a typed client is posted, with the operation's name
    // and the masked copy of the request; what it does with the copy leaves the request as it is.
    using BeforeExecuteHook = std::function<void(const QString& operation, const QByteArray& request)>;
    void setBeforeExecute(BeforeExecuteHook hook) { m_antesDeEnviar = std::move(hook); }

private:
    void verificaDestino(const QString& operation, const QString& soapAction) const;
    SoapElement posta(QByteArray envelope, const QString& soapAction);

    QUrl m_endpoint;
    int m_timeoutMs;
    SoapReadLimits m_limites;
    BeforeExecuteHook m_antesDeEnviar;
};

}  // namespace kavro::platform
