// kavro.habilita_role: the application role is enabled only with the right password, checked
// against a hash that only the owner can read.
#include <gtest/gtest.h>

#include "db/DbTestSupport.h"

using namespace kavro::test::db;

namespace {

const QString kSenha = "test-only-value";

class RolePassword : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run(owner(), "SELECT kavro.define_senha_role(?)", {kSenha}); }

    static QString currentUser(QSqlDatabase s) { return scalar(s, "SELECT current_user").toString(); }
};

TEST_F(RolePassword, RightPasswordEnablesTheRoleForTheSession) {
    QSqlDatabase s = app("papel_certo");
    QString login = scalar(s, "SELECT session_user").toString();
    run(s, "SELECT kavro.habilita_role(?, ?)", {"KAVRO_USER", kSenha});
    EXPECT_EQ(currentUser(s), "kavro_user");
    EXPECT_EQ(scalar(s, "SELECT session_user").toString(), login);
    // The role stays enabled for later statements and transactions of the session.
    ASSERT_TRUE(s.transaction());
    EXPECT_EQ(currentUser(s), "kavro_user");
    ASSERT_TRUE(s.commit());
    closeSession("papel_certo");
}

TEST_F(RolePassword, WrongPasswordFailsWithoutShowingIt) {
    QSqlDatabase s = app("papel_errado");
    QString before = currentUser(s);
    for (const QVariant& wrong : {QVariant("senha-errada-secreta"), QVariant(""), QVariant(QString())}) {
        QString error = errorOf(s, "SELECT kavro.habilita_role(?, ?)", {"KAVRO_USER", wrong});
        EXPECT_TRUE(error.contains("senha inválida para o papel KAVRO_USER")) << error.toStdString();
        EXPECT_FALSE(error.contains("senha-errada-secreta")) << error.toStdString();
        EXPECT_EQ(currentUser(s), before);
    }
    EXPECT_EQ(scalar(s, "SELECT pkg_erro.mensagem_erro(?)",
                     {errorOf(s, "SELECT kavro.habilita_role('kavro_user', 'x')")}).toString(),
              "senha inválida para o papel KAVRO_USER");
    closeSession("papel_errado");
}

TEST_F(RolePassword, RolesWithoutAStoredPasswordAreNeverEnabled) {
    QSqlDatabase s = app("papel_outro");
    QString error = errorOf(s, "SELECT kavro.habilita_role(?, ?)", {"kavro_owner", kSenha});
    EXPECT_TRUE(error.contains("senha inválida para o papel KAVRO_OWNER")) << error.toStdString();
    EXPECT_NE(currentUser(s), "kavro_owner");
    closeSession("papel_outro");
}

TEST_F(RolePassword, OnlyTheOwnerReadsTheHashOrSetsThePassword) {
    QSqlDatabase s = app("papel_senha");
    EXPECT_TRUE(errorOf(s, "SELECT hash FROM kavro.senha_role").contains("permission denied"));
    EXPECT_TRUE(errorOf(s, "SELECT kavro.define_senha_role('outra')").contains("permission denied"));
    QString hash = scalar(owner(), "SELECT hash FROM kavro.senha_role WHERE role = 'kavro_user'").toString();
    EXPECT_TRUE(hash.startsWith("$2a$")) << hash.toStdString();
    EXPECT_FALSE(hash.contains(kSenha));
}

TEST_F(RolePassword, EmptyPasswordCannotBeStored) {
    EXPECT_TRUE(errorOf(owner(), "SELECT kavro.define_senha_role('')").contains("não informada"));
}

}  // namespace
