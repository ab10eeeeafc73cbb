// The monitoring screen: captions by layout, its components, the header, the "Cancela" question,
// the failure line and pending log row of each button, the validation's refusal, and the
// refusal to close while an action runs.
#include "monitoring/core/FixtureMonitoramento.h"
#include "support/QStringPrinter.h"

#include "monitoring/ravex/OperacoesRavexCadastros.h"
#include "platform/DataSet.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>


using namespace kavro;
using namespace kavro::test;
using namespace kavro::test::monitoramento;
using monitoring::TF_IntegracaoMonitoramentoViagens;

namespace {

// The authentication logs this text in two of the cases tested below: when the layout gives no
// API, so that the Authenticate resource is not found, and when the API has no password. It is
// compared as a whole string.
const QString kSemCredenciais = "Atenção, recurso login não parametrizado no Console de Integração";
// Expected when the company's layout is Ravex but its Ravex API id is null; the action then stops
// before it tries to authenticate.
const QString kApiNaoParametrizada =
    "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos Parâmetros "
    "Comerciais, aba Sistema Monitoramento";
// Colours are compared as the text that QColor::name() gives, so both sides of a comparison must
// go through name().
const QString kPreto = QColor(Qt::black).name();
const QString kVermelho = QColor(Qt::red).name();

using Handler = void (TF_IntegracaoMonitoramentoViagens::*)();

// Every line of the progress log, empty ones included (an empty red line is a line too).
QStringList todasLinhas(const TF_IntegracaoMonitoramentoViagens& tela) {
    // Splitting an empty string would give a list with one empty entry, so a log with nothing in
    // it is answered here as an empty list. That lets the tests tell "nothing written" from "one
    // line written".
    if (tela.memoRetorno->document()->isEmpty()) return {};
    return tela.memoRetorno->document()->toPlainText().split('\n');
}

// Reads the colour from the format of the last block instead of from its text, so it works even if
// that line has no characters. A block without a colour of its own reads as black, the default
// brush colour.
QString corUltimaLinha(const TF_IntegracaoMonitoramentoViagens& tela) {
    return tela.memoRetorno->document()->lastBlock().charFormat().foreground().color().name();
}

// Gives the tests two starting points: a configuration in which no action gets past the
// authentication, and a screen that has already loaded its data.
class TelaMonitoramento : public FixtureMonitoramento {
protected:
    // Company 4 on Ravex whose API has no password: every action stops at the authentication.
    void configuraSemSenha() {
        // The null password is what stops the action. The Authenticate resource does exist, with
        // id 1, so the failure has a resource to be logged under and the pending rows expected
        // below carry that id.
        criaApi({.id = 1, .senha = QVariant()});
        criaRecurso({.id = 1, .api = 1, .nome = "Authenticate", .caminho = "/oauth/token"});
        configuraEmpresa({});
    }
    // Calls FormShow directly, which loads the screen without putting a window up; a test that
    // depends on real visibility must also call show(). The 0 is the API id the screen starts
    // with, before FormShow looks at the company's layout.
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> telaMostrada() {
        auto tela = novaTela(4, 0);
        tela->FormShow();
        return tela;
    }
};

TEST_F(TelaMonitoramento, CaptionAndApiFollowTheCompanysLayout) {
    // Each layout's API gets an id of its own, so taking the wrong column shows at once: with all
    // four set, "X" must give 1, "P" 2, "T" 3 and "A" 4. A null layout and the unknown "Z" must
    // leave the starting 0 and the caption without a suffix.
    for (qint64 id : {1, 2, 3, 4}) criaApi({.id = id});
    struct Caso {
        QVariant layout;
        int idApi;
        QString titulo;
    };
    const QString base = "Integração Monioramento de Viagem";
    const Caso casos[] = {
        {"P", 2, base + " - PathFind"}, {"T", 3, base + " - Trafegus"}, {"X", 1, base + " - Ravex"},
        {"A", 4, base + " - ApisulLog"}, {QVariant(), 0, base},          {"Z", 0, base},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout.toString().toStdString());
        // The company is configured again before each new screen, with all four API ids present
        // every time, so the layout alone decides the result.
        configuraEmpresa({.layout = c.layout, .idApiRavex = 1, .idApiPathfind = 2, .idApiTrafegus = 3, .idApiApisul = 4});
        auto tela = novaTela(4, 0);
        tela->FormShow();
        EXPECT_EQ(tela->vIdApi, c.idApi);
        EXPECT_EQ(tela->windowTitle(), c.titulo);
        EXPECT_EQ(tela->layoutIntegracao(), c.layout.toString());
    }
}

TEST_F(TelaMonitoramento, AnUnknownLayoutKeepsTheApiAlreadySet) {
    criaApi({.id = 1});
    configuraEmpresa({.layout = "Z"});
    // No API 7 is created here, so a 7 after FormShow can only be the value passed to novaTela,
    // kept because "Z" selects nothing.
    auto tela = novaTela(4, 7);
    tela->FormShow();
    EXPECT_EQ(tela->vIdApi, 7);
}

TEST_F(TelaMonitoramento, WithoutALayoutTheAuthenticationFindsNoResourceAndNothingIsLogged) {
    configuraRavex();
    configuraEmpresa({.layout = QVariant()});
    auto tela = telaMostrada();
    // The text of the third expected line contains "API 0", so the test stops here if the screen
    // starts from another id.
    ASSERT_EQ(tela->vIdApi, 0);
    tela->btnEnviaPedidosClick();
    const std::vector<LinhaTela> esperadas = {
        {"Executando Autenticação", kPreto, false},
        {kSemCredenciais, kVermelho, true},
        {"Atenção, recurso Authenticate não parametrizado na API 0, verifique no console de Integração.", kVermelho, true},
        {"Operation aborted", kPreto, false},
    };
    EXPECT_EQ(linhas(*tela), esperadas);
    // No resource was found, so there is none to log the failure under. With the password missing
    // instead, resource 1 is found and the same button does leave a row.
    EXPECT_TRUE(logs().empty());
    // The action gave up before it sent anything to the fake server.
    EXPECT_TRUE(servidor.recebidas().empty());
}

TEST_F(TelaMonitoramento, ComponentsCarryTheirNamesCaptionsAndStartVisibility) {
    auto tela = novaTela();
    EXPECT_EQ(tela->objectName(), "F_IntegracaoMonitoramentoViagens");
    EXPECT_EQ(tela->windowTitle(), "Integração Monioramento de Viagem");
    EXPECT_EQ(tela->size(), QSize(809, 468));
    EXPECT_EQ(tela->palette().color(QPalette::Window), QColor(Qt::white));
    struct Botao {
        const char* nome;
        QString legenda;
        bool visivel;
        bool azul;
    };
    // Three buttons start visible and the other seven hidden. The last column marks the two whose
    // caption is blue.
    const Botao botoes[] = {
        {"btn_Envia", "Envia", true, false},
        {"btnCorrige", "Resolve", true, false},
        {"btnCancela", "Cancela", true, false},
        {"btnEnviaCarga", "Envia Carga", false, false},
        {"btnProcessaRetorno", "Processa Retorno", false, false},
        {"btnCancelaRota", "Cancelar Rotas", false, false},
        {"btnEnviaPedidos", "Envia Pedidos", false, false},
        {"btnApisulEnvia", "Envia Apisul", false, true},
        {"btnApisulCancela", "Cancela Apisul", false, false},
        {"btnApisulBusca", "Busca Apisul", false, true},
    };
    for (const Botao& b : botoes) {
        SCOPED_TRACE(b.nome);
        // The search starts at the operations panel, so a button placed under another panel counts
        // as missing.
        auto* botao = tela->pnlOperacoes->findChild<QPushButton*>(b.nome);
        ASSERT_NE(botao, nullptr);
        EXPECT_EQ(botao->text(), b.legenda);
        // The window is never shown in this test, so isVisible() would be false for every button.
        // isHidden() tells whether the button itself was hidden explicitly.
        EXPECT_EQ(!botao->isHidden(), b.visivel);
        // Comparing the two booleans checks both directions: the Apisul send and search buttons
        // must be blue and the other eight must not be.
        EXPECT_EQ(botao->palette().color(QPalette::ButtonText) == QColor(Qt::blue), b.azul);
    }
    QStringList rotulos;
    // The captions are looked up by their text, while the data labels further down are looked up
    // by object name.
    for (auto* l : tela->pnlRomaneio->findChildren<QLabel*>()) rotulos << l->text();
    for (const char* r : {"Romaneio:", "Transportador:", "Placa:"}) EXPECT_TRUE(rotulos.contains(r)) << r;
    for (const char* nome : {"dbRomaneio", "dbCodTransportador", "dbTransportador", "dbPlaca"}) {
        auto* l = tela->pnlRomaneio->findChild<QLabel*>(nome);
        ASSERT_NE(l, nullptr) << nome;
        EXPECT_TRUE(l->font().bold()) << nome;
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 128)) << nome;
    }
    const QList<QLabel*> operacoes = tela->pnlOperacoes->findChildren<QLabel*>();
    // The panel must hold exactly one label, which makes front() the heading whatever the order of
    // the children.
    ASSERT_EQ(operacoes.size(), 1);
    EXPECT_EQ(operacoes.front()->text(), "Operações");
    EXPECT_TRUE(operacoes.front()->font().bold());

    auto* grupo = tela->pnlProgresso->findChild<QGroupBox*>();
    ASSERT_NE(grupo, nullptr);
    EXPECT_EQ(grupo->title(), " Progresso ");
    EXPECT_EQ(tela->memoRetorno->parentWidget(), grupo);
    EXPECT_TRUE(tela->memoRetorno->isReadOnly());
    EXPECT_TRUE(tela->memoRetorno->acceptRichText());
    EXPECT_EQ(tela->mmRequest->parentWidget(), grupo);
    EXPECT_TRUE(tela->mmRequest->isHidden());
    // Looking up each widget by its own object name must lead back to the same pointer. Another
    // widget with that name, found earlier in the tree, would fail the check.
    for (auto* w : std::initializer_list<QWidget*>{tela->pnlRomaneio, tela->pnlProgresso, tela->memoRetorno,
                                                   tela->mmRequest, tela->pnlOperacoes})
        EXPECT_EQ(tela->findChild<QWidget*>(w->objectName()), w) << w->objectName().toStdString();

    // Checks only that each query can be reached by name; none of them has to be open at this
    // point.
    for (const char* nome : {"Q_Parametros", "Q_ParametrosIntegracao", "Q_ValidaToken", "Q_ValidaStatusRomaneio",
                             "Q_ValidaRotaIdRomaneio", "Q_ValidaRotaMonitoramentoPOI", "Q_Romaneio", "Q_Pedido",
                             "Q_ValidaClienteRavex", "Q_ItemPedido", "Q_PedidoIntegracao", "Q_TipoVeiculo", "Q_Veiculo",
                             "Q_Peso"})
        EXPECT_NE(tela->consulta(nome), nullptr) << nome;
}

TEST_F(TelaMonitoramento, TheGlobalPointerIsClearedWithTheScreenItNames) {
    auto tela = novaTela();
    // The test sets the global pointer itself, so it does not depend on who normally fills it in.
    monitoring::F_IntegracaoMonitoramentoViagens = tela.get();
    auto outra = novaTela();
    // Destroying a screen that the global does not name must leave the pointer alone. A destructor
    // that cleared it without comparing would fail on the next line.
    outra.reset();
    EXPECT_EQ(monitoring::F_IntegracaoMonitoramentoViagens, tela.get());
    tela.reset();
    EXPECT_EQ(monitoring::F_IntegracaoMonitoramentoViagens, nullptr);
}

TEST_F(TelaMonitoramento, TheHeaderShowsTheLoadListItsDriverAndPlate) {
    configuraRavex();
    // The driver is known by two numbers: 77 is the employee code and 501 the entity that holds
    // the tax number. The header shows one or the other depending on the layout.
    asOwner("INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj) VALUES (501, '12345678901')");
    asOwner("INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES (77, 'JOAO MOTORISTA', 501)");
    asOwner("INSERT INTO kavro_fro.equipamento (codigo_equipamento, numero_placa, tipo_rodado) VALUES (900, 'ABC1D23', '03')");
    // The load list has the plate with a space and the vehicle has it without one; the header must
    // show it without.
    asOwner("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, codigo_veiculo, placa_veiculo, "
            "codigo_motorista) VALUES (3001, 4, 900, 'ABC 1D23', 77)");
    // Order 81 has no monitoring route and must come out as pending (1). Order 82 already has
    // 'R-9' and must not (0).
    asOwner("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, rota_monitoramento_id) "
            "VALUES (81, 4, 3001, NULL), (82, 4, 3001, 'R-9')");
    auto tela = novaTela();
    tela->vSequencialRomaneio = 3001;
    tela->FormShow();
    EXPECT_EQ(tela->dbRomaneio->text(), "3001");
    // Under Ravex the code shown is the driver's entity, 501, and not the employee code 77.
    EXPECT_EQ(tela->dbCodTransportador->text(), "501");
    EXPECT_EQ(tela->dbTransportador->text(), "JOAO MOTORISTA");
    EXPECT_EQ(tela->dbPlaca->text(), "ABC1D23");
    platform::DataSet& r = *tela->Q_Romaneio;
    ASSERT_EQ(r.rowCount(), 2);
    // The order number comes back as text padded with zeros to 15 characters, so 81 must not be
    // compared as a plain number here.
    EXPECT_EQ(r.value(0, "sequencial_pedido").toString(), "000000000000081");
    EXPECT_EQ(r.value(0, "rota_monitoramento_pendente").toInt(), 1);
    EXPECT_EQ(r.value(1, "rota_monitoramento_pendente").toInt(), 0);
    // The insert gives neither a trip id nor a monitoring status, and both must still read as zero
    // instead of blank.
    EXPECT_EQ(r.value(0, "id_viagem_trafegus").toString(), "0");
    EXPECT_EQ(r.value(0, "status_monitoramento").toInt(), 0);
    // The vehicle was stored with type '03' and the query returns 2, so the value is converted on
    // the way and is not the stored code.
    EXPECT_EQ(r.value(0, "tipo_rodado").toInt(), 2);
    EXPECT_EQ(r.value(0, "cpf_cnpj_motorista").toString(), "12345678901");

    // Pathfind knows the driver by the suite's code.
    configuraEmpresa({.layout = "P", .idApiPathfind = 1});
    // FormShow runs a second time on the same screen and must read the company's layout again; a
    // layout remembered from the first call would still show 501.
    tela->FormShow();
    EXPECT_EQ(tela->dbCodTransportador->text(), "77");
    EXPECT_EQ(tela->dbTransportador->text(), "JOAO MOTORISTA");

    // Another company's load list of the same number is not shown.
    tela->vCodigoEmpresa = 5;
    // The load list number is still 3001 and only the company differs. The labels must go blank
    // and not keep the values of the previous call.
    tela->FormShow();
    EXPECT_EQ(tela->dbRomaneio->text(), "");
    EXPECT_EQ(tela->dbPlaca->text(), "");
}

// The order send's data is opened only for Ravex and only for its own process name.
TEST_F(TelaMonitoramento, TheOrderDataIsOpenedForRavexOrderSendsOnly) {
    configuraRavex();
    // Builds the chain that openQuerys has to follow: order 815 belongs to customer 610, whose
    // type is 31. Those last two numbers must end up in the screen's fields.
    asOwner("INSERT INTO kavro_fin.tipo_cliente (sequencial_tipo_cliente, descricao) VALUES (31, 'VAREJO')");
    asOwner("INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, sequencial_tipo_cliente) "
            "VALUES (610, 'CLIENTE', 31)");
    asOwner("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente) VALUES (815, 4, 610)");
    struct Caso {
        QVariant layout;
        QString processo;
        bool abre;
    };
    // Only the first case has both the Ravex layout and the order process name. Each of the others
    // breaks one of the two conditions.
    const Caso casos[] = {
        {"X", "EnviaPedidoRavex", true},
        {"X", "MonitoramentoRavex", false},
        {"X", "outro", false},
        {"T", "EnviaPedidoRavex", false},
        {QVariant(), "EnviaPedidoRavex", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.layout.toString() + " " + c.processo).toStdString());
        configuraEmpresa({.layout = c.layout, .idApiTrafegus = 1});
        auto tela = telaMostrada();
        tela->vSequencialPedido = 815;
        tela->openQuerys(c.processo);
        EXPECT_EQ(tela->Q_Pedido->isOpen(), c.abre);
        EXPECT_EQ(tela->Q_ValidaClienteRavex->isOpen(), c.abre);
        if (c.abre) {
            EXPECT_EQ(tela->Q_Pedido->sql(), monitoring::sqlPedidoRavex());
            EXPECT_EQ(tela->Q_ValidaClienteRavex->sql(), monitoring::sqlValidaClienteRavex());
        }
        // When the queries stay closed both fields must remain 0, so no customer is set for a
        // process that does not use one.
        EXPECT_EQ(tela->vCodigoCliente, c.abre ? 610 : 0);
        EXPECT_EQ(tela->vSequencialTipoCliente, c.abre ? 31 : 0);
    }
}

TEST_F(TelaMonitoramento, CancelaAnsweredNoChangesNothingAndWritesNothing) {
    configuraSemSenha();
    auto tela = telaMostrada();
    // Both fields get recognisable values first, so that after a "No" any write to them can be
    // noticed.
    tela->actionButton = "anterior";
    tela->vJsonRetorno = "resposta anterior";
    // The answer has to be queued before the click: click() runs the handler at once and the
    // question is asked inside it.
    dialogos->answerNext(platform::ButtonNo);
    tela->btnCancela->click();
    ASSERT_EQ(dialogos->messages().size(), 1);
    const ShownMessage& pergunta = dialogos->messages().front();
    EXPECT_EQ(pergunta.kind, platform::MessageKind::Confirmation);
    EXPECT_EQ(pergunta.text, "Atenção! Confirma o cancelamento?!");
    EXPECT_EQ(pergunta.buttons, platform::ButtonYes | platform::ButtonNo);
    EXPECT_EQ(tela->actionButton, "anterior");
    EXPECT_EQ(tela->vJsonRetorno, "resposta anterior");
    EXPECT_TRUE(todasLinhas(*tela).isEmpty());
    EXPECT_TRUE(logs().empty());

    // Yes runs the action.
    dialogos->answerNext(platform::ButtonYes);
    tela->btnCancela->click();
    // Without a password the action still fails at the authentication, but the new action name and
    // the lines in the log prove that it started.
    EXPECT_EQ(tela->actionButton, "Cancela");
    EXPECT_FALSE(todasLinhas(*tela).isEmpty());
}

// A failed action: the handler's own line (text, colour) and a pending row under the resource.
TEST_F(TelaMonitoramento, EachHandlerWritesItsFailureLineAndAPendingRow) {
    // Every handler in the table fails at the same point, the missing password, so differences
    // between the cases come from the handler and the planted status alone.
    configuraSemSenha();
    const QString url = "Falha de Comunicação, verifique a URL no Cadastro de API";
    const QString acesso = "Falha de Comunicação, verifique as regras de Acesso a Internet";
    const QString credenciais = "Acesso não Autorizado, verifique as Credenciais no Cadastro de API";
    struct Caso {
        const char* nome;
        Handler handler;
        // Set on the screen before the handler runs. The authentication fails before any new reply
        // arrives, so this older status is what the handler reads to choose its line.
        int statusUltimaResposta;
        QString acao;
        QString linha;
        QString cor;
    };
    // The handlers read the status differently. "Envia" gives the URL text for both 404 and 400,
    // while "Envia Carga" gives it for 400 only and adds nothing for 404. The last four end with
    // "Operation aborted" in black. An empty text means that no line of the handler's own is
    // expected.
    const Caso casos[] = {
        {"Envia 404", &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick, 404, "Envia", url, kVermelho},
        {"Envia 400", &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick, 400, "Envia", url, kVermelho},
        {"Envia 403", &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick, 403, "Envia", acesso, kVermelho},
        {"Envia 401", &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick, 401, "Envia", credenciais, kVermelho},
        {"Envia 500", &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick, 500, "Envia", "", kVermelho},
        {"Envia Carga 404", &TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick, 404, "Envia Carga", "", kVermelho},
        {"Envia Carga 400", &TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick, 400, "Envia Carga", url, kVermelho},
        {"Envia Carga 403", &TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick, 403, "Envia Carga", acesso,
         kVermelho},
        {"Envia Carga 401", &TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick, 401, "Envia Carga", credenciais,
         kVermelho},
        {"Resolve", &TF_IntegracaoMonitoramentoViagens::btnCorrigeClick, 404, "Resolve", "Operation aborted", kPreto},
        {"Processa Retorno", &TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick, 404, "Processa Retorno",
         "Operation aborted", kPreto},
        {"Cancela Rota", &TF_IntegracaoMonitoramentoViagens::btnCancelaRotaClick, 401, "Cancela Rota",
         "Operation aborted", kPreto},
        {"Envia Pedido", &TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick, 400, "Envia Pedido",
         "Operation aborted", kPreto},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The table is emptied on each pass, so the single row expected below belongs to the
        // handler under test.
        asOwner("DELETE FROM kavro_mat.integracao_log");
        auto tela = telaMostrada();
        tela->vSequencialRomaneio = 3001;
        // The status of a reply read earlier by the same screen.
        tela->vStatusUltimaResposta = c.statusUltimaResposta;
        (tela.get()->*c.handler)();
        // The action name is not always the button's caption: "Cancelar Rotas" runs as "Cancela
        // Rota" and "Envia Pedidos" as "Envia Pedido".
        EXPECT_EQ(tela->actionButton, c.acao);
        const QStringList todas = todasLinhas(*tela);
        // An abort whose reason is already on screen adds no line: a red line is never empty.
        ASSERT_EQ(todas.size(), c.linha.isEmpty() ? 2 : 3) << todas.join(" | ").toStdString();
        // Entry 0 is the authentication's opening line and entry 1 its reason for stopping. A
        // handler's own text, if there is one, is entry 2: "Envia" after 404 gives three lines,
        // after 500 only two.
        EXPECT_EQ(todas.at(1), kSemCredenciais);
        if (!c.linha.isEmpty()) {
            EXPECT_EQ(todas.at(2), c.linha);
            EXPECT_EQ(corUltimaLinha(*tela), c.cor);
        }
        // The same text goes to the screen, to this field and to the row's reply column; all three
        // are empty together when the handler adds no line.
        EXPECT_EQ(tela->vJsonRetorno, c.linha);
        // The flag must be down again after a failure, because the screen refuses to close while
        // it is up.
        EXPECT_FALSE(tela->acaoEmAndamento());
        const auto rows = logs();
        ASSERT_EQ(rows.size(), 1u);
        // Resource 1 is Authenticate, the last one looked up before the action stopped, whichever
        // button was pressed.
        EXPECT_EQ(rows[0].idRecurso, 1);
        EXPECT_EQ(rows[0].jsonRetorno, c.linha);
        // The row's key is the load list number set on the screen; no load list 3001 is inserted
        // in this test.
        EXPECT_EQ(rows[0].chave, "3001");
        EXPECT_TRUE(rows[0].identificador.startsWith("Autenticação Pendente")) << rows[0].identificador.toStdString();
        EXPECT_EQ(rows[0].situacao, "Integração Pendente (Falha)");
        EXPECT_EQ(rows[0].resolve, 1);
    }
}

// "Envia" logs under the resource its operation named; the others under the one looked up last.
// A failure after a call answered 200 still reads as pending.
TEST_F(TelaMonitoramento, TheFailureRowsResourceAndItsPendingClassAfterA200) {
    // Stores a token with a time one minute before the test clock, so the authentication can reuse
    // it without asking the server.
    configuraRavex(kTokenGuardado, textoData(agora().addSecs(-60)));
    auto envia = telaMostrada();
    envia->btn_EnviaClick();
    EXPECT_EQ(corUltimaLinha(*envia), kVermelho);
    EXPECT_TRUE(logs().empty()) << "no resource was named by the trip operation";

    // "Resolve" on a screen whose earlier work left a failure: the authentication aborts.
    auto cancela = telaMostrada();
    cancela->vSequencialRomaneio = 12;
    // A status of 200 with the error flag still up is the combination under test: the row must say
    // pending and resolvable even though the last status was a success.
    cancela->vStatusCode = 200;
    cancela->vErro = true;
    cancela->btnCorrigeClick();
    EXPECT_EQ(textosLinhas(*cancela).last(), "Operation aborted");
    const auto rows = logs();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].idRecurso, 1);
    EXPECT_EQ(rows[0].chave, "12");
    EXPECT_EQ(rows[0].jsonRetorno, "Operation aborted");
    EXPECT_EQ(rows[0].situacao, "Integração Pendente (Falha)");
    EXPECT_EQ(rows[0].resolve, 1);
    EXPECT_TRUE(servidor.recebidas().empty()) << "the stored token was reused";
}

// A failure row that cannot be written is reported, never dropped: a red line, then the error
// goes on to the exception dialog.
TEST_F(TelaMonitoramento, AFailureRowThatCannotBeWrittenIsReported) {
    // The handler fails at the authentication first, and then writing the row about that failure
    // fails as well.
    configuraSemSenha();
    asOwner("CREATE FUNCTION pg_temp_recusa_log() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN RAISE EXCEPTION 'log recusado pelo servidor'; END$$");
    // The trigger rejects inserts only. Reading the table still works, which the logs() check at
    // the end needs.
    asOwner("CREATE TRIGGER recusa_log BEFORE INSERT ON kavro_mat.integracao_log "
            "FOR EACH ROW EXECUTE FUNCTION pg_temp_recusa_log()");
    auto tela = telaMostrada();
    EXPECT_THROW(tela->btnEnviaPedidosClick(), DbError);
    // The trigger goes first because PostgreSQL will not drop a function that a trigger still
    // uses. EXPECT_THROW does not end the test, so this cleanup runs even when nothing was thrown.
    asOwner("DROP TRIGGER recusa_log ON kavro_mat.integracao_log");
    asOwner("DROP FUNCTION pg_temp_recusa_log()");
    // The server's message may run over several lines; its first one follows the handler's line.
    const std::vector<LinhaTela> l = linhas(*tela);
    const auto aborto = std::find_if(l.begin(), l.end(), [](const LinhaTela& x) { return x.texto == "Operation aborted"; });
    ASSERT_NE(aborto, l.end());
    // "Operation aborted" must not be the last line, since the checks below read the one after it.
    ASSERT_NE(aborto + 1, l.end());
    EXPECT_TRUE((aborto + 1)->texto.contains("log recusado pelo servidor")) << *(aborto + 1);
    EXPECT_EQ((aborto + 1)->cor, kVermelho);
    // The flag must also come down when the handler is left by an exception, or the screen could
    // no longer be closed.
    EXPECT_FALSE(tela->acaoEmAndamento());
    EXPECT_TRUE(logs().empty());
}

TEST_F(TelaMonitoramento, AValidationRefusalWritesItsRedLineAndNoRow) {
    configuraRavex();
    // Replaces the company's settings so that the API exists but the company does not point to it.
    configuraEmpresa({.idApiRavex = QVariant()});
    const Handler handlers[] = {&TF_IntegracaoMonitoramentoViagens::btnEnviaPedidosClick,
                                &TF_IntegracaoMonitoramentoViagens::btnEnviaCargaClick,
                                &TF_IntegracaoMonitoramentoViagens::btnProcessaRetornoClick,
                                &TF_IntegracaoMonitoramentoViagens::btn_EnviaClick};
    for (Handler h : handlers) {
        // Each handler gets a new screen, because the error flag and the log lines of the previous
        // one would otherwise carry over.
        auto tela = telaMostrada();
        (tela.get()->*h)();
        // The refusal is the only line: the authentication's opening line is missing, so the
        // validation comes before it.
        const std::vector<LinhaTela> esperadas = {{kApiNaoParametrizada, kVermelho, true}};
        EXPECT_EQ(linhas(*tela), esperadas);
        EXPECT_TRUE(tela->vErro);
    }
    EXPECT_TRUE(logs().empty());
    EXPECT_TRUE(servidor.recebidas().empty());
}

TEST_F(TelaMonitoramento, TheScreenRefusesToCloseWhileAnActionRuns) {
    configuraRavex();
    simulator::RespostaRoteirizada lenta;
    lenta.status = 401;
    lenta.corpo = R"({"error":"invalid_grant"})";
    // The reply takes 800 ms and the timer below fires after 200 ms, so the attempts to close fall
    // inside the wait for it.
    lenta.atrasoMs = 800;
    servidor.responde("POST", "/oauth/token", lenta);
    auto tela = telaMostrada();
    // The window has to be really visible here, otherwise the isVisible() checks would say nothing
    // about closing.
    tela->show();
    // Each variable starts with the opposite of what is expected, so the test fails if the timer
    // never fires.
    bool emAndamento = false, fechou = true, visivelDepois = false;
    // Fires while btnEnviaPedidosClick is still on the stack, which needs the action to process
    // events while it waits for the reply.
    QTimer::singleShot(200, tela.get(), [&] {
        emAndamento = tela->acaoEmAndamento();
        fechou = tela->close();
        // In a QDialog, reject() is what Esc triggers, a second way out that must be refused as
        // well.
        tela->reject();
        visivelDepois = tela->isVisible();
    });
    tela->btnEnviaPedidosClick();
    EXPECT_TRUE(emAndamento);
    EXPECT_FALSE(fechou);
    EXPECT_TRUE(visivelDepois);
    // Once the handler has returned the flag is down, and the same close() that was refused before
    // must now succeed.
    EXPECT_FALSE(tela->acaoEmAndamento());
    EXPECT_TRUE(tela->close());
    EXPECT_FALSE(tela->isVisible());
}

}  // namespace
