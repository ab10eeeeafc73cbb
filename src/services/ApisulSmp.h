#pragma once
#include "platform/SoapClient.h"
#include "services/ApisulSmpTipos.h"

#include <memory>
#include <vector>

// The ApisulLog risk-management web service: registers a trip's risk-management request (an
// SMP), looks it up and cancels it. SOAP 1.1, document/literal wrapped.
namespace kavro::services {

inline constexpr const char* kSmpSoapPath = "/ApisulLog.Integracao.SMP.svc";
inline constexpr const char* kSmpSoapActionPrefix = "http://tempuri.org/ISMP/";

// The twelve operations of the service, in the order the service declares them. Every one
// takes the caller's access token first. A message parameter may be null: its element is then
// sent nil. Each call posts its request and waits for the reply, which the caller owns. A
// transport failure, an HTTP error status or a SOAP fault raises platform::SoapError whose
// message is the error text (a fault's own fault string when it has one); so does a reply that
// is not the operation's or holds a value out of its type. The service's own refusals come
// inside the reply (TransacaoOk false and MensagensErro). A reply whose result element is
// missing or nil is an empty reply (TransacaoOk false, no messages): never a null pointer.
class ISMP {
public:
    virtual ~ISMP() = default;
    virtual std::unique_ptr<RetornoInsereSMP> InsereSMP(qint32 token, const SMPModeloIntegracao* smp) = 0;
    virtual std::unique_ptr<RetornoBuscaSMP> BuscaSMP(qint32 token,
                                                      const BuscaSMPModeloIntegracao* buscaSMPModeloIntegracao) = 0;
    virtual std::unique_ptr<RetornoBuscaListaSMP> BuscaListaSMP(qint32 token) = 0;
    virtual std::unique_ptr<RetornoCancelaSMP> CancelaSMP(qint32 token,
                                                          const CancelaSMPModeloIntegracao* cancelaSMPModeloIntegracao) = 0;
    virtual std::unique_ptr<RetornoInserePontoSMP> InserePontoSMP(
        qint32 token, const std::vector<SMPPontoModeloIntegracao>* listPontoSMP, qint64 idSMP) = 0;
    virtual std::unique_ptr<RetornoFinalizaSMP> FinalizaSMP(
        qint32 token, const FinalizaSMPModeloIntegracao* finalizaSMPModeloIntegracao) = 0;
    virtual std::unique_ptr<RetornoBuscaTiposCarga> BuscaTiposCarga(
        qint32 token, const BuscaTiposCargaModeloIntegracao* buscaTiposCargaModeloIntegracao) = 0;
    virtual std::unique_ptr<RetornoBuscaTipoCarga> BuscaTipoCarga(
        qint32 token, const BuscaTipoCargaModeloIntegracao* buscaTipoCargaModeloIntegracao) = 0;
    virtual std::unique_ptr<RetornoBuscaSMPPlanoViagem> BuscaSMPPlanoViagem(
        qint32 token, const BuscaSMPPlanoViagemModeloIntegracao* buscaSMPPlanoViagem) = 0;
    virtual std::unique_ptr<RetornoAtualizaPreSMPCarregamento> AtualizaPreSMPCarregamento(
        qint32 token, const PreSMPCarregamentoModeloIntegracao* preSMPModeloIntegracao) = 0;
    virtual std::unique_ptr<RetornoReprogramaSMP> ReprogramaSMP(
        qint32 token, const ReprogramaSMPModeloIntegracao* reprogramacaoModeloIntegracao) = 0;
    virtual std::unique_ptr<RetornoInserePreSMP> InserePreSMP(qint32 token, const PreSMPModeloIntegracao* preSMP) = 0;
};

// The service over `HTTPRIO`, or over a client of its own (owned by the returned interface) when
// none is given. An empty address is replaced by the default: the installation setting
// KAVRO_APISUL_URL (file "apisul_url": scheme and host, no built-in one) followed by the
// service's path. The binding is compiled in, so binding through the service description (a
// description address: the endpoint followed by "?singleWsdl") points the client at the same
// endpoint: the address without its query. A given client keeps its time-out, read limits and before-send
// hook; a client of its own has the outside services' time-out and an 8 MiB reply limit.
// Raises AppError when the setting is missing or is no usable address.
std::unique_ptr<ISMP> GetISMP(bool UseWSDL = false, const QString& Addr = QString(),
                              std::shared_ptr<platform::SoapClient> HTTPRIO = nullptr);

}  // namespace kavro::services
