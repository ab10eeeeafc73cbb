// The trip at Pathfind: load confirmation, release, release query and revert, each from the
// status the validation lets it run at, against the loopback fake: the requests as the fake saw
// them, the lines with colour and weight, the load list's status after and the log rows.
#include "monitoring/pathfind/FixturePathfind.h"
#include "monitoring/pathfind/OperacoesPathfindViagem.h"
#include "platform/Errors.h"

#include <QUrl>
#include <functional>

namespace kavro::test::monitoramento {
namespace {

// What a call without a reply in time reads as ({url} is the fake's address).
const QString kSemRespostaNoTempo = "Tempo limite de 0,3 segundos esgotado sem resposta de {url}.";

using monitoring::TF_IntegracaoMonitoramentoViagens;

// Stored by the authentication (its value reaches the database), so not one of the secrets the
// server-log scan looks for; the test itself checks it never shows on screen or in a log row.
const QString kTokenPathfind = "tok-pathfind-5b2e81c4";

// One value per operation under test, so that a table row can name the call it makes.
enum class Op { Confirmar, Liberar, Consultar, Reverter };

// Runs the chosen operation against API 1, the one configuraPathfind creates. A SilentAbort passes
// straight through to the caller, which has to tell it apart from a false result.
bool executa(Op op, TF_IntegracaoMonitoramentoViagens& tela, const QString& recurso) {
    switch (op) {
    case Op::Confirmar: return monitoring::ConfirmarCarregamento(tela, 1, recurso);
    case Op::Liberar: return monitoring::LiberarViagem(tela, 1, recurso);
    case Op::Consultar: return monitoring::ConsultarLiberacaoViagem(tela, 1, recurso);
    case Op::Reverter: return monitoring::ReverterLiberacaoViagem(tela, 1, recurso);
    }
    // Each of the four values returns inside the switch; this only gives a result for a value
    // outside them.
    return false;
}

// The reply the fake gives to the one request of a case. With semResposta set, the status and body
// are still prepared but come too late to be read.
struct Resposta {
    int status;
    std::string corpo;
    bool semResposta = false;  // answered past the time-out
};
// The request expected at the fake, compared field by field with the one it recorded.
struct PedidoPathfind {
    std::string metodo;
    std::string caminho;  // raw, still percent-encoded
    std::string corpo;
};
// One expected screen line. The colour also settles the weight: the test expects black lines in
// normal weight and the coloured ones in bold.
struct LinhaPathfind {
    QString texto;
    enum { Preta, Vermelha, Verde, Destaque } cor;
};
// A row's request text: "{url}" stands for the fake's address.
struct RegistroPathfind {
    qint64 idRecurso;
    QString identificador;
    QString envio;
    QString retorno;
    int resolve;
};

// The rows of the table fill this struct by position, so a new field belongs at the end with a
// default, or each row has to change. The last three fields stay empty for the cases that succeed.
struct CasoPathfind {
    const char* nome;
    // Written to the load list before the screen is prepared, because the validation reads it from
    // there.
    int statusAntes;
    QString botao;    // the action the validation checks the status for
    Op op;
    // Release takes a different key per button: consultarliberacaoViagem from "Envia" and
    // liberarViagem from "Resolve". The key selects the path that is called.
    QString recurso;  // the configuration key passed
    Resposta resposta;
    PedidoPathfind pedido;
    std::vector<LinhaPathfind> linhas;  // after the black progress line
    enum { Verdadeiro, Falso, Aborta } resultado;
    // A failed or refused operation must leave this equal to statusAntes.
    int statusDepois;
    // Compared in number, order and content, so an empty list means that the operation must write
    // no row at all.
    std::vector<RegistroPathfind> registros;
    // The failure fields a handler's row would be made of (checked when the operation aborts).
    QString recursoFalha = {};
    // Held without the " INCLUSÃO" ending that the identifier has in a written log row.
    QString identificadorFalha = {};
    QString envioFalha = {};
};

// The route id "RT/7 A" holds a slash and a space on purpose. It must travel as one path segment,
// so the slash becomes %2F and the space %20; left raw, the slash would split the id in two.
const std::string kRotaViagem = "/rotas/RT%2F7%20A";
// In the body the route id stays unencoded. The orders are stored with points P2, P1, P2, and the
// request must name each point once, P1 first.
const std::string kCorpoCarga = R"([{"idRoute":"RT/7 A","pois":["P1","P2"]}])";
const QString kUrlLibera = "{url}/rotas/RT%2F7%20A/liberacao";
const QString kUrlConsulta = "{url}/rotas/RT%2F7%20A/situacao";
const QString kUrlReverte = "{url}/rotas/RT%2F7%20A/reverter";
// The first line each operation writes, before its outcome is known; the test picks one by
// operation, so the table rows leave it out.
const QString kProgCarga = "Enviando Carregamento dos Pedidos", kProgLibera = "Enviando Liberação de Viagem",
              kProgConsulta = "Consultando Liberação de Viagem", kProgReverte = "Cancelando Liberação de Viagem";

const QString kLinhaLiberadaViagem = "Liberação de Viagem enviada, utilize o botão Resolve para verificar se a Viagem foi "
                               "Liberada pelo sistema de monitoramento";

// The accepted path moves the status 0 to 1 (confirm), 1 to 2 (release), 2 to 3 (query) and 3 back
// to 0 (revert). Each operation accepts its own code: confirmation wants 200 and fails on 201,
// release wants 202 and fails on 200. The query looks only at the top-level status: "DONE" inside
// route neither completes a trip that is still PROCESSING nor stands in for a missing field. A 409
// on revert still returns true, yet moves nothing and logs nothing.
const CasoPathfind kCasosPathfind[] = {
    {"confirmation accepted", 0, "Envia", Op::Confirmar, "confirmarCarregamento", {200, R"({"ok":true})"},
     {"POST", "/carregamento", kCorpoCarga}, {{"Carregamento de Pedidos confirmado", LinhaPathfind::Verde}}, CasoPathfind::Verdadeiro, 1,
     {{31, "Confirmação de Careregamento Concluído INCLUSÃO", QString::fromStdString(kCorpoCarga), R"({"ok":true})", 0}}},
    {"confirmation answered 201 fails", 0, "Envia", Op::Confirmar, "confirmarCarregamento", {201, R"({"ok":true})"},
     {"POST", "/carregamento", kCorpoCarga},
     {{R"(Atenção! Falha na Confirmação do Carregamento de Pedidos - {"ok":true}, verique no console de integração)",
       LinhaPathfind::Vermelha}},
     CasoPathfind::Aborta, 0, {}, "confirmarCarregamento", "Confirmação de Careregamento Pendente",
     QString::fromStdString(kCorpoCarga)},
    {"release from Envia accepted", 1, "Envia", Op::Liberar, "consultarliberacaoViagem", {202, R"({"id":"L1"})"},
     {"POST", kRotaViagem + "/liberacao", "{}"},
     {{kLinhaLiberadaViagem, LinhaPathfind::Destaque}},
     CasoPathfind::Verdadeiro, 2, {{32, "Liberação de Viagem Concluído INCLUSÃO", kUrlLibera, R"({"id":"L1"})", 0}}},
    {"release from Resolve accepted", 1, "Resolve", Op::Liberar, "liberarViagem", {202, "{}"},
     {"POST", kRotaViagem + "/liberar", "{}"},
     {{kLinhaLiberadaViagem, LinhaPathfind::Destaque}},
     CasoPathfind::Verdadeiro, 2, {{33, "Liberação de Viagem Concluído INCLUSÃO", "{url}/rotas/RT%2F7%20A/liberar", "{}", 0}}},
    {"release answered 200 fails", 1, "Envia", Op::Liberar, "consultarliberacaoViagem", {200, R"({"id":"L1"})"},
     {"POST", kRotaViagem + "/liberacao", "{}"}, {{R"(Atenção! Falha na Liberação da Viagem - {"id":"L1"})", LinhaPathfind::Vermelha}},
     CasoPathfind::Aborta, 1, {}, "liberarViagem", "Liberação de Viagem Pendente", "Apenas url: " + kUrlLibera},
    {"release answered past the time-out", 1, "Resolve", Op::Liberar, "liberarViagem", {202, "{}", true},
     {"POST", kRotaViagem + "/liberar", "{}"}, {{"Atenção! Falha na Liberação da Viagem - " + kSemRespostaNoTempo, LinhaPathfind::Vermelha}}, CasoPathfind::Aborta, 1,
     {}, "liberarViagem", "Liberação de Viagem Pendente", "Apenas url: {url}/rotas/RT%2F7%20A/liberar"},
    {"query done", 2, "Resolve", Op::Consultar, "consultaliberacaoViagem", {200, R"({"route":{"status":"X"},"status":"DONE"})"},
     {"GET", kRotaViagem + "/situacao", ""}, {{"Processo de Liberação de Viagem Concluído", LinhaPathfind::Verde}}, CasoPathfind::Verdadeiro, 3,
     {{34, "Processo de Liberação de Viagem Concluído INCLUSÃO", kUrlConsulta, R"({"route":{"status":"X"},"status":"DONE"})",
       0}}},
    {"query still running: notice only", 2, "Resolve", Op::Consultar, "consultaliberacaoViagem",
     {200, R"({"route":{"status":"DONE"},"status":"PROCESSING"})"}, {"GET", kRotaViagem + "/situacao", ""},
     {{"Processo de Liberação Viagem pendente no Pathfind", LinhaPathfind::Destaque}}, CasoPathfind::Verdadeiro, 2, {}},
    {"query reply without a top-level status fails", 2, "Resolve", Op::Consultar, "consultaliberacaoViagem",
     {200, R"({"route":{"status":"DONE"}})"}, {"GET", kRotaViagem + "/situacao", ""},
     {{R"(Atenção! Falha na Liberação da Viagem - {"route":{"status":"DONE"}})", LinhaPathfind::Vermelha}}, CasoPathfind::Aborta, 2, {},
     "ConsultarLiberacaoViagem", "Processo de Liberação de Viagem Pendente", "Apenas url: " + kUrlConsulta},
    {"revert accepted", 3, "Cancela", Op::Reverter, "reverterliberacaoViagem", {200, R"({"status":"REVERTED"})"},
     {"POST", kRotaViagem + "/reverter", "{}"}, {{"Liberação de Viagem Cancelada", LinhaPathfind::Verde}}, CasoPathfind::Verdadeiro, 0,
     {{35, "Processo de Cancelamento da Liberação de Viagem Concluído INCLUSÃO", kUrlReverte, R"({"status":"REVERTED"})",
       0}}},
    {"revert refused with 409: screen only", 3, "Cancela", Op::Reverter, "reverterliberacaoViagem",
     {409, R"({"status":"CONFLICT","message":"em rota"})"}, {"POST", kRotaViagem + "/reverter", "{}"},
     {{R"(statuscode: 409 error: {"status":"CONFLICT","message":"em rota"})", LinhaPathfind::Vermelha}}, CasoPathfind::Verdadeiro, 3, {}},
    // The revert returns instead of aborting, so it writes its pending row itself.
    {"revert answered 500 fails without abort", 3, "Cancela", Op::Reverter, "reverterliberacaoViagem",
     {500, R"({"erro":"interno"})"}, {"POST", kRotaViagem + "/reverter", "{}"},
     {{R"(Atenção! Falha no Cancelamento da Liberação da Viagem - {"erro":"interno"})", LinhaPathfind::Vermelha}}, CasoPathfind::Falso, 3,
     {{35, "Processo de Cancelamento da Liberação de Viagem Pendente INCLUSÃO", "Apenas url: " + kUrlReverte,
       R"({"erro":"interno"})", 1}},
     "ReverterLiberacaoViagem", "Processo de Cancelamento da Liberação de Viagem Pendente", "Apenas url: " + kUrlReverte},
};

// Holds the load list, its vehicle and the screen for both the table cases and the single tests
// below.
class PathfindViagem : public FixturePathfind {
protected:
    // Leftovers of an earlier run are removed first, orders before the load list and the vehicle
    // last, so rows that refer to others go before the rows they name. The load list itself is
    // created by each test, since its status differs.
    void SetUp() override {
        FixturePathfind::SetUp();
        configuraPathfind();
        asOwner("DELETE FROM kavro_ven.pedido WHERE sequencial_pedido BETWEEN 9000 AND 9099");
        asOwner("DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio = 500");
        asOwner("DELETE FROM kavro_fro.equipamento WHERE codigo_equipamento = 650");
        asOwner("INSERT INTO kavro_fro.equipamento (codigo_equipamento, numero_placa) VALUES (650, 'ABC1D23')");
    }
    // The screen is destroyed before the base fixture takes down what it was set up with.
    void TearDown() override {
        tela.reset();
        FixturePathfind::TearDown();
    }

    // Load list 500 with three orders of one route whose points are P2, P1, P2: two distinct
    // points. `rotaPrimeiro` is the first order's route id.
    static void criaRomaneio(int status, const QString& rotaPrimeiro = "'RT/7 A'") {
        asOwner(QString("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, codigo_veiculo, "
                        "placa_veiculo, status_monitoramento) VALUES (500, 4, 650, 'ABC1D23', %1)")
                    .arg(status));
        // The first route id is pasted into the SQL as it stands, so a caller passes its own
        // quotes: "'RT/7 A'" for a text, "NULL" for no id.
        asOwner(QString("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, "
                        "rota_monitoramento_id, rota_monitoramento_poi) VALUES (9001, 4, 500, %1, 'P2'), "
                        "(9002, 4, 500, 'RT/7 A', 'P1'), (9003, 4, 500, 'RT/7 A', 'P2')")
                    .arg(rotaPrimeiro));
    }
    // Read back from the database, so the checks see what was stored and not what the screen
    // holds.
    static int statusRomaneio() {
        return scalar("SELECT status_monitoramento FROM kavro_ven.romaneio WHERE sequencial_romaneio = 500").toInt();
    }

    // The screen as the flows leave it before an operation: shown, authenticated with a new
    // Pathfind token, and validated for the button; the token's traffic and row then cleared.
    void preparaTela(const QString& botao, bool valida = true) {
        // The load list number has to be set before FormShow, and the button before the
        // validation, which checks the status for that action. The assertions in here need the
        // function to return void.
        tela = novaTela();
        tela->vSequencialRomaneio = 500;
        tela->FormShow();
        responde("POST", "/oauth/token", 200, QString(R"({"token":"%1"})").arg(kTokenPathfind).toStdString());
        ASSERT_TRUE(tela->Autenticacao(1, "Authenticate"));
        tela->actionButton = botao;
        // Passing false skips the validation, for a test whose load list it would refuse.
        if (valida) {
            ASSERT_TRUE(tela->ValidaParametrizacao(1, "P"));
        }
        // The tests count requests, log rows and screen lines exactly, so all three start empty
        // here. Without this the token request would break the check for a single request.
        servidor.limpa();
        apagaLogs();
        tela->memoRetorno->clear();
    }

    // Takes the text by value because replace changes it in place; the shared constants keep their
    // placeholder. The fake's address is only known at run time, so the table cannot hold it.
    QString comUrl(QString texto) const { return texto.replace("{url}", QString::fromStdString(servidor.base())); }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela;
};

// Adds the table parameter to the fixture; the tests that need no table use PathfindViagem
// directly.
class PathfindViagemCasos : public PathfindViagem, public ::testing::WithParamInterface<CasoPathfind> {};

// Prepares the load list at the case's status, scripts one reply, runs the operation, then checks
// the outcome, the request, the screen, the status, the log rows and the fields left on the screen
// object.
TEST_P(PathfindViagemCasos, requisicaoLinhasStatusERegistros) {
    const CasoPathfind& c = GetParam();
    criaRomaneio(c.statusAntes);
    preparaTela(c.botao);
    // A value that no reply in the table has, so the later check on vStatusCode can only pass if
    // the operation stored the code itself.
    tela->vStatusCode = 999;
    simulator::RespostaRoteirizada r;
    r.status = c.resposta.status;
    r.corpo = c.resposta.corpo;
    if (c.resposta.semResposta) {
        // The limit of 300 ms matches the "0,3 segundos" of the expected message, and the reply at
        // 1500 ms comes well after it.
        monitoring::defineTempoLimiteMs(300);
        r.atrasoMs = 1500;
    }
    // The reply is registered under the decoded path, while the recorded request keeps the raw
    // one. For a release, "/rotas/RT%2F7%20A/liberar" is registered as "/rotas/RT/7 A/liberar" and
    // later compared in its encoded form.
    const QString caminho = QUrl::fromPercentEncoding(QByteArray::fromStdString(c.pedido.caminho));
    servidor.responde(c.pedido.metodo, caminho.toStdString(), r);

    bool abortou = false, resultado = false;
    try {
        resultado = executa(c.op, *tela, c.recurso);
    } catch (const SilentAbort&) {
        // An abort is an expected outcome for some cases, so it is noted here and judged below;
        // another type of exception would fail the test.
        abortou = true;
    }
    EXPECT_EQ(abortou, c.resultado == CasoPathfind::Aborta);
    // After an abort there is no return value to compare, as resultado still has its initial
    // false.
    if (!abortou) {
        EXPECT_EQ(resultado, c.resultado == CasoPathfind::Verdadeiro);
    }

    const auto recebidas = servidor.recebidas();
    // Stops the test here if the count is wrong, because the lines below index the first request.
    // It also proves that the operation neither repeats its call nor authenticates again.
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].metodo, c.pedido.metodo);
    EXPECT_EQ(recebidas[0].caminho, c.pedido.caminho);
    EXPECT_EQ(recebidas[0].corpo, c.pedido.corpo);
    // The operation has to send the token that preparaTela obtained. The header name is looked up
    // in lower case.
    EXPECT_EQ(recebidas[0].cabecalhos.at("authorization"), "Bearer " + kTokenPathfind.toStdString());

    const QString progresso = c.op == Op::Confirmar ? kProgCarga
                              : c.op == Op::Liberar ? kProgLibera
                              : c.op == Op::Consultar ? kProgConsulta
                                                      : kProgReverte;
    // The black progress line opens the list in each case, failures and time-outs included.
    std::vector<LinhaTela> esperadas{{progresso, preto(), false}};
    for (const LinhaPathfind& l : c.linhas) {
        const QString cor = l.cor == LinhaPathfind::Preta      ? preto()
                            : l.cor == LinhaPathfind::Vermelha ? vermelho()
                            : l.cor == LinhaPathfind::Verde    ? verde()
                                                       : monitoring::corDestaque().name();
        // The time-out message contains the fake's address, so the texts go through comUrl before
        // they are compared.
        esperadas.push_back({comUrl(l.texto), cor, l.cor != LinhaPathfind::Preta});
    }
    EXPECT_EQ(linhas(*tela), esperadas);
    EXPECT_EQ(statusRomaneio(), c.statusDepois);

    const auto l = logs();
    // Equal sizes are required before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(l.size(), c.registros.size());
    for (size_t i = 0; i < l.size(); ++i) {
        const RegistroPathfind& e = c.registros[i];
        EXPECT_EQ(l[i].idRecurso, e.idRecurso);
        EXPECT_EQ(l[i].identificador, e.identificador);
        // The key of a row is the load list number as text.
        EXPECT_EQ(l[i].chave, "500");
        EXPECT_EQ(l[i].jsonEnvio, comUrl(e.envio));
        EXPECT_EQ(l[i].jsonRetorno, e.retorno);
        // 0 in the rows of completed operations and 1 in the pending row that the failed revert
        // writes.
        EXPECT_EQ(l[i].resolve, e.resolve);
    }
    // Covers both kinds of failure, abort and false. The fields must be filled in either way,
    // since a handler further up would build its row from them after an abort.
    if (c.resultado != CasoPathfind::Verdadeiro) {
        // Not always the key that was passed: a release called with consultarliberacaoViagem still
        // leaves liberarViagem here.
        EXPECT_EQ(tela->vRecurso, c.recursoFalha);
        EXPECT_EQ(tela->vIdentificador, c.identificadorFalha);
        EXPECT_EQ(tela->vJsonEnvio, comUrl(c.envioFalha));
        // Without a reply in time there is no body, so the time-out message takes its place.
        EXPECT_EQ(tela->vJsonRetorno, c.resposta.semResposta ? comUrl(kSemRespostaNoTempo)
                                                             : QString::fromStdString(c.resposta.corpo));
    } else if (!c.registros.empty()) {
        // Reached by successes that wrote a row. The query still running and the revert refused
        // with 409 write none, so their code is not checked.
        EXPECT_EQ(tela->vStatusCode, c.resposta.status);
    }
    // Runs for failures too, where request and reply details are put on the screen.
    for (const QString& texto : textosVisiveis(*tela))
        EXPECT_FALSE(texto.contains(kTokenPathfind)) << texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Operacoes, PathfindViagemCasos, ::testing::ValuesIn(kCasosPathfind),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // readable name is converted: "query done" becomes "query_done". The
                             // cast matters because isalnum is undefined for negative char values.
                             std::string n = info.param.nome;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// The first order without a route id: the release goes to route "0" (the validation would
// normally refuse the load list first, so it is not run here).
TEST_F(PathfindViagem, primeiroPedidoSemRotaEnviaRotaZero) {
    // Only the first of the three orders loses its route; the other two keep "RT/7 A". The zero in
    // the path shows that the first order alone decides the route.
    criaRomaneio(1, "NULL");
    preparaTela("Resolve", false);
    responde("POST", "/rotas/0/liberar", 202, "{}");
    EXPECT_TRUE(monitoring::LiberarViagem(*tela, 1, "liberarViagem"));
    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].caminho, "/rotas/0/liberar");
    // The missing route does not stop the operation: the 202 moves the status from 1 to 2 as
    // usual.
    EXPECT_EQ(statusRomaneio(), 2);
}

// The service accepted the release but its log row cannot be written: the failure path runs and
// the status moved before the row stays as the service left the trip.
TEST_F(PathfindViagem, registroQueFalhaDeixaOStatusGravado) {
    criaRomaneio(1);
    preparaTela("Resolve");
    // The constraint refuses just the row of a completed release, so the request and the status
    // update before it still go through.
    asOwner("ALTER TABLE kavro_mat.integracao_log ADD CONSTRAINT sem_liberacao "
            "CHECK (identificador NOT LIKE 'Liberação de Viagem Concluído%')");
    responde("POST", "/rotas/RT/7 A/liberar", 202, "{}");
    EXPECT_THROW(monitoring::LiberarViagem(*tela, 1, "liberarViagem"), SilentAbort);
    // Dropped before the checks that could end the test early, or the constraint would stay in the
    // table for later tests.
    asOwner("ALTER TABLE kavro_mat.integracao_log DROP CONSTRAINT sem_liberacao");
    // The status is 2 although the operation aborted: undoing it would contradict the service,
    // which already accepted the release.
    EXPECT_EQ(statusRomaneio(), 2);
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(tela->vIdentificador, "Liberação de Viagem Pendente");
    ASSERT_FALSE(linhas(*tela).empty());
    // The reply shown is the accepted "{}", as the failure came after the answer and not from it.
    EXPECT_EQ(linhas(*tela).back(), (LinhaTela{"Atenção! Falha na Liberação da Viagem - {}", vermelho(), true}));
}

// A resource name the configuration lacks: refused before any request (the template's checks
// abort, whatever the operation does with a failed call), status unchanged.
TEST_F(PathfindViagem, recursoNaoConfiguradoNaoEnviaNada) {
    criaRomaneio(3);
    preparaTela("Cancela");
    // Removed after the preparation, so the authentication and the validation ran with the
    // resource still in place.
    asOwner("DELETE FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 35");
    // A revert that gets a 500 returns false, but a missing resource aborts even here, so callers
    // of the revert have to expect both.
    EXPECT_THROW(monitoring::ReverterLiberacaoViagem(*tela, 1, "reverterliberacaoViagem"), SilentAbort);
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(statusRomaneio(), 3);
    ASSERT_FALSE(linhas(*tela).empty());
    // Only the colour of the last line is checked; its wording is left open.
    EXPECT_EQ(linhas(*tela).back().cor, vermelho());
}

}  // namespace
}  // namespace kavro::test::monitoramento
