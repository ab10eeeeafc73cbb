// "&Gerar" on "Enviados": the ticked sent orders the grid shows written again in each layout
// (generic, Visilog, Pathfind, Roadnet) and recorded under the new file; the Visilog customers
// all sent as changed with the number cut; "No", nothing ticked, a ticked row the grid hides,
// and a failing writer, each leaving files and records as they were.
#include "routing/export/ReenvioPedidos.h"

#include "platform/Errors.h"
#include "routing/FixtureRoadnet.h"
#include "routing/FixtureVisilog.h"
#include "routing/screen/ConsultasPedidos.h"
#include "support/DatabaseTest.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

#include <QRegularExpression>

namespace kavro::test {
namespace {

using namespace exportacao;
using namespace visilog;
using platform::ButtonNo;
using platform::ButtonYes;
using platform::MessageKind;

const QString kConfirmacao = "Confima a geração dos Arquivos de Remessa para os pedidos selecionados?";
const QString kSelecioneUmPedido =
    "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um pedido. Por favor verifique.";
const QString kRegistradoAntes = "9001:ANTIGO.txt,9002:ANTIGO.txt,9003:ANTIGO.txt";

class ReenvioPedidosTest : public ExportacaoTest {
protected:
    static void SetUpTestSuite() { roadnet::criaCadastrosRoadnetNoDia(); }
    // Orders 9001, 9002 (customer 200) and 9003 (customer 201) sent earlier in ANTIGO.txt;
    // customer 200 sent to Visilog, 201 never.
    void SetUp() override {
        ExportacaoTest::SetUp();
        exec("DELETE FROM kavro.clausula_in");
        preparaExportacao(1, pasta.path());
        owner("INSERT INTO kavro_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido, "
              "situacao_integracao, nome_arquivo) VALUES (1, 9001, 'L', 'E', 'ANTIGO.txt'), "
              "(2, 9002, 'L', 'E', 'ANTIGO.txt'), (3, 9003, 'L', 'E', 'ANTIGO.txt')");
        owner("INSERT INTO kavro_ven.cliente_integracao (id_cliente_integracao, codigo_cliente, situacao_integracao, "
              "nome_arquivo) VALUES (1, 200, 'E', 'CLIANTIGO.xls')");
        enviados.setSql(routing::sqlPedidosEnviados());
        enviados.setParam("CODIGO_EMPRESA", 1);
        enviados.setParam("DATA_INICIAL", QDate(2024, 5, 1));
        enviados.setParam("DATA_FINAL", QDate(2024, 5, 31));
        enviados.setParam("ID_JANELA_ENTREGA", 0);
        enviados.open();
        contexto.pedidos = &enviados;
    }

    // The layout and its own folder.
    void usaLayout(int layout, const QString& pastaLayout) {
        defineLayout(layout, pastaLayout);
        abreParametros(parametros);
    }
    int linhaDe(qint64 pedido) const {
        for (int r = 0; r < enviados.rowCount(); ++r)
            if (enviados.value(r, "SEQUENCIAL_PEDIDO").toLongLong() == pedido) return r;
        ADD_FAILURE() << "order " << pedido << " is not in the sent list";
        return -1;
    }
    // Ticks these orders and has the grid show those (every row when not given).
    void marca(const QList<qint64>& marcados, const std::optional<QList<qint64>>& mostrados = std::nullopt) {
        for (int r = 0; r < enviados.rowCount(); ++r) enviados.setValue(r, "SELECIONADO", 0);
        for (qint64 p : marcados) enviados.setValue(linhaDe(p), "SELECIONADO", 1);
        contexto.linhasGrade.reset();
        if (!mostrados) return;
        QVector<int> linhas;
        for (qint64 p : *mostrados) linhas << linhaDe(p);
        contexto.linhasGrade = linhas;
    }
    static QString registrados() {
        return scalar("SELECT string_agg(sequencial_pedido || ':' || nome_arquivo, ',' ORDER BY sequencial_pedido) "
                      "FROM kavro_ven.pedido_integracao")
            .toString();
    }
    static QString chaveUm() {
        return scalar("SELECT string_agg(numero::bigint::text, ',' ORDER BY numero) FROM kavro.clausula_in WHERE chave = 1")
            .toString();
    }

    platform::DataSet enviados;
};

// The orders a file lists: a workbook's first column, or a text file's bytes.
QString pedidosDoArquivo(const QString& caminho) {
    if (!caminho.endsWith(".xls")) return QString::fromLatin1(fileBytes(caminho));
    QStringList documentos;
    const QJsonArray linhas = linhasDe(primeiraPlanilha(caminho));
    for (qsizetype r = 1; r < linhas.size(); ++r) documentos << linhas.at(r).toArray().at(0).toObject().value("v").toString();
    return documentos.join(",");
}

// 9001, 9002 and 9003 ticked; the grid's filter hides 9002: only 9001 and 9003 are written,
// recorded and (Pathfind, Roadnet) listed under key 1.
TEST_F(ReenvioPedidosTest, EachLayoutWritesTheTickedRowsTheGridShows) {
    struct Caso {
        int layout;
        QStringList arquivos;  // patterns of the run's files, in name order
        QString arquivoPedidos;  // pattern of the file the orders are recorded under
        QString sucesso;
    };
    const QString carimbo = "14122026_12\\d{4}";
    const Caso casos[] = {
        {1, {"CLI" + carimbo + "\\.txt", "PED" + carimbo + "\\.txt"}, "PED" + carimbo + "\\.txt", "Arquivo gerado com sucesso!"},
        {2, {"CLI" + carimbo + "\\.xls", "PED" + carimbo + "\\.xls"}, "PED" + carimbo + "\\.xls", "Arquivo gerado com sucesso!"},
        {3, {"REMESSA_CLIENTE-14-12-2026\\.txt", "REMESSA_PEDIDO-14-12-2026\\.txt", "REMESSA_PRODUTO-14-12-2026\\.txt"},
         "REMESSA_PEDIDO-14-12-2026\\.txt", "Arquivos gerados com sucesso!"},
        {5, {"Pedido-14-12-2026\\.txt", "Produto-14-12-2026\\.txt", "REMESSA_CLIENTE-14-12-2026\\.txt"},
         "Pedido-14-12-2026\\.txt", "Arquivos gerados com sucesso!"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.layout);
        const QString pastaLayout = pasta.filePath(QString("layout%1").arg(caso.layout));
        QDir().mkpath(pastaLayout);
        usaLayout(caso.layout, pastaLayout);
        exec("DELETE FROM kavro.clausula_in");
        owner("UPDATE kavro_ven.pedido_integracao SET nome_arquivo = 'ANTIGO.txt'");
        marca({9001, 9002, 9003}, QList<qint64>{9001, 9003});
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);

        ASSERT_TRUE(routing::geraArquivosReenvio(contexto));
        EXPECT_EQ(dialogs.messageTexts().first(), kConfirmacao);
        EXPECT_EQ(dialogs.messageTexts().last(), caso.sucesso);

        const QStringList arquivos = allFileNames(pastaLayout);
        ASSERT_EQ(arquivos.size(), caso.arquivos.size()) << arquivos.join(", ").toStdString();
        for (qsizetype i = 0; i < arquivos.size(); ++i)
            EXPECT_TRUE(QRegularExpression("^" + caso.arquivos.at(i) + "$").match(arquivos.at(i)).hasMatch())
                << arquivos.at(i).toStdString();
        const QStringList dePedidos = arquivos.filter(QRegularExpression("^" + caso.arquivoPedidos + "$"));
        ASSERT_EQ(dePedidos.size(), 1);
        const QString conteudo = pedidosDoArquivo(QDir(pastaLayout).filePath(dePedidos.first()));
        EXPECT_TRUE(conteudo.contains("9001") && conteudo.contains("9003")) << conteudo.toStdString();
        EXPECT_FALSE(conteudo.contains("9002")) << conteudo.toStdString();

        // The writers of the file layouts record the path, the others the name.
        const QString recordado = caso.layout == 3 || caso.layout == 5 ? QDir(pastaLayout).filePath(dePedidos.first())
                                                                         : dePedidos.first();
        EXPECT_EQ(registrados(), QString("9001:%1,9002:ANTIGO.txt,9003:%1").arg(recordado));
        if (caso.layout == 3 || caso.layout == 5) {
            EXPECT_EQ(chaveUm(), "9001,9003");
        }
    }
}

TEST_F(ReenvioPedidosTest, VisilogSendsEveryCustomerAsChangedWithItsNumberCutTo15) {
    owner("UPDATE kavro_fin.local_entrega SET numero = 'Bloco 7 Apto 1203 Fundos' WHERE sequencial_local_entrega = 60");
    enviados.close();
    enviados.open();
    owner("UPDATE kavro_fin.local_entrega SET numero = '12-B' WHERE sequencial_local_entrega = 60");
    usaLayout(2, pasta.path());
    marca({9001, 9002, 9003});
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    ASSERT_TRUE(routing::geraArquivosReenvio(contexto));

    const QStringList arquivos = fileNames(pasta.path());
    ASSERT_EQ(arquivos.size(), 2);
    const QString cli = arquivos.at(0), ped = arquivos.at(1);
    // Three orders of two customers: three order lines, two customer lines, both "A" — 200 was
    // sent before, 201 never was.
    const QJsonObject clientes = primeiraPlanilha(pasta.filePath(cli));
    ASSERT_EQ(linhasDe(clientes).size(), 3);
    EXPECT_EQ(celula(clientes, 1, 1).value("v").toString(), "200");
    EXPECT_EQ(celula(clientes, 2, 1).value("v").toString(), "201");
    for (int linha : {1, 2}) EXPECT_EQ(celula(clientes, linha, 0).value("v").toString(), "A") << linha;
    EXPECT_EQ(celula(clientes, 2, 4).value("v").toString(), "Bloco 7 Apto 12");
    const QJsonObject pedidos = primeiraPlanilha(pasta.filePath(ped));
    ASSERT_EQ(linhasDe(pedidos).size(), 4);
    EXPECT_EQ(celula(pedidos, 3, 0).value("v").toString(), "9003");
    EXPECT_EQ(celula(pedidos, 3, 12).value("v").toString(), "Bloco 7 Apto 12");
    EXPECT_EQ(celula(pedidos, 1, 12).value("v").toString(), "1500");
    // 9003 has no delivery date: its date cell stays empty.
    EXPECT_EQ(celula(pedidos, 1, 4).value("v").toString(), "2024-05-20T00:00:00");
    EXPECT_EQ(celula(pedidos, 3, 4).value("t").toString(), "empty");

    EXPECT_EQ(registrados(), QString("9001:%1,9002:%1,9003:%1").arg(ped));
    EXPECT_EQ(scalar("SELECT string_agg(codigo_cliente || ':' || situacao_integracao || ':' || nome_arquivo, ',' "
                     "ORDER BY codigo_cliente) FROM kavro_ven.cliente_integracao")
                  .toString(),
              QString("200:E:%1,201:E:%1").arg(cli));
}

// Nothing is written and nothing changes: "No"; nothing ticked (refused with the same message in
// every layout); a ticked row the grid hides is no selection.
TEST_F(ReenvioPedidosTest, NoOrNothingTickedTheGridShowsChangesNothing) {
    struct Caso {
        const char* nome;
        int layout;
        int resposta;
        QList<qint64> marcados;
        QList<qint64> mostrados;
        QStringList mensagens;
    };
    const QList<qint64> todos{9001, 9002, 9003};
    const Caso casos[] = {
        {"No, generic", 1, ButtonNo, {9001}, todos, {kConfirmacao}},
        {"No, Roadnet", 5, ButtonNo, {9001}, todos, {kConfirmacao}},
        {"nothing ticked, generic", 1, ButtonYes, {}, todos, {kConfirmacao, kSelecioneUmPedido}},
        {"nothing ticked, Visilog", 2, ButtonYes, {}, todos, {kConfirmacao, kSelecioneUmPedido}},
        {"nothing ticked, Pathfind", 3, ButtonYes, {}, todos, {kConfirmacao, kSelecioneUmPedido}},
        {"nothing ticked, Roadnet", 5, ButtonYes, {}, todos, {kConfirmacao, kSelecioneUmPedido}},
        {"only a hidden row ticked, generic", 1, ButtonYes, {9002}, {9001, 9003}, {kConfirmacao, kSelecioneUmPedido}},
        {"only a hidden row ticked, Visilog", 2, ButtonYes, {9002}, {9001, 9003}, {kConfirmacao, kSelecioneUmPedido}},
        {"only a hidden row ticked, Pathfind", 3, ButtonYes, {9002}, {9001, 9003}, {kConfirmacao, kSelecioneUmPedido}},
        {"only a hidden row ticked, Roadnet", 5, ButtonYes, {9002}, {9001, 9003}, {kConfirmacao, kSelecioneUmPedido}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        usaLayout(caso.layout, pasta.path());
        marca(caso.marcados, caso.mostrados);
        progresso.eventos.clear();
        ScriptedDialogs dialogs;
        dialogs.answerNext(caso.resposta);
        EXPECT_FALSE(routing::geraArquivosReenvio(contexto));
        EXPECT_EQ(dialogs.messageTexts(), caso.mensagens);
        if (caso.mensagens.size() == 2) {
            EXPECT_EQ(dialogs.messages().at(1).kind, MessageKind::Error);
            EXPECT_EQ(progresso.eventos, QStringList{"oculta"});
        }
        EXPECT_EQ(allFileNames(pasta.path()), QStringList());
        EXPECT_EQ(registrados(), kRegistradoAntes);
        EXPECT_EQ(chaveUm(), QString());
    }
}

// The first writer that fails ends the run: no file of the run stays and nothing is recorded.
TEST_F(ReenvioPedidosTest, AFailingWriterEndsTheRunWithNothingRecorded) {
    const QString arquivoComum = pasta.filePath("arquivo-comum");
    gravaTexto(arquivoComum, "x");
    struct Caso {
        const char* nome;
        int layout;
        QString pasta;
        QString prepara, desfaz;  // SQL, as the owner
        QString mensagem;         // the start of the last message; empty: an error is thrown
    };
    const Caso casos[] = {
        // The Pathfind order writer, after the customer and product files: a value too long.
        {"Pathfind orders", 3, pasta.filePath("pathfind"),
         "UPDATE kavro_ven.item_pedido SET valor_unitario = 500000.01 WHERE sequencial_item_pedido = 3",
         "UPDATE kavro_ven.item_pedido SET valor_unitario = 50 WHERE sequencial_item_pedido = 3",
         "Não foi possível gerar o arquivo de remessa para pedidos!"},
        // The Roadnet order writer, after the customer file: a weight that is no number.
        {"Roadnet orders", 5, pasta.filePath("roadnet"),
         "INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, expedido, "
         "tipo_unidade_medida, quantidade, valor_unitario) VALUES (8, 9002, 50, 0, 'P', 'NaN', 1)",
         "DELETE FROM kavro_ven.item_pedido WHERE sequencial_item_pedido = 8",
         "Não foi possível gerar o arquivo de remessa para pedidos!"},
        {"Visilog customers workbook", 2, arquivoComum + "/visilog", {}, {}, "Erro ao Salvar o arquivo no caminho "},
        {"generic customers file", 1, arquivoComum + "/generico", {}, {}, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        usaLayout(caso.layout, caso.pasta);
        marca({9001, 9002, 9003});
        if (!caso.prepara.isEmpty()) owner(caso.prepara);
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        bool lancou = false;
        bool gerado = false;
        try {
            gerado = routing::geraArquivosReenvio(contexto);
        } catch (const AppError&) {
            lancou = true;
        }
        if (!caso.desfaz.isEmpty()) owner(caso.desfaz);
        EXPECT_FALSE(gerado);
        EXPECT_EQ(lancou, caso.mensagem.isEmpty());
        if (!caso.mensagem.isEmpty()) {
            EXPECT_TRUE(dialogs.messageTexts().last().startsWith(caso.mensagem)) << dialogs.messageTexts().last().toStdString();
        }
        EXPECT_EQ(allFileNames(caso.pasta), QStringList());
        EXPECT_EQ(registrados(), kRegistradoAntes);
        EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.cliente_integracao").toInt(), 1);
    }
}

}  // namespace
}  // namespace kavro::test
