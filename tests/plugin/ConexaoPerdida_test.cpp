// The shipped library after the database connection was lost, and Qt's own texts in
// Portuguese while it is loaded, as the host meets them.
#include "PluginFixture.h"
#include "routing/FixturePedidos.h"
#include "support/ConnectionLoss.h"

#include <QAbstractButton>
#include <QSqlQuery>

namespace kavro::test {
namespace {

const QString kConexaoPerdida =
    "F_Erro: A conexão com o banco de dados foi perdida. Verifique a rede e o servidor e tente novamente.";

class ConexaoPerdidaTest : public PluginFixture {
protected:
    static void SetUpTestSuite() { pedidos::criaCadastrosBase(); }

    // The company the host's own handle reads now.
    QVariant empresaDaSessao() {
        QSqlQuery q(db);
        if (!q.exec("SELECT pkg_kavro.get_empresa()") || !q.next()) return QVariant("falhou");
        return q.value(0);
    }
};

TEST_F(ConexaoPerdidaTest, UmaMensagemClaraEAProximaAcaoFuncionaQuandoOServidorVolta) {
    exec("UPDATE kavro.kavro_session SET c_value = '2' WHERE name = '*BDE*DEFAULT COMPANY'");
    QWidget* tela = openMainScreen();
    ASSERT_NE(tela, nullptr);
    auto* localizar = childNamed<QAbstractButton>(tela, "B_Localizar");

    endServerSession(db);
    {
        ServerAway fora;
        answers.closeErrorDialog();
        answers.closeErrorDialog();
        localizar->click();
        localizar->click();
        EXPECT_EQ(answers.shown(), QStringList({kConexaoPerdida, kConexaoPerdida}));
    }
    localizar->click();  // the server is back: no message
    EXPECT_EQ(answers.shown().size(), 2) << answers.shown().join("\n").toStdString();
    EXPECT_EQ(empresaDaSessao(), QVariant(2)) << "the host's handle is reopened with the handed-over company";
    EXPECT_EQ(shownWindow("F_IntegracaoPedidosRoteirizacao"), tela);
}

TEST_F(ConexaoPerdidaTest, BotoesPadraoDoQtEmPortuguesEnquantoABibliotecaEstaCarregada) {
    auto botoes = [] {
        QMessageBox caixa(QMessageBox::Question, "Confirmação", "Deseja continuar?", QMessageBox::Yes | QMessageBox::No);
        return QStringList{caixa.button(QMessageBox::Yes)->text().remove('&'),
                           caixa.button(QMessageBox::No)->text().remove('&')};
    };
    EXPECT_EQ(botoes(), QStringList({"Sim", "Não"}));
    library.reset();  // LibExit and unload
    EXPECT_EQ(botoes(), QStringList({"Yes", "No"}));
}

}  // namespace
}  // namespace kavro::test
