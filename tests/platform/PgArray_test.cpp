// Array values bound as one text parameter: the server reads back exactly the values given.
#include "platform/PgArray.h"
#include "support/DatabaseTest.h"

using kavro::platform::pgArrayLiteral;
using kavro::platform::Query;

namespace {

// Each test has pgArrayLiteral build a literal, binds it as the parameter A, lets the server cast
// it to an array type and compares the elements it read with the expected ones.
class PgArrayTest : public kavro::test::DatabaseTest {};

TEST_F(PgArrayTest, TextsComeBackAsGivenAndEmptyIsNull) {
    const QStringList valores{"simples", "com \"aspas\"", "barra \\ invertida", "vírgula, {chaves}", "NULL", " ", ""};
    // Ordinality keeps the array's order, and coalesce tells a NULL element from an empty text,
    // which toString() would both turn into "".
    Query q("SELECT coalesce(v, '<nulo>') FROM unnest(CAST(:A AS text[])) WITH ORDINALITY AS t(v, n) ORDER BY n");
    q.bind("A", pgArrayLiteral(valores)).exec();
    QStringList lidos;
    while (q.next()) lidos << q.value(0).toString();
    EXPECT_EQ(lidos, (QStringList{"simples", "com \"aspas\"", "barra \\ invertida", "vírgula, {chaves}", "NULL", " ",
                                  "<nulo>"}));
}

TEST_F(PgArrayTest, NumbersComeBackAsGiven) {
    struct Caso {
        QString literal;
        QString tipo;
        QString lido;  // array_to_string of what the server read
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through floating point
    // would come back as 9007199254740992.
    const Caso casos[] = {
        {pgArrayLiteral(QVector<qint64>{}), "bigint[]", ""},
        {pgArrayLiteral(QVector<qint64>{1, -2, 9007199254740993LL}), "bigint[]", "1,-2,9007199254740993"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.literal.toStdString());
        // A type name cannot be a bound value, so arg() writes it into the SQL.
        EXPECT_EQ(Query::scalar(QString("SELECT array_to_string(CAST(CAST(:A AS %1) AS text[]), ',')").arg(c.tipo),
                                {{"A", c.literal}})
                      .toString(),
                  c.lido);
    }
}

}  // namespace
