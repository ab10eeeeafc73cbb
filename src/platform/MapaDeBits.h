#pragma once
#include <QtGlobal>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace kavro::platform {

// One bit per position of a text, in 64-bit words: an eighth of a byte a character where a list
// of positions takes eight or sixteen bytes an entry (a reply may be megabytes of them).
class MapaDeBits {
public:
    // Positions 0 to `tamanho` - 1, none marked.
    explicit MapaDeBits(qsizetype tamanho = 0) : m_palavras(static_cast<std::size_t>((tamanho + 63) / 64)) {}

    void marca(qsizetype i) { m_palavras[indice(i)] |= uint64_t{1} << (i & 63); }

    // Marks every position of [inicio, fim).
    void marca(qsizetype inicio, qsizetype fim) {
        while (inicio < fim) {
            const qsizetype base = inicio & ~qsizetype{63};
            m_palavras[indice(inicio)] |= bits(int(inicio - base), int(std::min<qsizetype>(fim - base, 64)));
            inicio = base + 64;
        }
    }

    // How many positions of [inicio, fim) are marked.
    qsizetype marcados(qsizetype inicio, qsizetype fim) const {
        qsizetype total = 0;
        while (inicio < fim) {
            const qsizetype base = inicio & ~qsizetype{63};
            const int de = int(inicio - base), ate = int(std::min<qsizetype>(fim - base, 64));
            const uint64_t mascara = bits(de, ate), w = palavra(inicio) & mascara;
            // Mostly all of them (characters copied one for one): no count needed.
            total += w == mascara ? ate - de : marcas(w);
            inicio = base + 64;
        }
        return total;
    }

    // The first marked position of [i, limite); `limite` when there is none.
    qsizetype proximoMarcado(qsizetype i, qsizetype limite) const { return proximo(i, limite, 0); }
    // The first position of [i, limite) not marked; `limite` when there is none.
    qsizetype proximoLivre(qsizetype i, qsizetype limite) const { return proximo(i, limite, ~uint64_t{0}); }

    // The `n`-th marked position after `i` (n >= 1); -1 when there are fewer.
    qsizetype enesimoMarcadoApos(qsizetype i, qsizetype n) const {
        const int deslocamento = int((i + 1) & 63);
        qsizetype base = (i + 1) - deslocamento;
        uint64_t w = palavra(base) & (~uint64_t{0} << deslocamento);
        // Mostly the next `n` positions are all marked (characters copied one for one).
        if (std::countr_zero(~(w >> deslocamento)) >= n) return i + n;
        for (qsizetype contados = marcas(w); contados < n; contados = marcas(w)) {
            n -= contados;
            base += 64;
            if (indice(base) >= m_palavras.size()) return -1;
            w = m_palavras[indice(base)];
        }
        return base + enesimoNaPalavra(w, int(n));
    }

private:
    static std::size_t indice(qsizetype i) { return static_cast<std::size_t>(i >> 6); }
    // Beyond the last word every position reads as not marked.
    uint64_t palavra(qsizetype i) const { return indice(i) < m_palavras.size() ? m_palavras[indice(i)] : 0; }

    // The bits [de, ate) of a word, 0 <= de < ate <= 64.
    static uint64_t bits(int de, int ate) {
        const uint64_t ateFim = ate == 64 ? ~uint64_t{0} : (uint64_t{1} << ate) - 1;
        return ateFim & (~uint64_t{0} << de);
    }

    // How many bits of `w` are marked (counted here: without the processor's own instruction,
    // which the build does not ask for, the library's count is a call).
    static int marcas(uint64_t w) { return int((porByte(w) * 0x0101010101010101) >> 56); }

    // The marks of each byte of `w`, in that byte.
    static uint64_t porByte(uint64_t w) {
        constexpr uint64_t k55 = 0x5555555555555555, k33 = 0x3333333333333333, k0f = 0x0f0f0f0f0f0f0f0f;
        w -= (w >> 1) & k55;
        w = (w & k33) + ((w >> 2) & k33);
        return (w + (w >> 4)) & k0f;
    }

    // The position in `w` of its `n`-th marked bit (1 <= n <= its marks): the byte that holds it
    // found from the running count of marks a byte, then the bit within the byte.
    static int enesimoNaPalavra(uint64_t w, int n) {
        const uint64_t acumulado = porByte(w) * 0x0101010101010101;  // byte k: the marks of bytes 0 to k
        int byte = 0, antes = 0;
        while (int((acumulado >> (8 * byte)) & 0xff) < n) antes = int((acumulado >> (8 * byte++)) & 0xff);
        uint64_t bitsDoByte = (w >> (8 * byte)) & 0xff;
        for (n -= antes; n > 1; --n) bitsDoByte &= bitsDoByte - 1;  // the lower marks of the byte go
        return 8 * byte + std::countr_zero(bitsDoByte);
    }

    // The first position of [i, limite) whose bit differs from `vazio`'s.
    qsizetype proximo(qsizetype i, qsizetype limite, uint64_t vazio) const {
        if (i >= limite) return limite;
        qsizetype base = i & ~qsizetype{63};
        uint64_t w = (palavra(i) ^ vazio) & (~uint64_t{0} << (i - base));
        while (w == 0) {
            base += 64;
            if (base >= limite) return limite;
            w = palavra(base) ^ vazio;
        }
        return std::min(limite, base + std::countr_zero(w));
    }

    std::vector<uint64_t> m_palavras;
};

}  // namespace kavro::platform
