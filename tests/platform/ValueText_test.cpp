#include "platform/DataSet.h"
#include "platform/DataSetModel.h"
#include "platform/Query.h"
#include "platform/QueryRows.h"
#include "platform/Regional.h"
#include "platform/ValueText.h"
#include "support/DatabaseTest.h"

#include <QDate>
#include <cmath>
#include <limits>

namespace {

// Every double as Qt's shortest text, but never with an exponent; the texts Qt already writes
// plainly are kept byte for byte.
TEST(ValueText, FiniteDoublesInPlainDigitsAndEveryOtherTextAsQtWritesIt) {
    struct Caso {
        QVariant valor;
        const char* esperado;
    };
    const double infinito = std::numeric_limits<double>::infinity();
    const Caso casos[] = {
        {100000.0, "100000"},
        {1000000.0, "1000000"},
        {1e15, "1000000000000000"},
        {1e20, "100000000000000000000"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},
        {1.5e-7, "0.00000015"},
        {-100000.0, "-100000"},
        {0.0, "0"},
        {-0.0, "0"},  // as Qt writes it
        {120000.5, "120000.5"},
        {1500000.0, "1500000"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {-3.0, "-3"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789.125, "123456789.125"},
        {std::nan(""), "nan"},
        {infinito, "inf"},
        {-infinito, "-inf"},
        // Other types: their own text.
        {QVariant(100000), "100000"},
        {QVariant(qlonglong(10000000000)), "10000000000"},
        {QVariant(QString("1e+05")), "1e+05"},
        {QVariant(true), "true"},
        {QVariant(QDate(2026, 3, 7)), "2026-03-07"},
        {QVariant(100000.0f), "1e+05"},  // a float: none comes from the database
        {QVariant(QMetaType(QMetaType::Double)), "0"},  // a null double: as Qt writes it
        {QVariant(), ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(kavro::platform::valueText(c.valor), QString::fromLatin1(c.esperado)) << c.esperado;
        if (c.valor.typeId() == QMetaType::Double && !c.valor.isNull()) {
            EXPECT_EQ(kavro::platform::numberText(c.valor.toDouble()), QString::fromLatin1(c.esperado)) << c.esperado;
            // Where Qt writes no exponent, the text is Qt's own.
            if (!c.valor.toString().contains(u'e')) EXPECT_EQ(kavro::platform::valueText(c.valor), c.valor.toString());
        }
    }
    // The plain digits read back as the same double.
    for (double d : {1e15, 1e20, 1.5e-7, 0.00001, 1.7976931348623157e308, 4.9e-324, 123456789e-12})
        EXPECT_EQ(kavro::platform::numberText(d).toDouble(), d) << d;
}

// A grid cell: 15 significant digits with "," as always, and past them no exponent either.
TEST(ValueText, GridCellsShowNoExponent) {
    struct CasoGrade {
        double valor;
        const char* esperado;
    };
    const CasoGrade casos[] = {
        {100000.0, "100000"},     {1e15, "1000000000000000"}, {0.00005, "0,00005"}, {1.5e-7, "0,00000015"},
        {-2e16, "-20000000000000000"}, {1234567890123456789.0, "1234567890123460000"}, {0.1 + 0.2, "0,3"},
        {120000.5, "120000,5"},   {-3.0, "-3"},
    };
    for (const CasoGrade& c : casos)
        EXPECT_EQ(kavro::platform::Regional::display(QVariant(c.valor)), QString::fromLatin1(c.esperado)) << c.esperado;
}

class ValueTextDatabaseTest : public kavro::test::DatabaseTest {};

// A number bound to a statement of the row reader goes as plain digits: the server reads no
// exponent into a bigint, so an order or code of 100000 held as a double would be refused.
TEST_F(ValueTextDatabaseTest, ADoubleBoundToTheRowReaderIsReadByAWholeNumberColumn) {
    kavro::platform::Query select("SELECT CAST(:pedido AS bigint) AS pedido, CAST(:peso AS text) AS peso");
    select.bind("pedido", 100000.0);
    select.bind("peso", 0.00001);
    kavro::platform::QueryRows linhas(select);
    ASSERT_EQ(linhas.rowCount(), 1);
    EXPECT_EQ(linhas.integer(0, 0), 100000);
    EXPECT_EQ(linhas.text(0, 1), "0.00001");
}

// The grid over a data set of numeric columns, as the order lists show their weights.
TEST_F(ValueTextDatabaseTest, AGridShowsASmallNumericWithoutExponent) {
    kavro::platform::DataSet ds;
    ds.setSql("SELECT CAST(0.00005 AS numeric) AS fator, CAST(1e15 AS numeric) AS total");
    ds.open();
    kavro::platform::DataSetModel model(&ds);
    model.setColumns({{"FATOR", "Fator"}, {"TOTAL", "Total"}});
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "0,00005");
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "1000000000000000");
}

}  // namespace
