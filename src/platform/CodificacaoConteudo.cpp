#include "platform/CodificacaoConteudo.h"

#include <QList>

#include <zlib.h>

#include <algorithm>
#include <new>

namespace kavro::platform {

namespace {

using Falha = ConteudoDecodificado::Falha;

// The three wrappings of deflated data zlib reads, by the window bits that select them.
enum class Envelope { Gzip, Zlib, Bruto };

int bitsDaJanela(Envelope envelope) {
    switch (envelope) {
    case Envelope::Gzip: return MAX_WBITS + 16;
    case Envelope::Zlib: return MAX_WBITS;
    case Envelope::Bruto: return -MAX_WBITS;
    }
    return MAX_WBITS;
}

// What the inflater writes at a time: the result grows by at most this much past the cap.
constexpr qsizetype kPedacoSaida = 64 * 1024;
// What the inflater is handed at a time (zlib counts its input in 32 bits).
constexpr qsizetype kPedacoEntrada = qsizetype(1) << 30;

ConteudoDecodificado falha(Falha motivo) {
    ConteudoDecodificado r;
    r.falha = motivo;
    return r;
}

bool comecaMembroGzip(const unsigned char* dados, qsizetype restantes) {
    return restantes >= 2 && dados[0] == 0x1f && dados[1] == 0x8b;
}

// One zlib inflater over a whole body, released however the inflation ends.
class Inflador {
public:
    Inflador(const QByteArray& corpo, Envelope envelope) : m_corpo(corpo), m_envelope(envelope) {
        if (inflateInit2(&m_z, bitsDaJanela(envelope)) != Z_OK) throw std::bad_alloc();
    }
    ~Inflador() { inflateEnd(&m_z); }
    Inflador(const Inflador&) = delete;
    Inflador& operator=(const Inflador&) = delete;

    ConteudoDecodificado infla(qint64 limite) {
        ConteudoDecodificado r;
        QByteArray pedaco(kPedacoSaida, Qt::Uninitialized);
        for (;;) {
            entregaEntrada();
            m_z.next_out = reinterpret_cast<Bytef*>(pedaco.data());
            m_z.avail_out = uInt(kPedacoSaida);
            const int estado = inflate(&m_z, Z_NO_FLUSH);
            if (estado == Z_MEM_ERROR) throw std::bad_alloc();
            const qsizetype escritos = kPedacoSaida - qsizetype(m_z.avail_out);
            if (r.corpo.size() + escritos > limite) return falha(Falha::GrandeDemais);
            r.corpo.append(pedaco.constData(), escritos);
            if (estado == Z_STREAM_END) {
                if (restantes() == 0) return r;
                // A gzip body may hold several members one after another; anything else after
                // the end is not part of the reply.
                if (m_envelope != Envelope::Gzip || !comecaMembroGzip(proximo(), restantes()) || inflateReset(&m_z) != Z_OK)
                    return falha(Falha::Corrompida);
                continue;
            }
            // Damaged data, a dictionary nobody gave, or input spent before the end.
            if (estado != Z_OK) return falha(Falha::Corrompida);
        }
    }

private:
    qsizetype consumidos() const { return m_entregues - qsizetype(m_z.avail_in); }
    qsizetype restantes() const { return m_corpo.size() - consumidos(); }
    const unsigned char* proximo() const { return reinterpret_cast<const unsigned char*>(m_corpo.constData()) + consumidos(); }

    void entregaEntrada() {
        if (m_z.avail_in > 0 || m_entregues >= m_corpo.size()) return;
        const qsizetype n = std::min(kPedacoEntrada, m_corpo.size() - m_entregues);
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_corpo.constData() + m_entregues));
        m_z.avail_in = uInt(n);
        m_entregues += n;
    }

    const QByteArray& m_corpo;
    const Envelope m_envelope;
    z_stream m_z{};
    qsizetype m_entregues = 0;
};

ConteudoDecodificado infla(const QByteArray& corpo, Envelope envelope, qint64 limite) {
    Inflador inflador(corpo, envelope);
    return inflador.infla(limite);
}

// The two bytes a zlib stream starts with: deflate method, a window zlib knows, and a check
// that makes them a multiple of 31.
bool temCabecalhoZlib(const QByteArray& corpo) {
    if (corpo.size() < 2) return false;
    const unsigned cmf = static_cast<unsigned char>(corpo[0]);
    const unsigned flg = static_cast<unsigned char>(corpo[1]);
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0;
}

// "deflate" is meant to be zlib-wrapped, yet many servers send raw deflated data under that name.
// Raw data may start with two bytes that look like a zlib header: when the zlib reading fails,
// the raw reading gets its turn.
ConteudoDecodificado inflaDeflate(const QByteArray& corpo, qint64 limite) {
    if (temCabecalhoZlib(corpo)) {
        ConteudoDecodificado zlib = infla(corpo, Envelope::Zlib, limite);
        if (zlib.falha != Falha::Corrompida) return zlib;
    }
    return infla(corpo, Envelope::Bruto, limite);
}

// The codings in the order the server applied them, "identity" left out.
QList<QByteArray> codificacoes(const QByteArray& contentEncoding) {
    QList<QByteArray> lista;
    for (const QByteArray& parte : contentEncoding.split(',')) {
        const QByteArray nome = parte.trimmed().toLower();
        if (!nome.isEmpty() && nome != "identity") lista.append(nome);
    }
    return lista;
}

}  // namespace

ConteudoDecodificado decodificaConteudo(const QByteArray& corpo, const QByteArray& contentEncoding, qint64 limite) {
    if (corpo.size() > limite) return falha(Falha::GrandeDemais);
    if (corpo.isEmpty()) return {};
    const QList<QByteArray> lista = codificacoes(contentEncoding);
    if (lista.isEmpty()) return {Falha::Nenhuma, corpo};
    if (lista.size() > 1) return falha(Falha::NaoAceita);
    const QByteArray& nome = lista.front();
    if (nome == "gzip" || nome == "x-gzip") return infla(corpo, Envelope::Gzip, limite);
    if (nome == "deflate") return inflaDeflate(corpo, limite);
    return falha(Falha::NaoAceita);
}

}  // namespace kavro::platform
