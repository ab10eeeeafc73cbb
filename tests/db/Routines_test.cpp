// The small routines the plug-in calls: digits of a text, telephone of an entity, vehicle
// description, session formats and the accounting-inconsistency package.
#include <gtest/gtest.h>

#include "db/DbTestSupport.h"

using namespace kavro::test::db;

namespace {

// Covers digits mixed with punctuation, digits mixed with letters, a text without digits and a
// null input; the order of the digits and a leading zero are kept, so "01310-100" gives "01310100"
// and not a number.
TEST(SoNumero, KeepsOnlyTheDigitsInOrder) {
    QSqlDatabase s = app("rotinas");
    struct Case { QVariant in; QVariant out; };
    const Case cases[] = {
        {"12.345.678/0001-90", "12345678000190"},
        {"01310-100", "01310100"},
        {"a1 b2 c3", "123"},
        {"sem dígitos", ""},
        {QVariant(QString()), QVariant()},
    };
    for (const Case& c : cases) {
        QVariant got = scalar(s, "SELECT kavro.so_numero(?)", {c.in});
        // The null flag is compared apart from the text because a null variant and an empty text
        // both turn into "" in toString(). Without this line "sem dígitos", which gives an empty
        // text, could not be told from the null input, which gives null.
        EXPECT_EQ(got.isNull(), c.out.isNull()) << c.in.toString().toStdString();
        EXPECT_EQ(got.toString(), c.out.toString()) << c.in.toString().toStdString();
    }
}

// Entity 5 has a telephone, 6 exists with a null one and 7 was never inserted; the last two both
// give null, so a caller can't tell them apart.
TEST(TelefoneEntidade, TelephoneOfTheEntityOrNull) {
    QSqlDatabase s = app("rotinas");
    run(s, "INSERT INTO kavro_ven.entidade (id_entidade, telefone) VALUES (5, '(11) 3333-4444'), (6, NULL)");
    EXPECT_EQ(scalar(s, "SELECT pkg_entidade.telefone_entidade(?, NULL)", {5}).toString(), "(11) 3333-4444");
    EXPECT_TRUE(scalar(s, "SELECT pkg_entidade.telefone_entidade(6, NULL)").isNull());
    EXPECT_TRUE(scalar(s, "SELECT pkg_entidade.telefone_entidade(7, NULL)").isNull());
}

TEST(DescricaoEquipamento, DenominationElseModelThenPlate) {
    QSqlDatabase s = app("rotinas");
    run(s, "INSERT INTO kavro_fro.denominacao VALUES (1, 'TRUCK BAU')");
    run(s, "INSERT INTO kavro_fro.modelo VALUES (2, 'CARGO 1719')");
    // Row 1 has both a denomination and a model, so it shows which one wins. Row 2 falls back to
    // the model, row 3 has only a plate and must come out without the " - " separator, and row 4
    // has nothing to describe. Code 99 has no row and gives null as row 4 does.
    run(s, "INSERT INTO kavro_fro.equipamento (codigo_equipamento, numero_placa, codigo_denominacao, codigo_modelo) "
           "VALUES (1, 'ABC1D23', 1, 2), (2, 'XYZ9876', NULL, 2), (3, 'QWE1234', NULL, NULL), (4, NULL, NULL, NULL)");
    struct Case { int code; QVariant expected; };
    const Case cases[] = {{1, "TRUCK BAU - ABC1D23"}, {2, "CARGO 1719 - XYZ9876"}, {3, "QWE1234"},
                          {4, QVariant()}, {99, QVariant()}};
    for (const Case& c : cases) {
        QVariant got = scalar(s, "SELECT kavro_fro.descricao_equipamento(?)", {c.code});
        EXPECT_EQ(got.isNull(), c.expected.isNull()) << c.code;
        EXPECT_EQ(got.toString(), c.expected.toString()) << c.code;
    }
}

TEST(SetNlsParameters, RunsAndKeepsTheDriversDateStyle) {
    QSqlDatabase s = app("rotinas");
    QString before = scalar(s, "SHOW DateStyle").toString();
    run(s, "SELECT kavro.set_nls_parameters()");
    // Compared with the value read before the call, not with a fixed text, so the test holds for
    // whatever style the connection was opened with. The driver parses dates from the server's
    // text, which is why the next check reads one back.
    EXPECT_EQ(scalar(s, "SHOW DateStyle").toString(), before);
    EXPECT_EQ(scalar(s, "SELECT DATE '2024-03-05'").toDate(), QDate(2024, 3, 5));
}

TEST(InconsistenciaContabil, RoutinesRunAndLeaveTheSessionsRowsToTheCaller) {
    QSqlDatabase s = app("rotinas");
    run(s, "INSERT INTO kavro_fis.inconsistencia_contabilizacao (codigo_empresa, descricao_erro) VALUES (1, 'x')");
    run(s, "SELECT pkg_inconsistencia_contabil.grava_inconsistencia()");
    EXPECT_EQ(scalar(s, "SELECT count(*) FROM kavro_fis.inconsistencia_contabilizacao").toInt(), 1);
    // The caller's own DELETE follows this call, and the count of 0 is taken after that DELETE.
    run(s, "SELECT pkg_inconsistencia_contabil.zera_inconsistencia()");
    run(s, "DELETE FROM kavro_fis.inconsistencia_contabilizacao");
    EXPECT_EQ(scalar(s, "SELECT count(*) FROM kavro_fis.inconsistencia_contabilizacao").toInt(), 0);
}

}  // namespace
