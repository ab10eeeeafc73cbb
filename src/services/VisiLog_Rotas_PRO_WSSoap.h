#pragma once
#include "platform/SoapClient.h"

#include <QString>

#include <memory>

namespace kavro::services {

// Visilog's route web service (SOAP 1.1, document/literal, UTF-8): every parameter and result is
// a string sent as an element of the same name in the service's namespace, in the order below.
inline constexpr const char* kVisilogNs = "http://tempuri.org/";
// SOAPAction: the namespace followed by the operation's name.
inline constexpr const char* kVisilogSoapAction = "http://tempuri.org/%operationName%";
inline constexpr const char* kVisilogPath = "/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx";
inline constexpr const char* kVisilogService = "VisiLog_Rotas_PRO_WS";
inline constexpr const char* kVisilogPort = "VisiLog_Rotas_PRO_WSSoap";

// The operations, in their declared order; each returns the operation's single result string. A
// failure (a value XML cannot carry, no connection, time-out, HTTP error, SOAP fault, a reply
// that is not the operation's answer or has no result) raises platform::SoapError. The request
// carries the authentication text `SeacAut`, password included: it is never logged or quoted.
class VisiLog_Rotas_PRO_WSSoap {
public:
    virtual ~VisiLog_Rotas_PRO_WSSoap() = default;
    virtual QString getRotas(const QString& SeacAut, const QString& Lote, const QString& status, const QString& codRota,
                             const QString& date) = 0;
    virtual QString deletePedidosLote(const QString& SeacAut, const QString& Lote, const QString& Justificativa) = 0;
    // The routes of the period as a JSON text.
    virtual QString getRotasPer(const QString& SeacAut, const QString& Lote, const QString& status,
                                const QString& codRota, const QString& dateI, const QString& dateF) = 0;
};

// The Visilog host setting: the base address with its scheme (KAVRO_VISILOG_URL, else the
// setting file "visilog_url").
QString visilogUrlSetting();

// The service over `HTTPRIO` (pointed at the address), or over a new client when none is given
// (owned by the returned interface), with the web-service time-out. An empty address selects the default endpoint: the
// Visilog host setting followed by the service's path (and "?wsdl" for the description). The
// service's binding (service VisiLog_Rotas_PRO_WS, port VisiLog_Rotas_PRO_WSSoap) is compiled
// in, so a client "from the description" talks to the description's address without its query.
// Raises AppError, before any request, when the host setting is missing or is no usable address.
std::unique_ptr<VisiLog_Rotas_PRO_WSSoap> GetVisiLog_Rotas_PRO_WSSoap(
    bool UseWSDL = false, const QString& Addr = QString(), std::shared_ptr<platform::SoapClient> HTTPRIO = nullptr);

// The operation's single result string from its response element (used by the client; public so
// the reader can be fuzzed alone). Raises platform::SoapError (Malformed) for the response of
// another operation or one without a result.
QString readVisilogResult(const platform::SoapElement& response, const QString& operation);

}  // namespace kavro::services
