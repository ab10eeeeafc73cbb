// The Pathfind monitoring-layout return parser: the order line's 125 columns, the file's idRoute,
// and the plain layout's header and drawing lines.
#include "routing/import/LinhasPathfind146.h"
#include "routing/import/RetornoPathfind.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace kavro::routing;
using namespace kavro::test::pathfind;

namespace {

RetornoPathfind le(const QStringList& linhas) { return interpretaRetornoPathfind(arquivo(linhas), LayoutPathfind::Monitoramento); }

// Catches the base refusal type, so a CabecalhoPathfindInvalido comes back as text too; an
// exception of another kind escapes and fails the test.
QString recusa146(const QStringList& linhas) {
    try {
        le(linhas);
    } catch (const ArquivoRetornoRecusado& e) {
        return e.message();
    }
    return "(aceito)";
}

TEST(RetornoPathfind146, LeOsCamposNasSuasColunas) {
    Pedido146 p;
    p.pedido = 9001;
    p.ordem = 7;
    p.codigoRota = "R12345678";
    p.idRoute = "5f3a9c1e2b7d4e00a1b2c3d4e";  // all 25 columns
    p.placa = "ABC-1D23";
    p.cliente = 201;
    p.poi = "CD SAO PAULO 01";
    p.latitude = "-23.550520";
    p.longitude = "-46.633309";
    const QString linha = p.linha();
    // Guards the helper itself: a line of another width would shift the columns and make the
    // checks below meaningless.
    ASSERT_EQ(linha.size(), 125);
    const RetornoPathfind r = le({cabecalho("ABC1D23", "01", "00010.00", "0001.50"), linhaDesenho("abc"), linha});
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run when
    // it is empty.
    ASSERT_EQ(r.rotas.size(), 1);
    EXPECT_DOUBLE_EQ(r.rotas[0].distancia, 10);
    EXPECT_DOUBLE_EQ(r.rotas[0].pedagio, 1.5);
    EXPECT_EQ(r.rotas[0].desenho.value_or("(nenhum)"), "abc");
    ASSERT_EQ(r.rotas[0].pedidos.size(), 1);
    const PedidoPathfind& lido = r.rotas[0].pedidos[0];
    EXPECT_EQ(lido.linha, 3);
    EXPECT_EQ(lido.codigoRota, "R12345678");
    EXPECT_EQ(lido.idRoute, "5f3a9c1e2b7d4e00a1b2c3d4e");
    // The order keeps the plate as its own line writes it, hyphen included, although the header
    // says ABC1D23.
    EXPECT_EQ(lido.placa, "ABC-1D23");
    EXPECT_EQ(lido.ordemCarregamento, 7);
    EXPECT_EQ(lido.cliente, 201);
    EXPECT_EQ(lido.pedido, 9001);
    EXPECT_EQ(lido.poi, "CD SAO PAULO 01");
    EXPECT_EQ(lido.latitude, "-23.550520");
    EXPECT_EQ(lido.longitude, "-46.633309");
    EXPECT_EQ(r.idRoute, "5f3a9c1e2b7d4e00a1b2c3d4e");
}

// What the columns no field uses hold never reaches a field.
TEST(RetornoPathfind146, ColunasNaoLidasNaoMudamNada) {
    QString linha = linhaPedido146(9001, 2);
    // Each of these columns lies outside the fields, several of them right beside one: 43 comes
    // just before the loading order (44 to 46), 62 just after the customer (47 to 61), 70 and 86
    // on either side of the order number (71 to 85). A field read one column too wide would pick
    // up the "#".
    for (int coluna : {43, 62, 63, 70, 86, 102, 104, 115}) poe(linha, coluna, "#");
    const RetornoPathfind r = le({cabecalho("ABC1D23"), linha});
    const PedidoPathfind& lido = r.rotas[0].pedidos[0];
    EXPECT_EQ(lido.placa, "ABC1D23");
    EXPECT_EQ(lido.ordemCarregamento, 2);
    EXPECT_EQ(lido.cliente, 200);
    EXPECT_EQ(lido.pedido, 9001);
    EXPECT_EQ(lido.poi, "POI-CLIENTE");
    EXPECT_EQ(lido.latitude, "-23.55052");
    EXPECT_EQ(lido.longitude, "-46.63331");
}

// The id belongs to the file, not to a route: the search goes on across headers and stops at the
// first id that is not blank. In the second case two empty ids are passed over, X2 is taken from
// route B and the later X3 is ignored. An id of blanks counts as empty, and a file without any id
// is still accepted.
TEST(RetornoPathfind146, IdRouteDoArquivoEOPrimeiroNaoVazioDeTodoOArquivo) {
    struct Caso {
        const char* nome;
        QStringList linhas;
        QString idRoute;
    };
    const Caso casos[] = {
        {"one id", {cabecalho("A"), linhaPedido146(1, 1, "X1"), linhaPedido146(2, 2, "X1")}, "X1"},
        {"empty ones first, the next route's id",
         {cabecalho("A"), linhaPedido146(1, 1, ""), cabecalho("B"), linhaPedido146(2, 1, ""),
          linhaPedido146(3, 2, "X2"), linhaPedido146(4, 3, "X3")},
         "X2"},
        {"all empty", {cabecalho("A"), linhaPedido146(1, 1, ""), linhaPedido146(2, 2, "  ")}, ""},
        {"no orders", {cabecalho("A")}, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(le(c.linhas).idRoute, c.idRoute);
    }
}

// Separates three failures: text that is no number (a letter O among the digits, or only blanks),
// a number that is not whole ("1.5"), and a line that ends before the field starts. Cut at 43
// columns, the line lacks the loading order, the customer and the order number, and the message
// names the loading order.
TEST(RetornoPathfind146, CampoQueNaoConverteOuLinhaCurtaNomeiamLinhaECampo) {
    QString pedido = linhaPedido146(9001, 1);
    poe(pedido, 71, "00000000009O01");
    QString ordem = linhaPedido146(9001, 1);
    poe(ordem, 44, "1.5");
    QString cliente = linhaPedido146(9001, 1);
    poe(cliente, 47, "               ");
    struct Caso {
        QString linha;
        QString mensagem;
    };
    const Caso casos[] = {
        {pedido, "Linha 2: o pedido (colunas 71 a 85) não é um número."},
        {ordem, "Linha 2: a ordem de carregamento (colunas 44 a 46) não é um número inteiro."},
        {cliente, "Linha 2: o cliente (colunas 47 a 61) não é um número."},
        {linhaPedido146(9001, 1).left(70), "Linha 2: a linha termina antes do pedido (colunas 71 a 85)."},
        {linhaPedido146(9001, 1).left(43), "Linha 2: a linha termina antes da ordem de carregamento (colunas 44 a 46)."},
        // A plain-layout order line read in this layout: its fields are not where this one looks.
        {linhaPedido(9001, 1), "Linha 2: o pedido (colunas 71 a 85) não é um número inteiro."},
        // Text fields may be missing: a line that ends after the order is still an order.
        {linhaPedido146(9001, 1).left(85), "(aceito)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        EXPECT_EQ(recusa146({cabecalho("ABC1D23"), c.linha}), c.mensagem);
    }
}

TEST(RetornoPathfind146, CabecalhoEDesenhoSaoOsDoLayoutSimples) {
    EXPECT_EQ(recusa146({cabecalho("ABC1D23").left(89), linhaPedido146(1, 1)}),
              "O arquivo selecionado não é válido. Cabeçalho com tamanho diferente de 90");
    EXPECT_THROW(le({linhaPedido146(1, 1)}), CabecalhoPathfindInvalido);
    // "POLY" inside an order line's point of interest leaves it an order line.
    Pedido146 p;
    p.pedido = 9001;
    p.poi = "POLYANA";
    // The drawing comes after the order here and still belongs to the route opened by the last
    // header.
    const RetornoPathfind r = le({cabecalho("ABC1D23"), p.linha(), linhaDesenho("xyz")});
    ASSERT_EQ(r.rotas[0].pedidos.size(), 1);
    EXPECT_EQ(r.rotas[0].pedidos[0].poi, "POLYANA");
    EXPECT_EQ(r.rotas[0].desenho.value_or("(nenhum)"), "xyz");
}

// The file written by hand as the planner writes it (Windows-1252, CR LF).
TEST(RetornoPathfind146, ArquivoDoRoteirizador) {
    QFile f(QString(KAVRO_SOURCE_DIR) + "/tests/routing/import/fixtures/retorno_pathfind146.txt");
    // Opened without the text flag, so the parser gets the raw bytes and has to deal with CR LF
    // and the accents itself.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const RetornoPathfind r = interpretaRetornoPathfind(f.readAll(), LayoutPathfind::Monitoramento);
    ASSERT_EQ(r.rotas.size(), 1);
    ASSERT_EQ(r.rotas[0].pedidos.size(), 2);
    // This id has 24 characters in a field of 25 columns, so the blank that fills it must be
    // trimmed.
    EXPECT_EQ(r.idRoute, "5f3a9c1e2b7d4e00a1b2c3d4");
    const PedidoPathfind& b = r.rotas[0].pedidos[1];
    EXPECT_EQ(b.codigoRota, "R0001");
    EXPECT_EQ(b.pedido, 9003);
    EXPECT_EQ(b.cliente, 201);
    EXPECT_EQ(b.ordemCarregamento, 1);
    EXPECT_EQ(b.poi, QString::fromUtf8("CD PADARIA SÃO"));
    EXPECT_EQ(b.latitude, "-25.44190");
    EXPECT_EQ(b.longitude, "-49.27600");
}

}  // namespace
