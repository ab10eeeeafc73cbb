/*
 * Answers registry queries through the local NF-e service. LoadConfig has to run before
 * ConsultarCadastro, which builds the address from the stored base and the issuer's CNPJ and UF,
 * then leaves sending and reply checks to consultaApiCadastro.
 */
#include "routing/registry/KitNFe.h"

#include "platform/Errors.h"
#include "platform/HttpClient.h"
#include "routing/registry/ApiCadastro.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

namespace kavro::routing {

void ClienteKitNFe::LoadConfig(const QString& arquivo) {
    QSettings ini(arquivo, QSettings::IniFormat);
    // A missing file or key leaves the address empty; that is reported at the query, not here.
    m_endereco = ini.value("Servico/Endereco").toString().trimmed();
}

QString ClienteKitNFe::ConsultarCadastro(const QString& documento, const QString& tipoDocumento, const QString& uf) {
    if (m_endereco.isEmpty())
        throw AppError("Kit NF-e não configurado: informe o endereço do serviço (Endereco, seção Servico) no arquivo "
                       "\"nfeConfig.ini\" da pasta do programa.");
    using platform::encodeUrlComponent;
    // Trailing slashes are removed because the path added next begins with one: a base ending in
    // "nfe//" still gives "nfe/consultacadastro".
    QString base = m_endereco;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    const QUrl url(base + "/consultacadastro?documento=" + encodeUrlComponent(documento) +
                       "&tipoDocumento=" + encodeUrlComponent(tipoDocumento) + "&uf=" + encodeUrlComponent(uf) +
                       "&cnpjEmitente=" + encodeUrlComponent(CNPJ) + "&ufEmitente=" + encodeUrlComponent(UF),
                   QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != "http" && esquema != "https"))
        throw AppError("Kit NF-e: endereço do serviço inválido no arquivo \"nfeConfig.ini\".");
    platform::HttpRequest r;
    r.url = url;
    // Read at each query, so a limit set after LoadConfig still applies.
    r.timeoutMs = TempoLimiteMs;
    r.maxReplyBytes = kTamanhoMaximoResposta;
    r.headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/xml, text/xml")));
    return consultaApiCadastro(platform::keptHttpClient(url), r);
}

std::unique_ptr<KitNFe> criaClienteKitNFe() { return std::make_unique<ClienteKitNFe>(); }

QString arquivoConfiguracaoKitNFe() {
    // Tied to the executable's folder, so the working directory has no influence.
    return QDir(QCoreApplication::applicationDirPath()).filePath("nfeConfig.ini");
}

}  // namespace kavro::routing
