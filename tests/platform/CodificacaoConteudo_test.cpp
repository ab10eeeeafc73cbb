// Replies a server compressed although the client asked for them uncompressed: gzip and deflate
// (zlib-wrapped or raw) are inflated within the reply's cap, any other coding and damaged data fail
// with a message that says so, and bytes that are no text never come back as a body.
#include "platform/CodificacaoConteudo.h"
#include "platform/HttpClient.h"
#include "simulator/ServidorFalso.h"

#include <sys/resource.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <vector>

using kavro::platform::ConteudoDecodificado;
using kavro::platform::decodificaConteudo;
using kavro::platform::HttpClient;
using kavro::platform::HttpFailure;
using kavro::platform::HttpReply;
using kavro::platform::HttpRequest;
using kavro::simulator::RespostaRoteirizada;
using kavro::simulator::ServidorFalso;
using FalhaConteudo = ConteudoDecodificado::Falha;

namespace {

// Window bits that make zlib write each wrapping of deflated data.
constexpr int kBitsGzip = MAX_WBITS + 16;
constexpr int kBitsZlib = MAX_WBITS;
constexpr int kBitsBruto = -MAX_WBITS;

const QByteArray kTextoJson = QByteArray(R"({"success":false,"message":"Viagem não encontrada: )") + QByteArray(300, 'x') + "\"}";

// What one deflate call writes for `entrada` with the given flush.
QByteArray deflaPedaco(z_stream& z, const QByteArray& entrada, int flush) {
    QByteArray saida;
    std::vector<unsigned char> pedaco(64 * 1024);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entrada.constData()));
    z.avail_in = uInt(entrada.size());
    do {
        z.next_out = pedaco.data();
        z.avail_out = uInt(pedaco.size());
        deflate(&z, flush);
        saida.append(reinterpret_cast<const char*>(pedaco.data()), qsizetype(pedaco.size() - z.avail_out));
    } while (z.avail_out == 0 || z.avail_in > 0);
    return saida;
}

QByteArray comprimeComZlib(const QByteArray& texto, int bitsJanela) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, bitsJanela, 8, Z_DEFAULT_STRATEGY), Z_OK);
    const QByteArray saida = deflaPedaco(z, texto, Z_FINISH);
    deflateEnd(&z);
    return saida;
}

// A gzip body of `blocos` times 8 MB of zeros in one member, a megabyte of it inflating to a
// gigabyte: one block is compressed and its bytes repeated (a full flush makes every block start
// afresh, so each is written the same), then the member is closed with the whole text's check.
QByteArray bombaGzip(int blocos) {
    const QByteArray zeros(8 * 1024 * 1024, '\0');
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, kBitsGzip, 9, Z_DEFAULT_STRATEGY), Z_OK);
    QByteArray bomba = deflaPedaco(z, zeros, Z_FULL_FLUSH);
    const QByteArray bloco = deflaPedaco(z, zeros, Z_FULL_FLUSH);
    EXPECT_EQ(bloco, deflaPedaco(z, zeros, Z_FULL_FLUSH)) << "a block is not written the same every time";
    for (int i = 1; i < blocos; ++i) bomba += bloco;
    QByteArray fim = deflaPedaco(z, QByteArray(), Z_FINISH);
    deflateEnd(&z);
    // The trailer: CRC-32 and length (modulo 2^32) of the whole inflated text, little-endian.
    const uLong crcBloco = crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
    uLong crc = 0;
    for (int i = 0; i < blocos; ++i) crc = crc32_combine(crc, crcBloco, zeros.size());
    const quint32 tamanho = quint32(quint64(blocos) * quint64(zeros.size()));
    fim.chop(8);
    for (const quint32 valor : {quint32(crc), tamanho})
        for (int b = 0; b < 4; ++b) fim += char((valor >> (8 * b)) & 0xFF);
    return bomba + fim;
}

QByteArray gzipComCaudaCorrompida() {
    QByteArray gzip = comprimeComZlib(kTextoJson, kBitsGzip);
    gzip[gzip.size() - 6] = char(gzip[gzip.size() - 6] ^ 0x5A);  // inside the CRC-32
    return gzip;
}

// The peak of the process's resident memory, in megabytes.
long picoDeMemoriaMb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

TEST(CodificacaoConteudo, CadaCodificacaoEhDesfeitaOuRecusada) {
    struct Caso {
        const char* nome;
        QByteArray corpo;
        QByteArray codificacao;
        FalhaConteudo falha;
        QByteArray esperado;
    };
    const QByteArray gzip = comprimeComZlib(kTextoJson, kBitsGzip);
    const QByteArray zlib = comprimeComZlib(kTextoJson, kBitsZlib);
    const QByteArray bruto = comprimeComZlib(kTextoJson, kBitsBruto);
    const Caso casos[] = {
        {"sem codificação", kTextoJson, "", FalhaConteudo::Nenhuma, kTextoJson},
        {"identity", kTextoJson, "identity", FalhaConteudo::Nenhuma, kTextoJson},
        {"gzip", gzip, "gzip", FalhaConteudo::Nenhuma, kTextoJson},
        {"gzip em maiúsculas e com brancos", gzip, " GZIP ", FalhaConteudo::Nenhuma, kTextoJson},
        {"x-gzip", gzip, "x-gzip", FalhaConteudo::Nenhuma, kTextoJson},
        {"identity e gzip", gzip, "identity, gzip", FalhaConteudo::Nenhuma, kTextoJson},
        {"gzip em dois membros", comprimeComZlib("{\"a\":", kBitsGzip) + comprimeComZlib("1}", kBitsGzip), "gzip",
         FalhaConteudo::Nenhuma, "{\"a\":1}"},
        {"deflate com zlib", zlib, "deflate", FalhaConteudo::Nenhuma, kTextoJson},
        {"deflate bruto", bruto, "deflate", FalhaConteudo::Nenhuma, kTextoJson},
        {"corpo vazio em br", "", "br", FalhaConteudo::Nenhuma, ""},
        {"br", "\x8b\x02\x80{}\x03", "br", FalhaConteudo::NaoAceita, ""},
        {"compress", "\x1f\x9d\x90{", "compress", FalhaConteudo::NaoAceita, ""},
        {"desconhecida", kTextoJson, "xpto-9", FalhaConteudo::NaoAceita, ""},
        {"gzip sobre gzip", comprimeComZlib(gzip, kBitsGzip), "gzip, gzip", FalhaConteudo::NaoAceita, ""},
        {"gzip e br", gzip, "gzip, br", FalhaConteudo::NaoAceita, ""},
        {"gzip com a cauda corrompida", gzipComCaudaCorrompida(), "gzip", FalhaConteudo::Corrompida, ""},
        {"gzip cortado", gzip.left(gzip.size() - 10), "gzip", FalhaConteudo::Corrompida, ""},
        {"gzip seguido de bytes soltos", gzip + "lixo", "gzip", FalhaConteudo::Corrompida, ""},
        {"gzip que não é gzip", kTextoJson, "gzip", FalhaConteudo::Corrompida, ""},
        {"deflate cortado", zlib.left(zlib.size() / 2), "deflate", FalhaConteudo::Corrompida, ""},
        {"deflate que não é deflate", "\x78\x9c\xff\xff\xff\xff", "deflate", FalhaConteudo::Corrompida, ""},
    };
    for (const Caso& c : casos) {
        const ConteudoDecodificado r = decodificaConteudo(c.corpo, c.codificacao, 1024 * 1024);
        EXPECT_EQ(int(r.falha), int(c.falha)) << c.nome;
        EXPECT_EQ(r.corpo, c.esperado) << c.nome;
    }
}

// The cap counts the inflated bytes: a text of exactly the cap is read, one byte more is not.
TEST(CodificacaoConteudo, OLimiteValeParaOTextoDescomprimido) {
    for (const int bits : {kBitsGzip, kBitsZlib, kBitsBruto}) {
        const char* codificacao = bits == kBitsGzip ? "gzip" : "deflate";
        const QByteArray noLimite(1000, 'a');
        const ConteudoDecodificado cabe = decodificaConteudo(comprimeComZlib(noLimite, bits), codificacao, 1000);
        EXPECT_EQ(int(cabe.falha), int(FalhaConteudo::Nenhuma)) << bits;
        EXPECT_EQ(cabe.corpo, noLimite) << bits;
        const ConteudoDecodificado passa = decodificaConteudo(comprimeComZlib(noLimite + "a", bits), codificacao, 1000);
        EXPECT_EQ(int(passa.falha), int(FalhaConteudo::GrandeDemais)) << bits;
        EXPECT_TRUE(passa.corpo.isEmpty()) << bits;
    }
    // The bomb below is what it says: eight of its blocks inflate to 64 MB of zeros.
    const ConteudoDecodificado oito = decodificaConteudo(bombaGzip(8), "gzip", 64 * 1024 * 1024);
    ASSERT_EQ(int(oito.falha), int(FalhaConteudo::Nenhuma));
    EXPECT_EQ(oito.corpo.size(), 64 * 1024 * 1024);
    EXPECT_EQ(oito.corpo.count('\0'), oito.corpo.size());
}

class RespostaComprimidaTest : public ::testing::Test {
protected:
    HttpReply recebe(const QByteArray& corpo, const std::string& codificacao, qint64 limite = HttpRequest{}.maxReplyBytes,
                     bool derrubaConexao = false) {
        RespostaRoteirizada r;
        r.status = 400;
        r.corpo = corpo.toStdString();
        r.derrubaConexao = derrubaConexao;
        if (!codificacao.empty()) r.cabecalhos = {{"Content-Encoding", codificacao}};
        // An address of its own for each reply: a request Qt sends again after a connection the
        // server closed may still arrive once the call has ended, and takes no later reply.
        const std::string caminho = "/comprimida/" + std::to_string(++m_respostas);
        servidor.responde("GET", caminho, r, true);
        HttpRequest pedido;
        pedido.url = QUrl(QString::fromStdString(servidor.base() + caminho));
        pedido.timeoutMs = 10000;
        pedido.maxReplyBytes = limite;
        return cliente.send(pedido);
    }
    ServidorFalso servidor;
    HttpClient cliente;
    int m_respostas = 0;
};

// Each reply a service may send, with the body read or the message the call ends with.
TEST_F(RespostaComprimidaTest, CadaRespostaTrazOTextoOuDizPorQueNao) {
    struct Caso {
        const char* nome;
        QByteArray corpo;
        std::string codificacao;
        HttpFailure falha;
        QByteArray texto;  // the body read, when one is
        QString mensagem;  // part of the error's text, when the call fails
    };
    const QByteArray latin1 = "{\"cidade\":\"S\xe3o Jos\xe9\"}";
    const QByteArray comNul("{\"message\":\"A\0B\"}", 17);
    const QString tamanho = QString("passou do tamanho máximo aceito (%1 bytes) ao ser descomprimida").arg(1000);
    const Caso casos[] = {
        {"gzip", comprimeComZlib(kTextoJson, kBitsGzip), "gzip", HttpFailure::None, kTextoJson, ""},
        {"deflate com zlib", comprimeComZlib(kTextoJson, kBitsZlib), "deflate", HttpFailure::None, kTextoJson, ""},
        {"deflate bruto", comprimeComZlib(kTextoJson, kBitsBruto), "deflate", HttpFailure::None, kTextoJson, ""},
        {"gzip que passa do limite", comprimeComZlib(QByteArray(1001, '{'), kBitsGzip), "gzip", HttpFailure::TooLarge, "",
         tamanho},
        {"br", "\x8b\x02\x80{}\x03", "br", HttpFailure::Unreadable, "", "com a codificação \"br\", que não é aceita"},
        {"compress", "\x1f\x9d\x90{", "compress", HttpFailure::Unreadable, "", "\"compress\""},
        {"desconhecida", kTextoJson, "xpto-9", HttpFailure::Unreadable, "", "\"xpto-9\""},
        {"duas codificações", comprimeComZlib(comprimeComZlib(kTextoJson, kBitsGzip), kBitsGzip), "gzip, gzip",
         HttpFailure::Unreadable, "", "\"gzip, gzip\""},
        {"gzip com a cauda corrompida", gzipComCaudaCorrompida(), "gzip", HttpFailure::Unreadable, "",
         "veio comprimida (gzip) com dados corrompidos ou incompletos"},
        {"gzip sem o cabeçalho que o diz", comprimeComZlib(kTextoJson, kBitsGzip), "", HttpFailure::Unreadable, "",
         "não é texto: veio em dados binários"},
        {"texto em Latin-1", latin1, "", HttpFailure::None, latin1, ""},
        {"texto com um NUL", comNul, "", HttpFailure::None, comNul, ""},
    };
    for (const Caso& c : casos) {
        const HttpReply r = recebe(c.corpo, c.codificacao, 1000);
        EXPECT_EQ(int(r.failure), int(c.falha)) << c.nome << ": " << r.errorText.toStdString();
        EXPECT_EQ(r.body, c.texto) << c.nome;
        if (c.falha == HttpFailure::None) {
            EXPECT_EQ(r.status, 400) << c.nome;
            continue;
        }
        EXPECT_EQ(r.status, 0) << c.nome;
        EXPECT_TRUE(r.errorText.contains(QString::fromStdString(servidor.base()))) << c.nome;
        EXPECT_TRUE(r.errorText.contains(c.mensagem)) << c.nome << ": " << r.errorText.toStdString();
    }
}

// The announced length counts the compressed bytes: a compressed body the connection cut short
// is a communication failure, never an empty reply. Repeated, since how the closing reaches the
// client varies.
TEST_F(RespostaComprimidaTest, UmCorpoComprimidoCortadoEhFalhaDeComunicacao) {
    for (int vez = 0; vez < 10; ++vez) {
        const HttpReply r = recebe(comprimeComZlib(kTextoJson, kBitsGzip), "gzip", HttpRequest{}.maxReplyBytes, true);
        EXPECT_EQ(int(r.failure), int(HttpFailure::Network)) << vez << ": " << r.errorText.toStdString();
        EXPECT_TRUE(r.body.isEmpty()) << vez;
        EXPECT_TRUE(r.errorText.startsWith("Falha de comunicação com")) << vez << ": " << r.errorText.toStdString();
    }
}

// A megabyte that inflates to a gigabyte ends the call at the cap, with no more memory than that.
TEST_F(RespostaComprimidaTest, UmaBombaGzipParaNoLimiteSemOcuparAMemoria) {
    const QByteArray bomba = bombaGzip(128);
    ASSERT_LT(bomba.size(), 2 * 1024 * 1024);
    const long antes = picoDeMemoriaMb();
    const HttpReply r = recebe(bomba, "gzip");
    EXPECT_EQ(int(r.failure), int(HttpFailure::TooLarge)) << r.errorText.toStdString();
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_TRUE(r.errorText.contains("ao ser descomprimida")) << r.errorText.toStdString();
    EXPECT_LT(picoDeMemoriaMb() - antes, 256);
}

}  // namespace
