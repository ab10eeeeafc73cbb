// The Roadnet return parser: a pure function of the file's bytes.
#include "routing/import/RetornoRoadnet.h"

#include "routing/import/LocalidadeVirgula.h"
#include "support/QStringPrinter.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kavro::routing;

namespace {

// Checks how a Roadnet return, one order per line with six fields separated by ";", becomes routes
// holding their orders. Input comes from fixture files or from lines joined here with CR LF, and
// goes through interpretaRetornoRoadnet, which either returns the routes or refuses the whole
// file. Accepted orders are compared as short texts, and refusals as the message that
// recusaRoadnet catches. The tests cover how lines group into routes, how fields are trimmed and
// converted, which errors name which field, the encoding, and independence from the process
// locale.
QByteArray arquivoRoadnet(const QStringList& linhas) { return (linhas.join("\r\n") + "\r\n").toLatin1(); }

// Reads the fixture as raw bytes, so encoding and line ends reach the parser as they are stored.
QByteArray fixtureRoadnet(const char* nome) {
    return kavro::test::fileBytes(QString(KAVRO_SOURCE_DIR) + "/tests/routing/import/fixtures/" + nome);
}

// The refusal's message, or "(aceito)".
QString recusaRoadnet(const QByteArray& bytes) {
    // Catches only refusals; an exception of another type goes through and fails the test.
    try {
        interpretaRetornoRoadnet(bytes);
    } catch (const ArquivoRetornoRecusado& e) {
        return e.message();
    }
    return "(aceito)";
}

// "placa/ordem/pedido" of each order of a route.
QStringList pedidos(const RotaRoadnet& rota) {
    QStringList texto;
    for (const PedidoRoadnet& p : rota.pedidos)
        texto << QString("%1/%2/%3@%4").arg(p.placa).arg(p.ordemCarregamento).arg(p.pedido).arg(p.linha);
    return texto;
}

TEST(RetornoRoadnet, RotasMudamQuandoONumeroMuda) {
    // Routes 7, 8, 7: the third line is a route of its own, lines of a route must follow each
    // other. Blanks, tabs and text after the sixth ";" (in Windows-1252) are not part of a field.
    const RetornoRoadnet r = interpretaRetornoRoadnet(fixtureRoadnet("retorno_roadnet.txt"));
    ASSERT_EQ(r.rotas.size(), 3);
    EXPECT_EQ(r.rotas[0].numero, 7);
    EXPECT_EQ(r.rotas[0].linha, 1);
    EXPECT_EQ(r.rotas[0].placa, "ABC-1D23");
    EXPECT_DOUBLE_EQ(r.rotas[0].distancia, 12.5);
    EXPECT_EQ(pedidos(r.rotas[0]), QStringList{"ABC-1D23/1/9001@1"});
    EXPECT_EQ(r.rotas[1].numero, 8);
    EXPECT_EQ(r.rotas[1].placa, "ABC 1D23");
    EXPECT_DOUBLE_EQ(r.rotas[1].distancia, 30.25);
    EXPECT_EQ(pedidos(r.rotas[1]), QStringList{"ABC 1D23/1/9003@2"});
    EXPECT_EQ(r.rotas[2].numero, 7);
    EXPECT_EQ(r.rotas[2].linha, 3);
    EXPECT_EQ(r.rotas[2].placa, "ABC1D23");
    EXPECT_DOUBLE_EQ(r.rotas[2].distancia, 99);
    EXPECT_EQ(pedidos(r.rotas[2]), QStringList{"ABC1D23/2/9002@3"});
    // The file's orders across all its routes, in file order and not sorted: 9003 comes before
    // 9002.
    EXPECT_EQ(r.pedidos(), (QVector<qint64>{9001, 9003, 9002}));
}

// Both lines belong to one route, whose distance is that of its first line. The second line's
// distance must still convert, or the whole file would be refused.
TEST(RetornoRoadnet, VirgulaEPontoNaDistanciaDaoOMesmoNumero) {
    const RetornoRoadnet r = interpretaRetornoRoadnet(fixtureRoadnet("retorno_roadnet_decimal.txt"));
    ASSERT_EQ(r.rotas.size(), 1);
    EXPECT_DOUBLE_EQ(r.rotas[0].distancia, 12.5);
    EXPECT_EQ(pedidos(r.rotas[0]), (QStringList{"ABC-1D23/1/1001@1", "ABC-1D23/2/1002@2"}));
}

// Zero is a valid route number, so it cannot double as a mark for "no route yet": a parser that
// compared the first line with an initial 0 would open no route for it.
TEST(RetornoRoadnet, PrimeiraLinhaSempreComecaUmaRotaMesmoARotaZero) {
    const RetornoRoadnet r = interpretaRetornoRoadnet(fixtureRoadnet("retorno_roadnet_rota0.txt"));
    ASSERT_EQ(r.rotas.size(), 2);
    EXPECT_EQ(r.rotas[0].numero, 0);
    EXPECT_EQ(r.rotas[0].linha, 1);
    EXPECT_EQ(pedidos(r.rotas[0]), (QStringList{"ABC-1D23/1/9001@1", "ABC-1D23/2/9002@2"}));
    EXPECT_EQ(r.rotas[1].numero, 1);
    EXPECT_EQ(pedidos(r.rotas[1]), QStringList{"ABC 1D23/1/9003@3"});
}

TEST(RetornoRoadnet, VeiculoEDistanciaSaoOsDaPrimeiraLinhaDaRota) {
    const RetornoRoadnet r = interpretaRetornoRoadnet(
        arquivoRoadnet({"AAA1111;10;3;2024-05-02;1;5", "BBB2222;20;1;2024-05-02;2;5", "CCC3333;30;2;2024-05-02;3;6"}));
    ASSERT_EQ(r.rotas.size(), 2);
    EXPECT_EQ(r.rotas[0].placa, "AAA1111");
    // The distances of a route's lines are not added up: 10 and 20 give 10, not 30.
    EXPECT_DOUBLE_EQ(r.rotas[0].distancia, 10);
    // Each order keeps the plate of its own line.
    EXPECT_EQ(pedidos(r.rotas[0]), (QStringList{"AAA1111/3/1@1", "BBB2222/1/2@2"}));
    EXPECT_EQ(r.rotas[1].placa, "CCC3333");
    EXPECT_DOUBLE_EQ(r.rotas[1].distancia, 30);
}

// One line of input with the values expected from it. The plate is checked twice, on the route and
// on its only order, since both come from the same line.
struct CasoCampos {
    QString linha;
    QString placa;
    double distancia;
    qint64 ordem;
    qint64 pedido;
    qint64 rota;
};

// Fields are trimmed at the ends only, so "ABC 1D23" keeps its inner blank. Signs and leading
// zeros are accepted, and whole-number fields take a fraction of zeros: "1001.00" is 1001. An
// empty plate, a zero and a negative route number are all read without refusal.
TEST(RetornoRoadnet, CamposAparadosENumerosPelasRegrasDoRetorno) {
    const CasoCampos casos[] = {
        {"ABC1D23;12,5;1;2024-05-02;1001;7", "ABC1D23", 12.5, 1, 1001, 7},
        {"ABC1D23;12.5;1;2024-05-02;1001;7", "ABC1D23", 12.5, 1, 1001, 7},
        {"  ABC 1D23\t;\t0012.50 ; 003 ;2024-05-02; 0001001 ;  7  ", "ABC 1D23", 12.5, 3, 1001, 7},
        {"A;+3;1.0;2024-05-02;1001.00;-2", "A", 3, 1, 1001, -2},
        {";0;0;2024-05-02;1;0", "", 0, 0, 1, 0},
        // A field's control characters go with its blanks; text after a sixth ";" is not read.
        {QString("\x01X\x02;1;1;2024-05-02;1;1;;;lixo;;"), "X", 1, 1, 1, 1},
        {"X;1;1;2024-05-02;1;1;12,5;abc", "X", 1, 1, 1, 1},
    };
    for (const CasoCampos& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        const RetornoRoadnet r = interpretaRetornoRoadnet(arquivoRoadnet({c.linha}));
        ASSERT_EQ(r.rotas.size(), 1);
        ASSERT_EQ(r.rotas[0].pedidos.size(), 1);
        EXPECT_EQ(r.rotas[0].placa, c.placa);
        EXPECT_DOUBLE_EQ(r.rotas[0].distancia, c.distancia);
        EXPECT_EQ(r.rotas[0].numero, c.rota);
        EXPECT_EQ(r.rotas[0].pedidos[0].placa, c.placa);
        EXPECT_EQ(r.rotas[0].pedidos[0].ordemCarregamento, c.ordem);
        EXPECT_EQ(r.rotas[0].pedidos[0].pedido, c.pedido);
    }
}

struct CasoRecusaRoadnet {
    QString linha;  // the file's second line; the first is valid
    QString mensagem;
};

// A missing field and an empty one get different messages: without the last ";" the line ends
// before field 6, with it field 6 exists but is no number. An empty line counts as an empty plate,
// so the first field it lacks is number 2. Twenty nines are digits but exceed 64 bits, hence the
// whole-number message. Dates are checked against the calendar: 29 February passes in 2024 and
// fails in 2023, and year 0 is refused.
TEST(RetornoRoadnet, CampoQueNaoConverteOuFaltaNomeiaLinhaECampo) {
    const CasoRecusaRoadnet casos[] = {
        // A line that ends early names the first field it lacks.
        {"", "Linha 2: a linha termina antes da distância (campo 2)."},
        {"ABC1D23", "Linha 2: a linha termina antes da distância (campo 2)."},
        {"ABC1D23;12,5;1;2024-05-02", "Linha 2: a linha termina antes do pedido (campo 5)."},
        {"ABC1D23;12,5;1;2024-05-02;1002", "Linha 2: a linha termina antes do número da rota (campo 6)."},
        {"ABC1D23;12,5;1;2024-05-02;1002;", "Linha 2: o número da rota (campo 6) não é um número."},
        // Numbers: sign, digits and one decimal point; "," only in the distance.
        {"ABC1D23;1.234,5;1;2024-05-02;1002;7", "Linha 2: a distância (campo 2) não é um número."},
        {"ABC1D23;1e3;1;2024-05-02;1002;7", "Linha 2: a distância (campo 2) não é um número."},
        {"ABC1D23;;1;2024-05-02;1002;7", "Linha 2: a distância (campo 2) não é um número."},
        {"ABC1D23;12 5;1;2024-05-02;1002;7", "Linha 2: a distância (campo 2) não é um número."},
        {"ABC1D23;12,;1;2024-05-02;1002;7", "Linha 2: a distância (campo 2) não é um número."},
        {"ABC1D23;,5;1;2024-05-02;1002;7", "Linha 2: a distância (campo 2) não é um número."},
        {"ABC1D23;12,5;1,0;2024-05-02;1002;7", "Linha 2: a ordem de carregamento (campo 3) não é um número."},
        {"ABC1D23;12,5;1.5;2024-05-02;1002;7", "Linha 2: a ordem de carregamento (campo 3) não é um número inteiro."},
        {"ABC1D23;12,5;1;2024-05-02;10O2;7", "Linha 2: o pedido (campo 5) não é um número."},
        {"ABC1D23;12,5;1;2024-05-02;99999999999999999999;7", "Linha 2: o pedido (campo 5) não é um número inteiro."},
        {"ABC1D23;12,5;1;2024-05-02;1002;7,0", "Linha 2: o número da rota (campo 6) não é um número."},
        // The date is year-month-day and must exist.
        {"ABC1D23;12,5;1;2024-02-30;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;2023-02-29;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;2024-13-01;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;2024-04-31;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;0000-01-01;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;02/05/2024;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;02-05-2024;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;2024-05;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;2024-05-02-01;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;-2024-05-02;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;2024-+5-02;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;2024-05-2a;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        {"ABC1D23;12,5;1;;1002;7", "Linha 2: a data (campo 4) não é uma data válida."},
        // A real date in any of its spellings is accepted.
        {"ABC1D23;12,5;1;2024-02-29;1002;7", "(aceito)"},
        {"ABC1D23;12,5;1;2024-5-2;1002;7", "(aceito)"},
        {"ABC1D23;12,5;1;9999-12-31;1002;7", "(aceito)"},
    };
    for (const CasoRecusaRoadnet& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        // The first line stays the same and valid, so the result depends on the second alone.
        EXPECT_EQ(recusaRoadnet(arquivoRoadnet({"ABC1D23;12,5;1;2024-05-02;1001;7", c.linha})), c.mensagem);
    }
}

// Covers content that fails before or apart from its fields: no bytes at all, a null byte, a lone
// line end and a UTF-8 mark. The plate's literal is split after \x87 because the B and C that
// follow are hex digits and would be taken into the escape.
TEST(RetornoRoadnet, ArquivoQueNaoEhTextoEhRecusado) {
    EXPECT_EQ(recusaRoadnet(QByteArray()), "O arquivo de retorno está vazio.");
    // The size has to be given: 20 characters of a valid line, the null byte and CR LF make 23.
    // Without it the array would stop at the null byte and hold only the valid line.
    EXPECT_EQ(recusaRoadnet(QByteArray("A;1;1;2024-05-02;1;1\0\r\n", 23)),
              "O arquivo de retorno não é um texto de um byte por caractere (contém bytes nulos ou está em UTF-16).");
    // A line ending alone is one empty line, which lacks its fields.
    EXPECT_EQ(recusaRoadnet("\r\n"), "Linha 1: a linha termina antes da distância (campo 2).");
    // UTF-8 with its mark reads as UTF-8: the plate keeps its letter.
    const RetornoRoadnet r = interpretaRetornoRoadnet("\xEF\xBB\xBF\xC3\x87" "BC1D23;1;1;2024-05-02;1;1\r\n");
    ASSERT_EQ(r.rotas.size(), 1);
    EXPECT_EQ(r.rotas[0].placa, QString::fromUtf8("ÇBC1D23"));
}

TEST(RetornoRoadnet, NumerosNaoDependemDaLocalidadeDoProcesso) {
    // Must be created before the parsing below, so that the numbers are read while the comma
    // locale is in force.
    kavro::test::LocalidadeVirgula virgula;
    // The C library is checked only when the helper reports a comma for it; Qt's default locale is
    // asserted in either case.
    if (virgula.cComVirgula()) {
        // The locale really is in force: the C library now writes "," for decimals.
        char texto[16];
        std::snprintf(texto, sizeof texto, "%.1f", 12.5);
        ASSERT_STREQ(texto, "12,5");
    }
    ASSERT_EQ(QLocale().decimalPoint(), ",");
    // Each line has its own route number, 7 to 10, so each distance lands on a route of its own
    // and can be checked separately.
    const RetornoRoadnet r = interpretaRetornoRoadnet(
        arquivoRoadnet({"A;12.5;1;2024-05-02;1;7", "A;1;2;2024-05-02;2;8", "A;1,250;1;2024-05-02;3;9", "A;1.250;1;2024-05-02;4;10"}));
    ASSERT_EQ(r.rotas.size(), 4);
    EXPECT_DOUBLE_EQ(r.rotas[0].distancia, 12.5);
    EXPECT_DOUBLE_EQ(r.rotas[1].distancia, 1);
    // Neither reads as a thousands separator.
    EXPECT_DOUBLE_EQ(r.rotas[2].distancia, 1.25);
    EXPECT_DOUBLE_EQ(r.rotas[3].distancia, 1.25);
    // Even under a comma locale, the comma is accepted in the distance only: "12,5" passes and the
    // loading order "1,5" is refused.
    EXPECT_EQ(recusaRoadnet(arquivoRoadnet({"A;12,5;1,5;2024-05-02;1;7"})),
              "Linha 1: a ordem de carregamento (campo 3) não é um número.");
}

}  // namespace
