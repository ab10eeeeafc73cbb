// The session's current company (pkg_kavro) and the user's companies (kavro.permissao_empresa).
#include <gtest/gtest.h>

#include "db/DbTestSupport.h"

using namespace kavro::test::db;

namespace {

// Reads and sets the current company on two named sessions to show that pkg_kavro keeps it per
// session, then asks kavro.permissao_empresa about companies 1 to 4. Permission rows are written
// through the owner session, while the questions go through an application session, because the
// answer depends on who is logged in.
QVariant empresa(QSqlDatabase s) { return scalar(s, "SELECT pkg_kavro.get_empresa() EMPRESA"); }

TEST(CurrentCompany, NullUntilSetThenAsSetAndOnlyInThatSession) {
    QSqlDatabase a = app("empresa_a");
    QSqlDatabase b = app("empresa_b");
    EXPECT_TRUE(empresa(a).isNull());
    run(a, "SELECT pkg_kavro.set_empresa(?)", {2.0});  // bound as a floating-point number
    EXPECT_EQ(empresa(a).toInt(), 2);
    EXPECT_TRUE(empresa(b).isNull());
    run(b, "SELECT pkg_kavro.set_empresa(?)", {15});
    EXPECT_EQ(empresa(b).toInt(), 15);
    // Read again after b was set to 15: a value shared between sessions would show up here as 15.
    EXPECT_EQ(empresa(a).toInt(), 2);
}

TEST(CurrentCompany, SetToNullGivesNullAgain) {
    QSqlDatabase s = app("empresa_nula");
    run(s, "SELECT pkg_kavro.set_empresa(?)", {3});
    run(s, "SELECT pkg_kavro.set_empresa(NULL)");
    EXPECT_TRUE(empresa(s).isNull());
}

TEST(CompanyPermission, OneForTheUsersCompaniesZeroOtherwise) {
    QSqlDatabase s = app("permissao");
    QString user = scalar(s, "SELECT session_user").toString();
    // Company 2 goes to another user, so the expected 0 for it proves that rows are matched on the
    // user too.
    run(owner(), "INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES (?, 1), ('outro_usuario', 2)",
        {user});
    // The name is stored in upper case here, so company 3 gives 1 only if the comparison ignores
    // case.
    run(owner(), "INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES (upper(?), 3)", {user});
    struct Case { int company; int expected; };
    for (Case c : {Case{1, 1}, Case{2, 0}, Case{3, 1}, Case{4, 0}})
        EXPECT_EQ(scalar(s, "SELECT kavro.permissao_empresa(?)", {c.company}).toInt(), c.expected) << c.company;
    // Enabling the application role changes current_user, not the user's companies.
    run(s, "SET ROLE kavro_user");
    EXPECT_EQ(scalar(s, "SELECT kavro.permissao_empresa(1)").toInt(), 1);
    run(s, "RESET ROLE");
}

}  // namespace
