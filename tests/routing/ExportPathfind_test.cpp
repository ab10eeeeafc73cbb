// "&Gerar" for Pathfind: the customer, product and order files byte for byte, worked out from
// their field tables, the recording of the orders under the order file, and the guards.
#include "routing/export/ExportacaoPedidos.h"

#include "platform/Errors.h"
#include "routing/ExportFixture.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

namespace kavro::test {
namespace {

using namespace exportacao;
using platform::ButtonYes;
using platform::MessageKind;

// REMESSA_CLIENTE: "10", code A15, name A30, "street,number" A50, city A30, district A30, state
// A20, postal code A10, channel A5, situation A1, latitude A10, blank, longitude A10, blank,
// "0000", "0000", CNPJ A14; names and addresses without accents or symbols.
// REMESSA_PRODUTO: code A15, line A10, description A60, 2 blanks, box quantity N5, gross and net
// weight N15, two N15 of zeros, situation A1 (120.00 loses only its idle zero in N5).
// REMESSA_PEDIDO: 19 blanks, customer A15, "O", year N4, month N2, day N2 (the issue date when
// there is no delivery date), order N15, 3 blanks, representative N8, its name A40, value N9;
// then per item: product A15, weight N15, volume N15, 16 zeros, units N7.
const QByteArray kClientes =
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
    "-23.550519"
    " "
    "-46.633309"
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

// P10 appears twice because orders 9001 and 9002 both contain it: products are not merged across
// orders, unlike customer 200, who has a single line. P40 of order 9003 gets no line. The literals
// are split after \xE7 and \xFA because the next letter, a or d, is also a hexadecimal digit and
// would be read as part of the escape.
const QByteArray kProdutos =
    "P20            "
    "5         "
    "Lingui\xE7" "a Toscana Pacote 1kg                                 "
    "  "
    "120.0"
    "000000000000.85"
    "000000000000.80"
    "000000000000000"
    "000000000000000"
    "A"
    "\r\n"
    "P10            "
    "4         "
    "Picanha Bovina Resfriada kg                                 "
    "  "
    "12.00"
    "000000000002.60"
    "000000000002.50"
    "000000000000000"
    "000000000000000"
    "A"
    "\r\n"
    "P10            "
    "4         "
    "Picanha Bovina Resfriada kg                                 "
    "  "
    "12.00"
    "000000000002.60"
    "000000000002.50"
    "000000000000000"
    "000000000000000"
    "A"
    "\r\n"
    "P30            "
    "6         "
    "Mi\xFA" "dos Congelados                                           "
    "  "
    "00.50"
    "000000000000000"
    "000000000000.00"
    "000000000000000"
    "000000000000000"
    "A"
    "\r\n";

// One record per order, even when two orders share a customer, with the items appended to the same
// line. For order 9002, 2 units of 2.5 kg give the weight 5.000, and at 50 per kg the value
// 250.00. An order's length therefore depends on its number of items, while each field keeps its
// width.
const QByteArray kPedidos =
    "               "
    " "
    "   "
    "200            "
    "O"
    "2024"
    "05"
    "20"
    "000000000009001"
    "   "
    "00000007"
    "REPRESENTACAO SUL LTDA                  "
    "000625.00"
    "P10            "
    "00000000010.000"
    "000000000000000"
    "0000000000000000"
    "0004.00"
    "P20            "
    "00000000008.000"
    "000000000000000"
    "0000000000000000"
    "0010.00"
    "\r\n"
    "               "
    " "
    "   "
    "200            "
    "O"
    "2024"
    "05"
    "20"
    "000000000009002"
    "   "
    "00000007"
    "REPRESENTACAO SUL LTDA                  "
    "000250.00"
    "P10            "
    "00000000005.000"
    "000000000000000"
    "0000000000000000"
    "0002.00"
    "\r\n"
    "               "
    " "
    "   "
    "201            "
    "O"
    "2024"
    "05"
    "15"
    "000000000009003"
    "   "
    "00000007"
    "REPRESENTACAO SUL LTDA                  "
    "000153.00"
    "P30            "
    "00000000007.500"
    "000000000000000"
    "0000000000000000"
    "0001.00"
    "P40            "
    "00000000001.000"
    "000000000000000"
    "0000000000000000"
    "0001.00"
    "\r\n";

// Runs the export with layout 3 into a subfolder of the test's own temporary folder. The
// registered data is created once and shared by the tests, so a test that changes it has to put it
// back; the layout, the folder and the key list are set again before each test.
class ExportPathfindTest : public ExportacaoTest {
protected:
    static void SetUpTestSuite() {
        criaCadastros();
        // The expected names contain the fixed date 14-12-2026, so the clock has to be arranged
        // before an export runs.
        relogioDasExportacoes();
    }
    void SetUp() override {
        // The base comes first because the lines below use what it provides, such as the temporary
        // folder.
        ExportacaoTest::SetUp();
        // Tests compare the exact rows left under chave 1, so leftovers from an earlier test would
        // spoil their counts.
        exec("DELETE FROM kavro.clausula_in");
        exportacao = QDir(pasta.path()).filePath("exportacao/pathfind");
        preparaExportacao(3, exportacao);
    }

    // Only the order numbers are given; the rows count as ticked by default, which is why a test
    // that needs an unticked row sets selecionado to 0. 9001 and 9002 belong to customer 200, 9003
    // to customer 201.
    static QList<LinhaPendente> tresPedidos() { return {{.pedido = 9001}, {.pedido = 9002}, {.pedido = 9003}}; }
    QString caminho(const QString& nome) const { return QDir(exportacao).filePath(nome); }

    QString exportacao;
};

TEST_F(ExportPathfindTest, WritesTheThreeFilesAndRecordsTheOrdersUnderTheOrderFile) {
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    // The answer is queued before the run because the confirmation is asked inside
    // geraArquivosRemessa.
    dialogs.answerNext(ButtonYes);
    ASSERT_TRUE(routing::geraArquivosRemessa(contexto));

    // The folder was created with its parents; the names carry the server's date.
    EXPECT_EQ(fileNames(exportacao), (QStringList{"REMESSA_CLIENTE-14-12-2026.txt", "REMESSA_PEDIDO-14-12-2026.txt",
                                                 "REMESSA_PRODUTO-14-12-2026.txt"}));
    EXPECT_EQ(fileBytes(caminho("REMESSA_CLIENTE-14-12-2026.txt")), kClientes);
    EXPECT_EQ(fileBytes(caminho("REMESSA_PRODUTO-14-12-2026.txt")), kProdutos);
    EXPECT_EQ(fileBytes(caminho("REMESSA_PEDIDO-14-12-2026.txt")), kPedidos);
    // These loops measure the expected constants, which were just compared with the files, so a
    // miscounted blank in a literal shows up as a wrong width. The extra 2 is the CR LF.
    for (const QByteArray& linha : linhasComFim(kClientes)) EXPECT_EQ(linha.size(), 237 + 2);
    for (const QByteArray& linha : linhasComFim(kProdutos)) EXPECT_EQ(linha.size(), 153 + 2);
    const QList<QByteArray> pedidos = linhasComFim(kPedidos);
    // Stops the test if an order is missing, since at() below requires a valid index.
    ASSERT_EQ(pedidos.size(), 3);
    // A fixed part of 118 bytes, then 68 for each item: 256 bytes with the line end for the two
    // items of 9001, and 188 for the single item of 9002.
    EXPECT_EQ(pedidos.at(0).size(), 118 + 2 * 68 + 2);
    EXPECT_EQ(pedidos.at(1).size(), 118 + 68 + 2);

    const QString arquivoPedidos = caminho("REMESSA_PEDIDO-14-12-2026.txt");
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido || ':' || situacao_pedido || ':' || situacao_integracao, ',' "
                     "ORDER BY sequencial_pedido) FROM kavro_ven.pedido_integracao").toString(),
              "9001:L:E,9002:L:E,9003:L:E");
    // Equal minimum and maximum prove that the three orders carry the same file name. The recorded
    // path is cut to its first 100 characters, so the expected one is cut too; the temporary
    // folder can make it longer than that.
    EXPECT_EQ(scalar("SELECT min(nome_arquivo) || '|' || max(nome_arquivo) FROM kavro_ven.pedido_integracao").toString(),
              arquivoPedidos.left(100) + "|" + arquivoPedidos.left(100));
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{kConfirmacaoGeracao, "Arquivos gerados com sucesso!"}));
    EXPECT_EQ(dialogs.messages().at(1).kind, MessageKind::Information);
    // The key list still holds the exported order numbers after the run.
    EXPECT_EQ(scalar("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM kavro.clausula_in WHERE chave = 1").toString(),
              "9001,9002,9003");
    // The progress caption shows the final path, although the file is being written under another
    // name at that moment.
    EXPECT_TRUE(progresso.eventos.contains("legenda Gerando arquivo " + arquivoPedidos + "..."));
    EXPECT_EQ(progresso.eventos.count("oculta"), 2);  // after the products and after the orders
}

TEST_F(ExportPathfindTest, ASecondExportOnTheSameDayTakesTheNextSuffix) {
    for (int vez = 0; vez < 2; ++vez) {
        // Clears the previous round's record so that 9002 can be exported and recorded afresh. The
        // files of the first round stay in the folder, and they are what pushes the second round
        // to the suffix _1.
        apagaIntegracao();
        abrePendentes(pendentes, {{.pedido = 9002}});
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        ASSERT_TRUE(routing::geraArquivosRemessa(contexto));
    }
    EXPECT_EQ(fileNames(exportacao),
              (QStringList{"REMESSA_CLIENTE-14-12-2026.txt", "REMESSA_CLIENTE-14-12-2026_1.txt",
                           "REMESSA_PEDIDO-14-12-2026.txt", "REMESSA_PEDIDO-14-12-2026_1.txt",
                           "REMESSA_PRODUTO-14-12-2026.txt", "REMESSA_PRODUTO-14-12-2026_1.txt"}));
    // The record follows the name actually given, suffix included. Only the second round's row is
    // left, so the query returns a single value.
    EXPECT_EQ(scalar("SELECT nome_arquivo FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = 9002").toString(),
              caminho("REMESSA_PEDIDO-14-12-2026_1.txt"));
}

TEST_F(ExportPathfindTest, AnEmptyFolderIsRefusedBeforeAnything) {
    // A marker row: a run that got as far as filling the key list with its three orders would
    // change the count checked at the end.
    exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 5)");
    // A single blank, not an empty text, must also count as a folder that is not configured.
    defineLayout(3, " ");
    // Loads the parameters again after the change, so that the run works with the blank folder and
    // not with the one set in SetUp.
    abreParametros(parametros);
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
    // Message 0 is the confirmation, so the refusal comes after the user has agreed. value(1)
    // gives an empty text instead of failing an assertion when there is no second message.
    EXPECT_EQ(dialogs.messageTexts().value(1).toStdString(),
              "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros Venda "
              "aba \"Roteirização\". Por favor verifique.");
    // The progress display is hidden even on a refusal, and no caption was shown before that.
    EXPECT_EQ(progresso.eventos, QStringList{"oculta"});
    // Not even the key list was touched.
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 1").toInt(), 1);
}

TEST_F(ExportPathfindTest, NoTickedRowTheGridShowsIsRefused) {
    // Row 0 is shown but not ticked and row 1 is ticked but not shown, so neither meets both
    // conditions. Looking at the ticks alone would export 9002.
    abrePendentes(pendentes, {{.pedido = 9001, .selecionado = 0}, {.pedido = 9002}});
    // The only ticked row is hidden by the grid's filter.
    contexto.linhasGrade = QVector<int>{0};
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().at(1).kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages().at(1).text.toStdString(),
              "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.");
    EXPECT_EQ(progresso.eventos, QStringList{"oculta"});
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 1").toInt(), 0);
    EXPECT_TRUE(fileNames(exportacao).isEmpty());
}

TEST_F(ExportPathfindTest, AnOrderValueTooLongForItsFieldStopsWithNothingWrittenOrRecorded) {
    // Item 3 belongs to order 9002; the other orders keep values that fit, so a single bad order
    // must stop the whole run.
    owner("UPDATE kavro_ven.item_pedido SET valor_unitario = 500000.01 WHERE sequencial_item_pedido = 3");
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    // The result is kept and checked only after the price is back at 50, because a failed
    // assertion in between could leave the shared data changed for the other tests.
    const bool gerado = routing::geraArquivosRemessa(contexto);
    owner("UPDATE kavro_ven.item_pedido SET valor_unitario = 50 WHERE sequencial_item_pedido = 3");
    EXPECT_FALSE(gerado);
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().at(1).kind, MessageKind::Error);
    // 2 units × 2.5 kg × 500000.01 = 2500000.05: ten characters for a field of nine, none idle.
    EXPECT_EQ(dialogs.messages().at(1).text.toStdString(),
              "Não foi possível gerar o arquivo de remessa para pedidos! \nOcorreu o seguinte erro: Pedido 9002: o "
              "valor \"2500000.05\" do campo VALOR_TOTAL não cabe nas 9 posições do campo.");
    // The customer and product files are missing too, although only the order file met a value
    // that does not fit.
    EXPECT_TRUE(fileNames(exportacao).isEmpty()) << fileNames(exportacao).join(", ").toStdString();
    EXPECT_EQ(integrados(), 0);
}

TEST_F(ExportPathfindTest, ARecordingThatFailsLeavesNoneOfTheThreeFilesAndNoRow) {
    QList<LinhaPendente> linhas = tresPedidos();
    linhas << LinhaPendente{.pedido = 8888};  // not an order of the database: the recording fails
    abrePendentes(pendentes, linhas);
    int refrescos = 0;
    // Counts how often the run asks for the lists to be refreshed.
    contexto.atualizaListas = [&] { ++refrescos; };
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    // A database failure reaches the caller as an exception, unlike the value that is too long,
    // which is shown to the user. That is why the confirmation is the only message.
    EXPECT_THROW(routing::geraArquivosRemessa(contexto), DbError);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{kConfirmacaoGeracao});
    EXPECT_TRUE(fileNames(exportacao).isEmpty()) << fileNames(exportacao).join(", ").toStdString();
    // The three valid orders are not recorded either: the recording holds for the whole selection
    // or not at all.
    EXPECT_EQ(integrados(), 0);
    // The lists are refreshed once even though the recording failed.
    EXPECT_EQ(refrescos, 1);
}

TEST_F(ExportPathfindTest, AnyOtherLayoutValueIsExportedAsPathfind) {
    for (const QString& layout : {QString("NULL"), QString("0"), QString("4"), QString("9")}) {
        // Removes the previous round's record, so the count of 1 at the end of the round refers to
        // this layout value alone.
        apagaIntegracao();
        // The value is joined into the statement as SQL text, so "NULL" stores a real null and not
        // a word.
        owner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = " + layout);
        abreParametros(parametros);
        abrePendentes(pendentes, {{.pedido = 9003}});
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        // EXPECT instead of ASSERT lets the loop go on to the remaining layouts after a failure,
        // and the printed value tells which one failed.
        EXPECT_TRUE(routing::geraArquivosRemessa(contexto)) << layout.toStdString();
        EXPECT_EQ(dialogs.messageTexts().value(1), "Arquivos gerados com sucesso!");
        EXPECT_EQ(integrados(), 1);
    }
}

}  // namespace
}  // namespace kavro::test
