// The fill-and-cut rules of the fixed-width fields and the number checks that replace cutting.
#include "routing/export/FixedWidth.h"
#include "routing/export/LayoutsPathfind.h"
#include "routing/export/MontaRegistrosExportacao.h"

#include <gtest/gtest.h>

namespace kavro::routing {
namespace {

// Both fill and cut keep the front of the text, even when filling on the left: "123456" in 4 gives
// "1234", not "3456". With the filler "xy", "a" grows to "xya" and then "xyxya", and the cut to
// four drops the value itself.
TEST(CompletaTest, FillsOnTheirSideAndCutsToTheFirstCharacters) {
    EXPECT_EQ(completaEsquerda("123", 6), "   123");
    EXPECT_EQ(completaDireita("123", 6), "123   ");
    EXPECT_EQ(completaEsquerda("7", 4, "0"), "0007");
    EXPECT_EQ(completaEsquerda("123456", 4), "1234");
    EXPECT_EQ(completaDireita("123456", 4), "1234");
    EXPECT_EQ(completaDireita("", 3), "   ");
    // A filler of two characters overshoots and is cut back to the width.
    EXPECT_EQ(completaEsquerda("a", 4, "xy"), "xyxy");
}

// 'A' fills with blanks on the right and 'N' with zeros on the left; the width counts characters,
// not the UTF-8 bytes held here.
struct CasoCampo {
    const char* valor;
    char tipo;
    int largura;
    // When false the width is only a minimum: "abcdef" in 3 comes back with all six characters.
    bool corta;
    const char* esperado;
};

class FormataCampoTest : public ::testing::TestWithParam<CasoCampo> {};

TEST_P(FormataCampoTest, TrimsPadsAndCuts) {
    const CasoCampo& c = GetParam();
    EXPECT_EQ(formataCampo(QString::fromUtf8(c.valor), QChar(c.tipo), c.largura, c.corta), QString::fromUtf8(c.esperado));
}

// Trimming comes before filling, so "   " as 'N' 4 is first emptied and then becomes "0000". Zeros
// go in front of whatever is left, sign or point included: ".50" in 15 gets twelve of them.
INSTANTIATE_TEST_SUITE_P(
    Casos, FormataCampoTest,
    ::testing::Values(CasoCampo{"  abc \t", 'A', 5, true, "abc  "},   // blanks and controls around are removed
                      CasoCampo{"abc", 'N', 5, true, "00abc"},
                      CasoCampo{"-1.5", 'N', 6, true, "00-1.5"},      // the sign keeps its place
                      CasoCampo{".50", 'N', 15, true, "000000000000.50"},
                      CasoCampo{"abcdef", 'A', 3, true, "abc"},
                      CasoCampo{"abcdef", 'A', 3, false, "abcdef"},
                      CasoCampo{"ab", 'X', 5, true, "ab"},            // any other kind adds nothing
                      CasoCampo{"", 'A', 3, true, "   "},             // a filler of blanks
                      CasoCampo{"   ", 'N', 4, true, "0000"}));       // a filler of zeros

struct CasoNumero {
    const char* valor;
    int largura;
    const char* esperado;  // nullptr: refused
};

// gtest registers these cases as "Casos/AjustaNumeroTest", apart from the plain TEST below that
// uses the same suite name; a filter needs "*AjustaNumeroTest.*" to run both.
class AjustaNumeroTest : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(AjustaNumeroTest, KeepsTheValueOrRefuses) {
    const CasoNumero& c = GetParam();
    // This tests the pointer, not the text: the case expecting "" still takes the equality branch,
    // and only nullptr expects the exception.
    if (c.esperado) {
        EXPECT_EQ(ajustaNumero(c.valor, c.largura, "CAMPO", "Pedido 1"), c.esperado);
    } else {
        EXPECT_THROW(ajustaNumero(c.valor, c.largura, "CAMPO", "Pedido 1"), AppError);
    }
}

// Characters are dropped from the end only until the value fits. "12000.00" has eight: width 6
// loses two zeros and keeps the point, width 5 loses the point too. "-1.50" would fit in 9 and is
// refused for its sign alone.
INSTANTIATE_TEST_SUITE_P(Casos, AjustaNumeroTest,
                         ::testing::Values(CasoNumero{"123.45", 6, "123.45"},
                                           CasoNumero{"120.00", 5, "120.0"},   // an idle zero goes
                                           CasoNumero{"12000.00", 5, "12000"},  // zeros and point go
                                           CasoNumero{"12000.00", 6, "12000."},
                                           CasoNumero{"120.05", 5, nullptr},    // a digit that counts
                                           CasoNumero{"1234567.89", 9, nullptr},
                                           CasoNumero{"100", 2, nullptr},       // no point: nothing idle
                                           CasoNumero{"-1.50", 9, nullptr},     // no sign in the field
                                           CasoNumero{"", 4, ""}));

// The texts are compared, so EXPECT_THROW is not enough. FAIL returns from the test, so if the
// first value were accepted the second block would not run.
TEST(AjustaNumeroTest, MessagesNameTheOwnerAndTheField) {
    try {
        ajustaNumero("1234567.89", 9, "VALOR_TOTAL", "Pedido 9001");
        FAIL() << "accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Pedido 9001: o valor \"1234567.89\" do campo VALOR_TOTAL não cabe nas 9 posições do campo.");
    }
    try {
        ajustaNumero("-2.00", 15, "PESO_BRUTO", "Pedido 9002");
        FAIL() << "accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Pedido 9002: o valor \"-2.00\" do campo PESO_BRUTO é negativo e o campo não tem sinal.");
    }
}

// The check runs before the filling: "15000.00" has eight characters, fits in 9 and gets one zero,
// while "120.00" must first lose a zero to fit in 5.
TEST(FormataNumeroTest, PadsWithZerosAfterTheCheck) {
    EXPECT_EQ(formataNumero("120.00", 'N', 5, "QUANTIDADE_CAIXA", "Produto P1"), "120.0");
    EXPECT_EQ(formataNumero("15000.00", 'N', 9, "CAPACIDADE_CARGA", "Veículo A"), "015000.00");
    EXPECT_EQ(formataNumero("7", 'A', 3, "CODIGO", "X"), "7  ");
}

// Nine digits, the comma and six decimals make 16 characters. Decimals beyond the sixth are
// rounded, so 0.0000004 is written as zero without an error.
TEST(FormataPesoVolumeTest, NineIntegerDigitsCommaAndSixDecimals) {
    EXPECT_EQ(formataPesoVolume(1234.5, "TOTAL_PESO", "Pedido 1"), "000001234,500000");
    EXPECT_EQ(formataPesoVolume(0, "TOTAL_PESO", "Pedido 1"), "000000000,000000");
    EXPECT_EQ(formataPesoVolume(999999999.999999, "TOTAL_PESO", "Pedido 1"), "999999999,999999");
    EXPECT_EQ(formataPesoVolume(0.0000004, "TOTAL_QTDE", "Pedido 1"), "000000000,000000");
}

// The six decimals are fixed, so idle zeros are not dropped to make room here: 1000000000 becomes
// 17 characters and is refused.
TEST(FormataPesoVolumeTest, RefusesWhatTheFieldCannotHold) {
    try {
        formataPesoVolume(1000000000, "TOTAL_PESO", "Pedido 5");
        FAIL() << "accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Pedido 5: o valor \"1000000000,000000\" do campo TOTAL_PESO não cabe nas 16 posições do campo.");
    }
    try {
        formataPesoVolume(-1.5, "TOTAL_QTDE", "Pedido 6");
        FAIL() << "accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Pedido 6: o valor \"-1,500000\" do campo TOTAL_QTDE é negativo e o campo não tem sinal.");
    }
}

TEST(EnderecoPathfindTest, CleansStreetAndNumberThenJoinsThem) {
    EXPECT_EQ(enderecoPathfind("  Rua da Consolação ", " 1500 "), "Rua da Consolacao,1500");
    // The comma survives the symbol removal because it is put in after the cleaning.
    EXPECT_EQ(enderecoPathfind("Rua (Velha)", "12-B"), "Rua Velha,12-B");
    // The comma is written even without a number.
    EXPECT_EQ(enderecoPathfind("Rua Sem Numero", ""), "Rua Sem Numero,");
    const QString rua60 = "Avenida Presidente Juscelino Kubitschek de Oliveira Bloco 10";
    ASSERT_EQ(rua60.size(), 60);
    // The limit is 50 characters for the joined text, and the street alone gives way: 50 less the
    // comma and "123" leaves 46 of its 60 characters.
    EXPECT_EQ(enderecoPathfind(rua60, "123"), "Avenida Presidente Juscelino Kubitschek de Oli,123");
    EXPECT_EQ(enderecoPathfind(rua60, "123").size(), 50);
}

}  // namespace
}  // namespace kavro::routing
