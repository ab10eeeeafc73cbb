// The XML Schema value forms of the risk-management messages: each kind read with its range
// checked, written in its lexical form, and whole numbers narrowed only when they fit.
#include "services/ApisulSmpValores.h"

#include "platform/Errors.h"

#include <QTimeZone>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>

using namespace kavro::services;

namespace {

// A value read and written back, or "recusado".
template <class V>
std::string releitura(const std::optional<V>& v) {
    return v ? xsText(*v).toStdString() : std::string("recusado");
}

std::string releituraData(const std::optional<QDateTime>& v) {
    if (!v) return "recusado";
    const auto texto = xsDateTimeText(*v);
    return texto ? texto->toStdString() : std::string("não escrito");
}

// The workstation's zone pinned to three hours behind UTC (no daylight saving).
class ApisulSmpValores : public ::testing::Test {
protected:
    void SetUp() override {
        m_tz = qgetenv("TZ");
        qputenv("TZ", "<-03>3");
        tzset();
    }
    void TearDown() override {
        if (m_tz.isEmpty()) qunsetenv("TZ");
        else qputenv("TZ", m_tz);
        tzset();
    }
    QByteArray m_tz;
};

}  // namespace

TEST_F(ApisulSmpValores, EachKindReadsItsFormWithinItsRange) {
    struct Caso {
        const char* tipo;
        QString texto;
        std::string esperado;
    };
    const std::map<std::string, std::function<std::string(const QString&)>> leitores = {
        {"boolean", [](const QString& t) { return releitura(readXsBoolean(t)); }},
        {"short", [](const QString& t) { return releitura(readXsShort(t)); }},
        {"int", [](const QString& t) { return releitura(readXsInt(t)); }},
        {"long", [](const QString& t) { return releitura(readXsLong(t)); }},
        {"unsignedByte", [](const QString& t) { return releitura(readXsUnsignedByte(t)); }},
        {"double", [](const QString& t) { return releitura(readXsDouble(t)); }},
        {"decimal", [](const QString& t) { return releitura(XsDecimal::fromText(t)); }},
        {"dateTime", [](const QString& t) { return releituraData(readXsDateTime(t)); }},
    };
    const QList<Caso> casos = {
        {"boolean", "1", "true"},
        {"boolean", " false ", "false"},
        {"boolean", "TRUE", "recusado"},
        {"boolean", "", "recusado"},
        {"short", "32767", "32767"},
        {"short", "-32768", "-32768"},
        {"short", "32768", "recusado"},
        {"short", "\n 12\t", "12"},
        {"short", "1 2", "recusado"},
        {"short", "1e2", "recusado"},
        {"short", "", "recusado"},
        {"int", "-2147483648", "-2147483648"},
        {"int", "-2147483649", "recusado"},
        {"int", "+0007", "7"},
        {"int", "0x10", "recusado"},
        {"long", "-9223372036854775808", "-9223372036854775808"},
        {"long", "9223372036854775808", "recusado"},
        {"unsignedByte", "255", "255"},
        {"unsignedByte", "256", "recusado"},
        {"unsignedByte", "-1", "recusado"},
        {"unsignedByte", "+7", "7"},
        {"double", "1.5E3", "1500"},
        {"double", ".5", "0.5"},
        {"double", "-0.1", "-0.1"},
        {"double", "INF", "INF"},
        {"double", "-INF", "-INF"},
        {"double", "NaN", "NaN"},
        {"double", "nan", "recusado"},
        {"double", "1e400", "recusado"},
        {"double", "1,5", "recusado"},
        {"decimal", "0012.3400", "12.34"},
        {"decimal", "-0.0", "0"},
        {"decimal", "+.5", "0.5"},
        {"decimal", "3.", "3"},
        {"decimal", "1234567890123456789012345678", "1234567890123456789012345678"},
        {"decimal", "12345678901234567890123456789", "recusado"},
        {"decimal", "0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {"decimal", "1,5", "recusado"},
        {"decimal", "1e3", "recusado"},
        {"decimal", ".", "recusado"},
        {"decimal", "-", "recusado"},
        {"dateTime", "2026-03-05T07:30:00", "2026-03-05T07:30:00"},
        {"dateTime", " 2024-02-29T23:59:59.9999999 ", "2024-02-29T23:59:59.999"},
        {"dateTime", "2026-12-31T24:00:00", "2027-01-01T00:00:00"},
        {"dateTime", "2026-12-31T24:00:01", "recusado"},
        {"dateTime", "2026-02-29T00:00:00", "recusado"},
        {"dateTime", "2026-01-01T23:60:00", "recusado"},
        {"dateTime", "2026-01-01T10:00:00Z", "2026-01-01T07:00:00"},
        {"dateTime", "2026-01-01T10:00:00-05:00", "2026-01-01T12:00:00"},
        {"dateTime", "2026-01-01T10:00:00+14:00", "2025-12-31T17:00:00"},
        {"dateTime", "2026-01-01T10:00:00+14:01", "recusado"},
        {"dateTime", "2026-01-01T10:00:00+03:60", "recusado"},
        {"dateTime", "2026-01-01 10:00:00", "recusado"},
        {"dateTime", "2026-01-01", "recusado"},
        {"dateTime", "0000-01-01T00:00:00", "recusado"},
        {"dateTime", "10000-01-01T00:00:00", "recusado"},
        // Read, but before the year 1 once made local: refused when it would be written.
        {"dateTime", "0001-01-01T01:00:00Z", "não escrito"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(leitores.at(c.tipo)(c.texto), c.esperado) << c.tipo << " \"" << c.texto.toStdString() << "\"";
    }
}

TEST_F(ApisulSmpValores, WrittenValuesTakeTheSchemasLexicalForms) {
    EXPECT_EQ(xsText(true).toStdString(), "true");
    EXPECT_EQ(xsText(qint16(-32768)).toStdString(), "-32768");
    EXPECT_EQ(xsText(quint8(255)).toStdString(), "255");
    EXPECT_EQ(xsText(qint64(9007199254740993LL)).toStdString(), "9007199254740993");
    EXPECT_EQ(xsText(0.1).toStdString(), "0.1");
    EXPECT_EQ(xsText(-27.593210).toStdString(), "-27.59321");
    EXPECT_EQ(xsText(1e21).toStdString(), "1e+21");
    // Date-times carry no zone suffix: a local one as it is, another turned into local time.
    EXPECT_EQ(xsDateTimeText(QDateTime(QDate(2026, 3, 5), QTime(7, 30, 0, 250))).value_or("-").toStdString(),
              "2026-03-05T07:30:00.250");
    EXPECT_EQ(xsDateTimeText(QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC)).value_or("-").toStdString(),
              "2026-03-05T09:00:00");
    EXPECT_FALSE(xsDateTimeText(QDateTime()).has_value());
    EXPECT_FALSE(xsDateTimeText(QDateTime(QDate(10000, 1, 1), QTime(0, 0))).has_value());
    // The decimal of a database number's text, the comma already turned into a point.
    EXPECT_EQ(XsDecimal::fromText("1234.560")->text().toStdString(), "1234.56");
    EXPECT_EQ(XsDecimal().text().toStdString(), "0");
    EXPECT_EQ(XsDecimal::fromText("-0.5")->toDouble(), -0.5);
}

TEST_F(ApisulSmpValores, AWholeNumberIsNarrowedOnlyWhenItFits) {
    EXPECT_EQ(toXsShort(-32768, "AnoSMP"), -32768);
    EXPECT_EQ(toXsInt(2147483647, "NumeroSMP"), 2147483647);
    EXPECT_EQ(toXsUnsignedByte(255, "IdTipoComunicacao"), 255);
    struct Caso {
        std::function<void()> converte;
        QString campo;
        QString faixa;
    };
    const QList<Caso> casos = {
        {[] { toXsShort(32768, "AnoSMP"); }, "AnoSMP", "-32768 a 32767"},
        {[] { toXsInt(-2147483649LL, "NumeroSMP"); }, "NumeroSMP", "-2147483648 a 2147483647"},
        {[] { toXsUnsignedByte(256, "IdTipoComunicacao"); }, "IdTipoComunicacao", "0 a 255"},
        {[] { toXsUnsignedByte(-1, "IdTipoPontoSMP"); }, "IdTipoPontoSMP", "0 a 255"},
    };
    for (const Caso& c : casos) {
        try {
            c.converte();
            ADD_FAILURE() << c.campo.toStdString();
        } catch (const kavro::AppError& e) {
            EXPECT_TRUE(e.message().contains(c.campo) && e.message().contains(c.faixa)) << e.message().toStdString();
        }
    }
}
