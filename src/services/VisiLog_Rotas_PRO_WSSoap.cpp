/*
 * Sends the Visilog route operations as document/literal SOAP calls and returns each one's result
 * string. The factory settles the endpoint, puts it into a new or given client and wraps that
 * client; each operation then names its parameters, chama writes them as elements, and
 * readVisilogResult extracts the answer. The authentication text can be masked while the request
 * is written.
 */
#include "services/VisiLog_Rotas_PRO_WSSoap.h"

#include "frame/InstallationSetting.h"
#include "services/ServiceSettings.h"

#include <QXmlStreamWriter>

namespace kavro::services {

namespace {

using platform::SoapElement;

// The one parameter that carries a secret (the password inside the authentication text).
constexpr const char* kParametroSecreto = "SeacAut";

// Fills the operation's name into the action template, so "getRotas" replaces the
// "%operationName%" mark.
QString acaoSoap(const QString& operacao) {
    return QString::fromLatin1(kVisilogSoapAction).replace(QLatin1String("%operationName%"), operacao);
}

class VisiLogRotasSoap : public VisiLog_Rotas_PRO_WSSoap {
public:
    explicit VisiLogRotasSoap(std::shared_ptr<platform::SoapClient> cliente) : m_cliente(std::move(cliente)) {}

    // The list order is the order of the elements in the request, and each name is used unchanged
    // as an element name, so neither may be altered freely. The same holds for the other
    // operations.
    QString getRotas(const QString& SeacAut, const QString& Lote, const QString& status, const QString& codRota,
                     const QString& date) override {
        return chama(QStringLiteral("getRotas"), {{QStringLiteral("SeacAut"), SeacAut},
                                                  {QStringLiteral("Lote"), Lote},
                                                  {QStringLiteral("status"), status},
                                                  {QStringLiteral("codRota"), codRota},
                                                  {QStringLiteral("date"), date}});
    }

    QString deletePedidosLote(const QString& SeacAut, const QString& Lote, const QString& Justificativa) override {
        return chama(QStringLiteral("deletePedidosLote"), {{QStringLiteral("SeacAut"), SeacAut},
                                                           {QStringLiteral("Lote"), Lote},
                                                           {QStringLiteral("Justificativa"), Justificativa}});
    }

    QString getRotasPer(const QString& SeacAut, const QString& Lote, const QString& status, const QString& codRota,
                        const QString& dateI, const QString& dateF) override {
        return chama(QStringLiteral("getRotasPer"), {{QStringLiteral("SeacAut"), SeacAut},
                                                     {QStringLiteral("Lote"), Lote},
                                                     {QStringLiteral("status"), status},
                                                     {QStringLiteral("codRota"), codRota},
                                                     {QStringLiteral("dateI"), dateI},
                                                     {QStringLiteral("dateF"), dateF}});
    }

private:
    using Parametros = QList<QPair<QString, QString>>;

    QString chama(const QString& operacao, const Parametros& parametros) {
        // Writes the request body for the client, which chooses through mascara between the real
        // values and a copy with SeacAut shown as "***". Both come from the same loop, so they
        // differ in nothing but that value. The list is captured by reference and must outlive
        // every use of the callback.
        const auto escreve = [&parametros](QXmlStreamWriter& w, bool mascara) {
            for (const auto& [nome, valor] : parametros) {
                w.writeStartElement(nome);
                // The match is on the exact parameter name: renaming SeacAut in an operation
                // without changing kParametroSecreto would leave the password readable in the
                // masked form.
                const bool secreto = mascara && nome == QLatin1String(kParametroSecreto);
                platform::writeSoapCharacters(w, secreto ? QStringLiteral("***") : valor, nome);
                w.writeEndElement();
            }
        };
        const SoapElement resposta = m_cliente->call(QLatin1String(kVisilogNs), operacao, escreve, acaoSoap(operacao));
        return readVisilogResult(resposta, operacao);
    }

    std::shared_ptr<platform::SoapClient> m_cliente;
};

// The "wsdl" query is added after serviceUrl returns, because that function refuses a setting that
// carries a query itself.
QUrl enderecoPadrao(bool descricao) {
    QUrl url = serviceUrl(visilogUrlSetting(), QLatin1String(kVisilogPath),
                          QStringLiteral("O endereço do serviço de rotas do Visilog não está configurado."));
    if (descricao) url.setQuery(QStringLiteral("wsdl"));
    return url;
}

}  // namespace

QString visilogUrlSetting() { return frame::installationSetting("KAVRO_VISILOG_URL", "visilog_url"); }

std::unique_ptr<VisiLog_Rotas_PRO_WSSoap> GetVisiLog_Rotas_PRO_WSSoap(bool UseWSDL, const QString& Addr,
                                                                       std::shared_ptr<platform::SoapClient> HTTPRIO) {
    // The address is settled before the client is looked at, so with an empty Addr a missing host
    // setting throws even when HTTPRIO is given.
    QUrl endereco = Addr.isEmpty() ? enderecoPadrao(UseWSDL) : QUrl(Addr);
    // The binding is compiled in: the description's address, without its query, is the service's.
    if (UseWSDL) endereco.setQuery(QString());
    if (!HTTPRIO)
        HTTPRIO = std::make_shared<platform::SoapClient>(std::move(endereco), webServiceTimeoutMs());
    else
        HTTPRIO->setEndpoint(std::move(endereco));
    return std::make_unique<VisiLogRotasSoap>(std::move(HTTPRIO));
}

}  // namespace kavro::services
