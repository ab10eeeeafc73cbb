// The texts of the values sent in request bodies, each by its rule.
#include "monitoring/core/ValoresJson.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace kavro::monitoring;

namespace {

// Both functions are run on the same value, so a row shows where the two texts part. Doubles come
// out in full digits without exponent or grouping (1e16 gives 10000000000000000), negative zero
// loses its sign, and a null or invalid value gives an empty text. The point version replaces just
// the first comma, even in plain text: "1,5,7" becomes "1.5,7".
TEST(ValoresJson, ColumnTextAndDecimalPoint) {
    struct Caso {
        QVariant valor;
        QString texto;
        QString comPonto;
    };
    const Caso casos[] = {
        {12.5, "12,5", "12.5"},
        {5000.0, "5000", "5000"},
        {0.1, "0,1", "0.1"},
        {-3.75, "-3,75", "-3.75"},
        {1234567.891, "1234567,891", "1234567.891"},
        {1e16, "10000000000000000", "10000000000000000"},
        {-0.0, "0", "0"},
        {qint64(42), "42", "42"},
        {QVariant(QMetaType(QMetaType::Double)), "", ""},
        {QVariant(), "", ""},
        {QString("1,5,7"), "1,5,7", "1.5,7"},
        {QString("São Paulo"), "São Paulo", "São Paulo"},
        {QDate(2025, 3, 7), "07/03/2025", "07/03/2025"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(textoDaColuna(c.valor), c.texto) << c.valor.toString().toStdString();
        EXPECT_EQ(comPontoDecimal(c.valor), c.comPonto) << c.valor.toString().toStdString();
    }
}

// Whole doubles lose their decimal part, the rest keep a comma, and thousands get no separator.
TEST(ValoresJson, ShortNumbers) {
    const std::pair<double, QString> casos[] = {{12, "12"}, {1234, "1234"}, {12.5, "12,5"}, {0.125, "0,125"}, {-7, "-7"}};
    for (const auto& [valor, texto] : casos) EXPECT_EQ(numeroCurto(valor), texto) << valor;
}

TEST(ValoresJson, IsoDatesAreTheLocalTimeMarkedUtc) {
    struct Caso {
        QVariant valor;
        QString iso;
    };
    // Text dates are read day first, so 07/03/2025 is 7 March. Null, invalid and unreadable values
    // all give the 1899-12-30 date.
    const Caso casos[] = {
        {QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9)), "2025-03-07T14:05:09.000Z"},
        {QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 120)), "2025-03-07T14:05:09.120Z"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59), Qt::UTC).toLocalTime(), ""},
        {QDate(2025, 1, 2), "2025-01-02T00:00:00.000Z"},
        {QString("07/03/2025 08:00:01"), "2025-03-07T08:00:01.000Z"},
        {QVariant(QMetaType(QMetaType::QDateTime)), "1899-12-30T00:00:00.000Z"},
        {QVariant(), "1899-12-30T00:00:00.000Z"},
        {QString("não é data"), "1899-12-30T00:00:00.000Z"},
    };
    for (const Caso& c : casos) {
        // An empty iso marks the row whose result depends on the machine's time zone, so its
        // expectation is built at run time.
        if (c.iso.isEmpty()) {
            // Whatever the zone, the wall-clock time is what is sent.
            const QDateTime local = c.valor.toDateTime();
            EXPECT_EQ(dataIso(c.valor), local.toString("yyyy-MM-ddTHH:mm:ss.zzz") + "Z");
            continue;
        }
        EXPECT_EQ(dataIso(c.valor), c.iso) << c.valor.toString().toStdString();
    }
}

}  // namespace
