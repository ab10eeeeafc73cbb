// Numbers and coordinates of the planners' return files: one fixed grammar, whatever the
// process's decimal separator.
#include "routing/import/Coordenadas.h"
#include "routing/import/NumeroRetorno.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace kavro::routing;

namespace {

// One row of the decimal table. valor is compared only when valido is true, so the 0 in a refused
// row is never read.
struct CasoNumeroRetorno {
    const char* texto;
    bool valido;
    double valor;
};

TEST(NumeroRetorno, LeSinalDigitosEPontoESoIsso) {
    // Accepted text is one optional sign, digits, and a point only with digits on both sides:
    // "00123.40" gives 123.4, while "1." and ".5" give nothing. Exponent, hexadecimal, "inf" and
    // "nan" must be refused too, although C's strtod would take them.
    const CasoNumeroRetorno casos[] = {
        {"0", true, 0},          {"00123.40", true, 123.4}, {"+5", true, 5},   {"-0.5", true, -0.5},
        {"007", true, 7},        {"1.", false, 0},          {".5", false, 0},  {"", false, 0},
        {"1,5", false, 0},       {"1e3", false, 0},         {"1.000.000", false, 0}, {" 1", false, 0},
        {"+-1", false, 0},       {"-", false, 0},           {"12a", false, 0}, {"0x10", false, 0},
        {"inf", false, 0},       {"nan", false, 0},         {"1 000", false, 0},
    };
    for (const CasoNumeroRetorno& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto valor = numeroRetorno(QString::fromLatin1(c.texto));
        // A mismatch ends the test here, so the dereference below never reads an empty optional.
        ASSERT_EQ(valor.has_value(), c.valido);
        if (c.valido) {
            EXPECT_DOUBLE_EQ(*valor, c.valor);
        }
    }
}

TEST(NumeroRetorno, NaoDependeDoSeparadorDoProcesso) {
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const auto valor = numeroRetorno(u"1234.5");
    const auto virgula = numeroRetorno(u"1234,5");
    // Restored before the assertions because a failing ASSERT returns at once and would leave the
    // Brazilian default to later tests.
    QLocale::setDefault(antes);
    ASSERT_TRUE(valor.has_value());
    EXPECT_DOUBLE_EQ(*valor, 1234.5);
    EXPECT_FALSE(virgula.has_value());
}

TEST(InteiroRetorno, AceitaDecimaisZeradosERecusaFracaoOuExcesso) {
    struct Caso {
        const char* texto;
        bool valido;
        qint64 valor;
    };
    // A fraction is accepted when it is all zeros: "9001.000" gives 9001 and "9001.5" gives
    // nothing. Fifteen nines still fit in qint64; twenty do not.
    const Caso casos[] = {
        {"000000000009001", true, 9001},
        {"9001.000", true, 9001},
        {"-12", true, -12},
        {"9001.5", false, 0},
        {"999999999999999", true, 999999999999999LL},
        {"99999999999999999999", false, 0},  // past 64 bits: not silently cut
        {"", false, 0},
        {"12 ", false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto valor = inteiroRetorno(QString::fromLatin1(c.texto));
        ASSERT_EQ(valor.has_value(), c.valido);
        if (c.valido) {
            EXPECT_EQ(*valor, c.valor);
        }
    }
}

TEST(Coordenadas, SoNumerosDentroDosLimites) {
    struct Caso {
        const char* latitude;
        const char* longitude;
        bool validas;
    };
    // The limits are inclusive: 90 and 180 pass, 90.0001 and 180.5 do not. One bad or empty half
    // refuses the pair.
    const Caso casos[] = {
        {"-23.55052", "-46.63331", true}, {"90", "180", true},    {"-90", "-180", true},
        {"90.0001", "0", false},          {"0", "180.5", false},  {"", "-46.6", false},
        {"-23.5", "", false},             {"-23,5", "-46.6", false}, {"abc", "1", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.latitude) + " " + c.longitude);
        EXPECT_EQ(coordenadasValidas(c.latitude, c.longitude), c.validas);
    }
}

}  // namespace
