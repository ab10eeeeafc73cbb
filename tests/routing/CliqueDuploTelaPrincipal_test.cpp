// The main screen's actions run once for a double click, or for an accelerator pressed again,
// while they run: "&Gerar" exports the ticked orders once (one question, one file pair),
// "&Localizar" searches once and the pending list is exported to a spreadsheet once. A click or
// an accelerator after the action ended runs it again.
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "routing/TelaGeracaoFixture.h"
#include "support/Files.h"
#include "support/QueuedInput.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace kavro::test {
namespace {

using namespace pedidos;
using routing::TF_IntegracaoPedidosRoteirizacao;

const QString kPerguntaCliqueDuplo = "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?";
const QString kGeradoCliqueDuplo = "Arquivo gerado com sucesso!";

// How the second press reaches the screen: queued while the first one's action runs.
struct SegundaVez {
    const char* nome;
    std::function<void(QToolButton&)> posta;
};
const SegundaVez kSegundasVezes[] = {
    {"a double click", [](QToolButton& b) { postClick(b); }},
    {"its accelerator", [](QToolButton& b) { postKey(b, Qt::Key(b.text().at(1).toUpper().unicode()), Qt::AltModifier); }},
};

// Company 1 (the generic planner) with pending orders 8001 and 8002, both ticked after a search.
class CliqueDuploTelaPrincipal : public TelaGeracaoTest {
protected:
    void SetUp() override {
        TelaGeracaoTest::SetUp();
        const QString hoje = hojeServidor();
        for (qint64 pedido : {8001, 8002}) {
            inserePedido({.id = pedido, .empresa = 1, .emissao = hoje, .cliente = 100});
            insereItem(pedido, {.id = pedido, .produto = 2, .tipoUnidade = "U", .quantidade = 2, .valorUnitario = 3});
        }
    }

    void abreComPedidosMarcados() {
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        const int indice = tela->cmbEmpresa->findData(1);
        ASSERT_GE(indice, 0);
        tela->cmbEmpresa->setCurrentIndex(indice);
        emit tela->cmbEmpresa->activated(indice);
        clickNow(*tela->B_Localizar);
        platform::DataSetModel* grade = tela->cxGridPendentes->dataModel();
        ASSERT_EQ(grade->rowCount(), 2);
        for (int r = 0; r < 2; ++r) grade->setData(grade->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    }

    // Whatever is still queued is delivered, and an accelerator's animated press (100 ms) ends.
    static void entregaOQueResta() {
        QTest::qWait(250);
        QCoreApplication::processEvents();
    }

    // How many times the pending list was searched since the counter was made.
    std::shared_ptr<int> contaBuscas() {
        auto buscas = std::make_shared<int>(0);
        QObject::connect(tela->Q_Pedidos, &platform::DataSet::reset, tela.get(), [this, buscas] {
            if (tela->Q_Pedidos->isOpen()) ++*buscas;
        });
        return buscas;
    }
};

TEST_F(CliqueDuploTelaPrincipal, GerarPressionadoDuasVezesExportaUmaVez) {
    for (const SegundaVez& segunda : kSegundasVezes) {
        SCOPED_TRACE(segunda.nome);
        // The orders pending again, the folder empty.
        owner("DELETE FROM kavro_ven.pedido_integracao WHERE sequencial_pedido IN (8001, 8002)");
        for (const QString& f : fileNames(pasta.path())) QFile::remove(QDir(pasta.path()).filePath(f));
        abreComPedidosMarcados();
        dialogos.clear();
        dialogos.answerNext(platform::ButtonYes);
        segunda.posta(*tela->B_Gerar);
        clickNow(*tela->B_Gerar);
        entregaOQueResta();

        EXPECT_EQ(dialogos.messageTexts(), QStringList({kPerguntaCliqueDuplo, kGeradoCliqueDuplo}));
        EXPECT_EQ(fileNames(pasta.path()).size(), 2) << fileNames(pasta.path()).join(", ").toStdString();
        EXPECT_EQ(tela->Q_Pedidos->rowCount(), 0) << "searched again once the orders were sent";
    }
}

TEST_F(CliqueDuploTelaPrincipal, LocalizarPressionadoDuasVezesBuscaUmaVez) {
    abreComPedidosMarcados();
    const auto buscas = contaBuscas();
    for (const SegundaVez& segunda : kSegundasVezes) {
        SCOPED_TRACE(segunda.nome);
        *buscas = 0;
        segunda.posta(*tela->B_Localizar);
        clickNow(*tela->B_Localizar);
        entregaOQueResta();
        EXPECT_EQ(*buscas, 1);
    }
    // Pressed again once the search ended, by mouse or by keyboard: it searches again.
    *buscas = 0;
    clickNow(*tela->B_Localizar);
    postKey(*tela->B_Localizar, Qt::Key_L, Qt::AltModifier);
    entregaOQueResta();
    EXPECT_EQ(*buscas, 2);
}

// An action that lets no event through while it runs: the second click waits until it ends.
TEST_F(CliqueDuploTelaPrincipal, ExportarParaPlanilhaClicadoDuasVezesPedeOArquivoUmaVez) {
    abreComPedidosMarcados();
    dialogos.clear();
    const QString planilha = QDir(pasta.path()).filePath("pendentes.xlsx");
    dialogos.nextSaveFileName(planilha);
    postClick(*tela->btnExportaExcel);
    clickNow(*tela->btnExportaExcel);
    entregaOQueResta();

    EXPECT_EQ(dialogos.saveTitles.size(), 1);
    EXPECT_EQ(dialogos.messageTexts(), QStringList({"Exportação do grid concluída."}));
    EXPECT_TRUE(QFileInfo(planilha).size() > 0);
}

}  // namespace
}  // namespace kavro::test
