// "&Gerar" for Roadnet: the customer file and the Pedido and Produto files of the ticked orders,
// byte for byte, the orders recorded under the Pedido file, and the all-or-nothing end: no file
// under its final name and no order recorded unless the whole run succeeded.
#include "routing/export/ExportacaoPedidos.h"

#include "platform/Errors.h"
#include "routing/FixtureRoadnet.h"
#include "support/DatabaseTest.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

namespace kavro::test {
namespace {

using namespace exportacao;
using platform::ButtonYes;
using platform::MessageKind;

// The Pathfind customer record with "," in the coordinates (see the writers' tests for its fields).
const QByteArray kClientesExportRoadnet =
    "10200            Acougue Sao Joao Ltda         Rua da Consolacao,1500                            "
    "Sao Paulo                     Consolacao                    SP                  01304001  VAREJ0"
    "-23,550519 -46,633309 0000000011222333000181\r\n"
    "10201            Mercado Estrela               Avenida das Nacoes,12-B                           "
    "Curitiba                      Jardim Botanico               PR                  80210170       1"
    "                      0000000012345678909   \r\n";
// The last three figures of an order are the sums of its lines in the Produto file. For 9003 the
// weights 7,500 + 1,000 + 20,000 give 28,500 and the quantities 1,00 + 1,00 + 2,00 give 4,00. A
// change to one constant has to be carried into the other.
const QByteArray kPedidosExportRoadnet =
    "9001;200;7;REPRESENTACAO SUL LTDA;18,000;0,000;14,00\r\n"
    "9002;200;7;REPRESENTACAO SUL LTDA;5,000;0,000;2,00\r\n"
    "9003;201;7;REPRESENTACAO SUL LTDA;28,500;20,000;4,00\r\n";
// The last field numbers the lines through the whole file, 1 to 6, and does not start again with
// each order.
const QByteArray kItensExportRoadnet =
    "9001;P10;10,000;0,000;4,00;1\r\n"
    "9001;P20;8,000;0,000;10,00;2\r\n"
    "9002;P10;5,000;0,000;2,00;3\r\n"
    "9003;P30;7,500;0,000;1,00;4\r\n"
    "9003;P40;1,000;0,000;1,00;5\r\n"
    "9003;P50;20,000;20,000;2,00;6\r\n";

// Prepares layout 5 on a subfolder of the temporary folder. The expected files come from the
// records created for the suite, while the rows of the pending list mainly say which orders are
// ticked.
class ExportRoadnetTest : public ExportacaoTest {
protected:
    // Runs once for the whole suite, so a test that adds a row to these records has to take it out
    // again.
    static void SetUpTestSuite() { roadnet::criaCadastrosRoadnetNoDia(); }
    void SetUp() override {
        ExportacaoTest::SetUp();
        // The first test reads the order numbers left in this table under key 1, so it must start
        // with no rows of an earlier run.
        exec("DELETE FROM kavro.clausula_in");
        exportacao = QDir(pasta.path()).filePath("exportacao/roadnet");
        preparaExportacao(5, exportacao);
    }

    // The rows name only the order. The expected Pedido file still gives customer 201 for 9003 and
    // 200 for the others, so the customer has to come from the database and not from the row.
    static QList<LinhaPendente> tresPedidos() { return {{.pedido = 9001}, {.pedido = 9002}, {.pedido = 9003}}; }
    QString caminho(const QString& nome) const { return QDir(exportacao).filePath(nome); }
    // Gives one text for the recorded orders, sorted by number so that the order of insertion does
    // not matter. A null in one of the joined columns makes the text of that row null, and
    // string_agg then leaves the row out, so the comparison fails.
    static QString registrados() {
        return scalar("SELECT string_agg(sequencial_pedido || ':' || situacao_pedido || ':' || situacao_integracao || ':' "
                      "|| nome_arquivo, ',' ORDER BY sequencial_pedido) FROM kavro_ven.pedido_integracao")
            .toString();
    }
    // Builds the text registrados() should return, so the numbers must be given in ascending
    // order. This layout records the full path, and the test expects its first 100 characters,
    // since a temporary folder can make it longer.
    QString registro(const QList<qint64>& pedidosRegistrados, const QString& arquivo) const {
        QStringList linhas;
        for (qint64 p : pedidosRegistrados) linhas << QString("%1:L:E:%2").arg(p).arg(caminho(arquivo).left(100));
        return linhas.join(",");
    }

    QString exportacao;
};

TEST_F(ExportRoadnetTest, WritesTheCustomerAndOrderFilesAndRecordsTheOrdersUnderThePedidoFile) {
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    // The answer has to be queued before the run, which asks its question as its first step.
    dialogs.answerNext(ButtonYes);
    ASSERT_TRUE(routing::geraArquivosRemessa(contexto));

    // No product file: Roadnet gets its products from the initial load.
    EXPECT_EQ(fileNames(exportacao), (QStringList{"Pedido-14-12-2026.txt", "Produto-14-12-2026.txt",
                                                 "REMESSA_CLIENTE-14-12-2026.txt"}));
    EXPECT_EQ(allFileNames(exportacao).size(), 3);  // no temporary file left
    EXPECT_EQ(fileBytes(caminho("REMESSA_CLIENTE-14-12-2026.txt")), kClientesExportRoadnet);
    EXPECT_EQ(fileBytes(caminho("Pedido-14-12-2026.txt")), kPedidosExportRoadnet);
    EXPECT_EQ(fileBytes(caminho("Produto-14-12-2026.txt")), kItensExportRoadnet);

    EXPECT_EQ(registrados(), registro({9001, 9002, 9003}, "Pedido-14-12-2026.txt"));
    // The list is compared whole and in order: the question, then the singular message, then the
    // plural one. A message too many or out of place fails the test.
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{kConfirmacaoGeracao, "Arquivo gerado com sucesso!", "Arquivos gerados com sucesso!"}));
    EXPECT_EQ(dialogs.messages().at(1).kind, MessageKind::Information);
    EXPECT_EQ(dialogs.messages().at(2).kind, MessageKind::Information);
    // The run leaves the numbers of the ticked orders in this table; sorting by the number keeps
    // the comparison independent of how they were inserted.
    EXPECT_EQ(scalar("SELECT string_agg(numero::text, ',' ORDER BY numero) FROM kavro.clausula_in WHERE chave = 1").toString(),
              "9001,9002,9003");
    // The caption shows the final path of the file, not the temporary name it is written under.
    EXPECT_TRUE(progresso.eventos.contains("legenda Gerando arquivo " + caminho("REMESSA_CLIENTE-14-12-2026.txt") + "..."));
    EXPECT_TRUE(progresso.eventos.contains("legenda Gerando arquivo " + caminho("Pedido-14-12-2026.txt") + "..."));
    EXPECT_EQ(progresso.eventos.count("oculta"), 1);  // after the orders
}

TEST_F(ExportRoadnetTest, ASecondExportOnTheSameDayTakesTheNextSuffixOfEachFile) {
    for (int vez = 0; vez < 2; ++vez) {
        // Removes the row of the round before, so that registrados() at the end sees only the
        // order recorded by the second run.
        apagaIntegracao();
        abrePendentes(pendentes, {{.pedido = 9002}});
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        ASSERT_TRUE(routing::geraArquivosRemessa(contexto));
    }
    EXPECT_EQ(fileNames(exportacao),
              (QStringList{"Pedido-14-12-2026.txt", "Pedido-14-12-2026_1.txt", "Produto-14-12-2026.txt",
                           "Produto-14-12-2026_1.txt", "REMESSA_CLIENTE-14-12-2026.txt",
                           "REMESSA_CLIENTE-14-12-2026_1.txt"}));
    EXPECT_EQ(fileBytes(caminho("Produto-14-12-2026_1.txt")), "9002;P10;5,000;0,000;2,00;1\r\n");
    // The record names the file of the second run, suffix included, so it leads to the file that
    // really holds the order.
    EXPECT_EQ(registrados(), registro({9002}, "Pedido-14-12-2026_1.txt"));
}

// A progress panel that, when the order writer is done, puts a file of someone else under the
// name chosen for the Pedido file, before the run is recorded and published.
class ProgressoComArquivoAlheio : public ProgressoGravado {
public:
    explicit ProgressoComArquivoAlheio(QString caminho) : m_caminho(std::move(caminho)) {}
    void oculta() override {
        // The base class goes first, so that the event is still noted in the list of progress
        // events.
        ProgressoGravado::oculta();
        QFile alheio(m_caminho);
        // NewOnly refuses to open a file that exists. If the export had already published its
        // Pedido file by now, nothing would be written here and the comparison with "alheio" in
        // the test would fail.
        if (alheio.open(QIODevice::NewOnly)) alheio.write("alheio");
    }

private:
    QString m_caminho;
};

TEST_F(ExportRoadnetTest, ANameTakenBeforePublicationGivesWayAndTheRecordFollowsTheFile) {
    // The context keeps only the address of the panel, so the panel has to live until the run is
    // over.
    ProgressoComArquivoAlheio painel(caminho("Pedido-14-12-2026.txt"));
    contexto.progresso = &painel;
    abrePendentes(pendentes, {{.pedido = 9001}});
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    ASSERT_TRUE(routing::geraArquivosRemessa(contexto));
    EXPECT_EQ(fileBytes(caminho("Pedido-14-12-2026.txt")), "alheio");
    EXPECT_EQ(fileBytes(caminho("Pedido-14-12-2026_1.txt")), "9001;200;7;REPRESENTACAO SUL LTDA;18,000;0,000;14,00\r\n");
    // The name without suffix was free when the run chose it and taken when the file was
    // published. The row must therefore hold the name the file finally got, not the one chosen
    // first.
    EXPECT_EQ(registrados(), registro({9001}, "Pedido-14-12-2026_1.txt"));
}

// Order 9002 carries an item whose weight is no number: the customer file and the first order's
// lines were written when the order writer stops.
TEST_F(ExportRoadnetTest, AWriterThatFailsHalfWayPublishesNothingAndRecordsNothing) {
    // PostgreSQL accepts 'NaN' as a numeric value, so the insert passes and the error appears only
    // when the exporter reads the weight of the item.
    owner("INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, expedido, "
          "tipo_unidade_medida, quantidade, valor_unitario) VALUES (8, 9002, 50, 0, 'P', 'NaN', 1)");
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    // The result is kept in a variable so that the extra item is deleted before the checks. An
    // ASSERT that fails leaves the test, and the item would then spoil order 9002 for the tests
    // that follow.
    const bool gerado = routing::geraArquivosRemessa(contexto);
    owner("DELETE FROM kavro_ven.item_pedido WHERE sequencial_item_pedido = 8");
    EXPECT_FALSE(gerado);
    // The customer file was written aside but never published: nothing says it was generated.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().at(1).kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages().at(1).text,
              "Não foi possível gerar o arquivo de remessa para pedidos! \nOcorreu o seguinte erro: Pedido 9002: o "
              "valor \"NaN\" do campo PESO_CCO não é um número.");
    // Positions count from 0, so this event shows that the run was already past its first step
    // when it failed.
    EXPECT_TRUE(progresso.eventos.contains("avanca 1"));
    EXPECT_TRUE(allFileNames(exportacao).isEmpty()) << allFileNames(exportacao).join(", ").toStdString();
    EXPECT_EQ(integrados(), 0);
}

TEST_F(ExportRoadnetTest, ARecordingThatFailsLeavesNoFileAndNoRow) {
    QList<LinhaPendente> linhas = tresPedidos();
    linhas << LinhaPendente{.pedido = 8888};  // not an order of the database: the recording fails
    abrePendentes(pendentes, linhas);
    int refrescos = 0;
    // Counts the refreshes of the lists; the counter is captured by reference and has to outlive
    // the run.
    contexto.atualizaListas = [&] { ++refrescos; };
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    // A failed recording reaches the caller as an exception, without a dialog, whereas the
    // writer's failure in the test above gives a message and false.
    try {
        routing::geraArquivosRemessa(contexto);
        ADD_FAILURE() << "the run reported success";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().endsWith(routing::kNenhumPedidoRegistrado)) << e.message().toStdString();
    }
    EXPECT_EQ(dialogs.messageTexts(), QStringList{kConfirmacaoGeracao});
    EXPECT_TRUE(allFileNames(exportacao).isEmpty()) << allFileNames(exportacao).join(", ").toStdString();
    EXPECT_EQ(integrados(), 0);
    // The lists are refreshed once even though the recording failed.
    EXPECT_EQ(refrescos, 1);
}

// Runs the same checks over a table of cases. Each case breaks one condition only, so the expected
// message can come from no other guard: the first has ticked orders but a blank folder, the second
// a valid folder but no tick.
TEST_F(ExportRoadnetTest, TheGuardsStopTheRunBeforeAnyFile) {
    struct Caso {
        const char* nome;
        QString pasta;
        QList<LinhaPendente> linhas;
        QString mensagem;
    };
    const Caso casos[] = {
        {"no folder", " ", tresPedidos(),
         "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros Venda aba "
         "\"Roteirização\". Por favor verifique."},
        {"nothing ticked", exportacao, {{.pedido = 9001, .selecionado = 0}},
         "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique."},
    };
    for (const Caso& caso : casos) {
        // The folder is stored first and the parameters are opened again after it, because the set
        // opened before would still hold the folder of the previous case.
        defineLayout(5, caso.pasta);
        abreParametros(parametros);
        abrePendentes(pendentes, caso.linhas);
        // Drops the events of the previous case, so that the single "oculta" expected below
        // belongs to this one.
        progresso.eventos.clear();
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        EXPECT_FALSE(routing::geraArquivosRemessa(contexto)) << caso.nome;
        EXPECT_EQ(dialogs.messageTexts(), (QStringList{kConfirmacaoGeracao, caso.mensagem})) << caso.nome;
        // value(1) gives an empty message when there is no second one, so a missing error fails
        // this case and lets the next one run.
        EXPECT_EQ(dialogs.messages().value(1).kind, MessageKind::Error) << caso.nome;
        // Only the hiding of the panel is seen: the run stopped before any progress was started.
        EXPECT_EQ(progresso.eventos, QStringList{"oculta"}) << caso.nome;
        EXPECT_TRUE(allFileNames(exportacao).isEmpty()) << caso.nome;
        EXPECT_EQ(integrados(), 0) << caso.nome;
    }
}

}  // namespace
}  // namespace kavro::test
