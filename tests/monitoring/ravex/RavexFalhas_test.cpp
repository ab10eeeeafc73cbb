// How a failed call ends the order send started by "Enviar": a marked order whose customer is
// not yet at Ravex, so the reference point is the first request. Every failure leaves its red
// line, its pending log row and nothing stored, the action ends with the black "Operation
// aborted" and no order is recorded as sent.
#include "frame/DatabaseProcedures.h"
#include "monitoring/ravex/CadastrosRavexTeste.h"
#include "monitoring/core/FixtureMonitoramento.h"

namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;

// Ends the red lines that quote a reply or a timeout. The line for a missing configuration does
// not carry it.
const char* const kFimLinha = ", verifique no console de integração";
const QString kTokenRenovado = "tok-renovado-5be01d";  // stored by the renewal: its value reaches the database

class RavexFalhas : public FixtureMonitoramento {
protected:
    // The base fixture has to be up before records are removed and created. The company is written
    // here without an API and again by configura, once the API row exists.
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        apagaCadastrosRavex();
        configuraEmpresa({.idApiRavex = QVariant()});  // the orders' company; its API comes with the test's
        criaCadastrosRavex();
        // The order itself is at Ravex and has no items: only its customer is missing.
        asOwner("UPDATE kavro_ven.pedido SET id_integracao_ravex = 'PED-1' WHERE sequencial_pedido = 9001");
        // The list of marked orders is emptied before 9001 goes in, so a mark left by an earlier
        // test cannot add a second order to the send.
        frame::LimpaClausulaIn(1);
        frame::InsereClausulaIn(1, 9001);
    }
    void TearDown() override {
        // The screen is destroyed first, while what the base fixture set up is still there for it.
        tela.reset();
        FixtureMonitoramento::TearDown();
    }

    // A stored token ten minutes old, reused by the send; the reference point's resource.
    void configura(const ApiTeste& api = {.id = 1, .token = kTokenGuardado}) {
        // The API row comes first because the resource below refers to it by id 1, and the company
        // is written last, replacing the null API set by SetUp.
        criaApi(api);
        criaRecurso({.id = 1, .api = 1, .nome = "Authenticate", .caminho = "/oauth/token",
                     .ponteiro = textoData(agora().addSecs(-600))});
        criaRecurso({.id = 14, .nome = "enviarPontoReferencia", .caminho = "/pontoReferencia"});
        configuraEmpresa({});
    }

    void enviar() {
        // The screen stays in the member after the click, because the tests read its lines and its
        // status code once the send has ended. A second call would replace it.
        tela = novaTela();
        tela->FormShow();
        tela->btnEnviaPedidosClick();
    }

    static QString idCliente() {
        // A null column becomes the text "<null>", so a customer that never got an id can be told
        // from one that had an empty text stored.
        const QVariant v = scalar("SELECT id_integracao_ravex FROM kavro_fin.cliente WHERE codigo_cliente = 100");
        return v.isNull() ? "<null>" : v.toString();
    }
    static int pedidosEnviados() {
        return scalar("SELECT COUNT(*) FROM kavro_ven.pedido_integracao WHERE situacao_integracao = 'E'").toInt();
    }
    int pedidasPonto() const {
        int n = 0;
        // Each comparison adds 1 or 0, so the count covers the requests to the reference point
        // alone and leaves out token renewals.
        for (const auto& r : servidor.recebidas()) n += r.caminhoDecodificado == "/pontoReferencia";
        return n;
    }
    // Gives the first log row still to be resolved, or null when there is none, so callers assert
    // on it before reading. The pointer leads into registros, which the next call overwrites: use
    // it before calling again.
    const LogGravado* linhaLogPendente() {
        registros = logs();
        for (const LogGravado& l : registros)
            if (l.resolve == 1) return &l;
        return nullptr;
    }
    // Neither the API's password nor a token shows in a line, a row or a failure field.
    void semSegredos() {
        // Needs the screen made by enviar. The search is for a part of each text, so a secret
        // embedded in a longer message is found too.
        for (const QString& t : textosVisiveis(*tela)) {
            EXPECT_FALSE(t.contains(kSenhaApi)) << t.toStdString();
            EXPECT_FALSE(t.contains(kTokenGuardado)) << t.toStdString();
            EXPECT_FALSE(t.contains(kTokenRenovado)) << t.toStdString();
        }
    }
    // The end common to the failures here. It reads the last line, so the screen must hold at
    // least one, and the tests check the line before it themselves.
    void terminaAbortado() {
        EXPECT_EQ(linhas(*tela).back(), (LinhaTela{"Operation aborted", preto(), false}));
        EXPECT_EQ(idCliente(), "<null>");
        EXPECT_EQ(pedidosEnviados(), 0);
        semSegredos();
    }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela;
    // Keeps the rows that the pointer from linhaLogPendente refers to.
    std::vector<LogGravado> registros;
};

TEST_F(RavexFalhas, NaoAutorizadoUmaVezRenovaOTokenERepete) {
    configura();
    // Replies scripted for the same path are used in order: the first request gets the 401 and its
    // repeat gets the 200.
    responde("POST", "/pontoReferencia", 401, R"({"message":"token expirado"})");
    responde("POST", "/pontoReferencia", 200, R"({"success":true,"data":"PR-100"})");
    respondeToken(kTokenRenovado);
    enviar();

    const auto r = servidor.recebidas();
    // The three are the refused request, the renewal and the repeat. The size is asserted because
    // the lines below index up to 2.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].cabecalhos.at("authorization"), "Bearer " + kTokenGuardado.toStdString());
    EXPECT_EQ(r[1].caminhoDecodificado, "/oauth/token");
    EXPECT_EQ(r[2].caminhoDecodificado, "/pontoReferencia");
    EXPECT_EQ(r[2].cabecalhos.at("authorization"), "Bearer " + kTokenRenovado.toStdString());
    // The repeat differs in its token, not in its content: the same body goes out again.
    EXPECT_EQ(r[0].corpo, r[2].corpo);

    EXPECT_EQ(idCliente(), "PR-100");
    EXPECT_EQ(tokenGravado(1), kTokenRenovado);
    EXPECT_EQ(pedidosEnviados(), 1);
    const QStringList textos = textosLinhas(*tela);
    EXPECT_TRUE(textos.contains("Ponto de Referência enviado com sucesso...")) << textos.join("\n").toStdString();
    // A 401 cured by the renewal is not shown to the user as a failure, so no line may be red.
    for (const LinhaTela& l : linhas(*tela)) EXPECT_NE(l.cor, vermelho()) << l.texto.toStdString();

    const auto l = logs();
    // The flags are gathered over the rows, so neither their order nor their number matters.
    // Resource 1 is the one configura names "Authenticate", and no row may be left pending.
    bool renovacao = false, ponto = false;
    for (const LogGravado& g : l) {
        EXPECT_EQ(g.resolve, 0) << g.identificador.toStdString();
        renovacao |= g.idRecurso == 1;
        ponto |= g.identificador == "Envio de Ponto de Referência Concluído INCLUSÃO" && g.chave == "PR-100";
    }
    EXPECT_TRUE(renovacao);
    EXPECT_TRUE(ponto);
    semSegredos();
}

TEST_F(RavexFalhas, NaoAutorizadoDuasVezesEhFalhaDoCliente) {
    configura();
    const std::string recusa = R"({"message":"acesso negado"})";
    simulator::RespostaRoteirizada negado{.status = 401, .corpo = recusa};
    // This single scripted 401 is meant for both the first request and its repeat with the renewed
    // token.
    servidor.responde("POST", "/pontoReferencia", negado, true);
    respondeToken(kTokenRenovado);
    enviar();

    // The renewal happens once: when the new token is refused as well, there is no third attempt.
    EXPECT_EQ(pedidasPonto(), 2);
    const auto ls = linhas(*tela);
    ASSERT_GE(ls.size(), 2u);
    // The failure is the line before last, since "Operation aborted" closes the list. With fewer
    // than two lines the index would be invalid, hence the assertion above it.
    EXPECT_EQ(ls[ls.size() - 2], (LinhaTela{"Atenção! Falha no Envio do Ponto de Referência - " +
                                                QString::fromStdString(recusa) + kFimLinha,
                                            vermelho(), true}));
    const LogGravado* pendente = linhaLogPendente();
    ASSERT_NE(pendente, nullptr);
    EXPECT_EQ(pendente->situacao, "Integração Pendente (Cliente)");
    // Only the start of the identifier is fixed here; what follows it is left open.
    EXPECT_TRUE(pendente->identificador.startsWith("Envio de Ponto de Referência Pendente"));
    terminaAbortado();
}

TEST_F(RavexFalhas, SemRespostaNoTempoEhErroDesconhecido) {
    configura();
    monitoring::defineTempoLimiteMs(1500);  // room for the calls before it on a slow machine
    // The reply would be a success, but it comes after 4000 ms against a limit of 1500, so its
    // lateness alone makes the call fail. The limit appears in the message as "1,5", with a
    // decimal comma.
    responde("POST", "/pontoReferencia", 200, R"({"success":true,"data":"PR-100"})", 4000);
    enviar();

    const auto ls = linhas(*tela);
    ASSERT_GE(ls.size(), 2u);
    EXPECT_EQ(ls[ls.size() - 2],
              (LinhaTela{QString("Atenção! Falha no Envio do Ponto de Referência - Tempo limite de 1,5 segundos esgotado "
                                 "sem resposta de ") +
                             QString::fromStdString(servidor.base()) + "." + kFimLinha,
                         vermelho(), true}));
    const LogGravado* pendente = linhaLogPendente();
    ASSERT_NE(pendente, nullptr);
    EXPECT_EQ(pendente->situacao, "ERRO DESCONHECIDO");
    // No reply arrived in time, so there is no HTTP status to keep and the field holds 0.
    EXPECT_EQ(tela->vStatusCode, 0);
    terminaAbortado();
}

TEST_F(RavexFalhas, ErroDoServidorGuardaStatusECorpo) {
    configura();
    // The body is not JSON, and the red line is expected to quote it unchanged.
    const std::string corpo = "<html>502 Bad Gateway</html>";
    responde("POST", "/pontoReferencia", 502, corpo);
    enviar();

    const auto ls = linhas(*tela);
    ASSERT_GE(ls.size(), 2u);
    EXPECT_EQ(ls[ls.size() - 2], (LinhaTela{"Atenção! Falha no Envio do Ponto de Referência - " +
                                                QString::fromStdString(corpo) + kFimLinha,
                                            vermelho(), true}));
    const LogGravado* pendente = linhaLogPendente();
    ASSERT_NE(pendente, nullptr);
    EXPECT_EQ(pendente->situacao, "Integração Pendente (Servidor)");
    EXPECT_EQ(tela->vStatusCode, 502);
    terminaAbortado();
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The body is both the reply and the text expected in the red line.
struct CasoAceitoSemSucesso {
    const char* nome;
    const char* corpo;
};
class RespostaOkSemSucesso : public RavexFalhas, public ::testing::WithParamInterface<CasoAceitoSemSucesso> {};

// A 200 that is not a Ravex success is a refusal: pending, classed as a failure.
TEST_P(RespostaOkSemSucesso, EhFalhaPendente) {
    configura();
    responde("POST", "/pontoReferencia", 200, GetParam().corpo);
    enviar();

    // Unlike a 401, a 200 that is refused does not cause a repeat.
    EXPECT_EQ(pedidasPonto(), 1);
    const auto ls = linhas(*tela);
    ASSERT_GE(ls.size(), 2u);
    EXPECT_EQ(ls[ls.size() - 2], (LinhaTela{"Atenção! Falha no Envio do Ponto de Referência - " +
                                                QString::fromUtf8(GetParam().corpo) + kFimLinha,
                                            vermelho(), true}));
    const LogGravado* pendente = linhaLogPendente();
    ASSERT_NE(pendente, nullptr);
    EXPECT_EQ(pendente->situacao, "Integração Pendente (Falha)");
    EXPECT_EQ(tela->vStatusCode, 200);
    terminaAbortado();
}
// Plain text, a success wrapped in a list, a false success that still brings an id, and a success
// with no id. In the second and third the "PR-100" must not reach the customer.
INSTANTIATE_TEST_SUITE_P(Respostas, RespostaOkSemSucesso,
                         ::testing::Values(CasoAceitoSemSucesso{"NaoJson", "Cadastro recebido"},
                                           CasoAceitoSemSucesso{"Lista", R"([{"success":true,"data":"PR-100"}])"},
                                           CasoAceitoSemSucesso{"SucessoFalso", R"({"success":false,"data":"PR-100"})"},
                                           CasoAceitoSemSucesso{"SemData", R"({"success":true})"}),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(RavexFalhas, SemLinhaDeConfiguracaoNadaEhEnviado) {
    configura();
    // The row is removed after configura, which creates it. With no resource 14 the send stops
    // before any request to the reference point.
    asOwner("DELETE FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 14");
    enviar();

    EXPECT_EQ(pedidasPonto(), 0);
    const auto ls = linhas(*tela);
    ASSERT_GE(ls.size(), 2u);
    EXPECT_EQ(ls[ls.size() - 2],
              (LinhaTela{"Atenção, recurso login não parametrizado no Console de Integração", vermelho(), true}));
    terminaAbortado();
}

TEST_F(RavexFalhas, SenhaVaziaNaoChegaAoServico) {
    configura({.id = 1, .senha = "", .token = kTokenGuardado});
    enviar();

    // A stored token is configured as in the other tests, yet nothing goes out, not even a call to
    // renew it.
    EXPECT_TRUE(servidor.recebidas().empty());
    const QStringList textos = textosLinhas(*tela);
    EXPECT_TRUE(textos.contains("Atenção, recurso login não parametrizado no Console de Integração"))
        << textos.join("\n").toStdString();
    terminaAbortado();
}

}  // namespace
}  // namespace kavro::test::monitoramento
