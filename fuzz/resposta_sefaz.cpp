// The tax registry's replies, as the document manager (or anything answering in its place)
// sends them: read by tag search into a result and a taxpayer record, never anything else.
#include "FuzzText.h"
#include "routing/registry/RespostaCadastro.h"

using namespace kavro;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString texto = fuzz::textOf(data, size);
    const QString amostra = texto.left(200);

    routing::ConsultasApoioCadastro apoio;
    apoio.cidadePorCodigoIbge = [&](const QString& codigo, const QString&) {
        for (QChar c : codigo) require(c.isDigit(), "only a numeric municipality code is looked up", amostra);
        return QStringLiteral("CIDADE");
    };
    apoio.inscricaoEstadualCliente = [](const QString&) { return QStringLiteral("123456789"); };

    const routing::AvaliacaoCadastro a = routing::avaliaRespostaCadastro(texto, "11.222.333/0001-81", apoio);
    const int r = a.resultado;
    require(r == 0 || r == 1 || r == -1 || r == 9, "a result is one of the four", amostra);
    require(a.cadastro.XML == texto, "the reply is kept whole", amostra);
    if (r == 9) require(!a.cadastro.MotivoRetorno.isEmpty(), "no usable answer says why", amostra);
    if (r == 0) require(a.cadastro.SituacaoCadastro == "1", "enabled only with cSit 1", amostra);
    if (r == 0 || r == 1)
        require(a.cadastro.SituacaoRetorno == "111" || a.cadastro.SituacaoRetorno == "112",
                "a taxpayer answer is a 111 or a 112", amostra);
    if (routing::respostaComExcecao(texto) || routing::respostaComDtd(texto))
        require(r == 9, "an error text or a DTD is no answer", amostra);

    // A reference is always longer than its character, and a text without "&" is left alone.
    const QString decodificado = routing::decodificaEntidades(texto);
    require(decodificado.size() <= texto.size(), "decoding never lengthens a text", amostra);
    if (!texto.contains('&')) require(decodificado == texto, "a text without references is unchanged", amostra);

    const QString valor = routing::GetValueTag("cStat", texto);
    require(valor.size() <= texto.size(), "a tag's value lies in the text", amostra);
    (void)routing::cnpjValido(texto.left(40));
    (void)routing::cepComHifen(texto.left(12));
    return 0;
}
