// Errors in the library as the host loads it. The host is a C program: an exception that left
// an exported function would end it. Every error must reach the user through the library's
// exception dialog, the call must return to the host, and LibExit must still work afterwards.
#include "PluginFixture.h"
#include "routing/FixturePedidos.h"

#include <QAbstractButton>

namespace kavro::test {
namespace {

// The exception dialog with the database's wording of a permission error.
const QString kSemPermissao = "F_Erro: Sem permissão para esta operação no banco de dados.";

class ErrosNaFronteiraTest : public PluginFixture {
protected:
    static void SetUpTestSuite() { pedidos::criaCadastrosBase(); }

    void TearDown() override {
        PluginFixture::TearDown();
        asOwner("GRANT SELECT, INSERT, UPDATE, DELETE ON kavro.kavro_session, kavro_ven.pedido TO kavro_user");
        asOwner("GRANT EXECUTE ON FUNCTION kavro.sysdate() TO kavro_user");
    }

    static int linhasEntregues() {
        return scalar("SELECT count(*) FROM kavro.kavro_session WHERE name LIKE '*BDE*%'").toInt();
    }
};

TEST_F(ErrosNaFronteiraTest, AnActionFailingOnTheServerShowsTheExceptionDialog) {
    QWidget* tela = openMainScreen();
    ASSERT_NE(tela, nullptr);
    asOwner("REVOKE SELECT ON kavro_ven.pedido FROM kavro_user");
    answers.closeErrorDialog();
    childNamed<QAbstractButton>(tela, "B_Localizar")->click();
    EXPECT_EQ(answers.shown(), QStringList({kSemPermissao}));
    EXPECT_EQ(shownWindow("F_IntegracaoPedidosRoteirizacao"), tela);  // the screen stays for the next try
}

TEST_F(ErrosNaFronteiraTest, ARightRevokedDuringDBSyncIsShownAndTheLibraryStillExits) {
    asOwner("REVOKE ALL ON kavro.kavro_session FROM kavro_user");
    answers.closeErrorDialog();
    library->DBSync(db);
    EXPECT_EQ(answers.shown(), QStringList({kSemPermissao}));
    library->LibExit();
    EXPECT_EQ(shownWindow("F_Erro"), nullptr);
    asOwner("GRANT SELECT ON kavro.kavro_session TO kavro_user");
    EXPECT_EQ(linhasEntregues(), 2);  // not consumed: the read failed before the delete
}

TEST_F(ErrosNaFronteiraTest, ARightRevokedDuringTheOpeningIsShownAndNoScreenStays) {
    library->DBSync(db);
    EXPECT_EQ(linhasEntregues(), 0);
    asOwner("REVOKE EXECUTE ON FUNCTION kavro.sysdate() FROM kavro_user");
    for (bool modal : {true, false}) {
        answers.closeErrorDialog();
        library->Ex_F_IntegracaoPedidosRoteirizacao(modal);
        EXPECT_EQ(shownWindow("F_IntegracaoPedidosRoteirizacao"), nullptr) << modal;
    }
    EXPECT_EQ(answers.shown(), QStringList({kSemPermissao, kSemPermissao}));
    library->LibExit();
    EXPECT_EQ(shownWindow("F_Erro"), nullptr);
}

}  // namespace
}  // namespace kavro::test
