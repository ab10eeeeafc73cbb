#include "services/IJQZCep.h"

#include "frame/InstallationSetting.h"
#include "services/ServiceSettings.h"

namespace kavro::services {

namespace {

using platform::SoapElement;
using platform::SoapError;
using platform::SoapOperation;
using platform::SoapStyle;

SoapError respostaInvalida(const QString& motivo) {
    return SoapError(SoapError::Kind::Malformed, QStringLiteral("A resposta do serviço de CEP é inválida: ") + motivo);
}

class IJQZCepSoap : public IJQZCep {
public:
    explicit IJQZCepSoap(std::shared_ptr<platform::SoapClient> cliente) : m_cliente(std::move(cliente)) {}

    CepStructArray ConsultaCep(const QString& pHashAut, const QString& cep, const QString& pInfo) override {
        return chama(QStringLiteral("ConsultaCep"),
                     {{QStringLiteral("pHashAut"), pHashAut}, {QStringLiteral("cep"), cep}, {QStringLiteral("pInfo"), pInfo}});
    }

    CepStructArray ConsultaEndereco(const QString& pHashAut, const QString& endereco, const QString& bairro,
                                    const QString& nome_munic, const QString& uf, int limit,
                                    const QString& pInfo) override {
        return chama(QStringLiteral("ConsultaEndereco"),
                     {{QStringLiteral("pHashAut"), pHashAut},
                      {QStringLiteral("endereco"), endereco},
                      {QStringLiteral("bairro"), bairro},
                      {QStringLiteral("nome_munic"), nome_munic},
                      {QStringLiteral("uf"), uf},
                      {QStringLiteral("limit"), QString::number(limit), QStringLiteral("int")},
                      {QStringLiteral("pInfo"), pInfo}});
    }

private:
    CepStructArray chama(const QString& operacao, QList<platform::SoapParameter> parametros) {
        SoapOperation op{SoapStyle::RpcEncoded, QLatin1String(kCepInterfaceNs), operacao, std::move(parametros)};
        const SoapElement resposta = m_cliente->call(op, QLatin1String(kCepInterfaceNs) + '#' + operacao);
        return readCepStructArray(resposta, operacao);
    }

    std::shared_ptr<platform::SoapClient> m_cliente;
};

}  // namespace

CepStructArray readCepStructArray(const SoapElement& response, const QString& operation) {
    if (response.name != operation + QStringLiteral("Response"))
        throw respostaInvalida(QStringLiteral("não é a resposta de %1.").arg(operation));
    CepStructArray lista;
    // The operation's single result: the array (absent or nil: no address).
    if (response.children.isEmpty()) return lista;
    const SoapElement& retorno = response.children.first();
    if (retorno.nil) return lista;
    if (retorno.children.isEmpty() && !retorno.text.trimmed().isEmpty())
        throw respostaInvalida(QStringLiteral("o resultado não é uma lista de endereços."));
    lista.reserve(retorno.children.size());
    for (const SoapElement& item : retorno.children) {
        if (item.nil) continue;
        if (item.children.isEmpty() && !item.text.trimmed().isEmpty())
            throw respostaInvalida(QStringLiteral("um item do resultado não é um endereço."));
        CepStruct c;
        c.cod_munic = item.childText(QStringLiteral("cod_munic")).trimmed();
        c.cep = item.childText(QStringLiteral("cep")).trimmed();
        c.endereco = item.childText(QStringLiteral("endereco"));
        c.uf = item.childText(QStringLiteral("uf"));
        c.nome_munic = item.childText(QStringLiteral("nome_munic"));
        c.bairro = item.childText(QStringLiteral("bairro"));
        lista.append(c);
    }
    return lista;
}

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
