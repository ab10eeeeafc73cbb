#include "platform/MapaDeOrigens.h"

#include <algorithm>

namespace kavro::platform {

namespace {

constexpr qsizetype kPasso = 64;

}  // namespace

// Both maps hold the end too: the reading's end and the source's are a piece's start of their own.
MapaDeOrigens::MapaDeOrigens(qsizetype tamanhoDaFonte)
    : m_iniciosNaFonte(tamanhoDaFonte + 1), m_primeirosNaLeitura(tamanhoDaFonte + 1) {
    m_amostras.reserve(static_cast<std::size_t>(tamanhoDaFonte / kPasso + 1));
}

void MapaDeOrigens::amostra(qsizetype naLeitura, qsizetype naFonte) {
    if (naLeitura % kPasso == 0) m_amostras.push_back(naFonte);
}

void MapaDeOrigens::copiados(qsizetype n) {
    if (n <= 0) return;
    m_iniciosNaFonte.marca(m_fonte, m_fonte + n);
    m_primeirosNaLeitura.marca(m_leitura, m_leitura + n);
    const qsizetype primeira = (m_leitura + kPasso - 1) / kPasso * kPasso;
    for (qsizetype r = primeira; r < m_leitura + n; r += kPasso) m_amostras.push_back(m_fonte + (r - m_leitura));
    m_fonte += n;
    m_leitura += n;
}

void MapaDeOrigens::escape(qsizetype comprimento, int unidades) {
    m_iniciosNaFonte.marca(m_fonte);
    m_primeirosNaLeitura.marca(m_leitura);
    for (int u = 0; u < unidades; ++u) amostra(m_leitura + u, m_fonte);
    m_fonte += comprimento;
    m_leitura += unidades;
}

void MapaDeOrigens::fecha() {
    m_iniciosNaFonte.marca(m_fonte);
    m_primeirosNaLeitura.marca(m_leitura);
    amostra(m_leitura, m_fonte);
}

qsizetype MapaDeOrigens::origem(qsizetype posicao) const {
    const qsizetype base = posicao - posicao % kPasso;
    const qsizetype inicio = m_amostras[static_cast<std::size_t>(posicao / kPasso)];
    // Each piece started after the sampled character moves one piece start further in the source.
    const qsizetype pecas = m_primeirosNaLeitura.marcados(base + 1, posicao + 1);
    return pecas == 0 ? inicio : m_iniciosNaFonte.enesimoMarcadoApos(inicio, pecas);
}

qsizetype MapaDeOrigens::umParaUmAte(qsizetype posicao, qsizetype origem, qsizetype alcance) const {
    if (alcance <= 0) return posicao;
    // Pieces of one character each: starting one after the other in the source, each the first
    // (the only) character of its piece in the reading.
    const qsizetype seguidos = m_iniciosNaFonte.proximoLivre(origem, std::min(m_fonte + 1, origem + alcance + 1)) - origem;
    const qsizetype primeiros = m_primeirosNaLeitura.proximoLivre(posicao, std::min(m_leitura + 1, posicao + seguidos)) - posicao;
    return posicao + std::max<qsizetype>(0, primeiros - 1);
}

}  // namespace kavro::platform
