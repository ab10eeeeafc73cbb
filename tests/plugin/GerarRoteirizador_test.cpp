// "&Gerar" in the library as the host loads it, for the generic planner and for Roadnet: the user
// picks the company, searches, ticks two orders and confirms in the library's own message boxes;
// the planner's files are in the export folder and the orders are recorded as sent.
#include "PluginFixture.h"
#include "routing/FixturePedidos.h"
#include "support/Files.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace kavro::test {
namespace {

using namespace pedidos;

class GerarRoteirizadorTest : public PluginFixture {
protected:
    static void SetUpTestSuite() { criaCadastrosBase(); }

    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_TRUE(pasta.isValid());
        apagaPedidos();
        owner(QString("UPDATE kavro_ven.parametros SET caminho_gravacao_arquivo_exp = %1").arg(literal(pasta.path())));
        // Company 1 exports with the generic planner (layout 1): three orders issued today.
        const QString hoje = scalar("SELECT kavro.sysdate()").toDateTime().date().toString(Qt::ISODate);
        inserePedido({.id = 8001, .emissao = hoje, .cliente = 100});
        insereItem(8001, {.id = 8001, .produto = 2, .tipoUnidade = "U", .quantidade = 10, .valorUnitario = 3.5});
        inserePedido({.id = 8002, .emissao = hoje, .cliente = 101});
        insereItem(8002, {.id = 8002, .produto = 1, .tipoUnidade = "K", .quantidade = 12.5, .pesoMedio = 2.5,
                          .valorUnitario = 40});
        inserePedido({.id = 8003, .emissao = hoje, .cliente = 100});
        insereItem(8003, {.id = 8003, .produto = 2, .tipoUnidade = "U", .quantidade = 1});
    }

    void TearDown() override {
        PluginFixture::TearDown();
        owner("UPDATE kavro_ven.parametros SET caminho_gravacao_arquivo_exp = NULL");
        owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 1 WHERE codigo_empresa = 1");
        owner("UPDATE kavro_fin.cliente SET latitude = NULL, longitude = NULL WHERE codigo_cliente = 100");
    }

    // Company 1's pending list searched, orders 8001 and 8002 ticked and "&Gerar" pressed.
    void geraOitoMilUmEOitoMilDois(QWidget* tela) {
        auto* empresa = childNamed<QComboBox>(tela, "cmbEmpresa");
        const int indice = empresa->findData(1);
        ASSERT_GE(indice, 0);
        empresa->setCurrentIndex(indice);
        emit empresa->activated(indice);
        childNamed<QAbstractButton>(tela, "B_Localizar")->click();

        auto* grade = childNamed<QAbstractItemView>(tela, "cxGridPendentes");
        ASSERT_EQ(grade->model()->rowCount(), 3);
        for (qint64 pedido : {8001, 8002}) {
            const int linha = linhaDoPedido(grade, pedido);
            ASSERT_GE(linha, 0) << pedido;
            grade->model()->setData(grade->model()->index(linha, 0), Qt::Checked, Qt::CheckStateRole);
        }
        childNamed<QAbstractButton>(tela, "B_Gerar")->click();
    }

    static QString integracao(qint64 pedido) {
        return scalar("SELECT situacao_integracao || '|' || nome_arquivo FROM kavro_ven.pedido_integracao "
                      "WHERE sequencial_pedido = :p",
                      {{"p", pedido}})
            .toString();
    }

    // The row of the pending grid whose cells show this order number, or -1.
    static int linhaDoPedido(QAbstractItemView* grade, qint64 pedido) {
        QAbstractItemModel* m = grade->model();
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->data(m->index(r, c)).toString() == QString::number(pedido)) return r;
        return -1;
    }

    QTemporaryDir pasta;
};

TEST_F(GerarRoteirizadorTest, WritesThePlannerFilesAndRecordsTheTickedOrders) {
    QWidget* tela = openMainScreen();
    ASSERT_NE(tela, nullptr);
    answers.press(QMessageBox::Yes);
    answers.press(QMessageBox::Ok);
    geraOitoMilUmEOitoMilDois(tela);

    EXPECT_EQ(answers.shown(),
              QStringList({"Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?",
                           "Arquivo gerado com sucesso!"}));
    const QStringList escritos = fileNames(pasta.path());
    ASSERT_EQ(escritos.size(), 2) << escritos.join(", ").toStdString();
    const QString pedidosArquivo = escritos.filter(QRegularExpression("^PED.*\\.txt$")).value(0);
    ASSERT_FALSE(pedidosArquivo.isEmpty()) << escritos.join(", ").toStdString();
    EXPECT_EQ(escritos.filter(QRegularExpression("^CLI.*\\.txt$")).size(), 1);
    EXPECT_EQ(fileBytes(pasta.filePath(pedidosArquivo)),
              QByteArray("            100           8001 000000008,000000000000010,000000\r\n"
                         "            101           8002 000000012,500000000000005,000000\r\n"));
    EXPECT_EQ(integracao(8001), "E|" + pedidosArquivo);
    EXPECT_EQ(integracao(8002), "E|" + pedidosArquivo);
    EXPECT_EQ(integracao(8003), "");
}

// Roadnet (layout 5): the customer file and the Pedido and Produto files, named by the server's
// date; the orders recorded under the Pedido file.
TEST_F(GerarRoteirizadorTest, WritesTheRoadnetFilesAndRecordsTheTickedOrders) {
    owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 5 WHERE codigo_empresa = 1");
    owner("UPDATE kavro_fin.cliente SET latitude = '-23.5613', longitude = '-46.6565' WHERE codigo_cliente = 100");
    QWidget* tela = openMainScreen();
    ASSERT_NE(tela, nullptr);
    answers.press(QMessageBox::Yes);
    answers.press(QMessageBox::Ok);
    answers.press(QMessageBox::Ok);
    geraOitoMilUmEOitoMilDois(tela);

    EXPECT_EQ(answers.shown(),
              QStringList({"Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?",
                           "Arquivo gerado com sucesso!", "Arquivos gerados com sucesso!"}));
    const QString data = scalar("SELECT kavro.sysdate()").toDateTime().date().toString("dd-MM-yyyy");
    EXPECT_EQ(fileNames(pasta.path()),
              QStringList({"Pedido-" + data + ".txt", "Produto-" + data + ".txt", "REMESSA_CLIENTE-" + data + ".txt"}));
    // Customer 100 at its own address with "," in its coordinates; 101 without a number.
    EXPECT_EQ(fileBytes(pasta.filePath("REMESSA_CLIENTE-" + data + ".txt")),
              QByteArray("10100            Mercado Bom Preco Ltda        Rua Augusta,1500                                  "
                         "Sao Paulo                     Consolacao                    SP                  01304001       "
                         "1-23,5613   -46,6565   0000000011222333000181\r\n"
                         "10101            Padaria Pao Quente ME         Avenida Afonso Pena,                              "
                         "Belo Horizonte                Centro                        MG                  30130001       "
                         "1                      0000000012345678909   \r\n"));
    // 8001: 10 units of 0.8 kg; 8002: 12.5 kg at 2.5 kg a unit. The representative's name as the
    // query gives it, in Windows-1252.
    EXPECT_EQ(fileBytes(pasta.filePath("Pedido-" + data + ".txt")),
              QByteArray("8001;100;1;Representa\xE7\xF5" "es Silva Ltda;8,000;0,000;10,00\r\n"
                         "8002;101;1;Representa\xE7\xF5" "es Silva Ltda;12,500;0,000;5,00\r\n"));
    EXPECT_EQ(fileBytes(pasta.filePath("Produto-" + data + ".txt")),
              QByteArray("8001;P002;8,000;0,000;10,00;1\r\n"
                         "8002;P001;12,500;0,000;5,00;2\r\n"));
    EXPECT_EQ(integracao(8001), "E|" + pasta.filePath("Pedido-" + data + ".txt").left(100));
    EXPECT_EQ(integracao(8002), "E|" + pasta.filePath("Pedido-" + data + ".txt").left(100));
    EXPECT_EQ(integracao(8003), "");
}

}  // namespace
}  // namespace kavro::test
