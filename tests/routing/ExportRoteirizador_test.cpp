// "&Gerar" for the generic planner: the two text files byte for byte, the recording of the
// orders, and the guards that stop the run with nothing written or recorded.
#include "routing/export/ExportacaoPedidos.h"

#include "frame/DatabaseProcedures.h"
#include "platform/Errors.h"
#include "routing/ExportFixture.h"
#include "routing/screen/ConsultasPedidos.h"
#include "routing/export/NomeArquivoExportacao.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

#include <QRegularExpression>

namespace kavro::test {
namespace {

using namespace exportacao;
using platform::ButtonNo;
using platform::ButtonYes;
using platform::MessageKind;

// The customer and order files of the three ticked orders of the fixture, worked out from the
// field tables: customer code right-aligned in 15, name in 60, address in 50, city in 30, state
// name in 20, postal code, telephone and fax right-aligned in 10, 20 and 20; order lines with the
// customer and order right-aligned in 15, the inactive flag, weight and volumes as 000000000,000000.
const QByteArray kClientesRoteirizador =
    "            200"
    "A\xE7ougue S\xE3o Jo\xE3o Ltda                                       "
    "Rua da Consola\xE7\xE3o, 1500                           "
    "S\xE3o Paulo                     "
    "S\xE3o Paulo           "
    "  01304001"
    "          1134567890"
    "          1134567890"
    "\r\n"
    "            201"
    "Mercado Estrela                                             "
    "Avenida das Na\xE7\xF5" "es, 12-B                          "
    "Curitiba                      "
    "Paran\xE1              "
    "  80210170"
    "                    "
    "                    "
    "\r\n";

// A line has 15 + 15 + 1 + 16 + 16 = 63 positions and then the line end. The blank between order
// number and weight is the inactive flag, and 8.5 is written as 000000008,500000. The lines follow
// the order of the rows in the pending list.
const QByteArray kPedidosRoteirizador =
    "            200"
    "           9001"
    " "
    "000000018,000000"
    "000000014,000000"
    "\r\n"
    "            200"
    "           9002"
    " "
    "000000005,000000"
    "000000002,000000"
    "\r\n"
    "            201"
    "           9003"
    " "
    "000000008,500000"
    "000000002,000000"
    "\r\n";

// Prepares layout 1 straight on the temporary folder. Here the values of the files come from the
// rows of the pending list, so a test changes the output by changing a row, not the database.
class ExportRoteirizadorTest : public ExportacaoTest {
protected:
    static void SetUpTestSuite() { criaCadastros(); }
    void SetUp() override {
        ExportacaoTest::SetUp();
        preparaExportacao(1, pasta.path());
        // Counts the refreshes of the lists. The tests that put their own function here give up
        // this counter.
        contexto.atualizaListas = [this] { ++refrescos; };
    }

    // The three orders of the fixture; 9002 carries another name for customer 200, which the
    // customer line must not take (the first row of a customer gives its values).
    QList<LinhaPendente> tresPedidos() const {
        // Row 9001 keeps the defaults of the fixture, which the expected file shows as weight 18
        // and volume 14. The empty telephone of 9003 must still fill its 20 positions with spaces.
        return {{.pedido = 9001},
                {.pedido = 9002, .razaoSocial = "Outro Nome Do Mesmo Cliente", .totalPeso = "5", .totalQtde = "2"},
                {.pedido = 9003, .cliente = 201, .razaoSocial = "Mercado Estrela", .endereco = "Avenida das Nações, 12-B",
                 .cidade = "Curitiba", .estado = "Paraná", .cep = "80210170", .telefone = "", .totalPeso = "8.5",
                 .totalQtde = "2"}};
    }

    // The names carry the time of the run, so a file can be found only by its prefix. The result
    // is the first match, or an empty string when there is none; it is clear which file is meant
    // only while the folder holds one per prefix.
    QString arquivoCom(const QString& prefixo) const {
        for (const QString& nome : fileNames(pasta.path()))
            if (nome.startsWith(prefixo)) return nome;
        return {};
    }

    int refrescos = 0;
};

TEST_F(ExportRoteirizadorTest, WritesBothFilesByteForByteAndRecordsTheOrders) {
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    // The file names carry the server's time, so the run is enclosed between two readings of that
    // same clock and not of the clock of the test machine.
    const QDateTime antes = frame::DataHoraServidor();

    ASSERT_TRUE(routing::geraArquivosRemessa(contexto));

    const QDateTime depois = frame::DataHoraServidor();
    ASSERT_EQ(fileNames(pasta.path()).size(), 2) << fileNames(pasta.path()).join(", ").toStdString();
    const QString cli = arquivoCom("CLI"), ped = arquivoCom("PED");
    // Accepts eight digits, then optionally "_" and six more. A suffix such as "_1" does not
    // match, so this also shows that the names were free and none was needed.
    const QRegularExpression nome(R"(^(CLI|PED)\d{8}(_\d{6})?\.txt$)");
    EXPECT_TRUE(nome.match(cli).hasMatch()) << cli.toStdString();
    EXPECT_TRUE(nome.match(ped).hasMatch()) << ped.toStdString();
    QStringList carimbos;
    for (QDateTime t = antes; t <= depois; t = t.addSecs(1)) carimbos << routing::carimboDataHora(t);
    // mid(3) takes off the prefix and chopped(4) the ".txt", which leaves the bare stamp.
    EXPECT_TRUE(carimbos.contains(ped.mid(3).chopped(4))) << ped.toStdString();

    EXPECT_EQ(fileBytes(pasta.filePath(cli)), kClientesRoteirizador);
    EXPECT_EQ(fileBytes(pasta.filePath(ped)), kPedidosRoteirizador);
    // The widths 15 + 60 + 50 + 30 + 20 + 10 + 20 + 20 add up to 225, and the line end adds 2. The
    // count is in bytes and holds because an accented letter takes a single byte; in UTF-8 it
    // would take two and push the columns after it out of place.
    for (const QByteArray& linha : linhasComFim(kClientesRoteirizador)) EXPECT_EQ(linha.size(), 225 + 2);
    for (const QByteArray& linha : linhasComFim(kPedidosRoteirizador)) EXPECT_EQ(linha.size(), 63 + 2);

    // This layout records the bare name of the order file, without its folder. The customer file
    // is not mentioned in the rows.
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido || ':' || situacao_pedido || ':' || situacao_integracao || ':' || "
                     "nome_arquivo, ',' ORDER BY sequencial_pedido) FROM kavro_ven.pedido_integracao")
                  .toString(),
              QString("9001:L:E:%1,9002:L:E:%1,9003:L:E:%1").arg(ped));
    // The two files share one success message.
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{kConfirmacaoGeracao, "Arquivo gerado com sucesso!"}));
    EXPECT_EQ(dialogs.messages().at(0).kind, MessageKind::Confirmation);
    EXPECT_EQ(dialogs.messages().at(0).buttons, ButtonYes | ButtonNo);
    EXPECT_EQ(dialogs.messages().at(1).kind, MessageKind::Information);
    EXPECT_EQ(refrescos, 1);
    // The whole sequence is compared. The three orders have two different customers, so the first
    // file counts 2 steps and the second 3, both from position 0. On success there is no "oculta".
    EXPECT_EQ(progresso.eventos,
              (QStringList{"inicia 2 ...", "legenda Gerando Arquivo " + cli + "...", "avanca 0", "avanca 1",
                           "inicia 3 ...", "legenda Gerando Arquivo " + ped + "...", "avanca 0", "avanca 1", "avanca 2"}));
}

TEST_F(ExportRoteirizadorTest, TheMainScreensPendingListFeedsTheSameFiles) {
    // The pending list as the screen opens it, every row ticked: its totals and addresses give
    // the same two files as the rows written above.
    pendentes.setSql(routing::sqlPedidosPendentes());
    // Company and period have to take in the three orders of the fixture, which the row count
    // below confirms before the files are compared.
    pendentes.setParam("CODIGO_EMPRESA", 1);
    pendentes.setParam("DATA_INICIAL", QDate(2024, 5, 1));
    pendentes.setParam("DATA_FINAL", QDate(2024, 5, 31));
    pendentes.setParam("ID_JANELA_ENTREGA", 0);
    pendentes.open();
    ASSERT_EQ(pendentes.rowCount(), 3);
    // Ticks the rows as the user would in the grid; the export passes over rows that are not
    // ticked.
    for (int r = 0; r < pendentes.rowCount(); ++r) pendentes.setValue(r, "SELECIONADO", 1);
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    ASSERT_TRUE(routing::geraArquivosRemessa(contexto));
    EXPECT_EQ(fileBytes(pasta.filePath(arquivoCom("CLI"))), kClientesRoteirizador);
    // The comparison also covers the order of the rows: the query has to return 9001, 9002 and
    // 9003 in that order to give the same bytes.
    EXPECT_EQ(fileBytes(pasta.filePath(arquivoCom("PED"))), kPedidosRoteirizador);
}

// Answering No ends the run quietly: it returns false, and the question remains the only message.
TEST_F(ExportRoteirizadorTest, NotConfirmedDoesNothing) {
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonNo);
    EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{kConfirmacaoGeracao});
    EXPECT_TRUE(fileNames(pasta.path()).isEmpty());
    EXPECT_EQ(integrados(), 0);
}

// As the Pathfind and Roadnet layouts say it.
TEST_F(ExportRoteirizadorTest, NothingTickedIsSaidSo) {
    // The list does have rows, so it is the missing tick that stops the run and not an empty list.
    abrePendentes(pendentes, {{.pedido = 9001, .selecionado = 0}, {.pedido = 9002, .selecionado = 0}});
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{kConfirmacaoGeracao,
                           "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique."}));
    EXPECT_EQ(dialogs.messages().value(1).kind, MessageKind::Error);
    EXPECT_EQ(progresso.eventos, QStringList{"oculta"});
    EXPECT_TRUE(allFileNames(pasta.path()).isEmpty());
    EXPECT_EQ(integrados(), 0);
    // With nothing recorded, the lists are left as they are, without a refresh.
    EXPECT_EQ(refrescos, 0);
}

TEST_F(ExportRoteirizadorTest, AnEmptyExportFolderIsRefused) {
    // Covers a path that was never filled in and one made of spaces only; both count as not
    // configured.
    for (const QString& vazia : {QString(), QString("   ")}) {
        defineLayout(1, vazia);
        // The parameters are opened again so that the run sees the folder just stored and not the
        // one prepared by SetUp.
        abreParametros(parametros);
        abrePendentes(pendentes, tresPedidos());
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        progresso.eventos.clear();
        EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
        // Has to stop the test when it fails, because at(1) below must not be called on a shorter
        // list.
        ASSERT_EQ(dialogs.messages().size(), 2);
        EXPECT_EQ(dialogs.messages().at(1).kind, MessageKind::Error);
        EXPECT_EQ(dialogs.messages().at(1).text.toStdString(),
                  "OPERAÇÃO NÃO PERMITIDA! É necessário configurar o \"Caminho Arquivo Exportação\" nos Parâmetros "
                  "Venda aba \"Roteirização\". Por favor verifique.");
        EXPECT_EQ(progresso.eventos, QStringList{"oculta"});
        EXPECT_EQ(integrados(), 0);
    }
}

// linhasGrade holds row positions of the pending list in the order the grid shows them. {2, 1}
// therefore means 9003 first and 9002 second, while row 0, order 9001, is left out although it is
// ticked.
TEST_F(ExportRoteirizadorTest, OnlyTheTickedRowsTheGridShowsAreExportedAndRecorded) {
    abrePendentes(pendentes, tresPedidos());
    // The grid hides the first row (its filter) and shows the others in its own order.
    contexto.linhasGrade = QVector<int>{2, 1};
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    ASSERT_TRUE(routing::geraArquivosRemessa(contexto));
    const QList<QByteArray> pedidos = linhasComFim(fileBytes(pasta.filePath(arquivoCom("PED"))));
    ASSERT_EQ(pedidos.size(), 2);
    EXPECT_TRUE(pedidos.at(0).startsWith("            201           9003"));
    EXPECT_TRUE(pedidos.at(1).startsWith("            200           9002"));
    // Customer 200 now comes from the row of 9002, the first of its rows the grid shows.
    const QList<QByteArray> clientes = linhasComFim(fileBytes(pasta.filePath(arquivoCom("CLI"))));
    ASSERT_EQ(clientes.size(), 2);
    // Customer 200 is on the second line, since 201 belongs to the first row shown. Its name is
    // the one of row 9002, because the row of 9001, which gave it in the other tests, is hidden.
    EXPECT_TRUE(clientes.at(1).startsWith("            200Outro Nome Do Mesmo Cliente   "));
    // The hidden order must not be recorded either, or it would count as sent without being in the
    // file.
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido::text, ',' ORDER BY sequencial_pedido) "
                     "FROM kavro_ven.pedido_integracao").toString(),
              "9002,9003");
}

TEST_F(ExportRoteirizadorTest, ANumberTooLongForItsFieldStopsTheRunBeforeAnyFile) {
    QList<LinhaPendente> linhas = tresPedidos();
    // Ten digits, the comma and six decimals make 17 characters for 16 positions; 999999999 would
    // be the largest whole weight that fits. The row before this one is valid, yet no file may
    // appear, so a line that fails must leave nothing of the earlier ones behind.
    linhas[1].totalPeso = "1000000000";
    abrePendentes(pendentes, linhas);
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages().at(1).kind, MessageKind::Error);
    EXPECT_EQ(dialogs.messages().at(1).text,
              "Pedido 9002: o valor \"1000000000,000000\" do campo TOTAL_PESO não cabe nas 16 posições do campo.");
    EXPECT_TRUE(fileNames(pasta.path()).isEmpty());
    EXPECT_EQ(integrados(), 0);
}

TEST_F(ExportRoteirizadorTest, ANegativeVolumeOrAMissingWeightStopsTheRunToo) {
    QList<LinhaPendente> negativo = tresPedidos();
    // "-1,000000" is short enough for the 16 positions, so it is the sign that is refused and not
    // the length.
    negativo[2].totalQtde = "-1";
    abrePendentes(pendentes, negativo);
    {
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
        EXPECT_EQ(dialogs.messageTexts().value(1),
                  "Pedido 9003: o valor \"-1,000000\" do campo TOTAL_QTDE é negativo e o campo não tem sinal.");
    }
    QList<LinhaPendente> vazio = tresPedidos();
    // A weight without a value is an error and is not written as zero, which the planner would
    // take for a real weight.
    vazio[0].totalPeso = "";
    abrePendentes(pendentes, vazio);
    {
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
        EXPECT_EQ(dialogs.messageTexts().value(1), "Pedido 9001: o campo TOTAL_PESO não tem um valor numérico.");
    }
    // Checked once, after both runs: neither may have left a file or a row.
    EXPECT_TRUE(fileNames(pasta.path()).isEmpty());
    EXPECT_EQ(integrados(), 0);
}

TEST_F(ExportRoteirizadorTest, AnExportInASecondAlreadyTakenGetsTheFirstFreeSuffix) {
    // Files of the coming seconds already exist: the export must not replace any of them.
    const QDateTime agora = frame::DataHoraServidor();
    // Takes the stamps of 30 seconds, from now to 29 seconds ahead, for both prefixes. Whichever
    // of them the run falls in, its plain names are in use, provided that it starts within that
    // time.
    for (int s = 0; s < 30; ++s) {
        const QString carimbo = routing::carimboDataHora(agora.addSecs(s));
        for (const QString& prefixo : {QString("CLI"), QString("PED")}) {
            QFile f(pasta.filePath(prefixo + carimbo + ".txt"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
    }
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    ASSERT_TRUE(routing::geraArquivosRemessa(contexto));
    QStringList novos;
    // New files are told apart by their content. Had the export replaced an old file, that file
    // would show up here as new, and its name without "_1" would fail the check below.
    for (const QString& nome : fileNames(pasta.path()))
        if (fileBytes(pasta.filePath(nome)) != "anterior") novos << nome;
    ASSERT_EQ(novos.size(), 2) << novos.join(", ").toStdString();
    for (const QString& nome : novos) EXPECT_TRUE(nome.endsWith("_1.txt")) << nome.toStdString();
    const QString pedidos = novos.filter(QRegularExpression("^PED")).value(0);
    // The rows of one run hold the same file name, so max() simply picks that name out of them.
    EXPECT_EQ(scalar("SELECT max(nome_arquivo) FROM kavro_ven.pedido_integracao").toString(), pedidos);
}

TEST_F(ExportRoteirizadorTest, AFolderThatCannotTakeTheFileFailsAndRecordsNothing) {
    // The folder is named but not created, and the export does not create it either.
    defineLayout(1, pasta.filePath("nao-existe"));
    abreParametros(parametros);
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    // An unusable folder comes out as an exception, not as an error dialog like the blank path;
    // the question stays the only message.
    EXPECT_THROW(routing::geraArquivosRemessa(contexto), AppError);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{kConfirmacaoGeracao});
    EXPECT_TRUE(fileNames(pasta.path()).isEmpty());
    EXPECT_EQ(integrados(), 0);
}

TEST_F(ExportRoteirizadorTest, ARecordingThatFailsLeavesNoFileAndNoRow) {
    QList<LinhaPendente> linhas = tresPedidos();
    // Rows built from the pending list need no order in the database, so 8888 gets through the
    // formatting and fails only when it is recorded. The three valid orders must then go
    // unrecorded too.
    linhas << LinhaPendente{.pedido = 8888};  // not an order of the database: the recording fails
    abrePendentes(pendentes, linhas);
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    EXPECT_THROW(routing::geraArquivosRemessa(contexto), DbError);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{kConfirmacaoGeracao});
    EXPECT_TRUE(fileNames(pasta.path()).isEmpty()) << fileNames(pasta.path()).join(", ").toStdString();
    EXPECT_EQ(integrados(), 0);
    // The refresh also runs after a failed recording, and only once.
    EXPECT_EQ(refrescos, 1);
}

TEST_F(ExportRoteirizadorTest, ARefreshThatFailsAfterTheRecordingKeepsTheFilesOfTheRecordedOrders) {
    abrePendentes(pendentes, tresPedidos());
    // Replaces the counter by a refresh that fails, which happens when the orders are already
    // recorded.
    contexto.atualizaListas = [] { throw AppError("A pesquisa falhou."); };
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    try {
        routing::geraArquivosRemessa(contexto);
        // ADD_FAILURE notes the error and lets the test go on, so the state of files and rows is
        // checked in either case.
        ADD_FAILURE() << "the refresh's error was not passed on";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "A pesquisa falhou.");
    }
    // The orders are recorded as sent in the order file, so both files must still be there.
    EXPECT_EQ(integrados(), 3);
    ASSERT_EQ(fileNames(pasta.path()).size(), 2) << fileNames(pasta.path()).join(", ").toStdString();
    EXPECT_EQ(fileBytes(pasta.filePath(arquivoCom("CLI"))), kClientesRoteirizador);
    EXPECT_EQ(fileBytes(pasta.filePath(arquivoCom("PED"))), kPedidosRoteirizador);
    EXPECT_EQ(scalar("SELECT max(nome_arquivo) FROM kavro_ven.pedido_integracao").toString(), arquivoCom("PED"));
}

// Two errors occur in the same run, and only one can reach the caller. It has to be the DbError of
// the recording: the AppError thrown by the refresh would hide why the orders were not recorded,
// and would not satisfy EXPECT_THROW here.
TEST_F(ExportRoteirizadorTest, AFailedRecordingIsReportedAsSuchAlsoWhenTheRefreshFailsBehindIt) {
    QList<LinhaPendente> linhas = tresPedidos();
    linhas << LinhaPendente{.pedido = 8888};  // not an order of the database: the recording fails
    abrePendentes(pendentes, linhas);
    contexto.atualizaListas = [] { throw AppError("A pesquisa falhou."); };
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    EXPECT_THROW(routing::geraArquivosRemessa(contexto), DbError);
    EXPECT_TRUE(fileNames(pasta.path()).isEmpty()) << fileNames(pasta.path()).join(", ").toStdString();
    EXPECT_EQ(integrados(), 0);
}

TEST_F(ExportRoteirizadorTest, ALostConnectionDuringTheRecordingReportsTheRecordingsErrorAndThatNothingWasRecorded) {
    // The server ends the session in the middle of the recording: the rollback then fails too,
    // and its error must not take the recording's place.
    owner("CREATE FUNCTION kavro_ven.derruba_sessao() RETURNS trigger LANGUAGE plpgsql AS "
          "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(5); RETURN NULL; END $$; "
          "CREATE TRIGGER derruba_sessao BEFORE INSERT ON kavro_ven.pedido_integracao "
          "FOR EACH STATEMENT EXECUTE FUNCTION kavro_ven.derruba_sessao();");
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    // Declared outside the try because the checks come only after the trigger is gone and the
    // connection is back.
    QString mensagem, comando;
    try {
        routing::geraArquivosRemessa(contexto);
    } catch (const DbError& e) {
        mensagem = e.message();
        comando = e.statement();
    } catch (const AppError& e) {
        // An error of the plain type leaves comando empty, so the check on the statement fails and
        // the prefix shows in the output what was caught.
        mensagem = "AppError: " + e.message();
    }
    // Must run before any check can leave the test, since the trigger would end the session of
    // every later recording. The trigger goes first because the function cannot be dropped while a
    // trigger uses it.
    owner("DROP TRIGGER derruba_sessao ON kavro_ven.pedido_integracao; DROP FUNCTION kavro_ven.derruba_sessao();");
    // The session was ended by the server, so the connection is closed and opened again and then
    // attached anew. integrados() below needs a working one.
    db.close();
    ASSERT_TRUE(db.open());
    platform::Session::attach(db);

    // The statement kept in the error shows which failure was reported: the one of a rollback
    // would not contain this INSERT.
    EXPECT_TRUE(comando.contains("INSERT INTO KAVRO_VEN.PEDIDO_INTEGRACAO")) << comando.toStdString();
    EXPECT_TRUE(mensagem.endsWith(QString(" ") + routing::kNenhumPedidoRegistrado)) << mensagem.toStdString();
    // The message must be longer than the closing sentence and the space before it, so some text
    // of the original error has to stand in front.
    EXPECT_GT(mensagem.size(), QString(routing::kNenhumPedidoRegistrado).size() + 1) << "the recording's own error is lost";
    EXPECT_TRUE(fileNames(pasta.path()).isEmpty()) << fileNames(pasta.path()).join(", ").toStdString();
    // Hidden files are listed too, so that a temporary file left behind under a hidden name would
    // also be found.
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_EQ(integrados(), 0);
}

// The tests above look at the type of the error and at what is left behind; this one looks at its
// text. The order number can come only from the server's message, and the fixed sentence has to
// close it, so the user reads the cause first and the result last.
TEST_F(ExportRoteirizadorTest, AFailedRecordingSaysThatNoOrderWasRecorded) {
    QList<LinhaPendente> linhas = tresPedidos();
    linhas << LinhaPendente{.pedido = 8888};  // not an order of the database: the recording fails
    abrePendentes(pendentes, linhas);
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    try {
        routing::geraArquivosRemessa(contexto);
        ADD_FAILURE() << "recorded";
    } catch (const DbError& e) {
        // The server's own words first (the order that does not exist), then the outcome.
        EXPECT_TRUE(e.message().contains("8888")) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(routing::kNenhumPedidoRegistrado)) << e.message().toStdString();
    }
}

}  // namespace
}  // namespace kavro::test
