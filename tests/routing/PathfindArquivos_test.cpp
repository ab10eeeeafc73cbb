// The Pathfind writers on their own: the vehicle file, the customers left out, an empty query,
// the initial-load product message, and a writer that fails.
#include "routing/export/PathfindArquivos.h"
#include "routing/export/PathfindVeiculos.h"

#include "platform/Errors.h"
#include "routing/export/ConsultasRemessaPathfind.h"
#include "routing/ExportFixture.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

namespace kavro::test {
namespace {

using namespace exportacao;
using platform::MessageKind;

// REMESSA_VEICULO: plate without blanks A20, code N15, situation N3, load capacity N9, zeros
// N4, N3 and N7, volume capacity N10; capacities with "." whatever the session's settings.
const QByteArray kVeiculo =
    "ABC1D23             "
    "000000000000031"
    "000"
    "015000.00"
    "0000"
    "000"
    "0000000"
    "0000045.50"
    "\r\n";

// Gives each test an empty key table, a temporary folder for the files and a recorder of progress
// events. A test puts numbers under a key, order numbers under 1 and vehicle codes under 2, and
// the remittance queries pick their rows from there. It then runs one writer and compares the
// file's bytes, the dialogs shown and, where it matters, the last progress event.
class PathfindArquivosTest : public DatabaseTest {
protected:
    // Adds to the common records two customers that must be left out, each with an order of its
    // own, and order 8999 for customer 201. The item of 8999 is copied through a temporary table
    // so that only its identifier and order number differ from the original.
    static void SetUpTestSuite() {
        criaCadastros();
        relogioDasExportacoes();
        // Customers abroad ('ex' in any case) or without a state are not exported.
        owner(R"(
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, cgc, situacao, endereco, numero, cidade, uf)
  VALUES (203, 'Importadora Exterior', NULL, 'A', 'Calle Uno', '5', 'Montevideo', 'ex'),
         (204, 'Cliente Sem Estado', NULL, 'A', 'Rua Dois', '6', 'Lugar', NULL);
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              codigo_cliente, codigo_representante, id_categoria_pedido)
  VALUES (9005, 1, 505, 1, 'L', '2024-05-15', 203, 7, 1), (9006, 1, 506, 1, 'L', '2024-05-15', 204, 7, 1);
-- An order numbered before the others whose customer comes after theirs, with a copy of an item
-- of 9001 (product P20).
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              codigo_cliente, codigo_representante, id_categoria_pedido)
  VALUES (8999, 1, 499, 1, 'L', '2024-05-15', 201, 7, 1);
CREATE TEMP TABLE item_copia AS
  SELECT I.* FROM kavro_ven.item_pedido I JOIN kavro_ven.produto R ON R.sequencial_produto = I.sequencial_produto
   WHERE I.sequencial_pedido = 9001 AND R.codigo_produto = 'P20';
UPDATE item_copia SET sequencial_item_pedido = 89991, sequencial_pedido = 8999;
INSERT INTO kavro_ven.item_pedido SELECT * FROM item_copia;
DROP TABLE item_copia;
)");
    }
    // The keys are emptied before each test, because a number left over from another test would
    // bring extra lines into the files.
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("DELETE FROM kavro.clausula_in");
    }
    // Only adds to the key; nothing already under it is removed.
    static void chave(int numero, std::initializer_list<int> membros) {
        for (int m : membros)
            exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (:c, :n)", {{"c", numero}, {"n", m}});
    }

    // Puts the session's decimal character to a comma: a locale of the machine that has one or,
    // when the machine has none, a stand-in for the numeric to_char that writes the decimal
    // character of a format ('D') as a comma, as the server does under such a locale (a "." of the
    // format stays a point). Returns false when neither could be set.
    static bool sessaoComVirgulaDecimal() {
        // The same locale goes by different spellings from one machine to another, and the German
        // ones serve as well because they also have a decimal comma.
        for (const char* localidade : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "de_DE.utf8"}) {
            try {
                exec(QString("SET lc_numeric = '%1'").arg(localidade));
            } catch (const DbError&) {
                // An unknown locale name is refused by the server, so the next one is tried.
                continue;
            }
            // Being accepted is not enough: the locale counts only if the server really writes 1.5
            // as "1,5".
            if (scalar("SELECT to_char(1.5, 'FM9D0')").toString() == "1,5") return true;
        }
        exec("RESET lc_numeric");
        // The inner calls name pg_catalog, otherwise the function would find itself through the
        // search path and never end.
        owner(R"(
CREATE SCHEMA IF NOT EXISTS virgula_decimal;
GRANT USAGE ON SCHEMA virgula_decimal TO PUBLIC;
CREATE OR REPLACE FUNCTION virgula_decimal.to_char(numeric, text) RETURNS text LANGUAGE sql IMMUTABLE AS
  $$ SELECT CASE WHEN strpos($2, 'D') > 0 THEN replace(pg_catalog.to_char($1, $2), '.', ',')
                 ELSE pg_catalog.to_char($1, $2) END $$;
)");
        exec(R"(SET search_path = virgula_decimal, pg_catalog, "$user", public)");
        // Checks both halves of the imitation: "D" in a format gives a comma, and "." in a format
        // still gives a point.
        return scalar("SELECT to_char(1.5, 'FM9D0')").toString() == "1,5" &&
               scalar("SELECT to_char(1.5, 'FM9.0')").toString() == "1.5";
    }

    // Undoes both ways of setting the comma, so callers need not know which one was used.
    static void sessaoComPontoDecimal() {
        exec("RESET lc_numeric");
        exec("RESET search_path");
    }

    QTemporaryDir pasta;
    ProgressoGravado progresso;
};

TEST_F(PathfindArquivosTest, VehicleFileOfTheActiveMarkedVehicles) {
    // Both vehicles are under the key, but the expected file holds the line of 31 alone.
    chave(2, {31, 32});
    platform::DataSet veiculos;
    veiculos.setSql(routing::sqlRemessaVeiculo());
    ScriptedDialogs dialogs;
    const auto caminho = routing::exportaVeiculosPathfind(pasta.path(), 1, veiculos, &progresso);
    ASSERT_TRUE(caminho);
    EXPECT_EQ(*caminho, pasta.filePath("REMESSA_VEICULO-14-12-2026.txt"));
    EXPECT_EQ(fileBytes(*caminho), kVeiculo);
    // The widths add up to 71: 20 + 15 + 3 + 9 + 4 + 3 + 7 + 10, and the line end takes 2 more.
    EXPECT_EQ(kVeiculo.size(), 71 + 2);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Arquivo gerado com sucesso!"});
    EXPECT_EQ(progresso.eventos.last(), "oculta");
    // The writer opens the query itself and must leave it closed on return.
    EXPECT_FALSE(veiculos.isOpen());
}

TEST_F(PathfindArquivosTest, VehicleCapacitiesKeepTheirPointUnderACommaLocale) {
    const bool virgula = sessaoComVirgulaDecimal();
    // The session is put back before the assertion, since a failed ASSERT leaves the test at once
    // and the settings would stay changed.
    if (!virgula) sessaoComPontoDecimal();
    ASSERT_TRUE(virgula) << "the session's decimal character could not be set to a comma";
    chave(2, {31});
    platform::DataSet veiculos;
    veiculos.setSql(routing::sqlRemessaVeiculo());
    ScriptedDialogs dialogs;
    const auto caminho = routing::exportaVeiculosPathfind(pasta.path(), 1, veiculos, nullptr);
    // Put back before the checks for the same reason, and only after the writer has run, because
    // its query has to be formatted under the comma.
    sessaoComPontoDecimal();
    ASSERT_TRUE(caminho);
    EXPECT_EQ(fileBytes(*caminho), kVeiculo);
}

TEST_F(PathfindArquivosTest, AVehicleTooBigForTheFileStopsTheWriter) {
    // 31 fits and 33 does not. "123456789.50" has 12 characters for a field of 9, and the whole
    // file is given up instead of being written with a cut number or with 31 alone.
    chave(2, {31, 33});
    platform::DataSet veiculos;
    veiculos.setSql(routing::sqlRemessaVeiculo());
    ScriptedDialogs dialogs;
    progresso.eventos.clear();
    EXPECT_FALSE(routing::exportaVeiculosPathfind(pasta.path(), 1, veiculos, &progresso));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages().at(0).text.toStdString(),
              "Não foi possível gerar o arquivo de remessa para veículos! \nOcorreu o seguinte erro: Veículo BIG0001: "
              "o valor \"123456789.50\" do campo CAPACIDADE_CARGA não cabe nas 9 posições do campo.");
    EXPECT_TRUE(fileNames(pasta.path()).isEmpty());
    EXPECT_FALSE(progresso.eventos.contains("oculta"));  // the panel is left as it was
}

TEST_F(PathfindArquivosTest, CustomersAbroadOrWithoutStateAreLeftOut) {
    // 9005 belongs to customer 203, in 'ex', and 9006 to 204, without a state. Of the three orders
    // chosen, only the customer of 9001 gives a line.
    chave(1, {9001, 9005, 9006});
    platform::DataSet clientes;
    clientes.setSql(routing::sqlRemessaCliente());
    ScriptedDialogs dialogs;
    const auto caminho = routing::exportaClientesPathfind(pasta.path(), 1, clientes, nullptr);
    ASSERT_TRUE(caminho);
    const QList<QByteArray> linhas = linhasComFim(fileBytes(*caminho));
    ASSERT_EQ(linhas.size(), 1);
    EXPECT_TRUE(linhas.at(0).startsWith("10200            Acougue Sao Joao Ltda"));
    // The customer writer finishes without a message, unlike the vehicle writer, which announces
    // its file.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PathfindArquivosTest, AnEmptyQueryStillGivesAnEmptyFileUnderTheNextFreeName) {
    // An empty file is enough to take the day's name, so the writer has to move on to the name
    // ending in "_1" and leave this one alone.
    QFile antigo(pasta.filePath("REMESSA_PRODUTO-14-12-2026.txt"));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.close();
    platform::DataSet produtos;
    // SetUp has emptied the keys and no order is added, so this query opens without rows.
    produtos.setSql(routing::sqlRemessaProduto());
    ScriptedDialogs dialogs;
    const auto caminho = routing::exportaProdutosPathfind(pasta.path(), 1, 0, produtos, &progresso);
    ASSERT_TRUE(caminho);
    EXPECT_EQ(*caminho, pasta.filePath("REMESSA_PRODUTO-14-12-2026_1.txt"));
    EXPECT_EQ(fileBytes(*caminho), QByteArray());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(progresso.eventos.last(), "oculta");
}

TEST_F(PathfindArquivosTest, TheInitialLoadProductFileLeavesTheCompanyAloneAndSaysSo) {
    // The initial load's own product query has no company parameter.
    platform::DataSet produtos;
    // The quantities come as text that already has its decimal point, the way the writer expects
    // them. The writer must not try to set a company on this query, since it has no such
    // parameter.
    produtos.setSql("SELECT 'X1' AS CODIGO_PRODUTO, 9 AS SEQUENCIAL_LINHA, 'Item' AS DESCRICAO, '1.00' AS QUANTIDADE_CAIXA, "
                    "'.50' AS PESO_BRUTO, '.40' AS PESO_LIQUIDO, 'A' AS SITUACAO, 0 AS SEQUENCIAL_PEDIDO");
    ScriptedDialogs dialogs;
    const auto caminho = routing::exportaProdutosPathfind(pasta.path(), 1, 1, produtos, nullptr);
    ASSERT_TRUE(caminho);
    // Text fields are filled with blanks on the right and numeric ones with zeros on the left:
    // '1.00' becomes "01.00" in 5 positions, and '.50' becomes twelve zeros and ".50" in 15.
    EXPECT_EQ(fileBytes(*caminho),
              QByteArray("X1             "
                         "9         "
                         "Item                                                        "
                         "  "
                         "01.00"
                         "000000000000.50"
                         "000000000000.40"
                         "000000000000000"
                         "000000000000000"
                         "A"
                         "\r\n"));
    // The third argument is 1 here and 0 in the test of the empty query, and only with 1 does the
    // product writer announce its file.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Arquivo gerado com sucesso!"});
}

// The items are read alongside the orders, which are listed by customer: an order numbered
// before the others but listed after them still gets its own items and only those.
TEST_F(PathfindArquivosTest, EachOrderLineHasItsOwnItemsWhateverTheOrdersNumbers) {
    chave(1, {8999, 9001, 9002, 9003});
    platform::DataSet pedidos, itens;
    pedidos.setSql(routing::sqlRemessaPedido());
    itens.setSql(routing::sqlRemessaItensPedido());
    ScriptedDialogs dialogs;
    const auto caminho = routing::exportaPedidosPathfind(pasta.path(), 1, pedidos, itens, &progresso);
    ASSERT_TRUE(caminho);
    // Positions within an order line: the order number takes 15 characters from 43, and the items
    // follow from 118 in blocks of 68, each beginning with a product code of 15.
    constexpr int kInicioPedido = 43, kParteItens = 118, kLarguraItem = 68;
    QStringList lidos;
    for (const QByteArray& linha : linhasComFim(fileBytes(*caminho))) {
        QString pedido = QString::number(linha.mid(kInicioPedido, 15).toLongLong()) + ":";
        // Stops when less than a whole block is left, so a line end is not taken for an item. An
        // order with two items is read at 118 and 186, and at 254 no further block fits.
        for (int item = kParteItens; item + kLarguraItem <= linha.size(); item += kLarguraItem)
            pedido += " " + QString::fromLatin1(linha.mid(item, 15)).trimmed();
        lidos << pedido;
    }
    // 8999 comes third because the listing follows the customers. A reader that moved through the
    // items by rising order number would already have passed it by then, giving it no items or
    // those of another order.
    EXPECT_EQ(lidos, (QStringList{"9001: P10 P20", "9002: P10", "8999: P20", "9003: P30 P40"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PathfindArquivosTest, AQueryThatFailsIsReportedWithTheWritersMessage) {
    platform::DataSet clientes;
    // The missing table makes the query fail on opening, while the parameter is kept so that the
    // writer can still set the company as usual.
    clientes.setSql("SELECT * FROM tabela_que_nao_existe WHERE 1 = :CODIGO_EMPRESA");
    ScriptedDialogs dialogs;
    EXPECT_FALSE(routing::exportaClientesPathfind(pasta.path(), 1, clientes, nullptr));
    ASSERT_EQ(dialogs.messages().size(), 1);
    // Only the beginning is compared, because what follows is the database's own wording and
    // depends on the server.
    EXPECT_TRUE(dialogs.messages().at(0).text.startsWith(
        "Não foi possível gerar o arquivo de remessa para clientes! \nOcorreu o seguinte erro: "))
        << dialogs.messages().at(0).text.toStdString();
    EXPECT_TRUE(fileNames(pasta.path()).isEmpty());
}

}  // namespace
}  // namespace kavro::test
