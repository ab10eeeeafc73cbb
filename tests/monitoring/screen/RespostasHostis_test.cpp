// Outside services that answer oddly, through the shown operation panel as a user meets them:
// each fault family is one table, answered by the scripted fake. A failed call always leaves its
// pending row with the reply (or what stopped the call) and a red line that says something; a
// look-up that failed creates nothing after it; an id that is none is never stored; a secret a
// service echoes never shows; a reply of a megabyte is cut on screen; every button ends with a
// line.
#include "monitoring/trafegus/DadosViagemTrafegus.h"
#include "monitoring/core/LeituraPainel.h"
#include "monitoring/ravex/ViagemFaturadaTeste.h"
#include "platform/TextoResposta.h"

#include <QPushButton>

namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;

const QString kTokenHostil = "tok-hostil-ravex-5d21";

// --- Ravex billed trip -------------------------------------------------------------------------

class HostilRavex : public FixtureViagemFaturada {
protected:
    void SetUp() override {
        FixtureViagemFaturada::SetUp();
        configuraRecursosViagem();
    }
    void TearDown() override {
        tela.reset();
        FixtureViagemFaturada::TearDown();
    }
    void envia() {
        tela = novaTela(4, 0);
        tela->vSequencialRomaneio = 600;
        tela->show();
        respondeToken(kTokenHostil);
        tela->btn_Envia->click();
    }
    int pedidas(const std::string& metodo, const std::string& caminho) const {
        int n = 0;
        for (const auto& r : servidor.recebidas()) n += r.metodo == metodo && r.caminhoDecodificado == caminho;
        return n;
    }
    // The pending rows of a resource.
    std::vector<LogGravado> pendentes(qint64 idRecurso) {
        std::vector<LogGravado> r;
        for (const LogGravado& l : logs())
            if (l.idRecurso == idRecurso && l.resolve == 1) r.push_back(l);
        return r;
    }
    static QString idViagemGravado() {
        const QVariant v = scalar("SELECT id_viagem_monitoramento FROM kavro_ven.romaneio WHERE sequencial_romaneio = 600");
        return v.isNull() ? "<null>" : v.toString();
    }
    std::vector<LinhaTela> vermelhas() const {
        std::vector<LinhaTela> r;
        for (const LinhaTela& l : linhas(*tela))
            if (l.cor == vermelho()) r.push_back(l);
        return r;
    }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela;
};

// What the trip look-up answered; how the reply reads on its red line and in its row.
struct CasoConsultaHostil {
    const char* nome;
    simulator::RespostaRoteirizada resposta;
    const char* trechoLinha;  // found in the red line and the row's reply
};

class ConsultaViagemHostil : public HostilRavex, public ::testing::WithParamInterface<CasoConsultaHostil> {};

// Only a 404 or the service's "not found" lets the trip be created: any other answer to the
// look-up stops the send with its pending row, before anything is created.
TEST_P(ConsultaViagemHostil, NaoCriaNadaEDeixaLinhaPendente) {
    servidor.responde("GET", "/viagens/identificador/600", GetParam().resposta, true);
    responde("POST", "/viagens", 200, aceito(kIdViagem));
    envia();

    EXPECT_EQ(pedidas("POST", "/viagens"), 0);
    EXPECT_EQ(idViagemGravado(), "<null>");
    const auto linhasPendentes = pendentes(41);
    ASSERT_EQ(linhasPendentes.size(), 1u);
    EXPECT_TRUE(linhasPendentes[0].jsonRetorno.contains(GetParam().trechoLinha))
        << linhasPendentes[0].jsonRetorno.toStdString();
    EXPECT_TRUE(linhasPendentes[0].identificador.startsWith("Localiza Viagem Faturada Pendente"));
    const auto rs = vermelhas();
    ASSERT_FALSE(rs.empty());
    EXPECT_TRUE(rs[0].texto.startsWith("Atenção! Falha no Localiza Viagem Faturada - "));
    EXPECT_TRUE(rs[0].texto.contains(GetParam().trechoLinha)) << rs[0].texto.toStdString();
    for (const LinhaTela& l : rs) EXPECT_FALSE(l.texto.trimmed().isEmpty());
    for (const QString& t : textosVisiveis(*tela)) EXPECT_FALSE(t.contains(kTokenHostil)) << t.toStdString();
}

simulator::RespostaRoteirizada hostil(int status, std::string corpo, std::string tipo = "application/json") {
    simulator::RespostaRoteirizada r;
    r.status = status;
    r.corpo = std::move(corpo);
    r.tipoConteudo = std::move(tipo);
    return r;
}

simulator::RespostaRoteirizada redirecionaParaSi() {
    simulator::RespostaRoteirizada r = hostil(302, "");
    r.cabecalhos = {{"Location", "/viagens/identificador/600"}};
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, ConsultaViagemHostil,
    ::testing::Values(
        CasoConsultaHostil{"400_texto", hostil(400, "Bad Request", "text/plain"), "Bad Request"},
        CasoConsultaHostil{"414_html", hostil(414, "<html>URI Too Long</html>", "text/html"), "URI Too Long"},
        CasoConsultaHostil{"200_json_cortado", hostil(200, R"({"success":tr)"), R"({"success":tr)"},
        CasoConsultaHostil{"200_texto", hostil(200, "ok", "text/plain"), "ok"},
        CasoConsultaHostil{"200_vazio", hostil(200, ""), "(resposta vazia)"},
        CasoConsultaHostil{"200_sem_success", hostil(200, R"({"message":"?"})"), R"({"message":"?"})"},
        CasoConsultaHostil{"redirecionamento_em_laco", redirecionaParaSi(), "redirecionamentos em laço"}),
    [](const auto& info) { return std::string(info.param.nome); });

// What the trip send answered in place of an id.
struct CasoIdHostil {
    const char* nome;
    const char* corpo;
};

class IdViagemHostil : public HostilRavex, public ::testing::WithParamInterface<CasoIdHostil> {};

// An accepted reply whose id is none: nothing stored, nothing sent under it, a pending row.
TEST_P(IdViagemHostil, NadaGravadoELinhaPendente) {
    responde("POST", "/viagens", 200, GetParam().corpo);
    envia();

    EXPECT_EQ(pedidas("POST", "/viagens"), 1);
    EXPECT_EQ(idViagemGravado(), "<null>");
    EXPECT_EQ(servidor.recebidas().back().caminhoDecodificado, "/viagens");  // no delivery after it
    const auto linhasPendentes = pendentes(42);
    ASSERT_EQ(linhasPendentes.size(), 1u);
    EXPECT_FALSE(linhasPendentes[0].jsonRetorno.contains(QChar(0)));
    for (const LogGravado& l : logs())
        if (l.idRecurso != 1) EXPECT_NE(l.situacao, "Integração Concluida") << l.identificador.toStdString();
    const auto rs = vermelhas();
    ASSERT_FALSE(rs.empty());
    EXPECT_TRUE(rs[0].texto.startsWith("Atenção! Falha no Envio de Viagem Faturada - "));
    for (const LinhaTela& l : linhas(*tela)) {
        EXPECT_FALSE(l.texto.contains("INSERT", Qt::CaseInsensitive)) << l.texto.toStdString();
        EXPECT_FALSE(platform::temControle(QString(l.texto).remove('\n'))) << l.texto.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Respostas, IdViagemHostil,
    ::testing::Values(CasoIdHostil{"nulo", R"({"success":true,"data":null})"},
                      CasoIdHostil{"texto_null", R"({"success":true,"data":"null"})"},
                      CasoIdHostil{"objeto", R"({"success":true,"data":{}})"},
                      CasoIdHostil{"lista", R"({"success":true,"data":[]})"},
                      CasoIdHostil{"texto_vazio", R"({"success":true,"data":""})"},
                      CasoIdHostil{"booleano", R"({"success":true,"data":true})"},
                      CasoIdHostil{"decimal", R"({"success":true,"data":1.5})"},
                      CasoIdHostil{"menos_zero", R"({"success":true,"data":-0})"},
                      CasoIdHostil{"negativo", R"({"success":true,"data":-5})"},
                      CasoIdHostil{"zero", R"({"success":true,"data":0})"},
                      CasoIdHostil{"nul_escapado", R"({"success":true,"data":"A\u0000B"})"},
                      CasoIdHostil{"controle_escapado", R"({"success":true,"data":"A\u001bB"})"},
                      CasoIdHostil{"inteiro_grande", R"({"success":true,"data":123456789012345678901234567890})"},
                      CasoIdHostil{"longo_demais", R"({"success":true,"data":")"
                                                   "0123456789012345678901234567890123456789012345678901234567890"
                                                   "123456789012345678901234567890123456789012345678901"
                                                   R"("})"}),
    [](const auto& info) { return std::string(info.param.nome); });

// A raw NUL in a reply's body reaches neither the database nor the screen as it came.
TEST_F(HostilRavex, NulNaRespostaEhLimpoAntesDeGravarEMostrar) {
    const char comNul[] = "{\"success\":false,\"message\":\"A\0B\"}";
    responde("POST", "/viagens", 400, std::string(comNul, sizeof comNul - 1));
    envia();
    const auto linhasPendentes = pendentes(42);
    ASSERT_EQ(linhasPendentes.size(), 1u);
    EXPECT_FALSE(linhasPendentes[0].jsonRetorno.contains(QChar(0)));
    EXPECT_TRUE(linhasPendentes[0].jsonRetorno.contains(QString("A") + QChar(0xFFFD) + "B"))
        << linhasPendentes[0].jsonRetorno.toStdString();
    for (const LinhaTela& l : linhas(*tela)) {
        EXPECT_FALSE(l.texto.contains(QChar(0)));
        EXPECT_FALSE(l.texto.contains("INSERT", Qt::CaseInsensitive)) << l.texto.toStdString();
    }
}

// A reply of a megabyte: the action ends, its line is cut with a marker, the row keeps the
// first 2000 characters.
TEST_F(HostilRavex, RespostaGrandeEhCortadaNaTela) {
    const std::string grande(1024 * 1024, 'x');
    servidor.responde("GET", "/viagens/identificador/600", hostil(400, grande, "text/plain"), true);
    envia();
    const auto rs = vermelhas();
    ASSERT_FALSE(rs.empty());
    EXPECT_LT(rs[0].texto.size(), 2200);
    EXPECT_TRUE(rs[0].texto.contains("caracteres omitidos")) << rs[0].texto.left(200).toStdString();
    const auto linhasPendentes = pendentes(41);
    ASSERT_EQ(linhasPendentes.size(), 1u);
    EXPECT_EQ(linhasPendentes[0].jsonRetorno, QString(2000, 'x'));
    EXPECT_TRUE(tela->pnlOperacoes->isEnabled());
}

// --- Trafegus registry --------------------------------------------------------------------------

class HostilTrafegus : public FixtureViagemTrafegus {
protected:
    void mostraTela() {
        tela = novaTela(6, 0);
        tela->vSequencialRomaneio = 5101;
        tela->show();
        apagaLogs();
    }
    int pedidas(const std::string& metodo, const std::string& caminho) const {
        int n = 0;
        for (const auto& r : servidor.recebidas()) n += r.metodo == metodo && r.caminhoDecodificado == caminho;
        return n;
    }
    static QString idVeiculoTrafegus() {
        const QVariant v = scalar("SELECT e.id_integracao_trafegus FROM kavro_fro.equipamento e "
                                  "JOIN kavro_ven.romaneio r ON r.codigo_veiculo = e.codigo_equipamento "
                                  "WHERE r.sequencial_romaneio = 5101");
        return v.isNull() ? "<null>" : v.toString();
    }
};

struct CasoBuscaHostil {
    const char* nome;
    int status;
    const char* corpo;
};

class BuscaVeiculoHostil : public HostilTrafegus, public ::testing::WithParamInterface<CasoBuscaHostil> {};

// A code that is no id is neither the item nor the service's "not found": the look-up registers
// nothing and stores nothing; its failure is on screen and pending.
TEST_P(BuscaVeiculoHostil, NaoRegistraNemGuarda) {
    mostraTela();
    responde("GET", "/veiculo/QWE1R23", GetParam().status, GetParam().corpo);
    responde("POST", "/veiculo", 200, R"({"codigo_veiculo":"V-9"})");
    tela->btn_Envia->click();

    EXPECT_EQ(pedidas("POST", "/veiculo"), 0);
    EXPECT_EQ(idVeiculoTrafegus(), "<null>");
    bool pendente = false;
    for (const LogGravado& l : logs()) pendente |= l.idRecurso == idRecurso("BuscarVeiculo") && l.resolve == 1;
    EXPECT_TRUE(pendente);
    bool falha = false;
    for (const LinhaTela& l : linhas(*tela))
        falha |= l.texto.startsWith("Atenção! Falha na Busca de Veículo - ") &&
                 l.texto.size() > QString("Atenção! Falha na Busca de Veículo - ").size();
    EXPECT_TRUE(falha);
    semSegredos();
}

INSTANTIATE_TEST_SUITE_P(Respostas, BuscaVeiculoHostil,
                         ::testing::Values(CasoBuscaHostil{"codigo_nulo", 200, R"({"codigo":null})"},
                                           CasoBuscaHostil{"codigo_negativo", 200, R"({"codigo":-5})"},
                                           CasoBuscaHostil{"codigo_texto_null", 200, R"({"codigo":"null"})"},
                                           CasoBuscaHostil{"codigo_objeto", 200, R"({"codigo":{"id":1}})"},
                                           CasoBuscaHostil{"codigo_com_nul", 200, R"({"codigo":"V\u0000"})"},
                                           CasoBuscaHostil{"texto", 200, "veiculo"},
                                           CasoBuscaHostil{"vazio", 200, ""}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A send refused with an empty code and no error text: the red line shows the reply, and the
// refusal is pending.
TEST_F(HostilTrafegus, EnvioRecusadoSemTextoDeErroMostraARespostaEFicaPendente) {
    mostraTela();
    responde("GET", "/veiculo/QWE1R23", 200, R"({"codigo":""})");
    responde("POST", "/veiculo", 200, R"({"success":false,"codigo_veiculo":""})");
    tela->btn_Envia->click();

    bool linha = false;
    for (const LinhaTela& l : linhas(*tela))
        linha |= l.texto == R"(Falha! {"success":false,"codigo_veiculo":""})" && l.cor == vermelho();
    EXPECT_TRUE(linha);
    bool pendente = false;
    for (const LogGravado& l : logs())
        pendente |= l.idRecurso == idRecurso("EnviarVeiculo") && l.resolve == 1 &&
                    l.jsonRetorno == R"({"success":false,"codigo_veiculo":""})";
    EXPECT_TRUE(pendente);
}

// --- Echoed credentials -----------------------------------------------------------------------

// A service whose error body echoes the request headers, as some gateways do.
simulator::ServidorFalso::Tratador ecoaCabecalhos() {
    return [](const simulator::RequisicaoRecebida& r) -> std::optional<simulator::RespostaRoteirizada> {
        if (r.caminhoDecodificado == "/oauth/token") return std::nullopt;
        std::string eco = "Erro 400 para " + r.metodo + " " + r.caminho + "\n";
        for (const auto& [nome, valor] : r.cabecalhos) eco += nome + ": " + valor + "\n";
        std::string json = "{\"success\":false,\"headers\":{";
        bool primeiro = true;
        for (const auto& [nome, valor] : r.cabecalhos) {
            json += std::string(primeiro ? "" : ",") + "\"" + nome + "\":\"" + valor + "\"";
            primeiro = false;
        }
        simulator::RespostaRoteirizada resposta;
        resposta.status = 400;
        resposta.corpo = eco + json + "}}";
        resposta.tipoConteudo = "text/plain";
        return resposta;
    };
}

TEST_F(HostilTrafegus, CredenciaisEcoadasNaoAparecem) {
    servidor.trata(ecoaCabecalhos());
    mostraTela();
    tela->btn_Envia->click();
    ASSERT_FALSE(servidor.recebidas().empty());
    const QString base64 = kBasicaTrafegus.mid(6);
    for (const QString& t : textosVisiveis(*tela)) {
        EXPECT_FALSE(t.contains(kSenhaApi)) << t.toStdString();
        EXPECT_FALSE(t.contains(base64)) << t.toStdString();
        EXPECT_FALSE(t.contains("Basic ", Qt::CaseInsensitive)) << t.toStdString();
        EXPECT_FALSE(t.contains(QString("x-app-trafegus: ") + kCodigoAppTrafegus, Qt::CaseInsensitive))
            << t.toStdString();
        EXPECT_FALSE(t.contains(QString("\"x-app-trafegus\":\"") + kCodigoAppTrafegus, Qt::CaseInsensitive))
            << t.toStdString();
    }
    // The echo did reach the screen, masked.
    bool ecoMascarado = false;
    for (const LinhaTela& l : linhas(*tela)) ecoMascarado |= l.texto.contains("authorization: ***");
    EXPECT_TRUE(ecoMascarado);
}

TEST_F(HostilRavex, TokenEcoadoNaoAparece) {
    servidor.trata(ecoaCabecalhos());
    envia();
    ASSERT_GE(servidor.recebidas().size(), 2u);
    for (const QString& t : textosVisiveis(*tela)) {
        EXPECT_FALSE(t.contains(kTokenHostil)) << t.toStdString();
        EXPECT_FALSE(t.contains(kSenhaApi)) << t.toStdString();
        EXPECT_FALSE(t.contains("Bearer ", Qt::CaseInsensitive)) << t.toStdString();
    }
    bool ecoMascarado = false;
    for (const LogGravado& l : logs()) ecoMascarado |= l.jsonRetorno.contains("authorization: ***");
    EXPECT_TRUE(ecoMascarado);
}

// --- Buttons that must say what they did -------------------------------------------------------

struct CasoBotaoMudo {
    const char* nome;
    int status;        // the trip's monitoring status at Trafegus
    const char* viagem;  // its Trafegus code (none: never created)
    bool cancela;      // "Cancela" (confirmed), else "Resolve"
    const char* linhaFinal;
};

class BotaoTrafegusDizOQueFez : public HostilTrafegus, public ::testing::WithParamInterface<CasoBotaoMudo> {};

TEST_P(BotaoTrafegusDizOQueFez, TerminaComUmaLinha) {
    defineViagem(GetParam().status, GetParam().viagem ? QVariant(GetParam().viagem) : QVariant());
    mostraTela();
    if (GetParam().cancela) {
        dialogos->answerNext(platform::ButtonYes);
        tela->btnCancela->click();
    } else {
        tela->btnCorrige->click();
    }
    EXPECT_TRUE(servidor.recebidas().empty());
    const auto ls = linhas(*tela);
    ASSERT_FALSE(ls.empty());
    // A notice, not a failure: nothing was wrong, there was only nothing to do.
    EXPECT_EQ(ls.back(), linha(GetParam().linhaFinal, monitoring::corDestaque()));
}

INSTANTIATE_TEST_SUITE_P(
    Botoes, BotaoTrafegusDizOQueFez,
    ::testing::Values(
        CasoBotaoMudo{"cancela_viagem_nunca_criada", 0, nullptr, true, "Atenção, viagem não enviada, nada foi cancelado."},
        CasoBotaoMudo{"resolve_viagem_ja_iniciada", 2, "V-9", false, "Atenção Viagem Enviada! Nada a resolver."}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(HostilRavex, ResolveDizQueNadaHaAResolver) {
    tela = novaTela(4, 0);
    tela->vSequencialRomaneio = 600;
    tela->show();
    respondeToken(kTokenHostil);
    tela->btnCorrige->click();
    const auto ls = linhas(*tela);
    ASSERT_EQ(ls.size(), 2u);
    EXPECT_EQ(ls.back(),
              linha("Nada a resolver na Ravex: a viagem faturada é enviada pelo botão Envia.", monitoring::corDestaque()));
}

}  // namespace
}  // namespace kavro::test::monitoramento
