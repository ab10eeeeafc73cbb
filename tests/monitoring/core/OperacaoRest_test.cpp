// The runner every REST operation shares, driven by a small operation of the test's own against
// the loopback fake: checks, addresses, request, success test, success and failure paths.
#include "monitoring/core/FixtureMonitoramento.h"

#include "platform/Errors.h"
#include "platform/HttpClient.h"

using namespace kavro;
using namespace kavro::monitoring;
using namespace kavro::test::monitoramento;

namespace {

// The token the fake hands out on a renewal. It differs from the stored one, so the authorization
// header of a request tells which of the two was used.
const QString kTokenNovoRest = "tok-novo-5b1e77d0";

class OperacaoRestTest : public FixtureMonitoramento {
protected:
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        // A stored token ten minutes old: reused without a request.
        configuraRavex(kTokenGuardado, textoData(agora().addSecs(-600)));
        // Resource 2 has a placeholder in its path; the operation below fills it with 77, so its
        // calls go to /teste/77/ponto.
        criaRecurso({.id = 2, .api = 1, .nome = "enviarTeste", .caminho = "/teste/:id_cliente/ponto", .ponteiro = {}});
        contexto = novoContexto();
        contexto->CarregaParametros();
        // The stored token is taken here, before the operation runs. This leaves the line
        // "Executando Autenticação" in the log, and the assertion after it makes sure that no new
        // token was fetched.
        ASSERT_TRUE(contexto->Autenticacao(1, "Authenticate"));
        ASSERT_EQ(contexto->accessToken, kTokenGuardado);
    }

    // The test's operation: POST of two keys to "enviarTeste", the id of "data" kept.
    Operacao operacao(bool aborta = false) {
        // Built anew on each call, so a test can change its copy freely. The callback reads the
        // fixture through this and must not be used after the test ends.
        Operacao op;
        op.linhaProgresso = "Enviando Teste...";
        // The name failures are reported under, which can differ from the resource the call is
        // made with.
        op.recursoProprio = "enviarTeste";
        op.marcadores = {{":id_cliente", "77"}};
        op.corpo["nome"] = "Cliente Um";
        op.corpo["valor"] = "12.5";
        op.identificadorFalha = "Envio de Teste Pendente";
        // Receives the reply's text, or the reason when there was no reply, and makes the red line
        // from it.
        op.linhaFalha = [](const QString& r) { return "Atenção! Falha no Envio do Teste - " + r; };
        // Chooses how a failure ends: false logs a pending row and returns false, true throws
        // SilentAbort and writes no row.
        op.falhaAborta = aborta;
        // Runs once the runner has accepted the reply. An error thrown here makes the whole call a
        // failure, so a reply without "data" ends like a refused one.
        op.aoConcluir = [this](const RespostaRest& r) {
            if (!r.objeto || !r.objeto->contains("data")) throw AppError("sem id");
            idGuardado = QString::fromStdString((*r.objeto)["data"].get<std::string>());
            // The success row is written by the operation and not by the runner. It has to come
            // after the id is read, because the id is the row's key.
            registraSucesso(*contexto, 1, "enviarTeste", r, R"({"nome":"Cliente Um","valor":"12.5"})",
                            "Teste enviado com sucesso...", "Confirmação de Envio do Teste Concluído", idGuardado);
        };
        return op;
    }

    std::unique_ptr<ContextoGravado> contexto;
    // Stands for what a real operation would store; still empty after a call, it shows that
    // nothing was kept.
    QString idGuardado;
};

// The line SetUp leaves in the log. Tests that call contexto->limpa() first do not expect it.
const LinhaTela kAutenticacao{"Executando Autenticação", "#000000", false};
const LinhaTela kProgresso{"Enviando Teste...", "#000000", false};

// The success path from end to end: one request with the body, the stored token and the JSON type,
// then a green line, and a finished row whose key is the id from the reply.
TEST_F(OperacaoRestTest, AcceptedReplyStoresAndLogsWithTheRequestAsSent) {
    responde("POST", "/teste/77/ponto", 200, R"({"success":true,"data":"9001"})");
    EXPECT_TRUE(executaOperacao(*contexto, 1, "enviarTeste", operacao()));
    EXPECT_EQ(idGuardado, "9001");
    // Taken as a copy so the size can be asserted before index 0 is read. One request in all also
    // means no token was asked for.
    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].corpo, R"({"nome":"Cliente Um","valor":"12.5"})");
    EXPECT_EQ(recebidas[0].cabecalhos.at("authorization"), ("Bearer " + kTokenGuardado).toStdString());
    EXPECT_EQ(recebidas[0].cabecalhos.at("content-type"), "application/json");
    EXPECT_EQ(linhas(*contexto), (std::vector<LinhaTela>{kAutenticacao, kProgresso,
                                                         {"Teste enviado com sucesso...", corVerde().name(), true}}));
    const auto rows = logs();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].idRecurso, 2);
    // The callback gives the identifier without a kind; the word "INCLUSÃO" is added when the row
    // is logged.
    EXPECT_EQ(rows[0].identificador, "Confirmação de Envio do Teste Concluído INCLUSÃO");
    EXPECT_EQ(rows[0].situacao, "Integração Concluida");
    EXPECT_EQ(rows[0].resolve, 0);
    EXPECT_EQ(rows[0].chave, "9001");
    EXPECT_EQ(contexto->vStatusCode, 200);
}

// Every failure of a call that returns: a red line carrying the reply, the failure fields, a
// pending row written by the runner, nothing stored.
const std::string kAninhada = R"({"success":true,"data":"1","x":)" + std::string(201, '[') + std::string(201, ']') + "}";

// Each kind of failure goes through the same operation and must leave the same traces; the line,
// the status field and the situation are what vary. A reply counts as accepted when it is a 200
// with a JSON object whose "success" is true, so even a 201 with a good body is refused.
TEST_F(OperacaoRestTest, FailuresLeaveARedLineAndAPendingRow) {
    struct Caso {
        const char* nome;
        int status;
        std::string corpo;
        // How long the fake waits before it answers, in milliseconds. Above zero, the case also
        // gets the short time limit of 300, so 1500 is sure to miss it.
        int atrasoMs;
        QString linha;      // the reply text in the red line
        int statusCampo;    // vStatusCode
        QString situacao;
    };
    // The situation follows classificaStatus with the failure flag set: a refused 200 or 201 is
    // "Falha", 400 is the client's, 500 the server's, and 0, for no reply at all, is unknown.
    const Caso casos[] = {
        {"500 com corpo", 500, "Falha interna: banco fora", 0, "Falha interna: banco fora", 500,
         "Integração Pendente (Servidor)"},
        // No reply: the line and the row say what stopped the call.
        {"tempo esgotado", 200, R"({"success":true,"data":"1"})", 1500,
         "Tempo limite de 0,3 segundos esgotado sem resposta de " + QString::fromStdString(servidor.base()) + ".", 0,
         "ERRO DESCONHECIDO"},
        {"200 sem JSON", 200, "<html>ok</html>", 0, "<html>ok</html>", 200, "Integração Pendente (Falha)"},
        {"200 com lista", 200, R"([{"success":true,"data":"1"}])", 0, R"([{"success":true,"data":"1"}])", 200,
         "Integração Pendente (Falha)"},
        {"success falso", 200, R"({"success":false,"message":"recusado"})", 0,
         R"({"success":false,"message":"recusado"})", 200, "Integração Pendente (Falha)"},
        {"sem data", 200, R"({"success":true})", 0, R"({"success":true})", 200, "Integração Pendente (Falha)"},
        {"201", 201, R"({"success":true,"data":"1"})", 0, R"({"success":true,"data":"1"})", 201,
         "Integração Pendente (Falha)"},
        {"400", 400, R"({"success":false})", 0, R"({"success":false})", 400, "Integração Pendente (Cliente)"},
        // An accepted reply nested past any real service's: refused, nothing stored.
        {"aninhada demais", 200, kAninhada, 0, QString::fromStdString(kAninhada), 200, "Integração Pendente (Falha)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Only the late reply meets the short time-out; the others have all the time they need.
        defineTempoLimiteMs(c.atrasoMs > 0 ? 300 : 10000);
        // The log, the context and the stored id are cleared for each case, so that a trace left
        // by the case before cannot satisfy the checks of this one.
        apagaLogs();
        contexto->limpa();
        idGuardado.clear();
        responde("POST", "/teste/77/ponto", c.status, c.corpo, c.atrasoMs);
        // The operation does not abort, so the failure comes back as false and no exception
        // reaches the caller.
        EXPECT_FALSE(executaOperacao(*contexto, 1, "enviarTeste", operacao()));
        EXPECT_TRUE(idGuardado.isEmpty());
        EXPECT_EQ(linhas(*contexto), (std::vector<LinhaTela>{
                                     kProgresso, {"Atenção! Falha no Envio do Teste - " + c.linha, corVermelha().name(), true}}));
        EXPECT_EQ(contexto->vStatusCode, c.statusCampo);
        EXPECT_EQ(contexto->vRecurso, "enviarTeste");
        EXPECT_EQ(contexto->vIdentificador, "Envio de Teste Pendente");
        // The body sent is kept after the failure, so that the pending row can show what was
        // asked.
        EXPECT_EQ(contexto->vJsonEnvio, R"({"nome":"Cliente Um","valor":"12.5"})");
        const auto rows = logs();
        // Exactly one row: the success row is not written as well, even in the case where the
        // failure comes from the callback itself.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].identificador, "Envio de Teste Pendente INCLUSÃO");
        EXPECT_EQ(rows[0].situacao, c.situacao);
        EXPECT_EQ(rows[0].resolve, 1);
    }
}

// With an aborting operation the runner throws and writes no row. The identifier and the status
// are left in the context, which is what the code that catches the abort needs to log the row
// itself.
TEST_F(OperacaoRestTest, AnAbortingOperationLeavesTheRowToItsHandler) {
    responde("POST", "/teste/77/ponto", 200, R"({"success":false})");
    EXPECT_THROW(executaOperacao(*contexto, 1, "enviarTeste", operacao(true)), SilentAbort);
    EXPECT_EQ(contexto->vIdentificador, "Envio de Teste Pendente");
    EXPECT_EQ(contexto->vStatusCode, 200);
    EXPECT_TRUE(logs().empty());
}

// A 401 on a reused token is taken as a sign that it expired: the runner fetches a new one and
// sends the call again. The refused first try leaves no row of its own, so the log holds the
// renewal and then the success.
TEST_F(OperacaoRestTest, AReusedTokenRefusedIsRenewedOnceAndTheCallRepeated) {
    // The same address has two replies queued and the fake gives them in order: 401 for the first
    // try, 200 for the repeated one.
    responde("POST", "/teste/77/ponto", 401, R"({"message":"token expirado"})");
    respondeToken(kTokenNovoRest);
    responde("POST", "/teste/77/ponto", 200, R"({"success":true,"data":"9002"})");
    EXPECT_TRUE(executaOperacao(*contexto, 1, "enviarTeste", operacao()));
    EXPECT_EQ(idGuardado, "9002");
    const auto recebidas = servidor.recebidas();
    // The call, the token request and the call again, in that order.
    ASSERT_EQ(recebidas.size(), 3u);
    EXPECT_EQ(recebidas[1].caminho, "/oauth/token");
    EXPECT_EQ(recebidas[2].cabecalhos.at("authorization"), ("Bearer " + kTokenNovoRest).toStdString());
    // The renewed token is also stored, so later runs can start from it.
    EXPECT_EQ(tokenGravado(1), kTokenNovoRest);
    const auto rows = logs();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].identificador, "Atualização Token INCLUSÃO");
    // The token's value must not be in the row, but the next line checks that the field name is:
    // the reply is logged masked and not dropped.
    EXPECT_FALSE(rows[0].jsonRetorno.contains(kTokenNovoRest));
    EXPECT_TRUE(rows[0].jsonRetorno.contains("access_token"));
    EXPECT_EQ(rows[1].identificador, "Confirmação de Envio do Teste Concluído INCLUSÃO");
    // Searches every text a user can see for the password and for both tokens, old and new.
    for (const QString& texto : textosVisiveis(*contexto))
        for (const QString& segredo : {kSenhaApi, kTokenGuardado, kTokenNovoRest}) EXPECT_FALSE(texto.contains(segredo)) << texto.toStdString();
}

// The renewal happens once for a call. When the repeated try is refused too, that reply is the
// operation's result, and it is logged as any other client error.
TEST_F(OperacaoRestTest, ASecond401IsTheOperationsFailure) {
    responde("POST", "/teste/77/ponto", 401, R"({"message":"token expirado"})");
    respondeToken(kTokenNovoRest);
    responde("POST", "/teste/77/ponto", 401, R"({"message":"sem acesso"})");
    EXPECT_FALSE(executaOperacao(*contexto, 1, "enviarTeste", operacao()));
    // Three requests and not five: the second 401 did not start another renewal.
    EXPECT_EQ(servidor.recebidas().size(), 3u);
    const auto rows = logs();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].identificador, "Envio de Teste Pendente INCLUSÃO");
    EXPECT_EQ(rows[1].situacao, "Integração Pendente (Cliente)");
    // The line carries the second reply, "sem acesso"; the first one, "token expirado", was used
    // up by the renewal.
    EXPECT_EQ(linhas(*contexto).back().texto, R"(Atenção! Falha no Envio do Teste - {"message":"sem acesso"})");
    // The new token is no longer a reused one: a later 401 is not renewed again.
    servidor.limpa();
    responde("POST", "/teste/77/ponto", 401, R"({"message":"sem acesso"})");
    EXPECT_FALSE(executaOperacao(*contexto, 1, "enviarTeste", operacao()));
    // A single request: a token this context fetched itself is not renewed on a 401, or a service
    // that refuses all calls would be asked for a token each time.
    EXPECT_EQ(servidor.recebidas().size(), 1u);
}

// The checks on the configuration run before any request. A failed one writes its red line after
// the progress line, fills the failure fields with status 999 and aborts.
TEST_F(OperacaoRestTest, FailedChecksSendNothing) {
    struct Caso {
        const char* nome;
        // Changes the database before the case runs; the change stays for the cases after it.
        std::function<void()> prepara;
        QString recurso;
        QString linha;
        QString identificador;
    };
    // In this order: each case keeps what the one before it changed.
    const Caso casos[] = {
        {"sem recurso", [] {}, "enviarOutro", "Atenção, recurso login não parametrizado no Console de Integração",
         "Autenticação Pendente"},
        {"nome com ç",
         [] {
             criaRecurso({.id = 3, .api = 1, .nome = "enviarTesteç", .caminho = "/teste", .ponteiro = {}});
         },
         "enviarTesteç", "Atenção, recurso enviarTesteç não parametrizado na API 1, verifique no console de Integração.",
         "Recurso Pendente"},
        {"senha vazia", [] { asOwner("UPDATE kavro_mat.integracao_api SET senha = '  '"); }, "enviarTeste",
         "Atenção, recurso login não parametrizado no Console de Integração", "Autenticação Pendente"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.prepara();
        contexto->limpa();
        EXPECT_THROW(executaOperacao(*contexto, 1, c.recurso, operacao(true)), SilentAbort);
        EXPECT_EQ(linhas(*contexto), (std::vector<LinhaTela>{kProgresso, {c.linha, corVermelha().name(), true}}));
        // 999 is not an HTTP status: it marks a failure that happened before anything was sent,
        // and classificaStatus reads it as "Falha".
        EXPECT_EQ(contexto->vStatusCode, 999);
        // The operation's own resource is reported, even in the cases called with another name.
        EXPECT_EQ(contexto->vRecurso, "enviarTeste");
        EXPECT_EQ(contexto->vIdentificador, c.identificador);
        EXPECT_TRUE(contexto->vJsonEnvio.isEmpty());
    }
    // Checked once after the loop, so it covers all three cases: neither the service nor the log
    // was touched.
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_TRUE(logs().empty());
}

TEST_F(OperacaoRestTest, NamesAreMatchedIgnoringCase) {
    // The stored name is now all capitals while the call still uses "enviarTeste".
    asOwner("UPDATE kavro_mat.integracao_recurso SET nome_recurso = 'ENVIARTESTE' WHERE id_integracao_recurso = 2");
    responde("POST", "/teste/77/ponto", 200, R"({"success":true,"data":"5"})");
    EXPECT_TRUE(executaOperacao(*contexto, 1, "enviarTeste", operacao()));
}

TEST_F(OperacaoRestTest, PlaceholderAndAppendedValuesReachTheServiceAsTheSameValue) {
    // The placeholder occurs twice and the path ends in a slash, so one call checks both
    // replacements and the value appended at the end.
    criaRecurso({.id = 4, .api = 1, .nome = "obterCidade", .caminho = "/cidades/:uf/nome/:uf/", .ponteiro = {}});
    // Each value has a character that means something else in an address: a blank, a slash, "&"
    // with "=", and accented letters.
    for (const QString& valor : {QString("Santa Rita"), QString("a/b"), QString("x&y=1"), QString("São Paulo")}) {
        SCOPED_TRACE(valor.toStdString());
        servidor.limpa();
        // For "a/b" the decoded path looks the same whether the slash was encoded or not; the
        // table of MontaEndereco further down checks that it goes out as %2F.
        const std::string decodificado = "/cidades/" + valor.toStdString() + "/nome/" + valor.toStdString() + "/" +
                                         valor.toStdString();
        responde("GET", decodificado, 200, R"({"success":true,"data":"3"})");
        Operacao op = operacao();
        op.metodo = MetodoRest::Get;
        op.marcadores = {{":uf", valor}};
        op.anexo = valor;
        // The query is encoded by the operation itself, unlike the placeholder and the appended
        // value, which the runner encodes.
        op.consulta = "?cidade=" + platform::encodeUrlComponent(valor);
        // The usual callback would log under "enviarTeste", which is not the resource called here,
        // so this one does nothing.
        op.aoConcluir = [](const RespostaRest&) {};
        EXPECT_TRUE(executaOperacao(*contexto, 1, "obterCidade", op));
        const auto recebidas = servidor.recebidas();
        ASSERT_EQ(recebidas.size(), 1u);
        EXPECT_EQ(recebidas[0].caminhoDecodificado, decodificado);
        EXPECT_EQ(recebidas[0].parametros.find("cidade")->second, valor.toStdString());
        EXPECT_EQ(recebidas[0].metodo, "GET");
    }
}

// Values and the appended part are percent-encoded, while the query is added as it is, so its
// "%2F" is not encoded a second time. Names are matched in exact case, which leaves ":ID" alone.
// Longer names go first: replacing ":id" before ":id_rota" would give "1_rota" in place of the
// route.
TEST(MontaEndereco, EveryOccurrenceExactCaseLongerNamesFirst) {
    struct Caso {
        QString recurso;
        QList<QPair<QString, QString>> marcadores;
        QString anexo, consulta, endereco;
    };
    const Caso casos[] = {
        {"http://h/r/:id/x/:id", {{":id", "1 2"}}, "", "", "http://h/r/1%202/x/1%202"},
        {"http://h/r/:ID/:id", {{":id", "a"}}, "", "", "http://h/r/:ID/a"},
        {"http://h/r/:id/:id_rota", {{":id", "1"}, {":id_rota", "R/9"}}, "", "", "http://h/r/1/R%2F9"},
        {"http://h/p/", {}, "ção", "", "http://h/p/%C3%A7%C3%A3o"},
        {"http://h/q?", {}, "", "a=1&b=%2F", "http://h/q?a=1&b=%2F"},
    };
    for (const Caso& c : casos) EXPECT_EQ(montaEndereco(c.recurso, c.marcadores, c.anexo, c.consulta), c.endereco);
}

TEST(VerificaStatusHTTP, MessagesOfTheClientErrors) {
    // 400 and 404 share the advice about the address, and 401 and 403 have texts of their own. The
    // other statuses of the 400 range get the general text, with 499 as its upper end.
    const std::pair<int, QString> casos[] = {
        {400, "Falha de Comunicação, verifique a URL no Cadastro de API"},
        {404, "Falha de Comunicação, verifique a URL no Cadastro de API"},
        {401, "Acesso não Autorizado, verifique as Credenciais no Cadastro de API"},
        {403, "Falha de Comunicação, verifique as regras de Acesso a Internet"},
        {402, "Falha de Comunicação"},
        {405, "Falha de Comunicação"},
        {499, "Falha de Comunicação"},
    };
    for (const auto& [status, texto] : casos) {
        try {
            VerificaStatusHTTP(status);
            // Reached when no error was thrown; without it, a status that passes by mistake would
            // go unnoticed.
            ADD_FAILURE() << status;
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), texto) << status;
        }
    }
    // Outside 400 to 499 the check stays silent, also for server errors and for 0. Statuses 399
    // and 500 are the neighbours of the range.
    for (int status : {0, 200, 399, 500, 503}) EXPECT_NO_THROW(VerificaStatusHTTP(status)) << status;
}

TEST(MaiusculasAscii, OnlyAToZ) {
    EXPECT_EQ(maiusculasAscii("obterRotas"), "OBTERROTAS");
    // "ç" and "ã" keep their case while the "o" after them is raised, so the result does not
    // depend on the locale.
    EXPECT_EQ(maiusculasAscii("enviarção"), "ENVIARçãO");
}

TEST_F(FixtureMonitoramento, ConfigurationReadsThePointerOrNothing) {
    configuraRavex();
    // Shifts the database's clock by the days between the real date and 7 March 2025, so that
    // "today" is fixed and the end date below can be written out.
    asOwner("SELECT kavro.define_deslocamento_relogio((date '2025-03-07' - current_date) * interval '1 day')");
    // A pointer is used when it is a real date and time. Null, empty, 31 February and plain words
    // all read as an empty start date, without an error.
    const std::pair<QVariant, QString> casos[] = {
        {"07/03/2025 14:05:09", "07/03/2025 14:05:09"},
        {QVariant(), ""},
        {"", ""},
        {"31/02/2025 10:00:00", ""},
        {"ontem", ""},
    };
    auto contexto = novoContexto();
    for (const auto& [ponteiro, lido] : casos) {
        definePonteiro(1, ponteiro);
        const ConfiguracaoRecurso c = leConfiguracao(*contexto, 1, "authenticate");
        EXPECT_TRUE(c.encontrado);
        EXPECT_EQ(c.dataInicial, lido) << ponteiro.toString().toStdString();
        // The end of the period is the midnight that closes the current day: with the clock on 7
        // March it is 8 March at 00:00:00.
        EXPECT_EQ(c.dataFinal, "08/03/2025 00:00:00");
        EXPECT_EQ(c.nomeRecurso, "AUTHENTICATE");
        // The address is the API's base followed by the resource's path.
        EXPECT_EQ(c.recurso, QString::fromStdString(servidor.base()) + "/oauth/token");
        EXPECT_EQ(c.senha, kSenhaApi);
    }
    // Puts the clock back to the real time.
    asOwner("SELECT kavro.define_deslocamento_relogio(interval '0')");
    // An unknown resource is reported through encontrado, with the fields left empty and no
    // exception thrown.
    EXPECT_FALSE(leConfiguracao(*contexto, 1, "outro").encontrado);
    EXPECT_TRUE(leConfiguracao(*contexto, 1, "outro").usuario.isEmpty());
}

// A run reads a resource's configuration once: the calls after the first take what it read,
// with the pointer the run's own log rows moved; a later run reads the settings of then.
TEST_F(OperacaoRestTest, ARunReadsAResourcesConfigurationOnceWithThePointerItsRowsMoved) {
    const QString base = QString::fromStdString(servidor.base());
    // Asks for the checked configuration on each use, so every expectation sees what a call made
    // at that moment would get.
    const auto verificada = [&] { return configuracaoVerificada(*contexto, 1, "enviarTeste", "enviarTeste"); };
    // Outside a run every check reads the row.
    asOwner("UPDATE kavro_mat.integracao_recurso SET stored_procedure = '/fora' WHERE id_integracao_recurso = 2");
    EXPECT_EQ(verificada()->recurso, base + "/fora");
    asOwner("UPDATE kavro_mat.integracao_recurso SET stored_procedure = '/teste/:id_cliente/ponto' "
            "WHERE id_integracao_recurso = 2");
    {
        // The run lasts until the end of this block.
        const ContextoMonitoramento::Execucao execucao(*contexto);
        EXPECT_EQ(verificada()->recurso, base + "/teste/:id_cliente/ponto");
        EXPECT_EQ(verificada()->dataInicial, "");
        // Changed in the database after the run has read the resource, so the run must not notice
        // it.
        asOwner("UPDATE kavro_mat.integracao_recurso SET stored_procedure = '/mudou' WHERE id_integracao_recurso = 2");
        // The reply is set up for the old address alone; a call to "/mudou" would not find it.
        responde("POST", "/teste/77/ponto", 200, R"({"success":true,"data":"9002"})");
        EXPECT_TRUE(executaOperacao(*contexto, 1, "enviarTeste", operacao()));
        ASSERT_EQ(servidor.recebidas().size(), 1u) << "the run's call went to the address it read first";
        const auto depois = verificada();
        EXPECT_EQ(depois->recurso, base + "/teste/:id_cliente/ponto");
        // Makes the next comparison mean something, as two empty texts would be equal too.
        EXPECT_FALSE(ponteiro(2).isEmpty());
        // The pointer is the one part that does change within a run, and it does so without the
        // row being read again, since the path is still the old one.
        EXPECT_EQ(depois->dataInicial, ponteiro(2)) << "the pointer the run's log row wrote";
        EXPECT_EQ(contexto->Q_ParametrosIntegracao->field("nome_recurso").toString(), "ENVIARTESTE");
        ASSERT_EQ(logs().size(), 1u);
        EXPECT_EQ(logs()[0].idRecurso, 2);
    }
    // The run is over, and the change made during it now shows.
    EXPECT_EQ(verificada()->recurso, base + "/mudou");
}

// A run keeps every resource it read: a call to another resource and back reads nothing again,
// and the context's configuration data set holds the row of the resource in use, as it was read.
// A pointer moved by anything but the run's own rows makes every kept one be read again.
TEST_F(OperacaoRestTest, ARunKeepsEachResourceItReadAndPutsItsRowBackInUse) {
    const QString base = QString::fromStdString(servidor.base());
    const auto verificada = [&](const char* recurso) { return configuracaoVerificada(*contexto, 1, recurso, recurso); };
    // Reads a field of the context's data set, which has to describe the resource asked for last.
    const auto emUso = [&](const char* campo) { return contexto->Q_ParametrosIntegracao->field(campo).toString(); };
    const ContextoMonitoramento::Execucao execucao(*contexto);
    EXPECT_EQ(verificada("enviarTeste")->recurso, base + "/teste/:id_cliente/ponto");
    EXPECT_EQ(verificada("Authenticate")->recurso, base + "/oauth/token");
    EXPECT_EQ(emUso("nome_recurso"), "AUTHENTICATE");
    // The path of resource 2 changes while the run is busy with the other resource, so going back
    // to it shows whether the kept copy is used.
    asOwner("UPDATE kavro_mat.integracao_recurso SET stored_procedure = '/mudou' WHERE id_integracao_recurso = 2");
    EXPECT_EQ(verificada("enviarTeste")->recurso, base + "/teste/:id_cliente/ponto");
    EXPECT_EQ(emUso("nome_recurso"), "ENVIARTESTE") << "the data set holds the resource in use";
    EXPECT_EQ(emUso("recurso"), base + "/teste/:id_cliente/ponto");
    // Back to the first resource once more: both stay kept, and neither pushes the other out.
    EXPECT_EQ(verificada("Authenticate")->recurso, base + "/oauth/token");
    EXPECT_EQ(emUso("nome_recurso"), "AUTHENTICATE");

    // A row written directly, not through the context, so its pointer move is not one of the run's
    // own.
    LinhaLog alheia;
    alheia.idIntegracaoRecurso = 1;
    alheia.timestampLog = "01/01/2026 10:00:00";
    gravaLinhaLog(alheia);
    // The foreign row belongs to resource 1, yet resource 2 is read again too and now shows the
    // path changed earlier: one outside move drops all that the run had kept.
    EXPECT_EQ(verificada("enviarTeste")->recurso, base + "/mudou");
    EXPECT_EQ(emUso("recurso"), base + "/mudou");
    // The new read brings in the pointer the foreign row set.
    EXPECT_EQ(verificada("Authenticate")->dataInicial, "01/01/2026 10:00:00");
}

}  // namespace
