#pragma once
#include "platform/HttpClient.h"
#include "routing/registry/ParametrosNFe.h"

#include <QString>

namespace kavro::routing {

// The document manager's registry API: GET base + "/ManagerAPIWeb/nfe/conscad" with the group,
// the company's own CNPJ, the CNPJ asked and its state as query values (each percent-encoded).
// With MENSAGEIRO "M" the request also carries the headers "encode", "cnpj" and "grupo" and
// basic authentication with EDOC_USUARIO and EDOC_SENHA; otherwise neither.
// Throws AppError, without request, when the address is not an http(s) address or a header
// value holds a control character (it would end the header early).
platform::HttpRequest montaRequisicaoCadastro(const ParametrosNFe& parametros, const QString& cnpj,
                                              const QString& uf, int tempoLimiteMs);

// Runs the request and gives the reply's text; throws AppError with the reason when there is no
// usable reply (no connection, time-out, a status outside 2xx, an oversized or empty body).
QString consultaApiCadastro(platform::HttpClient& cliente, const platform::HttpRequest& requisicao);

// The registry answers briefly; anything larger than this is refused.
inline constexpr qint64 kTamanhoMaximoResposta = 1024 * 1024;

// The reply bytes as text: UTF-8, or Latin-1 when they are not valid UTF-8.
QString textoDaResposta(const QByteArray& corpo);

}  // namespace kavro::routing
