// The bit map the masking keeps its positions in answers as a plain list of flags would, across
// word boundaries: runs that cross them, whole words, lone marks and long gaps.
#include "platform/MapaDeBits.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kavro::platform::MapaDeBits;

constexpr qsizetype kPosicoesDoMapa = 400;

// Marks given as [inicio, fim) stretches, and one by one every `passo` positions.
struct MarcasDoMapa {
    const char* caso;
    std::vector<std::pair<qsizetype, qsizetype>> trechos;
    qsizetype passo = 0;
};

const MarcasDoMapa kMarcasDoMapa[] = {
    {"nenhuma", {}},
    {"marcas soltas", {{0, 1}, {63, 64}, {64, 65}, {127, 128}, {200, 201}, {399, 400}}},
    {"trechos que cruzam palavras", {{60, 70}, {120, 200}, {250, 251}, {255, 321}}},
    {"palavras inteiras e um trecho vazio", {{64, 192}, {300, 300}, {320, 384}}},
    {"tudo", {{0, 400}}},
    {"uma sim, uma não", {}, 2},
    {"uma a cada cinco e um trecho", {{100, 140}}, 5},
};

std::vector<bool> flagsDoMapa(const MarcasDoMapa& caso) {
    std::vector<bool> flags(kPosicoesDoMapa, false);
    for (const auto& [inicio, fim] : caso.trechos)
        for (qsizetype i = inicio; i < fim; ++i) flags[i] = true;
    for (qsizetype i = 0; caso.passo > 0 && i < kPosicoesDoMapa; i += caso.passo) flags[i] = true;
    return flags;
}

MapaDeBits mapaDasMarcas(const MarcasDoMapa& caso) {
    MapaDeBits mapa(kPosicoesDoMapa);
    for (const auto& [inicio, fim] : caso.trechos) mapa.marca(inicio, fim);
    for (qsizetype i = 0; caso.passo > 0 && i < kPosicoesDoMapa; i += caso.passo) mapa.marca(i);
    return mapa;
}

TEST(MapaDeBits, RespondeComoUmaListaDeMarcas) {
    for (const MarcasDoMapa& caso : kMarcasDoMapa) {
        SCOPED_TRACE(caso.caso);
        const std::vector<bool> flags = flagsDoMapa(caso);
        const MapaDeBits mapa = mapaDasMarcas(caso);
        for (qsizetype i = 0; i <= kPosicoesDoMapa; ++i) {
            for (const qsizetype limite : {i, i + 1, i + 70, kPosicoesDoMapa}) {
                if (limite < i || limite > kPosicoesDoMapa) continue;
                qsizetype marcado = i, livre = i, contados = 0;
                while (marcado < limite && !flags[marcado]) ++marcado;
                while (livre < limite && flags[livre]) ++livre;
                for (qsizetype j = i; j < limite; ++j) contados += flags[j];
                EXPECT_EQ(mapa.proximoMarcado(i, limite), marcado) << i << " " << limite;
                EXPECT_EQ(mapa.proximoLivre(i, limite), livre) << i << " " << limite;
                EXPECT_EQ(mapa.marcados(i, limite), contados) << i << " " << limite;
            }
            // The n-th mark after i, for every n up to one past the last.
            qsizetype n = 0;
            for (qsizetype j = i + 1; j < kPosicoesDoMapa; ++j) {
                if (!flags[j]) continue;
                ++n;
                EXPECT_EQ(mapa.enesimoMarcadoApos(i, n), j) << i << " " << n;
            }
            EXPECT_EQ(mapa.enesimoMarcadoApos(i, n + 1), -1) << i;
        }
    }
}

}  // namespace
