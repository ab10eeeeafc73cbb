// A user on the main screen's "Enviados" page: searches, ticks sent orders, presses "&Gerar" and
// confirms; the rows the sent grid shows are written again and recorded under the new file.
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "routing/TelaGeracaoFixture.h"
#include "routing/screen/PainelProgresso.h"
#include "support/DatabaseTest.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

namespace kavro::test {
namespace {

using namespace pedidos;
using routing::TF_IntegracaoPedidosRoteirizacao;

class ReenvioTelaTest : public TelaGeracaoTest {
protected:
    // Orders 8001 (customer 100), 8002 (101) and 8003 (100) of company 1 (the generic planner),
    // issued today and sent earlier in ANTIGO.txt.
    void SetUp() override {
        TelaGeracaoTest::SetUp();
        const QString hoje = hojeServidor();
        for (qint64 pedido : {8001, 8002, 8003}) {
            inserePedido({.id = pedido, .emissao = hoje, .cliente = pedido == 8002 ? 101 : 100});
            insereItem(pedido, {.id = pedido, .produto = 2, .tipoUnidade = "U", .quantidade = 10, .valorUnitario = 3.5});
            insereIntegracao(pedido, "E", "L", "ANTIGO.txt");
        }
    }

    // Company 1, the "Enviados" page searched, rows 0 and 2 ticked.
    TF_IntegracaoPedidosRoteirizacao& marcaEnviados() {
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->show();
        const int indice = tela->cmbEmpresa->findData(1);
        tela->cmbEmpresa->setCurrentIndex(indice);
        emit tela->cmbEmpresa->activated(indice);
        tela->pgPedidos->setCurrentWidget(tela->tabPedidoEnviado);
        tela->B_Localizar->click();
        EXPECT_EQ(tela->Q_PedidosEnviados->rowCount(), 3);
        platform::DataSetModel* grade = tela->cxGridEnviados->dataModel();
        grade->setData(grade->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        grade->setData(grade->index(2, 0), Qt::Checked, Qt::CheckStateRole);
        return *tela;
    }

    static QString arquivoDe(qint64 pedido) {
        return scalar("SELECT nome_arquivo FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = :p", {{"p", pedido}})
            .toString();
    }
};

// Row 2 (8003) is ticked but hidden by the grid: only 8001 is written again.
TEST_F(ReenvioTelaTest, GerarOnEnviadosWritesTheTickedRowsTheGridShows) {
    auto& t = marcaEnviados();
    t.cxGridEnviados->setRowHidden(2, true);
    dialogos.answerNext(platform::ButtonYes);
    t.B_Gerar->click();

    EXPECT_EQ(dialogos.messageTexts(), QStringList({"Confima a geração dos Arquivos de Remessa para os pedidos selecionados?",
                                                    "Arquivo gerado com sucesso!"}));
    const QStringList escritos = fileNames(pasta.path());
    ASSERT_EQ(escritos.size(), 2) << escritos.join(", ").toStdString();
    const QString pedidosArquivo = escritos.filter(QRegularExpression("^PED.*\\.txt$")).value(0);
    ASSERT_FALSE(pedidosArquivo.isEmpty());
    EXPECT_EQ(fileBytes(QDir(pasta.path()).filePath(pedidosArquivo)),
              QByteArray("            100           8001 000000008,000000000000010,000000\r\n"));
    EXPECT_EQ(arquivoDe(8001), pedidosArquivo);
    EXPECT_EQ(arquivoDe(8002), "ANTIGO.txt");
    EXPECT_EQ(arquivoDe(8003), "ANTIGO.txt");
    // The list was searched again: it shows the new file and no tick.
    ASSERT_EQ(t.Q_PedidosEnviados->rowCount(), 3);
    EXPECT_EQ(t.Q_PedidosEnviados->value(0, "NOME_ARQUIVO").toString(), pedidosArquivo);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(t.Q_PedidosEnviados->value(r, "SELECIONADO").toInt(), 0) << r;
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
}

TEST_F(ReenvioTelaTest, NoLeavesEverythingAsItWas) {
    auto& t = marcaEnviados();
    dialogos.answerNext(platform::ButtonNo);
    t.B_Gerar->click();
    EXPECT_EQ(dialogos.messageTexts(), QStringList{"Confima a geração dos Arquivos de Remessa para os pedidos selecionados?"});
    EXPECT_EQ(allFileNames(pasta.path()), QStringList());
    for (qint64 pedido : {8001, 8002, 8003}) EXPECT_EQ(arquivoDe(pedido), "ANTIGO.txt");
    EXPECT_EQ(t.Q_PedidosEnviados->value(0, "SELECIONADO").toInt(), 1);
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
}

}  // namespace
}  // namespace kavro::test
