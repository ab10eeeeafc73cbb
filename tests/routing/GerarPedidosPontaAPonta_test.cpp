// A user on the main screen: picks the company, searches, ticks orders, presses "&Gerar" and
// confirms; the planner's files are in the export folder, the orders are recorded as sent and
// the lists show them under "Enviados".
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
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

namespace kavro::test {
namespace {

using namespace pedidos;
using routing::TF_IntegracaoPedidosRoteirizacao;

class GerarPedidosPontaAPontaTest : public TelaGeracaoTest {
protected:
    void SetUp() override {
        TelaGeracaoTest::SetUp();
        // Three orders issued today: 8001 (customer 100, 10 units of 0.8 kg), 8002 (customer 101,
        // 12.5 kg in pieces of 2.5 kg), 8003 (customer 100), of company 1 and the same for company 2.
        for (int empresa : {1, 2}) {
            const qint64 base = empresa == 1 ? 8000 : 9000;
            const QString hoje = hojeServidor();
            inserePedido({.id = base + 1, .empresa = empresa, .emissao = hoje, .cliente = 100});
            insereItem(base + 1, {.id = base + 1, .produto = 2, .tipoUnidade = "U", .quantidade = 10, .valorUnitario = 3.5});
            inserePedido({.id = base + 2, .empresa = empresa, .emissao = hoje, .cliente = 101});
            insereItem(base + 2, {.id = base + 2, .produto = 1, .tipoUnidade = "K", .quantidade = 12.5,
                                  .pesoMedio = 2.5, .valorUnitario = 40});
            inserePedido({.id = base + 3, .empresa = empresa, .emissao = hoje, .cliente = 100});
            insereItem(base + 3, {.id = base + 3, .produto = 2, .tipoUnidade = "U", .quantidade = 1});
        }
    }

    // The user's steps up to "&Gerar": company, search, a tick on each of the two first orders.
    TF_IntegracaoPedidosRoteirizacao& marcaPedidos(int empresa) {
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->show();
        const int indice = tela->cmbEmpresa->findData(empresa);
        tela->cmbEmpresa->setCurrentIndex(indice);
        emit tela->cmbEmpresa->activated(indice);
        tela->B_Localizar->click();
        EXPECT_EQ(tela->Q_Pedidos->rowCount(), 3);
        platform::DataSetModel* grade = tela->cxGridPendentes->dataModel();
        grade->setData(grade->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        grade->setData(grade->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        return *tela;
    }

    // The export folder's files, and one of them by name.
    QStringList arquivos() const { return fileNames(pasta.path()); }
    QByteArray conteudo(const QString& nome) const { return fileBytes(QDir(pasta.path()).filePath(nome)); }

    static QList<qint64> pedidos(const platform::DataSet* lista) {
        QList<qint64> ids;
        for (int r = 0; r < lista->rowCount(); ++r) ids << lista->value(r, "SEQUENCIAL_PEDIDO").toLongLong();
        return ids;
    }

    // The sent state recorded for an order: "situation|order situation|file", or empty.
    static QString integracao(qint64 pedido) {
        return scalar("SELECT situacao_integracao || '|' || situacao_pedido || '|' || nome_arquivo "
                      "FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = :p",
                      {{"p", pedido}})
            .toString();
    }
};

TEST_F(GerarPedidosPontaAPontaTest, RoteirizadorGenerico) {
    auto& t = marcaPedidos(1);
    dialogos.answerNext(platform::ButtonYes);
    t.B_Gerar->click();

    EXPECT_EQ(dialogos.messageTexts(),
              QStringList({"Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?",
                           "Arquivo gerado com sucesso!"}));
    const QStringList escritos = arquivos();
    ASSERT_EQ(escritos.size(), 2) << escritos.join(", ").toStdString();
    const QString clientes = escritos.filter(QRegularExpression("^CLI.*\\.txt$")).value(0);
    const QString pedidosArquivo = escritos.filter(QRegularExpression("^PED.*\\.txt$")).value(0);
    ASSERT_FALSE(clientes.isEmpty());
    ASSERT_FALSE(pedidosArquivo.isEmpty());

    // customer (15) order (15) inactive (1) weight (16) volumes (16), CR LF
    EXPECT_EQ(conteudo(pedidosArquivo),
              QByteArray("            100           8001 000000008,000000000000010,000000\r\n"
                         "            101           8002 000000012,500000000000005,000000\r\n"));
    const QList<QByteArray> linhasClientes = conteudo(clientes).split('\n');
    ASSERT_EQ(linhasClientes.size(), 3);  // two lines and the empty rest after the last line end
    EXPECT_TRUE(linhasClientes[0].startsWith("            100Mercado Bom Pre\xe7o Ltda"));
    EXPECT_EQ(linhasClientes[0].size(), 226);  // 225 characters and the CR
    EXPECT_TRUE(linhasClientes[1].startsWith("            101Padaria P\xe3o Quente ME"));

    EXPECT_EQ(integracao(8001), "E|L|" + pedidosArquivo);
    EXPECT_EQ(integracao(8002), "E|L|" + pedidosArquivo);
    EXPECT_EQ(integracao(8003), "");

    // The lists were searched again: the sent orders left "Pendentes" and show under "Enviados".
    EXPECT_EQ(pedidos(t.Q_Pedidos), QList<qint64>({8003}));
    EXPECT_EQ(t.Q_Pedidos->value(0, "SELECIONADO").toInt(), 0);
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
    t.pgPedidos->setCurrentWidget(t.tabPedidoEnviado);
    EXPECT_EQ(pedidos(t.Q_PedidosEnviados), QList<qint64>({8001, 8002}));
    EXPECT_EQ(t.Q_PedidosEnviados->value(0, "NOME_ARQUIVO").toString(), pedidosArquivo);
}

TEST_F(GerarPedidosPontaAPontaTest, NaoConfirmadoNadaEGravado) {
    auto& t = marcaPedidos(1);
    dialogos.answerNext(platform::ButtonNo);
    t.B_Gerar->click();
    EXPECT_EQ(dialogos.messageTexts(),
              QStringList({"Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?"}));
    EXPECT_TRUE(arquivos().isEmpty());
    EXPECT_EQ(integracao(8001), "");
    // The search that follows "&Gerar" lists the orders again, without ticks.
    EXPECT_EQ(pedidos(t.Q_Pedidos), QList<qint64>({8001, 8002, 8003}));
    EXPECT_TRUE(t.Q_Pedidos->rowsWhere("SELECIONADO", 1).isEmpty());
}

TEST_F(GerarPedidosPontaAPontaTest, Pathfind) {
    auto& t = marcaPedidos(2);
    ASSERT_EQ(t.windowTitle(), "Integração Pedidos Pathfind");
    dialogos.answerNext(platform::ButtonYes);
    t.B_Gerar->click();

    ASSERT_FALSE(dialogos.messageTexts().isEmpty());
    EXPECT_EQ(dialogos.messageTexts().first(),
              "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?");
    const QStringList escritos = arquivos();
    EXPECT_EQ(escritos.filter(QRegularExpression("^REMESSA_CLIENTE")).size(), 1) << escritos.join(", ").toStdString();
    EXPECT_EQ(escritos.filter(QRegularExpression("^REMESSA_PRODUTO")).size(), 1) << escritos.join(", ").toStdString();
    const QStringList pedidosArquivo = escritos.filter(QRegularExpression("^REMESSA_PEDIDO"));
    ASSERT_EQ(pedidosArquivo.size(), 1) << escritos.join(", ").toStdString();
    const QByteArray linhas = conteudo(pedidosArquivo[0]);
    EXPECT_TRUE(linhas.contains("9001"));
    EXPECT_TRUE(linhas.contains("9002"));
    EXPECT_FALSE(linhas.contains("9003"));

    EXPECT_TRUE(integracao(9001).startsWith("E|L|"));
    EXPECT_TRUE(integracao(9001).endsWith(pedidosArquivo[0]));
    EXPECT_TRUE(integracao(9002).startsWith("E|L|"));
    EXPECT_EQ(integracao(9003), "");
    EXPECT_EQ(pedidos(t.Q_Pedidos), QList<qint64>({9003}));
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
}

TEST_F(GerarPedidosPontaAPontaTest, SoOsPedidosMarcadosQueAGradeMostraVaoAoPlanejador) {
    auto& t = marcaPedidos(2);
    platform::DataSetModel* grade = t.cxGridPendentes->dataModel();
    grade->setData(grade->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    // 9001 stays ticked but the grid no longer shows it.
    t.cxGridPendentes->setRowHidden(0, true);
    dialogos.answerNext(platform::ButtonYes);
    t.B_Gerar->click();

    const QStringList pedidosArquivo = arquivos().filter(QRegularExpression("^REMESSA_PEDIDO"));
    ASSERT_EQ(pedidosArquivo.size(), 1) << arquivos().join(", ").toStdString();
    // The order number is the N 15 field at positions 44-58 of each line; the lines follow the
    // customer code (9003 is customer 100's, 9002 customer 101's).
    QList<QByteArray> numeros;
    for (const QByteArray& linha : conteudo(pedidosArquivo[0]).split('\n'))
        if (!linha.isEmpty()) numeros << linha.mid(43, 15);
    EXPECT_EQ(numeros, (QList<QByteArray>{"000000000009003", "000000000009002"}));
    EXPECT_EQ(integracao(9001), "");
    EXPECT_TRUE(integracao(9002).startsWith("E|L|"));
    EXPECT_TRUE(integracao(9003).startsWith("E|L|"));
    EXPECT_EQ(scalar("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM kavro.clausula_in WHERE chave = 1")
                  .toString(),
              "9002,9003");
}

}  // namespace
}  // namespace kavro::test
