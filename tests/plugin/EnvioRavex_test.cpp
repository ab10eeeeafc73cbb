// "Enviar" in the library as the host loads it, for a Ravex company: the user picks company 4,
// searches, ticks an order and presses "Enviar"; the trip-monitoring screen sends it to the
// (loopback) Ravex service and then shows its coloured log modally; the order is recorded as
// sent and leaves the pending list.
#include "PluginFixture.h"
#include "routing/FixturePedidos.h"
#include "simulator/ServidorFalso.h"
#include "support/QueuedInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>

namespace kavro::test {
namespace {

using namespace pedidos;

// The order's number, also reused as its item's id. It is the only order the fixture inserts,
// which is why marcaOPedido can insist on exactly one pending row.
constexpr qint64 kPedido = 8101;

// One line of the monitoring screen's log: its text and colour.
struct LinhaLog {
    QString texto;
    QString cor;
};

// Walks the document block by block and copies text and colour out, so the result can still be
// checked after the dialog has closed. Blank blocks are skipped, and a window without memoRetorno
// gives an empty list, which later fails the search for the success line.
std::vector<LinhaLog> linhasDoLogEnvio(QWidget& tela) {
    std::vector<LinhaLog> linhas;
    auto* memo = tela.findChild<QTextEdit*>("memoRetorno");
    if (!memo) return linhas;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty()) continue;
        QString cor;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid() && !it.fragment().text().isEmpty()) {
                // The first fragment with text decides the colour of the whole line. Text with no
                // foreground set has Qt's default black brush, so it reads as "#000000" like text
                // painted black.
                cor = it.fragment().charFormat().foreground().color().name();
                break;
            }
        linhas.push_back({b.text(), cor});
    }
    return linhas;
}

// The raw strings close around the id, so aceita("PED-9") answers {"success":true,"data":"PED-9"}.
// The id goes in unescaped and must not contain quotes or backslashes.
simulator::RespostaRoteirizada aceita(const std::string& id) {
    simulator::RespostaRoteirizada r;
    r.corpo = R"({"success":true,"data":")" + id + R"("})";
    return r;
}

// SetUp rebuilds company 4, its API and one order before each test; marcaOPedido brings the screen
// to the point where "Enviar" can be pressed, and the two read helpers tell what reached the
// service and what was recorded in the database.
class EnvioRavexTest : public PluginFixture {
protected:
    static void SetUpTestSuite() {
        criaCadastrosBase();
    }

    void SetUp() override {
        PluginFixture::SetUp();
        apagaPedidos();
        // What points to the API, its resources and the parameters' id_api_ravex, is cleared
        // before the API row itself. The insert below can then use id 1 again in every test.
        owner("DELETE FROM kavro_mat.integracao_log; DELETE FROM kavro_mat.integracao_recurso; "
              "UPDATE kavro_ven.parametros SET id_api_ravex = NULL; DELETE FROM kavro_mat.integracao_api");
        // Company 4 plans with Ravex (layout 4) and follows its trips with Ravex ('X') on API 1,
        // the loopback fake.
        owner(QString(R"(
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (4, 'Distribuidora Ravex') ON CONFLICT DO NOTHING;
INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES (%1, 4) ON CONFLICT DO NOTHING;
INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, dominio, usuario, senha, url)
  VALUES (1, 'Ravex', 'OPERACAO-1', 'usuario.teste', 'senha-de-teste', %2);
INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure, frequencia)
  VALUES (1, 1, 'Authenticate', '/oauth/token', 0), (2, 1, 'enviarPedido', '/api/pedido', 0),
         (3, 1, 'enviarItensPedido', '/api/pedido/:id_pedido/itens', 0);
DELETE FROM kavro_ven.parametros WHERE codigo_empresa = 4;
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro,
                                  frete_padrao, layout_integracao, id_api_ravex, id_empresa_ravex, id_embarcador_ravex)
  VALUES (4, 4, 'L', 'E', 'C', 'X', 1, '10', '20');
UPDATE kavro_fin.tipo_cliente SET id_integracao_ravex = 'GR-1' WHERE sequencial_tipo_cliente = 5;
UPDATE kavro_fin.cliente SET id_integracao_ravex = 'PR-1', id_uf_ravex = 'UF-SP', id_cidade_ravex = 'CID-SP'
 WHERE codigo_cliente = 100;
UPDATE kavro_ven.produto SET id_integracao_ravex = 'PROD-A' WHERE sequencial_produto = 2;
)")
                  .arg(literal(TestDatabase::instance().env().user), literal(QString::fromStdString(servidor.base()))));
        // The issue date comes from the database's clock, not the test machine's, because
        // marcaOPedido searches without setting a period and the order has to turn up.
        const QString hoje = scalar("SELECT kavro.sysdate()").toDateTime().date().toString(Qt::ISODate);
        inserePedido({.id = kPedido, .empresa = 4, .emissao = hoje, .cliente = 100});
        insereItem(kPedido, {.id = kPedido, .produto = 2, .tipoUnidade = "U", .quantidade = 3, .valorUnitario = 4.5});

        simulator::RespostaRoteirizada token;
        token.corpo = R"({"access_token":"token-de-teste","token_type":"bearer","expires_in":7200})";
        servidor.responde("POST", "/oauth/token", token);
        servidor.responde("POST", "/api/pedido", aceita("PED-9"));
        // This path holds the id returned for the order, PED-9, in place of :id_pedido. Items sent
        // under the local number 8101 would not reach this answer.
        servidor.responde("POST", "/api/pedido/PED-9/itens", aceita("IT-1"));
    }

    void TearDown() override {
        PluginFixture::TearDown();
        apagaPedidos();
    }

    // Company 4 chosen, its pending orders searched and the one order ticked, as the user does.
    static void marcaOPedido(QWidget* tela) {
        auto* empresa = childNamed<QComboBox>(tela, "cmbEmpresa");
        const int indice = empresa->findData(4);
        // A fatal assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_GE(indice, 0);
        empresa->setCurrentIndex(indice);
        // Qt emits activated only for a choice made by the user; setCurrentIndex alone does not,
        // so the signal is emitted by hand.
        emit empresa->activated(indice);
        // The caption shows that the screen has switched to company 4's way of sending before
        // anything is searched.
        ASSERT_EQ(childNamed<QAbstractButton>(tela, "B_Gerar")->text(), "Enviar");
        childNamed<QAbstractButton>(tela, "B_Localizar")->click();
        auto* grade = childNamed<QAbstractItemView>(tela, "cxGridPendentes");
        ASSERT_EQ(grade->model()->rowCount(), 1);
        grade->model()->setData(grade->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    }

    // Lists the requests in order of arrival. The tests compare the whole vector, so a missing,
    // repeated or reordered request fails.
    std::vector<std::string> caminhosRecebidos() const {
        std::vector<std::string> caminhos;
        for (const auto& r : servidor.recebidas()) caminhos.push_back(r.metodo + " " + r.caminhoDecodificado);
        return caminhos;
    }

    static QString situacaoIntegracao(qint64 pedido) {
        return scalar("SELECT situacao_integracao FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = :p",
                      {{"p", pedido}})
            .toString();
    }

    // Each test gets a new fixture object and so a new fake, whose request list starts empty. As a
    // member it outlives TearDown.
    simulator::ServidorFalso servidor;
};

TEST_F(EnvioRavexTest, EnviarMostraOLogColoridoEMarcaOPedidoComoEnviado) {
    QWidget* tela = openMainScreen();
    ASSERT_NE(tela, nullptr);
    ASSERT_NO_FATAL_FAILURE(marcaOPedido(tela));
    auto* gerar = childNamed<QAbstractButton>(tela, "B_Gerar");
    auto* grade = childNamed<QAbstractItemView>(tela, "cxGridPendentes");

    QString nomeModal;
    // Starts as true so that a handler that never ran, or a screen without pnlRomaneio, fails the
    // check below instead of passing unnoticed.
    bool cabecalhoVisivel = true;
    bool enviadoAntesDoLog = false;
    std::vector<LinhaLog> log;
    // Registered before the click because the log is modal: the click returns only once this
    // handler has closed it.
    answers.then([&](QWidget& janela) {
        nomeModal = janela.objectName();
        if (QWidget* cabecalho = janela.findChild<QWidget*>("pnlRomaneio")) cabecalhoVisivel = cabecalho->isVisible();
        // Queried while the log is still open, which proves that the order was recorded as sent
        // before the user sees the result.
        enviadoAntesDoLog = situacaoIntegracao(kPedido) == "E";
        log = linhasDoLogEnvio(janela);
        if (auto* dialogo = qobject_cast<QDialog*>(&janela)) dialogo->reject();
    });

    gerar->click();

    EXPECT_EQ(nomeModal, "F_IntegracaoMonitoramentoViagens");
    EXPECT_FALSE(cabecalhoVisivel);
    EXPECT_TRUE(enviadoAntesDoLog);
    EXPECT_EQ(caminhosRecebidos(),
              (std::vector<std::string>{"POST /oauth/token", "POST /api/pedido", "POST /api/pedido/PED-9/itens"}));
    // The success line in green, among black ones.
    const auto sucesso = std::find_if(log.begin(), log.end(), [](const LinhaLog& l) {
        return l.texto == QString("Pedido %1 integrado com sucesso...").arg(kPedido);
    });
    // Fatal, since the next line dereferences the iterator.
    ASSERT_NE(sucesso, log.end());
    EXPECT_EQ(sucesso->cor, "#008000");
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const LinhaLog& l) { return l.cor == "#000000"; }));
    // The access token handed out by the fake must not show up in any line the user can read.
    for (const LinhaLog& l : log) EXPECT_FALSE(l.texto.contains("token-de-teste")) << l.texto.toStdString();

    EXPECT_EQ(situacaoIntegracao(kPedido), "E");
    EXPECT_EQ(grade->model()->rowCount(), 0) << "the lists were searched again";
    EXPECT_EQ(shownWindow("F_IntegracaoMonitoramentoViagens"), nullptr);
}

// A double click on "Enviar" (the second click queued while the first one's send runs): the
// order is sent once and the log shown once. Pressed again after the log was closed, it runs and
// finds nothing ticked.
TEST_F(EnvioRavexTest, EnviarPressionadoDuasVezesEnviaUmaVez) {
    QWidget* tela = openMainScreen();
    ASSERT_NE(tela, nullptr);
    tela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    ASSERT_NO_FATAL_FAILURE(marcaOPedido(tela));
    auto* gerar = childNamed<QAbstractButton>(tela, "B_Gerar");
    // One answer for one log: a second send would bring up a window that has no handler here.
    answers.then([](QWidget& janela) {
        if (auto* dialogo = qobject_cast<QDialog*>(&janela)) dialogo->reject();
    });

    // The click posted here is the second press. It waits in the event queue while clickNow starts
    // the first send, and must then have no effect.
    postClick(*gerar);
    clickNow(*gerar);
    // Leaves time for a late click to be delivered; without the wait, a second send could start
    // after the checks and go unseen.
    QTest::qWait(250);
    QCoreApplication::processEvents();

    EXPECT_EQ(caminhosRecebidos(),
              (std::vector<std::string>{"POST /oauth/token", "POST /api/pedido", "POST /api/pedido/PED-9/itens"}));
    EXPECT_EQ(answers.shown(), QStringList({"F_IntegracaoMonitoramentoViagens"}));
    EXPECT_EQ(situacaoIntegracao(kPedido), "E");

    answers.press(QMessageBox::Ok);
    clickNow(*gerar);
    EXPECT_EQ(answers.shown().last(), "É necessário selecionar ao menos um pedido. Por favor verifique.");
    // The count covers the whole test: the three requests of the first send, and none added by the
    // last press, not even for a token.
    EXPECT_EQ(servidor.recebidas().size(), 3u);
}

}  // namespace
}  // namespace kavro::test
