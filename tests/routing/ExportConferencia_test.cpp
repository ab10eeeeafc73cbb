// Whatever rows it is handed, an export run (generic, Visilog, Pathfind, Roadnet; "&Gerar" on
// pending orders and the re-send of sent ones) records as sent exactly the orders its files carry,
// all of them orders of its company: otherwise nothing is recorded, no file is published, and the
// message names the orders left out.
#include "platform/Errors.h"
#include "routing/FixtureRoadnet.h"
#include "routing/FixtureVisilog.h"
#include "routing/export/ExportacaoPedidos.h"
#include "routing/export/ReenvioPedidos.h"
#include "support/DatabaseTest.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

namespace kavro::test {
namespace {

using namespace exportacao;
using platform::ButtonYes;

// Company 2 with order 9101 of customer 200 (an item of P10), and order 9005 of company 1 that has
// no item, so the planners' order queries (one line per order with its items) leave it out.
void criaOutraEmpresaEPedidoSemItens() {
    owner(R"(
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (2, 'Outra Empresa');
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro)
  VALUES (2, 3, 'L', 'E');
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              data_entrega, codigo_cliente, codigo_representante, id_categoria_pedido)
  VALUES (9101, 2, 601, 1, 'L', '2024-05-15', '2024-05-20', 200, 7, 1),
         (9005, 1, 505, 1, 'L', '2024-05-15', '2024-05-20', 200, 7, 1);
INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, expedido,
                                   tipo_unidade_medida, quantidade, valor_unitario)
  VALUES (101, 9101, 10, 0, 'U', 3, 50);
)");
}

enum class Execucao { Exportacao, Reenvio };

class ExportConferenciaTest : public ExportacaoTest {
protected:
    static void SetUpTestSuite() {
        roadnet::criaCadastrosRoadnetNoDia();
        criaOutraEmpresaEPedidoSemItens();
    }

    void SetUp() override {
        ExportacaoTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        preparaExportacao(1, pasta.path());
    }

    // The run of company 1 in `layout` over these ticked orders (rows as the pending list or the
    // sent list gives them); the re-send finds them all sent earlier in ANTIGO.txt.
    void executa(Execucao execucao, int layout, const QList<qint64>& pedidos) {
        // Each run starts from an empty folder, whatever an earlier case left there.
        for (const QString& arquivo : allFileNames(pasta.path())) QFile::remove(pasta.filePath(arquivo));
        apagaIntegracao();
        defineLayout(layout, pasta.path());
        abreParametros(parametros);
        if (layout == 2) {
            QList<visilog::LinhaVisilog> linhas;
            for (qint64 p : pedidos) linhas << visilog::LinhaVisilog{.pedido = p};
            visilog::abreLinhas(pendentes, linhas);
        } else {
            QList<LinhaPendente> linhas;
            for (qint64 p : pedidos) linhas << LinhaPendente{.pedido = p};
            abrePendentes(pendentes, linhas);
        }
        if (execucao == Execucao::Reenvio)
            for (qint64 p : pedidos)
                owner(QString("INSERT INTO kavro_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, "
                              "situacao_pedido, situacao_integracao, nome_arquivo) VALUES (%1, %1, 'L', 'E', 'ANTIGO.txt')")
                          .arg(p));
        antes = registrados();
        ScriptedDialogs dialogs;
        dialogs.answerNext(ButtonYes);
        try {
            if (execucao == Execucao::Exportacao)
                registrou = routing::geraArquivosRemessa(contexto);
            else
                registrou = routing::geraArquivosReenvio(contexto);
        } catch (const AppError& e) {
            erro = e.message();
        }
        mensagens = dialogs.messageTexts();
    }

    static QString registrados() {
        return scalar("SELECT coalesce(string_agg(sequencial_pedido || ':' || nome_arquivo, ',' ORDER BY sequencial_pedido), '') "
                      "FROM kavro_ven.pedido_integracao")
                   .toString() +
               "|" +
               scalar("SELECT count(*) FROM kavro_ven.cliente_integracao").toString();
    }

    QString antes;
    bool registrou = false;
    QString erro;
    QStringList mensagens;
};

struct CasoConferencia {
    const char* nome;
    Execucao execucao;
    int layout;
};

const CasoConferencia kTodasAsExecucoes[] = {
    {"generic export", Execucao::Exportacao, 1},  {"Visilog export", Execucao::Exportacao, 2},
    {"Pathfind export", Execucao::Exportacao, 3}, {"Roadnet export", Execucao::Exportacao, 5},
    {"generic re-send", Execucao::Reenvio, 1},    {"Visilog re-send", Execucao::Reenvio, 2},
    {"Pathfind re-send", Execucao::Reenvio, 3},   {"Roadnet re-send", Execucao::Reenvio, 5},
};

// Rows of company 2's list handed to company 1's run (a list left on screen after the company
// changed): the generic and Visilog files would carry 9101 in company 1's folder, the planners'
// queries leave it out of company 1's files; either way nothing is recorded or published.
TEST_F(ExportConferenciaTest, AnOrderOfAnotherCompanyStopsTheRunWithNothingRecordedOrPublished) {
    for (const CasoConferencia& caso : kTodasAsExecucoes) {
        SCOPED_TRACE(caso.nome);
        erro.clear();
        executa(caso.execucao, caso.layout, {9001, 9101});
        EXPECT_FALSE(registrou);
        EXPECT_TRUE(erro.contains("9101") && erro.contains("empresa 1")) << erro.toStdString();
        EXPECT_FALSE(erro.contains("9001")) << erro.toStdString();
        EXPECT_TRUE(erro.endsWith(routing::kNenhumPedidoRegistrado)) << erro.toStdString();
        // No success is claimed for the run nor for any of its writers' files: only the question.
        EXPECT_EQ(mensagens.size(), 1) << mensagens.join(" / ").toStdString();
        EXPECT_EQ(allFileNames(pasta.path()), QStringList());
        EXPECT_EQ(registrados(), antes);
    }
}

// An order of the company that the planner's order file does not carry (no item: the order query
// leaves it out) is named, and its run records nothing.
TEST_F(ExportConferenciaTest, AnOrderTheOrderFileDoesNotCarryStopsTheRunWithNothingRecordedOrPublished) {
    for (const CasoConferencia& caso : kTodasAsExecucoes) {
        if (caso.layout != 3 && caso.layout != 5) continue;
        SCOPED_TRACE(caso.nome);
        erro.clear();
        executa(caso.execucao, caso.layout, {9001, 9005});
        EXPECT_FALSE(registrou);
        EXPECT_TRUE(erro.startsWith("Os arquivos gerados não contêm o pedido 9005.")) << erro.toStdString();
        EXPECT_TRUE(erro.endsWith(routing::kNenhumPedidoRegistrado)) << erro.toStdString();
        EXPECT_EQ(mensagens.size(), 1) << mensagens.join(" / ").toStdString();  // only the question
        EXPECT_EQ(allFileNames(pasta.path()), QStringList());
        EXPECT_EQ(registrados(), antes);
    }
}

// The guard lets every sound run through: the orders are recorded under the run's file.
TEST_F(ExportConferenciaTest, TheOrdersTheFilesCarryAreRecorded) {
    for (const CasoConferencia& caso : kTodasAsExecucoes) {
        SCOPED_TRACE(caso.nome);
        erro.clear();
        executa(caso.execucao, caso.layout, {9001, 9002});
        EXPECT_TRUE(registrou) << erro.toStdString();
        EXPECT_FALSE(allFileNames(pasta.path()).isEmpty());
        EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido_integracao WHERE nome_arquivo <> 'ANTIGO.txt'").toInt(), 2);
    }
}

}  // namespace
}  // namespace kavro::test
