/*
 * Calls the postal-code service over SOAP and returns its addresses as a list. GetIJQZCep picks or
 * builds the client and wraps it in the one implementation of the interface; each operation then
 * only lists its parameters, and chama sends them and passes the reply to readCepStructArray.
 * Errors from the client or the reader pass through uncaught.
 */
#include "services/IJQZCep.h"

#include "frame/InstallationSetting.h"
#include "services/ServiceSettings.h"

namespace kavro::services {

namespace {

using platform::SoapElement;
using platform::SoapError;
using platform::SoapOperation;
using platform::SoapStyle;

platform::SoapParameter texto(const char* nome, const QString& valor) {
    return platform::SoapParameter::text(QLatin1String(nome), valor);
}

class IJQZCepSoap : public IJQZCep {
public:
    explicit IJQZCepSoap(std::shared_ptr<platform::SoapClient> cliente) : m_cliente(std::move(cliente)) {}

    CepStructArray ConsultaCep(const QString& pHashAut, const QString& cep, const QString& pInfo) override {
        return chama(QStringLiteral("ConsultaCep"),
                     {texto("pHashAut", pHashAut), texto("cep", cep), texto("pInfo", pInfo)});
    }

    // The limit goes out as decimal text with the explicit type "int", unlike the other
    // parameters, because rpc/encoded messages carry a type for each value.
    CepStructArray ConsultaEndereco(const QString& pHashAut, const QString& endereco, const QString& bairro,
                                    const QString& nome_munic, const QString& uf, int limit,
                                    const QString& pInfo) override {
        return chama(QStringLiteral("ConsultaEndereco"),
                     {texto("pHashAut", pHashAut), texto("endereco", endereco), texto("bairro", bairro),
                      texto("nome_munic", nome_munic), texto("uf", uf),
                      platform::SoapParameter::text(QStringLiteral("limit"), QString::number(limit), QStringLiteral("int")),
                      texto("pInfo", pInfo)});
    }

private:
    // The action header joins the interface namespace, "#" and the operation, giving
    // "urn:U_JQZ-IJQZCep#ConsultaCep". The same operation name then tells the reader which
    // response element to expect, so the two cannot drift apart.
    CepStructArray chama(const QString& operacao, QList<platform::SoapParameter> parametros) {
        SoapOperation op{SoapStyle::RpcEncoded, QLatin1String(kCepInterfaceNs), operacao, std::move(parametros)};
        const SoapElement resposta = m_cliente->call(op, QLatin1String(kCepInterfaceNs) + '#' + operacao);
        return readCepStructArray(resposta, operacao);
    }

    std::shared_ptr<platform::SoapClient> m_cliente;
};

}  // namespace

// Here addr matters only when no client is passed; a given client keeps the endpoint and time-out
// it already has. The host setting is likewise read only when both client and addr are empty, so
// its AppError can arise only then.
std::unique_ptr<IJQZCep> GetIJQZCep(bool useWSDL, const QString& addr, std::shared_ptr<platform::SoapClient> client) {
    (void)useWSDL;  // the binding is compiled in: the description would name the same endpoint
    if (!client) {
        QUrl endereco = addr.isEmpty()
                            ? serviceUrl(frame::installationSetting("KAVRO_CEP_URL", "cep_url"), QLatin1String(kCepSoapPath),
                                         QStringLiteral("O endereço do serviço de CEP não está configurado."))
                            : QUrl(addr);
        client = std::make_shared<platform::SoapClient>(std::move(endereco), webServiceTimeoutMs());
    }
    return std::make_unique<IJQZCepSoap>(std::move(client));
}

}  // namespace kavro::services
