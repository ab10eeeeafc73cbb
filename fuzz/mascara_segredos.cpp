// The masking of secrets in a reply: whatever the text and the secret, it returns, the secret is
// found in none of the readings the masking searches (as it is, and with one or two layers of
// JSON, percent and XML escapes undone) of what it returned, and what it returns is what the
// plainest masking gives: every occurrence in every reading looked up one by one, the stretches
// sorted and those that overlap or touch joined under one mask.
#include "FuzzText.h"
#include "platform/LeituraSemEscapes.h"
#include "platform/MascaraSegredos.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace kavro;
using fuzz::require;
using platform::Escape;
using platform::LeituraSemEscapes;

namespace {

constexpr int kCamadas = 2;

bool segredoEmAlgumaLeitura(const LeituraSemEscapes& leitura, const QString& segredo, int camadas) {
    if (leitura.texto().contains(segredo)) return true;
    if (camadas == 0) return false;
    for (const Escape escape : {Escape::Json, Escape::Percentual, Escape::Xml}) {
        const auto seguinte = leitura.desfaz(escape);
        if (seguinte && segredoEmAlgumaLeitura(*seguinte, segredo, camadas - 1)) return true;
    }
    return false;
}

using Trechos = std::vector<std::pair<qsizetype, qsizetype>>;

// Every occurrence of each secret (searched from the end of the last one) in the reading and in
// those with more escapes undone; the form's reading only where the text has a "%" or a secret
// a blank, as the masking does.
void coletaTrechos(const LeituraSemEscapes& leitura, const QStringList& segredos, bool branco, int camadas, Trechos& trechos) {
    for (const QString& segredo : segredos)
        for (qsizetype p = leitura.texto().indexOf(segredo); p >= 0; p = leitura.texto().indexOf(segredo, p + segredo.size()))
            trechos.emplace_back(leitura.origem(p), leitura.origem(p + segredo.size()));
    if (camadas == 0) return;
    for (const Escape escape : {Escape::Json, Escape::Percentual, Escape::Xml}) {
        if (escape == Escape::Percentual && !branco && !leitura.texto().contains(u'%')) continue;
        if (const auto seguinte = leitura.desfaz(escape)) coletaTrechos(*seguinte, segredos, branco, camadas - 1, trechos);
    }
}

QString mascaraSimples(const QString& texto, const QStringList& segredos) {
    bool branco = false;
    for (const QString& segredo : segredos) branco = branco || segredo.contains(u' ');
    Trechos trechos;
    coletaTrechos(LeituraSemEscapes(texto), segredos, branco, kCamadas, trechos);
    std::sort(trechos.begin(), trechos.end());
    QString resultado;
    qsizetype copiado = 0;
    for (std::size_t i = 0; i < trechos.size();) {
        const qsizetype inicio = trechos[i].first;
        qsizetype fim = trechos[i].second;
        for (++i; i < trechos.size() && trechos[i].first <= fim; ++i) fim = std::max(fim, trechos[i].second);
        resultado += QStringView(texto).mid(copiado, inicio - copiado);
        resultado += QStringLiteral("***");
        copiado = fim;
    }
    resultado += QStringView(texto).mid(copiado);
    // The token pairs and credential headers, masked after the secrets.
    return platform::mascaraSegredos(resultado);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte gives the secret's length (up to 31 bytes), the rest is the reply.
    const size_t tamanhoSegredo = std::min<size_t>(data[0] % 32, size - 1);
    const QString segredo = fuzz::textOf(data + 1, tamanhoSegredo);
    const QString texto = fuzz::textOf(data + 1 + tamanhoSegredo, size - 1 - tamanhoSegredo);

    const QString mascarado = platform::mascaraSegredos(texto, {segredo});
    // The mask is made of "*": a secret of them may be found in it, and one with a lone half of a
    // surrogate pair is no text a service echoes.
    bool comparavel = !segredo.isEmpty() && !segredo.contains(u'*');
    for (QChar c : segredo) comparavel = comparavel && !c.isSurrogate();
    if (comparavel)
        require(!segredoEmAlgumaLeitura(LeituraSemEscapes(mascarado), segredo, kCamadas), "no form of the secret is left",
                "segredo: " + segredo + "\ntexto: " + texto);

    // With the secret's first half as a second secret too, the stretches of the two overlap.
    QStringList segredos{segredo};
    if (segredo.size() > 1) segredos << segredo.left(segredo.size() / 2);
    if (!segredo.isEmpty())
        require(platform::mascaraSegredos(texto, segredos) == mascaraSimples(texto, segredos),
                "the same as every stretch masked one by one", "segredos: " + segredos.join(" | ") + "\ntexto: " + texto);
    return 0;
}
