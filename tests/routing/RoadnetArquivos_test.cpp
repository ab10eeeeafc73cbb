// The Roadnet writers on their own, over the export queries: the four kinds of file byte for
// byte (Windows-1252, CR LF), worked out from their field lists; the item numbers running across
// the orders; the two order files' names chosen each by itself; an empty order query; and a
// writer that fails half-way, which leaves no file.
#include "routing/export/RoadnetArquivos.h"

#include "routing/export/ArquivosDaExecucao.h"
#include "routing/export/ConsultasRemessaPathfind.h"
#include "routing/FixtureRoadnet.h"
#include "support/DatabaseTest.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

namespace kavro::test {
namespace {

using namespace exportacao;
using platform::MessageKind;

// REMESSA_CLIENTE: the Pathfind customer record ("10", code A15, name A30, "street,number" A50,
// city A30, district A30, state A20, postal code A10, channel A5, situation A1, latitude A10,
// blank, longitude A10, blank, "0000", "0000", CNPJ A14) with "," for "." in the coordinates.
const QByteArray kClientesRoadnet =
    "10"
    "200            "
    "Acougue Sao Joao Ltda         "
    "Rua da Consolacao,1500                            "
    "Sao Paulo                     "
    "Consolacao                    "
    "SP                  "
    "01304001  "
    "VAREJ"
    "0"
    "-23,550519"
    " "
    "-46,633309"
    " "
    "0000"
    "0000"
    "11222333000181"
    "\r\n"
    "10"
    "201            "
    "Mercado Estrela               "
    "Avenida das Nacoes,12-B                           "
    "Curitiba                      "
    "Jardim Botanico               "
    "PR                  "
    "80210170  "
    "     "
    "1"
    "          "
    " "
    "          "
    " "
    "0000"
    "0000"
    "12345678909   "
    "\r\n";

// REMESSA_PRODUTO: code;description; as the query gives them (accents kept, in Windows-1252), by
// order and description; the ";" and the CR LF of P50's description are blanks.
const QByteArray kProdutosRoadnet =
    "P20;Lingui\xE7" "a Toscana Pacote 1kg;\r\n"
    "P10;Picanha Bovina Resfriada kg;\r\n"
    "P10;Picanha Bovina Resfriada kg;\r\n"
    "P50;Costela  Ripa CCO;\r\n"
    "P30;Mi\xFA" "dos Congelados;\r\n"
    "P50;Costela  Ripa CCO;\r\n";

// Pedido: order;customer;representative;its name;total weight with ",";CCO weight grouped;units
// with ",". Produto: order;product;weight with ",";CCO weight grouped;units with ",";item number.
// Orders of 2, 1 and 3 items: the items are numbered 1 to 6 across the orders.
const QByteArray kPedidosRoadnet =
    "9001;200;7;REPRESENTACAO SUL LTDA;18,000;0,000;14,00\r\n"
    "9002;200;7;REPRESENTACAO SUL LTDA;5,000;0,000;2,00\r\n"
    "9003;201;7;REPRESENTACAO SUL LTDA;28,500;20,000;4,00\r\n";
const QByteArray kItensRoadnet =
    "9001;P10;10,000;0,000;4,00;1\r\n"
    "9001;P20;8,000;0,000;10,00;2\r\n"
    "9002;P10;5,000;0,000;2,00;3\r\n"
    "9003;P30;7,500;0,000;1,00;4\r\n"
    "9003;P40;1,000;0,000;1,00;5\r\n"
    "9003;P50;20,000;20,000;2,00;6\r\n";

// 9004: the representative's name loses its ";" and line break; the weight of 1234.567 kg is
// 1234,567 as a total and 1.234,567 as the grouped CCO weight.
const QByteArray kPedido9004 = "9004;201;8;Vendas Norte Ltda;1234,567;1.234,567;123,46\r\n";
const QByteArray kItem9004 = "9004;P50;1234,567;1.234,567;123,00;1\r\n";

class RoadnetArquivosTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() { roadnet::criaCadastrosRoadnetNoDia(); }
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("DELETE FROM kavro.clausula_in");
        pedidos.setSql(routing::sqlRemessaPedido());
        itens.setSql(routing::sqlRemessaItensPedido());
    }
    static void marca(std::initializer_list<int> pedidosMarcados) {
        for (int p : pedidosMarcados) exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, :n)", {{"n", p}});
    }
    // The order writer in a run of its own, published when it succeeded.
    std::optional<QString> exportaPedidos() {
        routing::ArquivosDaExecucao execucao(pasta.path());
        const auto caminho = routing::exportaPedidosRoadnet(pasta.path(), 1, pedidos, itens, &progresso, execucao);
        if (caminho) execucao.publica();
        return caminho;
    }
    QString caminho(const QString& nome) const { return pasta.filePath(nome); }

    QTemporaryDir pasta;
    ProgressoGravado progresso;
    platform::DataSet pedidos, itens;
};

TEST_F(RoadnetArquivosTest, CustomerFileIsThePathfindRecordWithCommasInTheCoordinates) {
    marca({9001, 9002, 9003});
    platform::DataSet clientes;
    clientes.setSql(routing::sqlRemessaCliente());
    ScriptedDialogs dialogs;
    const auto arquivo = routing::exportaClientesRoadnet(pasta.path(), 1, clientes, &progresso);
    ASSERT_TRUE(arquivo);
    EXPECT_EQ(*arquivo, caminho("REMESSA_CLIENTE-14-12-2026.txt"));
    EXPECT_EQ(fileBytes(*arquivo), kClientesRoadnet);
    for (const QByteArray& linha : linhasComFim(kClientesRoadnet)) EXPECT_EQ(linha.size(), 237 + 2);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Arquivo gerado com sucesso!"});
    EXPECT_EQ(dialogs.messages().at(0).kind, MessageKind::Information);
    EXPECT_FALSE(progresso.eventos.contains("oculta"));  // the panel stays
    EXPECT_FALSE(clientes.isOpen());
}

TEST_F(RoadnetArquivosTest, ProductFileOfTheCompanysOrdersAndOfTheInitialLoad) {
    marca({9001, 9002, 9003, 9004});
    platform::DataSet produtos;
    produtos.setSql(routing::sqlRemessaProduto());
    {
        ScriptedDialogs dialogs;
        const auto arquivo = routing::exportaProdutosRoadnet(pasta.path(), 1, 0, produtos, &progresso);
        ASSERT_TRUE(arquivo);
        EXPECT_EQ(*arquivo, caminho("REMESSA_PRODUTO-14-12-2026.txt"));
        EXPECT_EQ(fileBytes(*arquivo), kProdutosRoadnet);
        EXPECT_EQ(dialogs.messageTexts(), QStringList{"Arquivo gerado com sucesso!"});
        EXPECT_EQ(progresso.eventos.last(), "oculta");
    }
    // The initial load's flag leaves the company parameter as it is (its query has none), and the
    // values go untrimmed and uncut.
    platform::DataSet carga;
    carga.setSql("SELECT ' X1 ' AS CODIGO_PRODUTO, 'Descrição bem longa, com mais de trinta caracteres' AS DESCRICAO "
                 " WHERE CAST(:CODIGO_EMPRESA AS integer) = 2");
    carga.setParam("CODIGO_EMPRESA", 2);
    ScriptedDialogs dialogs;
    const auto arquivo = routing::exportaProdutosRoadnet(pasta.path(), 1, 1, carga, nullptr);
    ASSERT_TRUE(arquivo);
    EXPECT_EQ(*arquivo, caminho("REMESSA_PRODUTO-14-12-2026_1.txt"));
    EXPECT_EQ(fileBytes(*arquivo), QByteArray(" X1 ;Descri\xE7\xE3o bem longa, com mais de trinta caracteres;\r\n"));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Arquivo gerado com sucesso!"});
}

TEST_F(RoadnetArquivosTest, OrderAndItemFilesNumberTheItemsAcrossTheOrders) {
    marca({9001, 9002, 9003});
    ScriptedDialogs dialogs;
    const auto arquivo = exportaPedidos();
    ASSERT_TRUE(arquivo);
    EXPECT_EQ(*arquivo, caminho("Pedido-14-12-2026.txt"));
    EXPECT_EQ(fileNames(pasta.path()), (QStringList{"Pedido-14-12-2026.txt", "Produto-14-12-2026.txt"}));
    EXPECT_EQ(fileBytes(caminho("Pedido-14-12-2026.txt")), kPedidosRoadnet);
    EXPECT_EQ(fileBytes(caminho("Produto-14-12-2026.txt")), kItensRoadnet);
    // The success message is the caller's, once the orders are recorded.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(progresso.eventos,
              (QStringList{"inicia 3 ...", "legenda Gerando arquivo " + caminho("Pedido-14-12-2026.txt") + "...",
                           "avanca 0", "avanca 1", "avanca 2", "oculta"}));
    EXPECT_FALSE(pedidos.isOpen());
    EXPECT_FALSE(itens.isOpen());
}

// The CCO weight is grouped by the workstation's separators, not by the process's locale.
TEST_F(RoadnetArquivosTest, TheTwoWeightsOfALineDifferInGroupingUnderAnyProcessLocale) {
    marca({9004});
    for (bool virgula : {true, false}) {
        roadnet::LocaleDoProcesso locale(virgula);
        ScriptedDialogs dialogs;
        const auto arquivo = exportaPedidos();
        ASSERT_TRUE(arquivo);
        const QString itensDoArquivo = QString(*arquivo).replace("Pedido-", "Produto-");
        EXPECT_EQ(fileBytes(*arquivo), kPedido9004) << (virgula ? "comma locale" : "C");
        EXPECT_EQ(fileBytes(itensDoArquivo), kItem9004) << (virgula ? "comma locale" : "C");
    }
}

TEST_F(RoadnetArquivosTest, EachOrderFileTakesItsOwnFreeName) {
    marca({9002});
    QFile existente(caminho("Pedido-14-12-2026.txt"));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.write("anterior");
    existente.close();
    ScriptedDialogs dialogs;
    const auto arquivo = exportaPedidos();
    ASSERT_TRUE(arquivo);
    EXPECT_EQ(*arquivo, caminho("Pedido-14-12-2026_1.txt"));
    EXPECT_EQ(fileNames(pasta.path()),
              (QStringList{"Pedido-14-12-2026.txt", "Pedido-14-12-2026_1.txt", "Produto-14-12-2026.txt"}));
    EXPECT_EQ(fileBytes(caminho("Pedido-14-12-2026.txt")), "anterior");
    EXPECT_EQ(fileBytes(caminho("Pedido-14-12-2026_1.txt")), "9002;200;7;REPRESENTACAO SUL LTDA;5,000;0,000;2,00\r\n");
    EXPECT_EQ(fileBytes(caminho("Produto-14-12-2026.txt")), "9002;P10;5,000;0,000;2,00;1\r\n");
}

TEST_F(RoadnetArquivosTest, NoOrdersStillGiveBothFilesEmpty) {
    ScriptedDialogs dialogs;
    const auto arquivo = exportaPedidos();
    ASSERT_TRUE(arquivo);
    EXPECT_EQ(fileNames(pasta.path()), (QStringList{"Pedido-14-12-2026.txt", "Produto-14-12-2026.txt"}));
    EXPECT_EQ(fileBytes(caminho("Pedido-14-12-2026.txt")), QByteArray());
    EXPECT_EQ(fileBytes(caminho("Produto-14-12-2026.txt")), QByteArray());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(progresso.eventos.last(), "oculta");
}

// Orders 1 and 2 of one item each, with a value that is no number in the second order's line or
// in its item's: the writer stops after the first order's lines and neither file stays, not even
// under its temporary name, while the run goes on.
TEST_F(RoadnetArquivosTest, AValueThatIsNoNumberStopsTheWriterHalfWayAndLeavesNoFile) {
    struct Caso {
        const char* pesoCcoPedido2;
        const char* pesoCcoItem2;
        QString erro;
    };
    const Caso casos[] = {
        {"'NaN'", "0", "Pedido 2: o valor \"NaN\" do campo PESO_CCO não é um número."},
        {"0", "'Infinity'", "Pedido 2, produto B: o valor \"Infinity\" do campo PESO_CCO não é um número."},
    };
    for (const Caso& caso : casos) {
        pedidos.setSql(QString("SELECT * FROM (SELECT 1::bigint AS SEQUENCIAL_PEDIDO, 10 AS CODIGO_CLIENTE, "
                               "  7 AS CODIGO_REPRESENTANTE, 'R' AS NOME_REPRESENTANTE, '1.000' AS TOTAL_PESO, "
                               "  0::numeric AS PESO_CCO, '1.00' AS TOTAL_QTDE "
                               "UNION ALL SELECT 2, 10, 7, 'R', '1.000', %1::numeric, '1.00') P "
                               "WHERE :CODIGO_EMPRESA = 1 ORDER BY 1")
                           .arg(caso.pesoCcoPedido2));
        itens.setSql(QString("SELECT * FROM (SELECT 1::bigint AS SEQUENCIAL_PEDIDO, 'A' AS CODIGO_PRODUTO, "
                             "  '1.000' AS PESO_BRUTO, 0::numeric AS PESO_CCO, '1.00' AS QUANTIDADE_CAIXA "
                             "UNION ALL SELECT 2, 'B', '1.000', %1::numeric, '1.00') I "
                             "WHERE :CODIGO_EMPRESA = 1 ORDER BY 1")
                         .arg(caso.pesoCcoItem2));
        progresso.eventos.clear();
        ScriptedDialogs dialogs;
        routing::ArquivosDaExecucao execucao(pasta.path());
        EXPECT_FALSE(routing::exportaPedidosRoadnet(pasta.path(), 1, pedidos, itens, &progresso, execucao));
        EXPECT_TRUE(allFileNames(pasta.path()).isEmpty()) << allFileNames(pasta.path()).join(", ").toStdString();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages().at(0).kind, MessageKind::Error);
        EXPECT_EQ(dialogs.messages().at(0).text,
                  "Não foi possível gerar o arquivo de remessa para pedidos! \nOcorreu o seguinte erro: " + caso.erro);
        EXPECT_TRUE(progresso.eventos.contains("avanca 1"));  // the failure came with the second order
        EXPECT_FALSE(progresso.eventos.contains("oculta"));   // the panel is left as it was
        EXPECT_FALSE(pedidos.isOpen());
        EXPECT_FALSE(itens.isOpen());
    }
}

TEST_F(RoadnetArquivosTest, AQueryThatFailsIsReportedWithTheWritersMessage) {
    itens.setSql("SELECT * FROM tabela_que_nao_existe WHERE 1 = :CODIGO_EMPRESA");
    ScriptedDialogs dialogs;
    routing::ArquivosDaExecucao execucao(pasta.path());
    EXPECT_FALSE(routing::exportaPedidosRoadnet(pasta.path(), 1, pedidos, itens, nullptr, execucao));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().at(0).text.startsWith(
        "Não foi possível gerar o arquivo de remessa para pedidos! \nOcorreu o seguinte erro: "))
        << dialogs.messages().at(0).text.toStdString();
    EXPECT_TRUE(allFileNames(pasta.path()).isEmpty());
}

}  // namespace
}  // namespace kavro::test
