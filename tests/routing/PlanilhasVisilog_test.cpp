// The Visilog workbooks read back cell by cell (sheets, titles, widths, kinds, the date format,
// the empty date), and "&Gerar" for Visilog: both workbooks and the recording, the question when
// a workbook of that name exists (No, Yes), a workbook that cannot be saved and one the writer
// refuses, each ending with nothing recorded and no file of the run left.
#include "routing/export/ArquivoRemessaRoteirizador.h"
#include "routing/export/ExportacaoPedidos.h"
#include "routing/export/PlanilhasVisilog.h"

#include "platform/Errors.h"
#include "routing/ExportFixture.h"
#include "routing/FixtureVisilog.h"
#include "support/DatabaseTest.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

#include <QMap>
#include <QRegularExpression>

namespace kavro::test {
namespace {

using namespace exportacao;
using namespace visilog;
using platform::ButtonNo;
using platform::ButtonYes;
using platform::MessageKind;

// The tests compare this text exactly, including the space before the line break. It also tells
// the overwrite question apart from the run's other messages.
const QString kPergunta = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";

// One expected column. Its position in the list is the zero-based column index in the sheet, so
// moving an entry changes which cell is checked.
struct Coluna {
    const char* titulo;
    // Width in characters without the padding: 12 here is read back as about 12.71.
    double largura;
    const char* tipo;  // what a filled record gives: "text", "number" or "date"
};

// The orders workbook's columns as the planner's template has them.
const QList<Coluna> kPedidosVisilog = {
    {"Documento", 12, "text"},    {"CNPJ Cliente", 15, "text"}, {"Nome", 7, "text"},
    {"Dt. Registro", 15, "text"}, {"Dt Prevista de Operacao", 26, "date"},
    {"Peso", 7, "number"},        {"Volume", 9, "number"},      {"Valor", 8, "number"},
    {"Tempo Servico", 16, "number"}, {"Inicio Janela", 16, "number"}, {"Fim Janela", 13, "number"},
    {"Endereco", 11, "text"},     {"Numero", 9, "text"},        {"Bairro", 9, "text"},
    {"Cidade", 9, "text"},        {"Estado (UF)", 14, "text"},  {"CEP", 6, "text"},
    {"Complemento", 14, "text"},  {"Referencia", 13, "text"},   {"Longitude", 12, "number"},
    {"Latitude", 11, "number"},   {"Obs.", 7, "text"},          {"Tipo Trans (D,I)", 19, "text"},
    {"Tipo Operacao", 16, "text"},
};

// The order differs from the orders workbook: latitude comes before longitude, and the time window
// before the service time. Other tests address these columns by index, such as 4 for the number
// and 23 for the region code.
const QList<Coluna> kClientesVisilog = {
    {"ID_Entrada", 13, "text"},        {"CNPJ", 7, "text"},                {"Nome", 7, "text"},
    {"Endereco", 11, "text"},          {"Numero", 9, "text"},              {"Referencia", 13, "text"},
    {"Bairro", 9, "text"},             {"Cidade", 9, "text"},              {"Estado (UF)", 14, "text"},
    {"CEP", 6, "text"},                {"Interface", 12, "text"},          {"Complemento", 14, "text"},
    {"Latitude", 11, "number"},        {"Longitude", 12, "number"},        {"Tipo Transp (D,I)", 20, "text"},
    {"Dt. Registro", 15, "text"},      {"Inicio Janela", 16, "number"},    {"Fim Janela", 13, "number"},
    {"Tempo Servico", 16, "number"},   {"Cod. Setor", 13, "text"},         {"Descr. Setor", 15, "text"},
    {"Cod. SubSetor", 16, "text"},     {"Descr. SubSetor", 18, "text"},    {"Cod Regiao", 13, "text"},
    {"Descr. Regiao", 16, "text"},     {"Obs.", 7, "text"},                {"Endere. Transp", 17, "text"},
    {"Num. Transp", 14, "text"},       {"CEP Transp", 13, "text"},         {"Bairro Transp", 16, "text"},
    {"Cidade Transp", 16, "text"},     {"Estado (UF) Transp", 21, "text"}, {"Complemento Transp", 21, "text"},
    {"Nome Transp", 14, "text"},       {"Latitude Transp", 18, "number"},  {"Longitude Transp", 19, "number"},
};

// Titles in row 1 as plain text, each column's width (the reader adds the cell padding, 5 of a
// digit's 7 pixels), and only those columns.
void confereTitulosELarguras(const QJsonObject& planilha, const QList<Coluna>& colunas) {
    const QJsonArray titulos = linhasDe(planilha).at(0).toArray();
    // A failed ASSERT leaves only this helper, not the test that called it. It stops the loop
    // below from pairing titles with the wrong number of expected columns.
    ASSERT_EQ(titulos.size(), colunas.size());
    const QJsonObject larguras = planilha.value("widths").toObject();
    // The widths are keyed by column index written as text, so an equal count together with the
    // lookups below shows that no extra column was given a width.
    EXPECT_EQ(larguras.size(), colunas.size());
    for (int c = 0; c < colunas.size(); ++c) {
        SCOPED_TRACE(colunas.at(c).titulo);
        const QJsonObject titulo = titulos.at(c).toObject();
        EXPECT_EQ(titulo.value("t").toString(), "text");
        EXPECT_EQ(titulo.value("v").toString(), QString::fromUtf8(colunas.at(c).titulo));
        EXPECT_FALSE(titulo.value("bold").toBool());
        // For "Documento" the expected value is 12 + 5/7 = 12.714. The tolerance of 0.01 absorbs
        // the rounding of the stored width.
        EXPECT_NEAR(larguras.value(QString::number(c)).toDouble(), colunas.at(c).largura + 5.0 / 7.0, 0.01);
    }
}

// A data row: each column's kind and value ("empty" where the record left a text empty).
void confereLinha(const QJsonObject& planilha, int linha, const QList<Coluna>& colunas, const QVariantList& valores) {
    // The row index is zero-based and row 0 holds the titles, so the first record is row 1. The
    // trace prints linha + 1, the number a spreadsheet shows.
    const QJsonArray celulas = linhasDe(planilha).at(linha).toArray();
    // Guards valores.at(c) in the loop: a list of expected values that is too short stops here
    // instead of being read past its end.
    ASSERT_EQ(valores.size(), colunas.size());
    for (int c = 0; c < colunas.size(); ++c) {
        SCOPED_TRACE(QString("row %1, %2").arg(linha + 1).arg(colunas.at(c).titulo).toStdString());
        const QJsonObject celula = celulas.at(c).toObject();
        const QVariant esperado = valores.at(c);
        // An expected {} is a null QVariant and asks for an empty cell, while 0 is not null and
        // asks for a number cell holding zero. An empty date also lands here, so it must keep the
        // General format rather than the date one.
        if (esperado.isNull()) {
            EXPECT_EQ(celula.value("t").toString(), "empty");
            EXPECT_EQ(celula.value("format").toString(), "General");
            continue;
        }
        EXPECT_EQ(celula.value("t").toString(), colunas.at(c).tipo);
        if (QString(colunas.at(c).tipo) == "number") {
            // Both sides are compared as doubles, so an expected integer such as 14 matches a cell
            // read as 14.0.
            EXPECT_DOUBLE_EQ(celula.value("v").toDouble(), esperado.toDouble());
            EXPECT_EQ(celula.value("format").toString(), "General");
        } else if (QString(colunas.at(c).tipo) == "date") {
            // The reader gives a date as ISO text, so the expected value is written like
            // "2024-05-20T00:00:00" and compared as a string.
            EXPECT_EQ(celula.value("v").toString(), esperado.toString());
            EXPECT_EQ(celula.value("format").toString(), "dd/mm/aaaa");
        } else {
            EXPECT_EQ(celula.value("v").toString(), esperado.toString());
            EXPECT_EQ(celula.value("format").toString(), "General");
        }
    }
}

// Runs each test with layout 2 and the test's own folder, and offers the queries that show under
// which file name an order or a customer was recorded.
class PlanilhasVisilogTest : public ExportacaoTest {
protected:
    // Runs once for the whole suite, not before each test; what differs per test is prepared in
    // SetUp.
    static void SetUpTestSuite() { criaCadastros(); }
    void SetUp() override {
        ExportacaoTest::SetUp();
        preparaExportacao(2, pasta.path());
    }
    // Counts the rows whatever their state, so zero means that no customer was recorded at all.
    static int clientesIntegrados() { return scalar("SELECT count(*) FROM kavro_ven.cliente_integracao").toInt(); }
    static QString arquivoDoPedido(qint64 pedido) {
        return scalar("SELECT nome_arquivo FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = :P", {{"P", pedido}})
            .toString();
    }
    static QString arquivoDoCliente(qint64 cliente) {
        return scalar("SELECT nome_arquivo FROM kavro_ven.cliente_integracao WHERE codigo_cliente = :C", {{"C", cliente}})
            .toString();
    }
    // Three ticked orders: 9001 and 9002 of customer 200, 9003 of customer 201 without a delivery date.
    static QList<LinhaVisilog> tresPedidos() {
        // Fields not named keep the defaults of LinhaVisilog. The second order repeats customer
        // 200 under another name, which shows whose values the customer line takes, and "12-B" is
        // a street number that can only be text.
        return {{.pedido = 9001},
                {.pedido = 9002, .razaoSocial = "Outro nome do 200"},
                {.pedido = 9003, .cliente = 201, .razaoSocial = "Mercado Estrela", .numero = "12-B", .entrega = QVariant()}};
    }
    // Old files under every name the two workbooks can take in the next seconds.
    void criaAntigos(const QString& prefixo) {
        // The name depends on the moment the run writes, so one old file would not be sure to
        // collide. Taking the names of the coming seconds makes the question appear even if the
        // run starts a little later.
        antigos[prefixo] = nomesDosProximosSegundos(prefixo);
        // The content "antigo" is the marker antigosAlterados looks for; a file that no longer
        // holds exactly this counts as replaced.
        for (const QString& nome : antigos[prefixo]) gravaTexto(pasta.filePath(nome), "antigo");
    }
    // The old files of the prefix whose content changed.
    QStringList antigosAlterados(const QString& prefixo) const {
        QStringList alterados;
        for (const QString& nome : antigos.value(prefixo))
            if (fileBytes(pasta.filePath(nome)) != "antigo") alterados << nome;
        return alterados;
    }
    // Old file names by prefix, "CLI" or "PED", as criaAntigos made them. It must be cleared
    // whenever the folder is emptied, or later checks would look for files that are gone.
    QMap<QString, QStringList> antigos;
};

// Calls the writer directly with records built by hand, without dialogs or recording, so that each
// cell can be compared with a known value.
TEST_F(PlanilhasVisilogTest, OrdersWorkbookHoldsTheTwentyFourColumnsAndAnEmptyDateWhenThereIsNone) {
    routing::ListaPedidosRastreador pedidos;
    // The values follow the field order of the record. The last two, "L" and "E", have no column,
    // which is why the expected row below ends after 24 of the 26.
    auto cheio = std::make_unique<routing::TPedidoRastreador>();
    *cheio = {"9001", "200", "Açougue SJ", "registro", QDateTime(QDate(2024, 5, 20), QTime(0, 0)), 18.5, 14, 625.75,
              0.5, 0.25, 0.75, "Rua da Consolação, 1500", "1500", "Consolação", "São Paulo", "SP", "01304001",
              "fundos", "perto da praça", -46.63, -23.55, "obs", "D", "E", "L", "E"};
    // The list takes ownership of the record, and the local pointer is empty from here on.
    pedidos.adiciona("9001", std::move(cheio));
    auto vazio = std::make_unique<routing::TPedidoRastreador>();
    // Just the document and the customer code are set, so the row shows what untouched fields
    // give: empty cells for texts and the date, zeros for numbers.
    vazio->FDocumento = "9003";
    vazio->FCNPJCliente = "0201";  // a code with a leading zero stays text
    pedidos.adiciona("9003", std::move(vazio));

    const std::optional<QString> nome = routing::gravaArquivoRemessa(pedidos, {pasta.path(), &progresso, nullptr});
    ASSERT_TRUE(nome);
    // Accepts the date alone or the date with a time, such as PED14122026.xls or
    // PED14122026_120000.xls. A name with a collision suffix like "_1" would not match.
    EXPECT_TRUE(QRegularExpression("^PED\\d{8}(_\\d{6})?\\.xls$").match(*nome).hasMatch()) << nome->toStdString();
    // Lists temporary files as well, so equality shows that the finished workbook is the only
    // thing left in the folder.
    EXPECT_EQ(allFileNames(pasta.path()), QStringList{*nome});
    // The whole sequence is compared: the start with the total of two records, one caption with
    // the final file name, and one advance.
    EXPECT_EQ(progresso.eventos, (QStringList{"inicia 2 ...", "legenda Gerando Arquivo " + *nome + "...", "avanca 0"}));

    const QJsonObject book = readSheet(pasta.filePath(*nome));
    EXPECT_EQ(book.value("warnings").toString(), QString());
    ASSERT_EQ(book.value("sheets").toArray().size(), 1);
    const QJsonObject planilha = book.value("sheets").toArray().at(0).toObject();
    EXPECT_EQ(planilha.value("name").toString(), "Pedidos_xls");
    ASSERT_EQ(linhasDe(planilha).size(), 3);
    confereTitulosELarguras(planilha, kPedidosVisilog);
    confereLinha(planilha, 1, kPedidosVisilog,
                 {"9001", "200", "Açougue SJ", "registro", "2024-05-20T00:00:00", 18.5, 14, 625.75, 0.5, 0.25, 0.75,
                  "Rua da Consolação, 1500", "1500", "Consolação", "São Paulo", "SP", "01304001", "fundos",
                  "perto da praça", -46.63, -23.55, "obs", "D", "E"});
    confereLinha(planilha, 2, kPedidosVisilog,
                 {"9003", "0201", {}, {}, {}, 0, 0, 0, 0, 0, 0, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, {}, {}, {}});
}

TEST_F(PlanilhasVisilogTest, CustomersWorkbookHoldsTheThirtySixColumns) {
    routing::ListaClientesRastreador clientes;
    // The values again follow the field order, 37 for 36 columns: the closing "E" is not written.
    // The numbers all differ, so two swapped number columns would be noticed.
    auto cliente = std::make_unique<routing::TClienteRastreador>();
    *cliente = {"I",       "200",   "Açougue São João Ltda", "Rua da Consolação, 1500", "1500", "ref",
                "Consolação", "São Paulo", "SP", "01304001", "interface", "compl", -23.55, -46.63, "D", "reg",
                0.25, 0.75, 0.5, "S1", "Setor", "SS1", "Subsetor", "7", "Capital", "obs", "Rua T", "12",
                "80000000", "Bairro T", "Cidade T", "PR", "Compl T", "Transportadora", -25.4, -49.2, "E"};
    clientes.adiciona("200", std::move(cliente));

    // No progress panel is passed here, unlike in the orders test, so the writer must also work
    // without one.
    const std::optional<QString> nome = routing::gravaArquivoRemessa(clientes, {pasta.path(), nullptr, nullptr});
    ASSERT_TRUE(nome);
    EXPECT_TRUE(QRegularExpression("^CLI\\d{8}(_\\d{6})?\\.xls$").match(*nome).hasMatch()) << nome->toStdString();
    const QJsonObject planilha = primeiraPlanilha(pasta.filePath(*nome));
    EXPECT_EQ(planilha.value("name").toString(), "Clientes_xls");
    ASSERT_EQ(linhasDe(planilha).size(), 2);
    confereTitulosELarguras(planilha, kClientesVisilog);
    confereLinha(planilha, 1, kClientesVisilog,
                 {"I", "200", "Açougue São João Ltda", "Rua da Consolação, 1500", "1500", "ref", "Consolação",
                  "São Paulo", "SP", "01304001", "interface", "compl", -23.55, -46.63, "D", "reg", 0.25, 0.75, 0.5,
                  "S1", "Setor", "SS1", "Subsetor", "7", "Capital", "obs", "Rua T", "12", "80000000", "Bairro T",
                  "Cidade T", "PR", "Compl T", "Transportadora", -25.4, -49.2});
}

TEST_F(PlanilhasVisilogTest, ExportWritesBothWorkbooksAndRecordsOrdersAndCustomersUnderTheirNames) {
    abreLinhas(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    // Answers are queued before the run because the dialogs appear inside it. This one answers the
    // confirmation; in an empty folder no overwrite question follows.
    dialogs.answerNext(ButtonYes);
    ASSERT_TRUE(routing::geraArquivosRemessa(contexto));
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{kConfirmacaoGeracao, "Arquivo gerado com sucesso!"}));

    const QStringList arquivos = allFileNames(pasta.path());
    ASSERT_EQ(arquivos.size(), 2) << arquivos.join(", ").toStdString();
    // Relies on the name order, in which CLI comes before PED; the size check above makes both
    // positions valid and the next line confirms the prefixes.
    const QString cli = arquivos.at(0), ped = arquivos.at(1);
    EXPECT_TRUE(cli.startsWith("CLI") && ped.startsWith("PED")) << arquivos.join(", ").toStdString();
    for (qint64 pedido : {9001, 9002, 9003}) EXPECT_EQ(arquivoDoPedido(pedido), ped) << pedido;
    EXPECT_EQ(arquivoDoCliente(200), cli);
    EXPECT_EQ(arquivoDoCliente(201), cli);

    const QJsonObject pedidos = primeiraPlanilha(pasta.filePath(ped));
    // Four rows are the titles and three orders. Column 4 is the planned date and column 5 the
    // weight, checked on 9003 to show that an empty date does not shift the cells after it.
    ASSERT_EQ(linhasDe(pedidos).size(), 4);
    EXPECT_EQ(celula(pedidos, 1, 4).value("v").toString(), "2024-05-20T00:00:00");
    EXPECT_EQ(celula(pedidos, 1, 4).value("format").toString(), "dd/mm/aaaa");
    EXPECT_EQ(celula(pedidos, 3, 0).value("v").toString(), "9003");
    EXPECT_EQ(celula(pedidos, 3, 4).value("t").toString(), "empty");
    EXPECT_DOUBLE_EQ(celula(pedidos, 3, 5).value("v").toDouble(), 18.5);
    // One line per customer, with its first order's values; both never sent: "I".
    const QJsonObject clientes = primeiraPlanilha(pasta.filePath(cli));
    // Three orders give only two customer lines below the titles, because 9001 and 9002 share
    // customer 200. Its name must be the one from 9001, not "Outro nome do 200".
    ASSERT_EQ(linhasDe(clientes).size(), 3);
    EXPECT_EQ(celula(clientes, 1, 0).value("v").toString(), "I");
    EXPECT_EQ(celula(clientes, 1, 2).value("v").toString(), "Açougue São João Ltda");
    EXPECT_EQ(celula(clientes, 2, 1).value("v").toString(), "201");
    EXPECT_EQ(celula(clientes, 2, 4).value("v").toString(), "12-B");
    EXPECT_EQ(celula(clientes, 2, 23).value("v").toString(), "7");
}

// Another program takes the customers workbook's name while the orders workbook is written: the
// customers workbook gives way to the next suffix and its record follows it.
class ProgressoQueOcupaNome : public ProgressoGravado {
public:
    explicit ProgressoQueOcupaNome(QString pasta) : m_pasta(std::move(pasta)) {}
    // The base class records the caption first, so the search below already sees the current one.
    // The file is planted when the orders caption arrives and the customers workbook has been
    // announced.
    void legenda(const QString& texto) override {
        ProgressoGravado::legenda(texto);
        const QString cli = eventos.filter(QRegularExpression("^legenda Gerando Arquivo CLI")).value(0);
        if (!texto.startsWith("Gerando Arquivo PED") || cli.isEmpty()) return;
        // Cuts the file name out of the recorded event by removing the leading words and the three
        // closing dots: "legenda Gerando Arquivo CLI14122026.xls..." becomes "CLI14122026.xls".
        QFile alheio(QDir(m_pasta).filePath(cli.mid(QString("legenda Gerando Arquivo ").size()).chopped(3)));
        // NewOnly fails when the file exists, so this succeeds only while the customers workbook
        // is not yet under its final name. It never overwrites a workbook.
        if (alheio.open(QIODevice::NewOnly)) alheio.write("alheio");
    }

private:
    QString m_pasta;
};

TEST_F(PlanilhasVisilogTest, ANameTakenBeforePublicationGivesWayAndTheRecordFollowsTheWorkbook) {
    // The context keeps only a pointer to this panel, so the panel must live until the run has
    // ended.
    ProgressoQueOcupaNome painel(pasta.path());
    contexto.progresso = &painel;
    abreLinhas(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    ASSERT_TRUE(routing::geraArquivosRemessa(contexto));
    const QStringList clis = fileNames(pasta.path()).filter(QRegularExpression("^CLI"));
    // One file is the foreign one and the other is the run's workbook. The name without a suffix
    // sorts before the one ending in "_1.xls", which fixes the positions used below.
    ASSERT_EQ(clis.size(), 2) << clis.join(", ").toStdString();
    EXPECT_EQ(fileBytes(pasta.filePath(clis.at(0))), "alheio");
    EXPECT_TRUE(clis.at(1).endsWith("_1.xls")) << clis.at(1).toStdString();
    EXPECT_EQ(primeiraPlanilha(pasta.filePath(clis.at(1))).value("name").toString(), "Clientes_xls");
    EXPECT_EQ(arquivoDoCliente(200), clis.at(1));
    EXPECT_EQ(arquivoDoCliente(201), clis.at(1));
    EXPECT_TRUE(arquivoDoPedido(9001).startsWith("PED"));
}

// A workbook of the same name exists: the question, answered per workbook (customers first).
TEST_F(PlanilhasVisilogTest, TheQuestionOnAnExistingWorkbookDecidesTheRun) {
    struct Caso {
        const char* nome;
        QStringList existentes;  // prefixes whose names are taken
        QList<int> respostas;    // to the questions, in order
        bool registrado;
    };
    // When one workbook is confirmed and the other refused, the run as a whole is refused: in
    // "customers Yes, orders No" the old customers file must stay as it was, too.
    const Caso casos[] = {
        {"customers No", {"CLI"}, {ButtonNo}, false},
        {"customers Yes", {"CLI"}, {ButtonYes}, true},
        {"orders Yes", {"PED"}, {ButtonYes}, true},
        {"customers Yes, orders No", {"CLI", "PED"}, {ButtonYes, ButtonNo}, false},
        {"both Yes", {"CLI", "PED"}, {ButtonYes, ButtonYes}, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case starts from nothing: no records, an empty folder and no remembered old files.
        // Removing the folder deletes the folder itself, so it is created again under the same
        // path before files are put there.
        apagaIntegracao();
        QDir(pasta.path()).removeRecursively();
        QDir().mkpath(pasta.path());
        antigos.clear();
        for (const QString& prefixo : caso.existentes) criaAntigos(prefixo);
        abreLinhas(pendentes, tresPedidos());
        ScriptedDialogs dialogs;
        // The first Yes answers the confirmation of the run; the answers of the case come after
        // it, since they are used in order.
        dialogs.answerNext(ButtonYes);
        for (int resposta : caso.respostas) dialogs.answerNext(resposta);

        EXPECT_EQ(routing::geraArquivosRemessa(contexto), caso.registrado);
        // One confirmation, one question per answer and, if recorded, the success message: "both
        // Yes" expects four texts, "customers No" two.
        QStringList esperadas{kConfirmacaoGeracao};
        for (qsizetype i = 0; i < caso.respostas.size(); ++i) esperadas << kPergunta;
        if (caso.registrado) esperadas << "Arquivo gerado com sucesso!";
        EXPECT_EQ(dialogs.messageTexts(), esperadas);
        for (const ShownMessage& m : dialogs.messages())
            if (m.text == kPergunta) {
                EXPECT_EQ(m.kind, MessageKind::Warning);
                EXPECT_EQ(m.buttons, ButtonYes | ButtonNo);
            }
        // No temporary file is left behind.
        EXPECT_EQ(allFileNames(pasta.path()), fileNames(pasta.path()));
        if (!caso.registrado) {
            EXPECT_EQ(integrados(), 0);
            EXPECT_EQ(clientesIntegrados(), 0);
            for (const QString& prefixo : caso.existentes) EXPECT_EQ(antigosAlterados(prefixo), QStringList());
            // With unchanged contents already checked, an equal number of CLI and PED files shows
            // that the refused run added no workbook under a new name.
            qsizetype antigosCriados = 0;
            for (const QString& prefixo : caso.existentes) antigosCriados += antigos.value(prefixo).size();
            EXPECT_EQ(fileNames(pasta.path()).filter(QRegularExpression("^(CLI|PED)")).size(), antigosCriados);
            continue;
        }
        // The replaced workbook took the old file's place; the other old files are untouched.
        EXPECT_EQ(integrados(), 3);
        const QString ped = arquivoDoPedido(9001), cli = arquivoDoCliente(200);
        EXPECT_EQ(primeiraPlanilha(pasta.filePath(ped)).value("name").toString(), "Pedidos_xls");
        EXPECT_EQ(primeiraPlanilha(pasta.filePath(cli)).value("name").toString(), "Clientes_xls");
        // Exactly one old file per taken prefix may differ, and it must be the one named in the
        // records. This ties the recorded name to the file that was really replaced.
        for (const QString& prefixo : caso.existentes)
            EXPECT_EQ(antigosAlterados(prefixo), QStringList{prefixo == "PED" ? ped : cli});
    }
}

// The workbook cannot be saved: the message names the path, and the run ends with nothing
// recorded and nothing of it left — also when the customers workbook was already written.
TEST_F(PlanilhasVisilogTest, AWorkbookThatCannotBeSavedEndsTheRunWithNothingRecorded) {
    // The folder does not exist: the customers workbook fails.
    const QString inexistente = pasta.filePath("nao/existe");
    // The parameters are opened again after the layout is changed, so that the run works with the
    // new folder.
    defineLayout(2, inexistente);
    abreParametros(parametros);
    abreLinhas(pendentes, tresPedidos());
    {
        // The block ends these scripted dialogs before the second half creates its own, so answers
        // and messages of the two runs do not mix.
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
        ASSERT_EQ(dialogs.messages().size(), 2);
        const ShownMessage& erro = dialogs.messages().at(1);
        EXPECT_EQ(erro.kind, MessageKind::Warning);
        EXPECT_EQ(erro.buttons, platform::ButtonOk);
        // The folder is escaped because a path can hold characters with a meaning in a pattern,
        // such as a dot; only the file name is matched loosely.
        EXPECT_TRUE(QRegularExpression("^Erro ao Salvar o arquivo no caminho " + QRegularExpression::escape(inexistente) +
                                       "/CLI\\d{8}(_\\d{6})?\\.xls$")
                        .match(erro.text)
                        .hasMatch())
            << erro.text.toStdString();
        EXPECT_EQ(integrados(), 0);
        EXPECT_EQ(clientesIntegrados(), 0);
        // The run must not create the missing folder on its own.
        EXPECT_FALSE(QDir(inexistente).exists());
    }

    // The orders workbook is to replace an old one and its place aside is taken: the customers
    // workbook, already written aside, goes too.
    defineLayout(2, pasta.path());
    abreParametros(parametros);
    criaAntigos("PED");
    // A directory under the provisional name makes it impossible to open a file there, so writing
    // the orders workbook fails after the user has agreed to replace the old one.
    for (const QString& nome : nomesDosProximosSegundos("PED")) QDir(pasta.path()).mkdir(nomeProvisorio(nome));
    ScriptedDialogs dialogs;
    // Two answers are needed here: one for the confirmation and one for the question about the
    // existing orders workbook. The third message is the error.
    dialogs.answerNext(ButtonYes);
    dialogs.answerNext(ButtonYes);
    EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
    ASSERT_EQ(dialogs.messages().size(), 3);
    EXPECT_EQ(dialogs.messages().at(1).text, kPergunta);
    EXPECT_TRUE(dialogs.messages().at(2).text.startsWith("Erro ao Salvar o arquivo no caminho " + pasta.path() + "/PED"))
        << dialogs.messages().at(2).text.toStdString();
    EXPECT_EQ(integrados(), 0);
    EXPECT_EQ(clientesIntegrados(), 0);
    EXPECT_EQ(fileNames(pasta.path()).filter(QRegularExpression("^CLI")), QStringList());
    EXPECT_EQ(allFileNames(pasta.path()), fileNames(pasta.path()));
    EXPECT_EQ(antigosAlterados("PED"), QStringList());
}

// A value no cell can hold (a street number of 40,000 characters, which the export does not cut)
// is refused by the writer before any file: an error, nothing recorded, nothing written.
TEST_F(PlanilhasVisilogTest, AWorkbookTheWriterRefusesEndsTheRunWithNothingWritten) {
    QList<LinhaVisilog> linhas = tresPedidos();
    // Only the last order is spoiled, so the valid rows before it must not lead to a partial file
    // or record.
    linhas[2].numero = QString(40000, u'9');
    abreLinhas(pendentes, linhas);
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    // A plain try block is used because the message is checked too. Without an exception,
    // ADD_FAILURE marks the test as failed.
    try {
        routing::geraArquivosRemessa(contexto);
        ADD_FAILURE() << "the run reported no error";
    } catch (const AppError& e) {
        // 32767 is the largest number of characters an Excel cell can hold; the message has to
        // name that limit.
        EXPECT_TRUE(e.message().contains("32767")) << e.message().toStdString();
    }
    // Unlike a failed save, this error reaches the caller as an exception, so the confirmation is
    // the only message shown.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{kConfirmacaoGeracao});
    EXPECT_EQ(integrados(), 0);
    EXPECT_EQ(clientesIntegrados(), 0);
    EXPECT_EQ(allFileNames(pasta.path()), QStringList());
}

}  // namespace
}  // namespace kavro::test
