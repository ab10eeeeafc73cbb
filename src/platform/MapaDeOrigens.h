#pragma once
#include "platform/MapaDeBits.h"

#include <vector>

namespace kavro::platform {

// Where each character of a text read with escapes undone (a reading) starts in the text it was
// read from (its source), in a few bits a character whatever the number of escapes: a reply may
// be megabytes of nothing but escapes. It keeps which positions of the source start a piece (a
// character copied one for one, or an escape), which characters of the reading start what a
// piece gave (an escape of a character beyond the basic plane gives two halves, both from its
// start) and where every 64th character of the reading starts; a look-up counts from there.
class MapaDeOrigens {
public:
    MapaDeOrigens() = default;
    // For a source of `tamanhoDaFonte` characters (a reading is never longer).
    explicit MapaDeOrigens(qsizetype tamanhoDaFonte);

    // While the reading is made, from the source's start on: `n` characters copied one for one...
    void copiados(qsizetype n);
    // ... an escape of `comprimento` characters of the source that gave `unidades` (1 or 2)...
    void escape(qsizetype comprimento, int unidades);
    // ... and the end, after the last.
    void fecha();

    // Where the character at `posicao` of the reading starts in the source; the reading's end
    // gives the source's end.
    qsizetype origem(qsizetype posicao) const;

    // The last position of the reading, at most `alcance` after `posicao` (whose origin is
    // `origem`), up to which its characters are copies of the source's, one for one from there
    // (the origin of `posicao` + k is `origem` + k). The look-up goes no further than `alcance`.
    qsizetype umParaUmAte(qsizetype posicao, qsizetype origem, qsizetype alcance) const;

private:
    void amostra(qsizetype naLeitura, qsizetype naFonte);

    MapaDeBits m_iniciosNaFonte;
    MapaDeBits m_primeirosNaLeitura;
    std::vector<qsizetype> m_amostras;  // the source position of reading positions 0, 64, 128...
    qsizetype m_fonte = 0;
    qsizetype m_leitura = 0;
};

}  // namespace kavro::platform
