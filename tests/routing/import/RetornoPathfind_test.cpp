// The Pathfind plain return parser: a pure function of the file's bytes.
#include "routing/import/LinhasPathfind.h"
#include "routing/import/RetornoPathfind.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace kavro::routing;
using namespace kavro::test::pathfind;

namespace {

// The refusal's message, or "(aceito)".
QString recusaPathfind(const QStringList& linhas) {
    // No layout is passed, so the parser's default, the plain one, is what these tests exercise.
    // Only refusals become text; another exception would fail the test.
    try {
        interpretaRetornoPathfind(arquivo(linhas));
    } catch (const ArquivoRetornoRecusado& e) {
        return e.message();
    }
    return "(aceito)";
}

// Two routes in one file: each header opens a route, and the drawing and order lines after it
// belong to that route until the next header. The second route has neither, which must give an
// unset drawing and an empty order list rather than a refusal.
TEST(RetornoPathfind, LeRotasDesenhosEPedidosNasSuasColunas) {
    const RetornoPathfind r = interpretaRetornoPathfind(arquivo({
        cabecalho("ABC-1D23", "03", "00123.40", "0045.90"),
        linhaDesenho("abc def  "),
        linhaPedido(9001, 1, 200, "-23.55052", "-46.63331", "ABC1D23"),
        linhaPedido(9002, 2, 201, "", ""),
        cabecalho("XYZ9Z99", "00", "7", "0"),
    }));
    ASSERT_EQ(r.rotas.size(), 2);
    const RotaPathfind& a = r.rotas[0];
    EXPECT_EQ(a.linha, 1);
    EXPECT_EQ(a.placa, "ABC-1D23");
    // The count comes from the header and is not compared with the lines: it says 3 while two
    // orders follow.
    EXPECT_EQ(a.entregas, 3);
    EXPECT_DOUBLE_EQ(a.distancia, 123.4);
    EXPECT_DOUBLE_EQ(a.pedagio, 45.9);
    ASSERT_TRUE(a.desenho.has_value());
    EXPECT_EQ(*a.desenho, "abc def  ");  // trailing blanks kept
    ASSERT_EQ(a.pedidos.size(), 2);
    EXPECT_EQ(a.pedidos[0].linha, 3);
    EXPECT_EQ(a.pedidos[0].pedido, 9001);
    EXPECT_EQ(a.pedidos[0].ordemCarregamento, 1);
    EXPECT_EQ(a.pedidos[0].cliente, 200);
    EXPECT_EQ(a.pedidos[0].placa, "ABC1D23");
    EXPECT_EQ(a.pedidos[0].latitude, "-23.55052");
    EXPECT_EQ(a.pedidos[0].longitude, "-46.63331");
    // Blank coordinates are accepted and read as empty text, unlike blank numeric fields, which
    // refuse the file.
    EXPECT_EQ(a.pedidos[1].latitude, "");
    EXPECT_EQ(a.pedidos[1].longitude, "");
    const RotaPathfind& b = r.rotas[1];
    EXPECT_EQ(b.placa, "XYZ9Z99");
    EXPECT_FALSE(b.desenho.has_value());
    EXPECT_TRUE(b.pedidos.isEmpty());
}

// The first line has to be exactly 90 characters long, so 89 and 91 are both refused, and its
// first seven columns must hold HEADER and nothing more.
TEST(RetornoPathfind, PrimeiraLinhaTemDeSerCabecalhoDe90) {
    const QString tamanho = "O arquivo selecionado não é válido. Cabeçalho com tamanho diferente de 90";
    const QString naoHeader = "O arquivo selecionado não é um arquivo de retorno. Cabeçalho não inicia como HEADER";
    QString cabecalho7 = cabecalho("ABC1D23");
    cabecalho7[6] = u'X';  // "HEADERX" in columns 1-7
    QString semHeader = cabecalho("ABC1D23");
    // Replaces six characters with six, so the line stays at 90 and it is the name that gets
    // refused, not the length.
    semHeader.replace(0, 6, "PEDIDO");
    struct Caso {
        QString primeira;
        QString mensagem;
    };
    const Caso casos[] = {
        {cabecalho("ABC1D23").left(89), tamanho},
        {cabecalho("ABC1D23") + " ", tamanho},
        {cabecalho7, naoHeader},
        {semHeader, naoHeader},
        {cabecalho("ABC1D23"), "(aceito)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.primeira.toStdString());
        EXPECT_EQ(recusaPathfind({c.primeira}), c.mensagem);
    }
    // Callers can tell a bad first line from other refusals by this type; the table above shows
    // that it is also caught as ArquivoRetornoRecusado.
    EXPECT_THROW(interpretaRetornoPathfind(arquivo({cabecalho7})), CabecalhoPathfindInvalido);
}

TEST(RetornoPathfind, PolySoNoInicioFazLinhaDeDesenho) {
    // "POLY" after column 16 of an order line (say in its coordinates) leaves it an order line.
    QString pedidoComPoly = linhaPedido(9001, 1);
    // Column 62 is where the plain layout keeps the latitude, so the word must come back as that
    // field's text.
    poe(pedidoComPoly, 62, "POLY      ");
    // Three blanks, POLY and nine blanks fill columns 1 to 16, so "xyz" starts at column 17, where
    // the drawing begins. The line shows that POLY may be indented.
    QString desenhoRecuado = "   POLY" + QString(9, u' ') + "xyz";
    const RetornoPathfind r =
        interpretaRetornoPathfind(arquivo({cabecalho("ABC1D23"), pedidoComPoly, desenhoRecuado, "POLY"}));
    ASSERT_EQ(r.rotas.size(), 1);
    ASSERT_EQ(r.rotas[0].pedidos.size(), 1);
    EXPECT_EQ(r.rotas[0].pedidos[0].latitude, "POLY");
    // The last drawing line of the route is its drawing; one shorter than 17 columns is empty.
    ASSERT_TRUE(r.rotas[0].desenho.has_value());
    // The bare "POLY" replaces the "xyz" of the line before it. The drawing is then set but empty,
    // which differs from a route with no drawing line.
    EXPECT_EQ(*r.rotas[0].desenho, "");
}

TEST(RetornoPathfind, CabecalhosDepoisDoPrimeiroPodemTerQualquerTamanho) {
    // The line ends at column 78: the distance (76 to 83) is cut short but still read, while the
    // toll, which starts at 84, is missing altogether.
    const QString curto = cabecalho("XYZ9Z99").left(76) + "12";  // distance "12", no toll
    EXPECT_EQ(recusaPathfind({cabecalho("ABC1D23"), curto}),
              "Linha 2: a linha termina antes do valor do pedágio (colunas 84 a 90).");
    // Here the toll's columns exist but are blank, so the message says that it is not a number
    // instead of that the line ends early.
    EXPECT_EQ(recusaPathfind({cabecalho("ABC1D23"), cabecalho("XYZ9Z99", "01", "12", "")}),
              "Linha 2: o valor do pedágio (colunas 84 a 90) não é um número.");
    // A shorter one whose fields are all there is a header like any other.
    EXPECT_EQ(recusaPathfind({cabecalho("ABC1D23"), cabecalho("XYZ9Z99").left(86)}), "(aceito)");
    EXPECT_EQ(recusaPathfind({cabecalho("ABC1D23"), cabecalho("XYZ9Z99") + "resto"}), "(aceito)");
}

// A line that is neither header nor drawing is read as an order, so an empty line or stray text is
// refused, not skipped. "lixo qualquer" has 13 characters and ends before column 17, where the
// loading order starts.
TEST(RetornoPathfind, CampoQueNaoConverteOuLinhaCurtaNomeiamLinhaECampo) {
    struct Caso {
        QString linha;  // line 2, after a valid header
        QString mensagem;
    };
    QString pedidoTexto = linhaPedido(9001, 1);
    poe(pedidoTexto, 44, "0000000000090X1");
    QString ordemVazia = linhaPedido(9001, 1);
    poe(ordemVazia, 17, "   ");
    QString clienteFracao = linhaPedido(9001, 1);
    // A valid number with a fraction: it gets the whole-number message, not the one for text.
    poe(clienteFracao, 20, "00000000200.500");
    QString entregas = cabecalho("ABC1D23");
    poe(entregas, 25, "x1");
    QString distancia = cabecalho("ABC1D23");
    // This format takes only a point as decimal mark, so a comma makes the distance unreadable.
    poe(distancia, 76, "  12,50 ");
    const Caso casos[] = {
        {pedidoTexto, "Linha 2: o pedido (colunas 44 a 58) não é um número."},
        {ordemVazia, "Linha 2: a ordem de carregamento (colunas 17 a 19) não é um número."},
        {clienteFracao, "Linha 2: o cliente (colunas 20 a 34) não é um número inteiro."},
        {linhaPedido(9001, 1).left(43), "Linha 2: a linha termina antes do pedido (colunas 44 a 58)."},
        {"", "Linha 2: a linha termina antes da ordem de carregamento (colunas 17 a 19)."},
        {"lixo qualquer", "Linha 2: a linha termina antes da ordem de carregamento (colunas 17 a 19)."},
        {entregas, "Linha 2: a quantidade de entregas (colunas 25 a 26) não é um número."},
        {distancia, "Linha 2: a distância (colunas 76 a 83) não é um número."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        EXPECT_EQ(recusaPathfind({cabecalho("ABC1D23"), c.linha}), c.mensagem);
    }
}

// The last line needs no line end to be read, and a header with no orders after it is still a
// route.
TEST(RetornoPathfind, UmArquivoSoDeCabecalhoEUmaRotaSemPedidos) {
    const RetornoPathfind r = interpretaRetornoPathfind(cabecalho("ABC1D23").toLatin1());  // no line end at all
    ASSERT_EQ(r.rotas.size(), 1);
    EXPECT_TRUE(r.rotas[0].pedidos.isEmpty());
}

// Columns count characters, so a route name with accents in a column no import reads moves no
// field, whether the planner wrote UTF-8 or Windows-1252.
TEST(RetornoPathfind, ColunasContamCaracteresEmUtf8ouWindows1252) {
    QString linha = cabecalho("ABC1D23", "02", "00123.40", "0045.90");
    // The text fills columns 27 to 50 and has three accented letters. In UTF-8 each takes two
    // bytes, so the 90-character header is 93 bytes long; counting bytes would refuse it or shift
    // the distance and the toll by three.
    poe(linha, 27, QString::fromUtf8("ROTA SÃO JOÃO - AÇOUGUES"));
    for (const QByteArray& bytes : {linha.toUtf8(), linha.toLatin1()}) {
        // The size tells which encoding failed: 93 is UTF-8, 90 is one byte per character.
        SCOPED_TRACE(bytes.size());
        const RetornoPathfind r = interpretaRetornoPathfind(bytes);
        ASSERT_EQ(r.rotas.size(), 1);
        EXPECT_DOUBLE_EQ(r.rotas[0].distancia, 123.4);
        EXPECT_DOUBLE_EQ(r.rotas[0].pedagio, 45.9);
    }
}

}  // namespace
