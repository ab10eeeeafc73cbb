// The delivery-window lookup of the main screen, in the library as the host loads it: the
// lookup dialogs are built while the library loads, so their operator list and search must
// work in the shipped library, not only in tests that link the code statically.
#include "PluginFixture.h"
#include "routing/FixturePedidos.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kavro::test {
namespace {

class JanelaEntregaTest : public PluginFixture {
protected:
    static void SetUpTestSuite() { pedidos::criaCadastrosBase(); }
};

TEST_F(JanelaEntregaTest, ContendoFindsTheWindowAndFillsTheFilter) {
    QWidget* tela = openMainScreen();
    ASSERT_NE(tela, nullptr);
    childNamed<QCheckBox>(tela, "cbJanela")->click();

    QStringList operadores;
    answers.then([&](QWidget& pesquisa) {
        ASSERT_EQ(pesquisa.objectName(), "F_PesquisaGlobal5");
        auto* ops = childNamed<QComboBox>(&pesquisa, "ComboBox2");
        for (int i = 0; i < ops->count(); ++i) operadores << ops->itemText(i);
        ops->setCurrentIndex(ops->findText("Contendo"));
        // "anh" is in "Manhã" only: one row, which the search chooses by itself.
        childNamed<QLineEdit>(&pesquisa, "Word_Search")->setText("anh");
        childNamed<QAbstractButton>(&pesquisa, "B_Localiza")->click();
        if (pesquisa.isVisible()) {
            ADD_FAILURE() << "the search did not choose the one window it should find";
            childNamed<QAbstractButton>(&pesquisa, "B_Cancela")->click();
        }
    });
    childNamed<QAbstractButton>(tela, "btnJanela")->click();

    EXPECT_EQ(operadores,
              QStringList({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}));
    EXPECT_EQ(answers.shown(), QStringList({"F_PesquisaGlobal5"}));
    EXPECT_EQ(childNamed<QLineEdit>(tela, "edtJanela")->text(), "2");
    EXPECT_EQ(childNamed<QLabel>(tela, "lblJanela")->text(), "Manhã");
}

}  // namespace
}  // namespace kavro::test
