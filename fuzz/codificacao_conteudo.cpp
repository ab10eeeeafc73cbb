// The inflation of a reply body the server compressed. The first byte picks the case, the rest is
// the body:
//   - as received, under "gzip" or "deflate" (any bytes: damaged, cut, stacked members, bombs):
//     inflation ends, never passes the cap, and a failure gives no body;
//   - as the text a server compressed (gzip, zlib-wrapped or raw deflate, at a level the byte
//     gives): inflated, it is that text again, and a cap below its size refuses it.
#include "FuzzText.h"
#include "platform/CodificacaoConteudo.h"

#include <zlib.h>

#include <vector>

using namespace kavro;
using fuzz::require;
using Falha = platform::ConteudoDecodificado::Falha;

namespace {

constexpr qint64 kLimite = 64 * 1024;

QString entradaLegivel(const QByteArray& corpo) { return QString::fromLatin1(corpo.toPercentEncoding()); }

// The body compressed as a server does it: 31 window bits make gzip, 15 zlib, -15 raw deflate.
QByteArray comprime(const QByteArray& texto, int bitsJanela, int nivel) {
    z_stream z{};
    if (deflateInit2(&z, nivel, Z_DEFLATED, bitsJanela, 8, Z_DEFAULT_STRATEGY) != Z_OK) std::abort();
    std::vector<unsigned char> saida(deflateBound(&z, uLong(texto.size())) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(texto.constData()));
    z.avail_in = uInt(texto.size());
    z.next_out = saida.data();
    z.avail_out = uInt(saida.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) std::abort();
    const QByteArray comprimido(reinterpret_cast<const char*>(saida.data()), qsizetype(z.total_out));
    deflateEnd(&z);
    return comprimido;
}

void confereRecebido(const QByteArray& corpo, const char* codificacao) {
    const platform::ConteudoDecodificado r = platform::decodificaConteudo(corpo, codificacao, kLimite);
    require(r.corpo.size() <= kLimite, "an inflated body never passes the cap", entradaLegivel(corpo));
    if (r.falha != Falha::Nenhuma) require(r.corpo.isEmpty(), "a failure gives no body", entradaLegivel(corpo));
    require(r.falha != Falha::NaoAceita, "gzip and deflate are always accepted", entradaLegivel(corpo));
}

void confereIdaEVolta(const QByteArray& texto, uint8_t escolha) {
    static const int bits[] = {MAX_WBITS + 16, MAX_WBITS, -MAX_WBITS};
    static const char* const nomes[] = {"gzip", "deflate", "deflate"};
    const int formato = escolha % 3;
    const QByteArray corpo = comprime(texto, bits[formato], (escolha / 3) % 10);
    const platform::ConteudoDecodificado r = platform::decodificaConteudo(corpo, nomes[formato], kLimite);
    require(r.falha == Falha::Nenhuma && r.corpo == texto, "a compressed text inflates to itself", entradaLegivel(texto));
    if (texto.isEmpty()) return;
    const platform::ConteudoDecodificado curto = platform::decodificaConteudo(corpo, nomes[formato], texto.size() - 1);
    require(curto.falha == Falha::GrandeDemais && curto.corpo.isEmpty(), "a cap below the text refuses it",
            entradaLegivel(texto));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray resto(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 3) {
    case 0: confereRecebido(resto, "gzip"); break;
    case 1: confereRecebido(resto, "deflate"); break;
    default: confereIdaEVolta(resto, uint8_t(data[0] / 3)); break;
    }
    return 0;
}
