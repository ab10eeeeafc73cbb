// "&Processar Retorno" on the main screen, driven as the user drives it with scripted boxes and
// file choosers: the question, the company, the planner's layout, the file, the import screen
// shown only with a list, the route plans searched again, the import screen released.
#include "routing/import/TelaRetornoFixture.h"
#include "routing/import/TextosImportacao.h"

#include "platform/DataSet.h"
#include "routing/import/ModeloInconsistencias.h"
#include "routing/import/LinhasPathfind146.h"
#include "routing/import/TF_ImportacaoPathFindRotas.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>
#include <optional>

using namespace kavro::routing;
using namespace kavro::test::pathfind;
using kavro::platform::ButtonNo;
using kavro::platform::ButtonYes;
using kavro::platform::MessageKind;
using kavro::test::TestDatabase;
using kavro::test::importacao::TelaRetornoTest;
using kavro::test::importacao::kPerguntaRetorno;
using kavro::test::importacao::comoDono;
using kavro::test::importacao::desfazImportacoes;

namespace {

const QString kSelecioneEmpresa = QString::fromUtf8("Atenção! Selecione a empresa que deseja fazer a importação.");

// What the import screen held while it was shown.
struct TelaMostrada {
    QString nome;
    QString titulo;
    // True when the dialog's parent is the main screen under test.
    bool daTelaPrincipal = false;
    // Stays an invalid QVariant when the import screen holds no toll expense, which is different
    // from holding 0.
    QVariant idTipoDespesaPedagio;
    QVariant fretePadrao;
    QStringList linhas;  // "pedido|placa|mensagem" as the grid shows them
};

class ProcessarRetornoTest : public TelaRetornoTest {
protected:
    // Sets the starting point the tests rely on: layout 3, which leads to the Pathfind import,
    // with toll, trip monitoring and integration empty, and company 1 in the session. A test that
    // needs something else changes it before opening the screen.
    void SetUp() override {
        TelaRetornoTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(pasta.isValid());
        comoDono({"UPDATE kavro_ven.parametros SET layout_exportacao_dados = 3, id_tipo_despesa_pedagio = NULL, "
                  "utiliza_monitoramento_viagem = NULL, layout_integracao = NULL"});
        exec("SELECT pkg_kavro.set_empresa(1)");
    }

    // Chooses the planner through the company's parameters; the tests here use 5 for Roadnet and
    // call this before abreTela.
    static void layout(int l) {
        TestDatabase::instance().ownerExec(QString("UPDATE kavro_ven.parametros SET layout_exportacao_dados = %1").arg(l));
    }

    QString gravaRetorno(const QStringList& linhas, const QString& nome = "retorno.txt") {
        return gravaBytes(arquivo(linhas), nome);
    }

    // Writes the bytes untouched, so a test controls line endings and can make an empty file. The
    // QFile closes when it goes out of scope, so the content is on disk before the importer opens
    // the path. The open is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    QString gravaBytes(const QByteArray& bytes, const QString& nome = "retorno.txt") {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    }

    // Answers Yes, chooses `caminho` and records the import screen if it is shown.
    void processa(const QString& caminho) {
        // The answer, the path and the dialog callback must be set before the click, because
        // click() runs the handler to its end before returning. An empty `caminho` plays a
        // cancelled file chooser.
        dialogos.answerNext(ButtonYes);
        dialogos.nextOpenFileName(caminho);
        dialogos.onModal([this](QDialog& d) {
            // Set only when a modal dialog appears. processa does not clear it first, so a test
            // that calls it in a loop has to reset it.
            mostrada = registra(d);
            return int(QDialog::Accepted);
        });
        tela->B_ProcessarRetorno->click();
    }

    // Copies plain values while the dialog is open, because the tests expect the import screen to
    // be gone once the handler ends. No pointer to the dialog or its grid may be kept in the
    // result.
    TelaMostrada registra(QDialog& d) {
        TelaMostrada m;
        m.nome = d.objectName();
        m.titulo = d.windowTitle();
        m.daTelaPrincipal = d.parent() == tela.get();
        // The cast is to the type shared by the Pathfind and Roadnet import screens, so one reader
        // serves both. For another dialog just the name, title and parent are recorded.
        if (auto* importacao = qobject_cast<TF_InconsistenciasImportacao*>(&d)) {
            if (importacao->idTipoDespesaPedagio) m.idTipoDespesaPedagio = *importacao->idTipoDespesaPedagio;
            m.fretePadrao = importacao->fretePadrao;
            const QAbstractItemModel* grade = importacao->cxGridPendentes->model();
            for (int r = 0; r < grade->rowCount(); ++r) {
                QStringList celulas;
                // Takes the display text of each cell, so a row reads like "9100|ABC-1D23|O pedido
                // não é da empresa selecionada." and the comparison also fixes the column order.
                for (int c = 0; c < grade->columnCount(); ++c) celulas << grade->index(r, c).data().toString();
                m.linhas << celulas.join('|');
            }
        }
        return m;
    }

    // Reads the plans from the main screen's own dataset rather than the database, so it shows
    // whether the search after an import really refreshed the list.
    QList<qint64> planosListados() const {
        QList<qint64> ids;
        for (int r = 0; r < tela->qryRetorno->rowCount(); ++r)
            ids << tela->qryRetorno->value(r, "ID_RETORNO_ROTEIRIZADOR").toLongLong();
        return ids;
    }

    // Gives 0 on an empty table, which lets a test tell "no plan was stored" from a real id.
    static qint64 ultimoPlano() {
        return scalar("SELECT COALESCE(max(id_retorno_roteirizador), 0) FROM kavro_ven.retorno_roteirizador")
            .toLongLong();
    }

    QTemporaryDir pasta;
    std::optional<TelaMostrada> mostrada;
};

TEST_F(ProcessarRetornoTest, NaoEncerraSemPerguntarMaisNada) {
    abreTela();
    dialogos.answerNext(ButtonNo);
    tela->B_ProcessarRetorno->click();
    // Exactly one message: after No, neither the company nor the file is asked for.
    ASSERT_EQ(dialogos.messages().size(), 1);
    EXPECT_EQ(dialogos.messages()[0].text, kPerguntaRetorno);
    EXPECT_EQ(dialogos.messages()[0].kind, MessageKind::Confirmation);
    EXPECT_EQ(dialogos.messages()[0].buttons, ButtonYes | ButtonNo);
    EXPECT_EQ(buscasRetorno, 0);
    EXPECT_EQ(restos(), 0);
}

TEST_F(ProcessarRetornoTest, SemEmpresaPerguntaEDepoisPedeAEmpresa) {
    // The session's company is one the user may not work with: the combo shows none.
    exec("SELECT pkg_kavro.set_empresa(2)");
    abreTela();
    // Checks the precondition: with a company in the combo, the handler would go on past the
    // message this test expects.
    ASSERT_EQ(tela->codigoEmpresa(), 0);
    // Focus is put on another field first, so finding it on the company combo afterwards proves
    // that the handler moved it.
    tela->edtDataInicial->setFocus();
    dialogos.answerNext(ButtonYes);
    tela->B_ProcessarRetorno->click();
    ASSERT_EQ(dialogos.messageTexts(), QStringList({kPerguntaRetorno, kSelecioneEmpresa}));
    EXPECT_EQ(dialogos.messages()[1].kind, MessageKind::Information);
    EXPECT_EQ(dialogos.messages()[1].buttons, int(kavro::platform::ButtonOk));
    // focusWidget() of the window gives the child last focused in it, even when the window is not
    // active, so the check does not depend on a window manager.
    EXPECT_EQ(tela->focusWidget(), tela->cmbEmpresa);
    EXPECT_EQ(buscasRetorno, 0);
}

TEST_F(ProcessarRetornoTest, LayoutsSemRetornoEncerramEmSilencio) {
    for (int l : {0, 1, 6}) {
        SCOPED_TRACE(l);
        layout(l);
        abreTela();
        // Drops whatever opening the screen recorded, so the list checked below holds the
        // handler's messages alone.
        dialogos.clear();
        // The button is hidden for these planners, so no click reaches it; its handler, run all
        // the same, asks and then ends.
        EXPECT_FALSE(tela->B_ProcessarRetorno->isEnabled());
        dialogos.answerNext(ButtonYes);
        // click() does nothing on a disabled button, so the signal is emitted directly to run the
        // handler.
        emit tela->B_ProcessarRetorno->clicked();
        EXPECT_EQ(dialogos.messageTexts(), QStringList{kPerguntaRetorno});
        EXPECT_EQ(buscasRetorno, 0);
        EXPECT_TRUE(dialogos.modalShown().isEmpty());
    }
}

TEST_F(ProcessarRetornoTest, CancelarOArquivoNaoImportaNemBuscaDeNovo) {
    abreTela();
    processa(QString());
    EXPECT_EQ(dialogos.messageTexts(), QStringList{kPerguntaRetorno});
    EXPECT_TRUE(dialogos.modalShown().isEmpty());
    // No search shows that cancelling ends before the import; a Pathfind import that fails is
    // still followed by one, as a later test expects.
    EXPECT_EQ(buscasRetorno, 0);
    EXPECT_EQ(restos(), 0);
}

TEST_F(ProcessarRetornoTest, OEscolhedorComecaNaPastaDeExportacaoQuandoElaExiste) {
    const struct {
        QString pasta;
        // An existing folder is passed to the chooser as it is; a missing one and an empty setting
        // both give an empty start folder.
        QString esperada;
    } casos[] = {{pasta.path(), pasta.path()}, {pasta.filePath("nao-existe"), QString()}, {QString(), QString()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pasta.toStdString());
        TestDatabase::instance().ownerExec(
            QString("UPDATE kavro_ven.parametros SET caminho_gravacao_arquivo_exp = '%1'").arg(c.pasta));
        abreTela();
        // Cleared in each case so that the comparison sees the one folder passed by this click.
        dialogos.openFolders.clear();
        // Cancelling is enough, since the start folder is recorded when the chooser opens, and no
        // import is left behind for the next case.
        processa(QString());
        EXPECT_EQ(dialogos.openFolders, QStringList{c.esperada});
    }
}

TEST_F(ProcessarRetornoTest, ArquivoSemInconsistenciasImportaEListaOPlano) {
    abreTela();
    const QString caminho = gravaRetorno({cabecalho("ABC-1D23", "02"), linhaPedido(9001, 1), linhaPedido(9002, 2)},
                                         "rotas do dia.txt");
    processa(caminho);
    EXPECT_EQ(dialogos.messageTexts(), QStringList({kPerguntaRetorno, kSucesso}));
    EXPECT_TRUE(dialogos.modalShown().isEmpty()) << "the list is shown only when there are inconsistencies";
    const qint64 plano = ultimoPlano();
    ASSERT_GT(plano, 0);
    // The stored name has no folder and keeps its spaces. The query has no filter, so it relies on
    // this import's plan being the one in the table.
    EXPECT_EQ(scalar("SELECT nome_arquivo FROM kavro_ven.retorno_roteirizador").toString(), "rotas do dia.txt");
    // Both orders must have received a load list; a count of 1 would mean that a line was lost.
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_pedido IN (9001, 9002) "
                     "AND sequencial_romaneio IS NOT NULL")
                  .toInt(),
              2);
    EXPECT_EQ(buscasRetorno, 1);
    EXPECT_EQ(planosListados(), QList<qint64>{plano});
    EXPECT_EQ(telasVivas<TF_InconsistenciasImportacao>(), 0);
}

TEST_F(ProcessarRetornoTest, ArquivoComInconsistenciasMostraAListaNaTelaDeImportacao) {
    abreTela();
    // 9100 belongs to another company and 9004 is cancelled or rejected, while 9001 between them
    // is good. The refused lines carry plates of their own, PED9100 and PED9004, to tell them
    // apart from the route's plate.
    const QString caminho = gravaRetorno({cabecalho("ABC-1D23", "03"), linhaPedido(9100, 1, 200, "", "", "PED9100"),
                                          linhaPedido(9001, 2), linhaPedido(9004, 3, 200, "", "", "PED9004")});
    processa(caminho);
    EXPECT_EQ(dialogos.messageTexts(), QStringList({kPerguntaRetorno, kComInconsistencias}));
    ASSERT_EQ(dialogos.modalShown(), QList<QString>{"F_ImportacaoPathFindRotas"});
    ASSERT_TRUE(mostrada.has_value());
    EXPECT_EQ(mostrada->titulo, QString::fromUtf8("Importação Pathfind Inconsistências"));
    EXPECT_TRUE(mostrada->daTelaPrincipal);
    // The route's plate, not the order line's.
    EXPECT_EQ(mostrada->linhas, QStringList({QString::fromUtf8("9100|ABC-1D23|O pedido não é da empresa selecionada."),
                                             QString::fromUtf8("9004|ABC-1D23|O pedido está cancelado ou reprovado.")}));
    EXPECT_EQ(restos(), 0);
    EXPECT_EQ(buscasRetorno, 1) << "the route plans are searched again after the list";
    // The good order 9001 does not save the file: with two lines refused, no plan is listed. The
    // Visilog import differs, since there the accepted orders stay placed.
    EXPECT_TRUE(planosListados().isEmpty());
    EXPECT_EQ(telasVivas<TF_InconsistenciasImportacao>(), 0);
}

TEST_F(ProcessarRetornoTest, ErroDaImportacaoSoMostraAsMensagensDoImportadorEBuscaDeNovo) {
    abreTela();
    QString curto = cabecalho("ABC-1D23", "01");
    // Makes the header one character short, which is what the importer's length message reports.
    curto.chop(1);
    processa(gravaRetorno({curto, linhaPedido(9001, 1)}));
    const QStringList textos = dialogos.messageTexts();
    ASSERT_EQ(textos.size(), 3) << textos.join("\n").toStdString();
    EXPECT_EQ(textos[0], kPerguntaRetorno);
    EXPECT_TRUE(textos[1].contains(QString::fromUtf8("Cabeçalho com tamanho diferente de 90"))) << textos[1].toStdString();
    // The importer's own message comes first, then the general prefix with the text of the abort
    // that ended the import.
    EXPECT_EQ(textos[2], QString::fromUtf8(kErroImportacao) + "Operation aborted");
    EXPECT_TRUE(dialogos.modalShown().isEmpty());
    // The error was dealt with inside the import, so the handler goes on to search the plans. The
    // unreadable Roadnet file further down leaves the import instead, and no search follows.
    EXPECT_EQ(buscasRetorno, 1);
    EXPECT_EQ(restos(), 0);
    EXPECT_EQ(telasVivas<TF_InconsistenciasImportacao>(), 0);
}

TEST_F(ProcessarRetornoTest, ATelaDeImportacaoRecebeOPedagioEOFreteDaEmpresa) {
    // An empty toll expense reaches the import screen as 0, but an empty default freight must stay
    // null.
    const struct {
        const char* despesa;
        const char* frete;
        double esperadoDespesa;
        QVariant esperadoFrete;
    } casos[] = {
        {"NULL", "NULL", 0, QVariant()},
        {"12", "'3'", 12, QVariant("3")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.despesa);
        TestDatabase::instance().ownerExec(QString("UPDATE kavro_ven.parametros SET id_tipo_despesa_pedagio = %1, "
                                                   "frete_padrao = %2")
                                               .arg(c.despesa, c.frete));
        abreTela();
        dialogos.clear();
        // Without this the second case could pass on what the first one recorded.
        mostrada.reset();
        // Order 9100 is refused on purpose: the import screen is shown only when there are
        // inconsistencies, and its values can be read only then.
        processa(gravaRetorno({cabecalho("ABC-1D23", "01"), linhaPedido(9100, 1)}));
        ASSERT_TRUE(mostrada.has_value());
        EXPECT_EQ(mostrada->idTipoDespesaPedagio, QVariant(c.esperadoDespesa));
        EXPECT_EQ(mostrada->fretePadrao.toString(), c.esperadoFrete.toString());
        // A null QVariant and an empty string both turn into "", so the text comparison alone
        // would not tell them apart.
        EXPECT_EQ(mostrada->fretePadrao.isNull(), c.esperadoFrete.isNull());
    }
}

TEST_F(ProcessarRetornoTest, OLayoutDeMonitoramentoSoComMonitoramentoDeViagemEIntegracaoPathfind) {
    // Each file is the one its layout reads: the other layout's import would refuse it or leave
    // the monitoring route out.
    const struct {
        const char* utiliza;
        const char* integracao;
        bool monitoramento;
    } casos[] = {
        {"1", "'P'", true},
        {"1", "'X'", false},
        {"0", "'P'", false},
        {"NULL", "NULL", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.utiliza) + "/" + c.integracao);
        // Every case imports the same orders 9001 and 9002, so the earlier import has to be undone
        // first. The monitoring columns are cleared as well, or the first case's ROTA-MON-0001
        // could show up in the later ones.
        desfazImportacoes();
        comoDono({"UPDATE kavro_ven.pedido SET rota_monitoramento_id = NULL, rota_monitoramento_codigo = NULL, "
                  "rota_monitoramento_poi = NULL"});
        comoDono({qPrintable(QString("UPDATE kavro_ven.parametros SET utiliza_monitoramento_viagem = %1, "
                                     "layout_integracao = %2")
                                 .arg(c.utiliza, c.integracao))});
        abreTela();
        dialogos.clear();
        const QStringList linhas =
            c.monitoramento ? QStringList({cabecalho("ABC-1D23", "02"), linhaPedido146(9001, 1), linhaPedido146(9002, 2)})
                            : QStringList({cabecalho("ABC-1D23", "02"), linhaPedido(9001, 1), linhaPedido(9002, 2)});
        processa(gravaRetorno(linhas));
        EXPECT_EQ(dialogos.messageTexts(), QStringList({kPerguntaRetorno, kSucesso}));
        // COALESCE matters here: joining a null with || gives null and string_agg skips nulls, so
        // an order without a monitoring route would vanish instead of showing "-".
        EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido || ':' || COALESCE(rota_monitoramento_id, '-'), ',' "
                         "ORDER BY sequencial_pedido) FROM kavro_ven.pedido WHERE sequencial_pedido IN (9001, 9002)")
                      .toString(),
                  c.monitoramento ? "9001:ROTA-MON-0001,9002:ROTA-MON-0001" : "9001:-,9002:-");
        EXPECT_EQ(planosListados(), QList<qint64>{ultimoPlano()});
    }
}

TEST_F(ProcessarRetornoTest, RoadnetImportaEListaOPlano) {
    layout(5);
    abreTela();
    // The lines name 9002 first and 9001 second, against the numeric order, so the result shows
    // that the position comes from the file: 9002 gets 1/1 and 9001 gets 2/2, as in the third
    // field.
    processa(gravaBytes("ABC-1D23;12,5;1;2024-05-20;9002;7\r\nABC-1D23;12,5;2;2024-05-20;9001;7\r\n"));
    EXPECT_EQ(dialogos.messageTexts(), QStringList({kPerguntaRetorno, kSucesso}));
    EXPECT_TRUE(dialogos.modalShown().isEmpty());
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido || ':' || ordem_carregamento || '/' || ordem_entrega, ',' "
                     "ORDER BY sequencial_pedido) FROM kavro_ven.pedido WHERE sequencial_pedido IN (9001, 9002)")
                  .toString(),
              "9001:2/2,9002:1/1");
    EXPECT_EQ(planosListados(), QList<qint64>{ultimoPlano()});
    EXPECT_EQ(telasVivas<TF_InconsistenciasImportacao>(), 0);
}

TEST_F(ProcessarRetornoTest, RoadnetComInconsistenciasMostraAListaDaTelaRoadnet) {
    layout(5);
    abreTela();
    // 9001 is good and 9005 is refused. Just the refused order is listed, and the good one must
    // leave nothing stored either.
    processa(gravaBytes("ABC-1D23;12,5;1;2024-05-20;9001;7\r\nABC-1D23;12,5;2;2024-05-20;9005;7\r\n"));
    EXPECT_EQ(dialogos.messageTexts(), QStringList({kPerguntaRetorno, kComInconsistencias}));
    ASSERT_EQ(dialogos.modalShown(), QList<QString>{"F_ImportacaoRoadnetRotas"});
    ASSERT_TRUE(mostrada.has_value());
    EXPECT_EQ(mostrada->titulo, QString::fromUtf8("Importação Roadnet Inconsistências"));
    EXPECT_TRUE(mostrada->daTelaPrincipal);
    EXPECT_EQ(mostrada->linhas, QStringList{QString::fromUtf8("9005|ABC-1D23|O pedido está cancelado ou reprovado.")});
    EXPECT_EQ(restos(), 0);
    EXPECT_EQ(buscasRetorno, 1);
    EXPECT_EQ(telasVivas<TF_InconsistenciasImportacao>(), 0);
}

TEST_F(ProcessarRetornoTest, RoadnetIlegivelVaiAoDialogoDeErroSemBuscarDeNovo) {
    layout(5);
    // The path of the second case is never created; the scripted chooser returns it all the same,
    // which reaches the failure to open.
    const struct {
        const char* nome;
        bool cria;
        const char* inicio;
    } casos[] = {
        {"vazio.txt", true, "O arquivo de retorno está vazio."},
        {"inexistente.txt", false, "Não foi possível abrir o arquivo de retorno "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        abreTela();
        dialogos.clear();
        const QString caminho = c.cria ? gravaBytes(QByteArray(), c.nome) : pasta.filePath(c.nome);
        processa(caminho);
        // The question and one error. The size is asserted because the next checks index the
        // second message.
        ASSERT_EQ(dialogos.messages().size(), 2) << dialogos.messageTexts().join("\n").toStdString();
        EXPECT_EQ(dialogos.messages()[1].kind, MessageKind::Error);
        // Compares the beginning, since the text for a file that cannot be opened goes on after
        // this prefix.
        EXPECT_TRUE(dialogos.messages()[1].text.startsWith(QString::fromUtf8(c.inicio)))
            << dialogos.messages()[1].text.toStdString();
        EXPECT_TRUE(dialogos.modalShown().isEmpty());
        EXPECT_EQ(buscasRetorno, 0) << "an error that leaves the import is not followed by the search";
        EXPECT_EQ(telasVivas<TF_InconsistenciasImportacao>(), 0) << "the import screen is released on the way out";
        EXPECT_EQ(restos(), 0);
    }
}

}  // namespace
