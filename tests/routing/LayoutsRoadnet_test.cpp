// The values of the Roadnet lines on their own: separators and line breaks inside a text, the
// decimal comma, and the grouped weight whatever the process's locale.
#include "routing/export/LayoutsRoadnet.h"

#include "platform/Errors.h"
#include "routing/FixtureRoadnet.h"

#include <gtest/gtest.h>

#include <limits>

namespace kavro::test {
namespace {

using roadnet::LocaleDoProcesso;

// Feeds tables of inputs and expected texts to the three Roadnet formatters: one cleans a text
// field, one turns decimal points into commas, and one writes a weight with grouped thousands. The
// first two work on plain text, while the weight takes a variant and refuses what is not a finite
// number. The weight table runs twice, under a comma locale and under "C", and must give the same
// text both times. Refusals are checked by the wording of the exception.
struct CasoCampoRoadnet {
    const char* nome;
    QString valor;
    QString esperado;
};

TEST(LayoutsRoadnetTest, ASeparatorOrALineBreakInsideAValueBecomesOneBlank) {
    // CR followed by LF counts as one break, while other sequences count each character, so
    // "\r\n\r\n" gives two blanks and "\n\r" gives two as well. Separators in a row are not merged
    // and outer blanks are kept, so no other character of the value is lost.
    const CasoCampoRoadnet casos[] = {
        {"plain", "Picanha Bovina", "Picanha Bovina"},
        {"separator", "Vendas;Norte", "Vendas Norte"},
        {"separators in a row", ";;a;", "  a "},
        {"CR LF", "Rua A\r\nFundos", "Rua A Fundos"},
        {"LF", "Rua A\nFundos", "Rua A Fundos"},
        {"CR", "Rua A\rFundos", "Rua A Fundos"},
        {"LF CR is two breaks", "a\n\rb", "a  b"},
        {"two CR LF", "a\r\n\r\nb", "a  b"},
        {"blanks kept, not trimmed", "  Ação  ", "  Ação  "},
        {"empty", "", ""},
    };
    for (const CasoCampoRoadnet& caso : casos) EXPECT_EQ(routing::campoRoadnet(caso.valor), caso.esperado) << caso.nome;
}

TEST(LayoutsRoadnetTest, EveryPointOfADecimalBecomesAComma) {
    EXPECT_EQ(routing::decimalRoadnet("1234.567"), "1234,567");
    EXPECT_EQ(routing::decimalRoadnet(".50"), ",50");
    // The change is made on the text without reading it as a number: both points become commas,
    // and text without a point comes back as it was.
    EXPECT_EQ(routing::decimalRoadnet("1.234.5"), "1,234,5");
    EXPECT_EQ(routing::decimalRoadnet("12"), "12");
    EXPECT_EQ(routing::decimalRoadnet(""), "");
}

// The value is a variant because its type is part of the case: a double, an integer, numeric text
// and an empty double each have to be formatted.
struct CasoPeso {
    QVariant valor;
    QString esperado;
};

// Three decimals, "." between thousands and "," for decimals: the workstation's settings, under
// a process whose locale has a decimal comma and under "C" alike.
TEST(LayoutsRoadnetTest, TheGroupedWeightUsesTheWorkstationsSeparatorsWhateverTheProcessLocale) {
    // Rounding comes before grouping: 999.9994 stays at "999,999", while 999.9996 rounds up to
    // 1000 and gains a thousands separator, "1.000,000".
    const CasoPeso casos[] = {
        {1234.567, "1.234,567"},
        {0.0, "0,000"},
        {QVariant(QMetaType(QMetaType::Double)), "0,000"},  // an empty value
        {1234.5, "1.234,500"},
        {999.9994, "999,999"},
        {999.9996, "1.000,000"},
        {1234567.891, "1.234.567,891"},
        {0.5, "0,500"},
        {-1234.567, "-1.234,567"},
        {QVariant(qint64(20)), "20,000"},
        {QVariant(QStringLiteral("1234.567")), "1.234,567"},
    };
    for (bool virgula : {true, false}) {
        // Lives for the whole inner loop, so every case is formatted under the locale chosen for
        // this pass.
        LocaleDoProcesso locale(virgula);
        for (const CasoPeso& caso : casos)
            EXPECT_EQ(routing::pesoAgrupadoRoadnet(caso.valor, "PESO_CCO", "Pedido 1"), caso.esperado)
                << caso.valor.toString().toStdString() << (virgula ? " under a comma locale" : " under C");
    }
}

TEST(LayoutsRoadnetTest, AWeightThatIsNoNumberIsRefusedNamingItsOwnerAndField) {
    const std::pair<QVariant, QString> casos[] = {
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {QStringLiteral("1,5"), "1,5"},
        {QStringLiteral("abc"), "abc"},
    };
    for (const auto& [valor, texto] : casos) {
        // Caught by hand, since the message has to be compared too. Reaching the line after the
        // call means the value was accepted, and that is the failure.
        try {
            routing::pesoAgrupadoRoadnet(valor, "PESO_CCO", "Pedido 9002");
            ADD_FAILURE() << texto.toStdString() << " was formatted";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), "Pedido 9002: o valor \"" + texto + "\" do campo PESO_CCO não é um número.");
        }
    }
}

}  // namespace
}  // namespace kavro::test
