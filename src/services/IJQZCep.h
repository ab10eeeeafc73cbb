#pragma once
#include "platform/SoapClient.h"

#include <QList>
#include <QString>

#include <memory>

namespace kavro::services {

// The suite maker's postal-code web service (SOAP 1.1, rpc/encoded).
inline constexpr const char* kCepInterfaceNs = "urn:U_JQZ-IJQZCep";
inline constexpr const char* kCepTypesNs = "urn:ActionWebService";
inline constexpr const char* kCepSoapPath = "/WS/ConsultaCepWS.dll/soap/IJQZCep";
inline constexpr const char* kCepWsdlPath = "/WS/ConsultaCepWS.dll/wsdl/IJQZCep";

// One address of the service; every element is optional in a reply (absent: empty).
struct CepStruct {
    QString cod_munic;
    QString cep;
    QString endereco;
    QString uf;
    QString nome_munic;
    QString bairro;
};
using CepStructArray = QList<CepStruct>;

// The operations the system calls. A failure (no connection, time-out, HTTP error, SOAP fault,
// a reply that is not the operation's answer) raises platform::SoapError.
class IJQZCep {
public:
    virtual ~IJQZCep() = default;
    virtual CepStructArray ConsultaCep(const QString& pHashAut, const QString& cep, const QString& pInfo) = 0;
    virtual CepStructArray ConsultaEndereco(const QString& pHashAut, const QString& endereco, const QString& bairro,
                                            const QString& nome_munic, const QString& uf, int limit,
                                            const QString& pInfo) = 0;
};

// The service over `client`, or over a new client when none is given (owned by the returned
// interface). An empty address selects the default endpoint: the postal-code host setting
// followed by the service's SOAP path. The service's binding is compiled in, so a client "from
// the service description" talks to the same SOAP endpoint. Raises AppError when the host
// setting is missing.
std::unique_ptr<IJQZCep> GetIJQZCep(bool useWSDL = false, const QString& addr = QString(),
                                    std::shared_ptr<platform::SoapClient> client = nullptr);

// Reads a reply's operation element as the array of addresses (used by the client; public so
// the reader can be fuzzed alone). Raises platform::SoapError (Malformed) for a reply of another
// operation or an array item that is no structure.
CepStructArray readCepStructArray(const platform::SoapElement& response, const QString& operation);

}  // namespace kavro::services
