/*
 * Builds the registry query's GET request, sends it and turns the reply into text.
 * montaRequisicaoCadastro only assembles and checks, so unusable parameters are refused before
 * anything is sent. consultaApiCadastro takes a finished request with the client to send it
 * through, and passes the body of a successful reply to textoDaResposta. Nothing is kept between
 * calls.
 */
#include "routing/registry/ApiCadastro.h"

#include "platform/Errors.h"

#include <QStringDecoder>

namespace kavro::routing {

namespace {

bool temCaractereControle(const QString& valor) {
    for (QChar c : valor)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

}  // namespace

platform::HttpRequest montaRequisicaoCadastro(const ParametrosNFe& p, const QString& cnpj, const QString& uf,
                                              int tempoLimiteMs) {
    using platform::encodeUrlComponent;
    const QString endereco = enderecoBaseEdoc(p.edocHost, p.edocPorta) + "/ManagerAPIWeb/nfe/conscad?grupo=" +
                             encodeUrlComponent(p.edocGrupo) + "&cnpj=" + encodeUrlComponent(p.cnpj) +
                             "&CNPJConsCad=" + encodeUrlComponent(cnpj) + "&UF=" + encodeUrlComponent(uf);
    // Strict parsing rejects a malformed address instead of repairing it. An empty EDOC_HOST
    // leaves no host between the scheme and the port, so it is refused here too.
    const QUrl url(endereco, QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (esquema != "http" && esquema != "https"))
        throw AppError("Endereço do gerenciador de documentos eletrônicos inválido (EDOC_HOST e EDOC_PORTA dos "
                       "parâmetros NF-e).");
    platform::HttpRequest r;
    r.method = platform::HttpMethod::Get;
    r.url = url;
    r.timeoutMs = tempoLimiteMs;
    r.maxReplyBytes = kTamanhoMaximoResposta;
    r.headers.append(qMakePair(QByteArray("Accept"), QByteArray("application/xml, text/xml, text/plain")));
    if (p.mensageiro == "M") {
        // These values were percent-encoded in the address, but here they go raw into header
        // lines, so they are checked only in this branch.
        if (temCaractereControle(p.cnpj) || temCaractereControle(p.edocGrupo))
            throw AppError("Parâmetros NF-e inválidos: o CNPJ da empresa ou o grupo (EDOC_GRUPO) contém caracteres "
                           "de controle.");
        // Basic authentication joins user and password with a colon and splits at the first one,
        // so a colon in the user would move its tail into the password.
        if (temCaractereControle(p.edocUsuario) || p.edocUsuario.contains(QLatin1Char(':')))
            throw AppError("Parâmetros NF-e inválidos: o usuário (EDOC_USUARIO) contém caracteres não permitidos.");
        r.headers.append(qMakePair(QByteArray("encode"), QByteArray("true")));
        r.headers.append(qMakePair(QByteArray("cnpj"), QByteArray(p.cnpj.toUtf8())));
        r.headers.append(qMakePair(QByteArray("grupo"), QByteArray(p.edocGrupo.toUtf8())));
        r.basicUser = p.edocUsuario;
        r.basicPassword = p.edocSenha;
    }
    return r;
}

QString textoDaResposta(const QByteArray& corpo) {
    // Stateless makes a character cut off at the end of the body count as an error instead of
    // waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion to QString runs the decoder, so hasError can only be asked afterwards.
    QString texto = utf8(corpo);
    if (utf8.hasError()) return QString::fromLatin1(corpo);
    return texto;
}

QString consultaApiCadastro(platform::HttpClient& cliente, const platform::HttpRequest& requisicao) {
    const platform::HttpReply resposta = cliente.send(requisicao);
    // The transport error comes first: without a reply the status code means nothing.
    if (!resposta.ok()) throw AppError(resposta.errorText);
    if (resposta.status < 200 || resposta.status > 299)
        throw AppError(QString("O serviço de consulta cadastral respondeu com o código HTTP %1.").arg(resposta.status));
    const QString texto = textoDaResposta(resposta.body);
    // Trimming serves only this test; the caller gets the text with its original white space.
    if (texto.trimmed().isEmpty()) throw AppError("O serviço de consulta cadastral não retornou conteúdo.");
    return texto;
}

}  // namespace kavro::routing
