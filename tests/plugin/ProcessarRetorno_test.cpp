// "&Processar Retorno" in the library as the host loads it: the user picks a Pathfind company,
// confirms, chooses the return file in the file chooser and reads the library's own boxes; the
// route plan is in the database and listed under "Roteirizados", or the import screen shows its
// list of inconsistencies.
#include "PluginFixture.h"
#include "routing/FixturePedidos.h"
#include "routing/import/LinhasPathfind.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

namespace kavro::test {
namespace {

using namespace pedidos;

// The database is shared by the tests of the suite: the master data is created once, while orders,
// load lists and route plans are made anew before each test.
class ProcessarRetornoPluginTest : public PluginFixture {
protected:
    // The plate is stored with a blank, "RET 4A41", while the tests' files carry "RET-4A41"; the
    // import has to match the two to reach vehicle 41.
    static void SetUpTestSuite() {
        criaCadastrosBase();
        owner("INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa) "
              "VALUES (41, 'A', 'RET 4A41')");
    }

    // The base class comes first, since it prepares the database and loads the library. The rows
    // that link plans to orders are then deleted before the orders and the plans themselves.
    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_TRUE(pasta.isValid());
        owner("DELETE FROM kavro_ven.retorno_roteirizador_pedido");
        apagaPedidos();
        owner("DELETE FROM kavro_ven.romaneio; DELETE FROM kavro_ven.retorno_roteirizador");
        // Company 2 plans its routes with Pathfind (layout 3).
        inserePedido({.id = 8101, .empresa = 2});
        inserePedido({.id = 8102, .empresa = 2});
        // This order belongs to company 1, so a file imported for company 2 that names it must be
        // refused.
        inserePedido({.id = 8103, .empresa = 1});
    }

    // The file is closed when f goes out of scope, so its content is on disk before the library
    // opens it. The fixed name is what the test later looks up in nome_arquivo.
    QString gravaRetorno(const QStringList& linhas) {
        const QString caminho = pasta.filePath("retorno.txt");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pathfind::arquivo(linhas));
        return caminho;
    }

    // The main screen with company 2 chosen; nullptr when it did not show.
    QWidget* abreComEmpresa2() {
        QWidget* tela = openMainScreen();
        if (!tela) return nullptr;
        auto* empresa = childNamed<QComboBox>(tela, "cmbEmpresa");
        const int indice = empresa->findData(2);
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // company is recorded here and the test runs on.
        EXPECT_GE(indice, 0);
        empresa->setCurrentIndex(indice);
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal
        // is sent by hand to let the screen react as it would to the user.
        emit empresa->activated(indice);
        return tela;
    }

    QTemporaryDir pasta;
};

TEST_F(ProcessarRetornoPluginTest, ImportsThePathfindReturnAndListsTheNewPlan) {
    QWidget* tela = abreComEmpresa2();
    ASSERT_NE(tela, nullptr);
    const QString caminho = gravaRetorno(
        {pathfind::cabecalho("RET-4A41", "02"), pathfind::linhaPedido(8101, 2), pathfind::linhaPedido(8102, 1)});

    // The answers are queued in the order the dialogs appear, and before the click: the dialogs
    // run inside it, so nothing after it is reached until they are closed.
    answers.press(QMessageBox::Yes);
    answers.chooseFile(caminho);
    answers.press(QMessageBox::Ok);
    childNamed<QAbstractButton>(tela, "B_ProcessarRetorno")->click();

    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(answers.shown().size(), 3) << answers.shown().join("\n").toStdString();
    EXPECT_EQ(answers.shown()[0], "Deseja Confirmar o Processo de Retorno?");
    EXPECT_EQ(answers.shown()[1], "Abrir [Arquivos de Texto (*.txt)]");
    EXPECT_EQ(answers.shown()[2], "Arquivo importado com sucesso!");
    const qint64 plano = scalar("SELECT id_retorno_roteirizador FROM kavro_ven.retorno_roteirizador "
                                "WHERE codigo_empresa = 2 AND nome_arquivo = 'retorno.txt'")
                             .toLongLong();
    ASSERT_GT(plano, 0);
    // The join through vehicle 41 shows that the orders hang on a load list with the file's plate.
    // The file gives 8101 load position 2 and 8102 position 1, and sorting by order number makes
    // the text "8101:2,8102:1" whatever the row order.
    EXPECT_EQ(scalar("SELECT string_agg(p.sequencial_pedido || ':' || p.ordem_carregamento, ',' "
                     "ORDER BY p.sequencial_pedido) FROM kavro_ven.pedido p JOIN kavro_ven.romaneio r "
                     "ON r.sequencial_romaneio = p.sequencial_romaneio WHERE r.codigo_veiculo = 41")
                  .toString(),
              "8101:2,8102:1");
    auto* rotas = childNamed<QAbstractItemView>(tela, "cxGridRota");
    ASSERT_NE(rotas, nullptr);
    EXPECT_EQ(rotas->model()->rowCount(), 1) << "the route plans are searched again";
}

TEST_F(ProcessarRetornoPluginTest, ShowsTheImportScreenWithItsListWhenOrdersAreRefused) {
    QWidget* tela = abreComEmpresa2();
    ASSERT_NE(tela, nullptr);
    // Order 8101 is acceptable and 8103 is not, so the file tests whether one bad order holds back
    // the good one.
    const QString caminho = gravaRetorno(
        {pathfind::cabecalho("RET-4A41", "02"), pathfind::linhaPedido(8101, 1), pathfind::linhaPedido(8103, 2)});

    QStringList listadas;
    QString titulo;
    answers.press(QMessageBox::Yes);
    answers.chooseFile(caminho);
    answers.press(QMessageBox::Ok);
    // The step runs while the import screen is open and copies what it needs into the test's
    // variables, because the screen is closed once the click returns.
    answers.then([&](QWidget& janela) {
        titulo = janela.windowTitle();
        auto* grade = childNamed<QAbstractItemView>(&janela, "cxGridPendentes");
        if (grade) {
            const QAbstractItemModel* m = grade->model();
            for (int r = 0; r < m->rowCount(); ++r)
                listadas << m->index(r, 0).data().toString() + "|" + m->index(r, 1).data().toString() + "|" +
                                m->index(r, 2).data().toString();
        }
        // Closing the dialog ends its modal loop; without it the click below would not return.
        static_cast<QDialog&>(janela).reject();
    });
    childNamed<QAbstractButton>(tela, "B_ProcessarRetorno")->click();

    ASSERT_EQ(answers.shown().size(), 4) << answers.shown().join("\n").toStdString();
    EXPECT_EQ(answers.shown()[2], QString::fromUtf8("Os pedidos listados não foram importados, existe(m) "
                                                    "inconsistência(s) nos dados! Favor verique."));
    EXPECT_EQ(answers.shown()[3], "F_ImportacaoPathFindRotas");
    EXPECT_EQ(titulo, QString::fromUtf8("Importação Pathfind Inconsistências"));
    // Only the refused order is listed; 8101 has no inconsistency of its own.
    EXPECT_EQ(listadas, QStringList{QString::fromUtf8("8103|RET-4A41|O pedido não é da empresa selecionada.")});
    // The file is taken whole or not at all: no plan is stored, and 8101 gets no load list either.
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador").toInt(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_romaneio IS NOT NULL").toInt(), 0);
    EXPECT_EQ(shownWindow("F_ImportacaoPathFindRotas"), nullptr);
}

}  // namespace
}  // namespace kavro::test
