// The demo's monitored trips against the demo's simulators, on a database loaded with the demo
// data and the API addresses pointed at the simulator as the run command does: every service's
// trip through the shown operation panel, and what the simulators do besides (the ids they
// check, the credentials and codes they refuse) with requests written by hand.
#include "monitoring/core/LinhasLog.h"
#include "support/QStringPrinter.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/SoapClient.h"
#include "services/ApisulSmp.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorApisul.h"
#include "simulator/SimuladorPathfindViagem.h"
#include "simulator/SimuladorRavex.h"
#include "simulator/SimuladorTrafegus.h"
#include "support/DatabaseTest.h"
#include "support/DemoFiles.h"
#include "support/ScriptedDialogs.h"
#include "support/SecretRegistry.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <functional>
#include <map>
#include <memory>


namespace {

using kavro::monitoring::TF_IntegracaoMonitoramentoViagens;
using kavro::test::DatabaseTest;
using kavro::test::ScriptedDialogs;
using kavro::test::monitoramento::LinhaTela;
using Json = nlohmann::ordered_json;

const std::string kCodigoAplicacao = "417";
// Credentials the tests send to the fakes (the fakes take any non-empty ones).
const std::string kSenhaTeste = kavro::test::registerSecret("senha dos simuladores (demo de viagens)", "senha-teste-viagens").toStdString();
const std::string kBasicTeste =
    "Basic " + QByteArray::fromStdString("usuario-teste:" + kSenhaTeste).toBase64().toStdString();

QStringList coluna(const QString& sql) {
    QStringList valores;
    kavro::platform::Query q(sql);
    q.exec();
    while (q.next()) valores << q.value(0).toString();
    return valores;
}

QString valor(const QString& sql) {
    const QStringList v = coluna(sql);
    return v.isEmpty() ? QString() : v.front();
}

// One request written by hand and what its reply must hold. "{name}" in the path or body is a
// value an earlier reply gave (`guarda`: the reply's key, read at the top level or in "data").
struct Passo {
    std::string descricao;
    std::string metodo;
    std::string caminho;
    std::string corpo;
    int status;
    std::string trecho;  // text the reply must contain
    std::string guarda = {};
};

class DemoViagensTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() {
        // Every demo file, in the order the demo database is loaded.
        const QStringList arquivos = kavro::test::demoSqlFiles();
        ASSERT_TRUE(arquivos.contains("40_demo_viagens.sql"));
        kavro::test::loadDemoFiles(arquivos);
    }

    void SetUp() override {
        DatabaseTest::SetUp();
        servidor.trata([this](const kavro::simulator::RequisicaoRecebida& r) -> std::optional<kavro::simulator::RespostaRoteirizada> {
            if (auto resposta = pathfind.atende(r)) return resposta;
            if (auto resposta = trafegus.atende(r)) return resposta;
            if (auto resposta = apisul.atende(r)) return resposta;
            return ravex.atende(r);
        });
        // What the run command does once the simulator has its port.
        qputenv("KAVRO_TRAFEGUS_APP", QByteArray::fromStdString(kCodigoAplicacao));
        qputenv("KAVRO_APISUL_URL", QByteArray::fromStdString(servidor.base()));
        asOwner(QString("UPDATE kavro_mat.integracao_api SET url = regexp_replace(url, '^http://127\\.0\\.0\\.1:[0-9]+', '%1') "
                        "WHERE id_integracao_api IN (SELECT unnest(ARRAY[id_api_ravex, id_api_carga_pathfind, "
                        "id_api_carga_trafegus, id_api_apisul]) FROM kavro_ven.parametros)")
                    .arg(QString::fromStdString(servidor.base())));
    }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> telaMostrada(int empresa, int romaneio) {
        auto tela = std::make_unique<TF_IntegracaoMonitoramentoViagens>();
        tela->vCodigoEmpresa = empresa;
        tela->vSequencialRomaneio = romaneio;
        tela->FormShow();
        tela->show();
        return tela;
    }

    // The demo's credentials as they stand after the actions: every API's password and stored
    // token (the bearer tokens the services handed out included), and Trafegus's Basic text.
    static QStringList credenciaisDaDemonstracao() {
        QStringList c = coluna("SELECT senha FROM kavro_mat.integracao_api WHERE COALESCE(senha, '') <> '' UNION "
                               "SELECT token FROM kavro_mat.integracao_api WHERE COALESCE(token, '') <> ''");
        for (const QString& par : coluna("SELECT usuario || ':' || senha FROM kavro_mat.integracao_api a JOIN "
                                         "kavro_ven.parametros p ON p.id_api_carga_trafegus = a.id_integracao_api"))
            c << QString::fromLatin1(par.toUtf8().toBase64());
        return c;
    }

    // Everything a user or the console can read after a screen's actions: its lines, the request
    // copy, the failure fields, the messages shown and the log rows written since `ultimoLog`.
    QStringList textosLegiveis(const TF_IntegracaoMonitoramentoViagens& tela, const QString& ultimoLog) {
        QStringList t{tela.memoRetorno->toPlainText(), tela.mmRequest->toPlainText(), tela.vJsonEnvio,
                      tela.vJsonRetorno, tela.vIdentificador, tela.vMsgRetorno};
        for (const auto& m : dialogos.messages()) t << m.text;
        t << coluna("SELECT concat_ws(' | ', identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno) "
                    "FROM kavro_mat.integracao_log WHERE id_integracao_log > " + ultimoLog);
        return t;
    }

    void semCredenciais(const TF_IntegracaoMonitoramentoViagens& tela, const QString& ultimoLog) {
        const QStringList credenciais = credenciaisDaDemonstracao();
        ASSERT_GE(credenciais.size(), 6);  // four passwords, the SMP token, the Basic text at least
        for (const QString& texto : textosLegiveis(tela, ultimoLog))
            for (const QString& credencial : credenciais)
                EXPECT_FALSE(texto.contains(credencial)) << "a credential shows in: " << texto.left(300).toStdString();
    }

    static QStringList textosDaCor(const TF_IntegracaoMonitoramentoViagens& tela, const QColor& cor) {
        QStringList t;
        for (const LinhaTela& l : kavro::test::monitoramento::linhasDoLog(*tela.memoRetorno))
            if (l.cor == cor.name()) t << l.texto;
        return t;
    }

    // Runs `passos` in order against the simulator, with `cabecalhos` on every request.
    void executa(const std::vector<Passo>& passos, httplib::Headers cabecalhos) {
        std::map<std::string, std::string> guardados;
        auto substitui = [&](std::string texto) {
            for (const auto& [nome, v] : guardados)
                for (std::size_t p; (p = texto.find("{" + nome + "}")) != std::string::npos;) texto.replace(p, nome.size() + 2, v);
            return texto;
        };
        httplib::Client cliente("127.0.0.1", servidor.porta());
        for (const Passo& p : passos) {
            SCOPED_TRACE(p.descricao);
            const std::string caminho = substitui(p.caminho);
            const std::string corpo = substitui(p.corpo);
            httplib::Result r = p.metodo == "GET"  ? cliente.Get(caminho, cabecalhos)
                                : p.metodo == "PUT" ? cliente.Put(caminho, cabecalhos, corpo, "application/json")
                                                    : cliente.Post(caminho, cabecalhos, corpo, "application/json");
            ASSERT_TRUE(r) << "no reply";
            EXPECT_EQ(r->status, p.status) << r->body;
            EXPECT_NE(r->body.find(p.trecho), std::string::npos) << r->body;
            if (!p.guarda.empty()) {
                const Json j = Json::parse(r->body, nullptr, false);
                ASSERT_TRUE(j.is_object()) << r->body;
                const Json* origem = j.contains("data") ? &j["data"] : &j;
                ASSERT_TRUE(origem->is_string() || (origem->is_object() && origem->contains(p.guarda))) << r->body;
                const Json& v = origem->is_string() ? *origem : (*origem)[p.guarda];
                guardados[p.guarda] = v.is_string() ? v.get<std::string>() : v.dump();
            }
        }
    }

public:
    ScriptedDialogs dialogos;
    kavro::simulator::SimuladorPathfindViagem pathfind{kavro::simulator::configuracaoPathfindDemonstracao()};
    kavro::simulator::SimuladorTrafegus trafegus{[] {
        auto c = kavro::simulator::configuracaoTrafegusDemonstracao();
        c.codigoAplicacao = kCodigoAplicacao;
        return c;
    }()};
    kavro::simulator::SimuladorApisul apisul{kavro::simulator::configuracaoApisulDemonstracao()};
    kavro::simulator::SimuladorRavex ravex{kavro::simulator::configuracaoDemonstracao()};
    kavro::simulator::ServidorFalso servidor;
};

// Each demo load list holds what its service's flow reads: two invoiced orders with an active
// invoice and items each, one CT-e, a tractor with its tracker, a trailer, driver, assistant,
// carrier and transport operation, and its company the layout and API of its service.
TEST_F(DemoViagensTest, CadaRomaneioDaDemonstracaoTemOQueSeuFluxoLe) {
    EXPECT_EQ(coluna("SELECT r.sequencial_romaneio || ' ' || pa.layout_integracao || ' ' || "
                     "COALESCE(pa.id_api_carga_pathfind, pa.id_api_carga_trafegus, pa.id_api_ravex, pa.id_api_apisul)::text || ' ' || "
                     "(SELECT count(*) FROM kavro_ven.pedido p JOIN kavro_mat.nota_saida n USING (sequencial_pedido) "
                     "   JOIN kavro_nfe.nota_fiscal f ON f.id_nota_fiscal = n.id_nota_fiscal AND f.situacao = 'A' "
                     "  WHERE p.sequencial_romaneio = r.sequencial_romaneio "
                     "    AND EXISTS (SELECT 1 FROM kavro_nfe.item_nota i WHERE i.id_nota_fiscal = f.id_nota_fiscal)) || ' ' || "
                     "(SELECT count(*) FROM kavro_fis.cte c JOIN kavro_fis.cte_viagem v USING (id_cte) "
                     "   JOIN kavro_fis.cte_viagem_pedido vp USING (id_cte_viagem) "
                     "   JOIN kavro_mat.nota_saida n ON n.sequencial_nota_saida = vp.sequencial_nota_saida "
                     "  WHERE c.situacao = 'A' AND n.sequencial_romaneio = r.sequencial_romaneio) || ' ' || "
                     "(e.rastreador IS NOT NULL)::text || ' ' || (r.placa_carreta IS NOT NULL)::text || ' ' || "
                     "(m.id_entidade IS NOT NULL AND a.id_entidade IS NOT NULL AND t.cgc IS NOT NULL "
                     " AND o.codigo_integracao_apisullog IS NOT NULL)::text "
                     "FROM kavro_ven.romaneio r JOIN kavro_ven.parametros pa USING (codigo_empresa) "
                     "JOIN kavro_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo "
                     "LEFT JOIN kavro_rh.funcionario m ON m.codigo_funcionario = r.codigo_motorista "
                     "LEFT JOIN kavro_rh.funcionario a ON a.codigo_funcionario = r.codigo_entregador "
                     "LEFT JOIN kavro_ven.transportadora t USING (sequencial_transportadora) "
                     "LEFT JOIN kavro_ven.tipo_operacao_transp o USING (id_tipo_operacao_transp) "
                     "WHERE r.sequencial_romaneio BETWEEN 9101 AND 9108 ORDER BY 1"),
              QStringList({"9101 P 50 2 1 true true true", "9102 P 50 2 1 true true true", "9103 T 51 2 1 true true true",
                           "9104 T 51 2 1 true true true", "9105 X 40 2 1 true true true",
                           // The refused Ravex trip's vehicle has no tracker: the reason Ravex gives.
                           "9106 X 40 2 1 false true true", "9107 A 52 2 1 true true true", "9108 A 52 2 1 true true true"}));
    // Every resource the flows pass is configured for its API.
    EXPECT_EQ(coluna("SELECT id_integracao_api || ' ' || count(*) FROM kavro_mat.integracao_recurso "
                     "WHERE id_integracao_api IN (50, 51, 52) GROUP BY id_integracao_api ORDER BY 1"),
              QStringList({"50 6", "51 12", "52 1"}));
    // The orders are not among the main screen's candidates (invoiced, no items to route).
    EXPECT_EQ(valor("SELECT count(*) FROM kavro_ven.pedido p WHERE sequencial_romaneio BETWEEN 9101 AND 9108 "
                    "AND (p.situacao <> 'F' OR EXISTS (SELECT 1 FROM kavro_ven.item_pedido i "
                    "WHERE i.sequencial_pedido = p.sequencial_pedido))"),
              "0");
}

// One demo company per service through the shown panel, as a user runs it: "Envia", "Resolve"
// and a confirmed "Cancela" on the first load list move the trip at the service and in the
// database with no red line and only completed log rows; "Envia" on the second load list shows
// the service's refusal in red and stores nothing.
struct CasoPainel {
    const char* servico;
    int empresa;
    int romaneio;
    // The load list's trip state as the database keeps it, and the service's id of the trip.
    const char* sqlEstado;
    const char* sqlIdServico;
    QStringList estados;  // after Envia, Resolve and Cancela
    // The trip's state at the service by that id, after Envia and after Cancela.
    std::function<std::string(DemoViagensTest&, const QString&)> estadoNoServico;
    std::pair<std::string, std::string> estadosNoServico;
    int romaneioRecusado;
    QString recusa;  // text of the red line
};

TEST_F(DemoViagensTest, CadaServicoEnviaResolveCancelaPeloPainelERecusaOSegundoRomaneio) {
    const CasoPainel casos[] = {
        {"Pathfind", 3, 9101, "status_monitoramento::text",
         "(SELECT min(rota_monitoramento_id) FROM kavro_ven.pedido p WHERE p.sequencial_romaneio = r.sequencial_romaneio)",
         {"2", "3", "0"},
         [](DemoViagensTest& t, const QString& id) { return t.pathfind.estadoDaRota(id.toStdString()); },
         {"PENDING", "REVERTED"}, 9102,
         "Rota PF-310462 recusada: ponto de interesse fora da área de cobertura do monitoramento"},
        {"Trafegus", 5, 9103, "status_monitoramento || ' ' || (id_viagem_trafegus IS NOT NULL)", "id_viagem_trafegus",
         {"2 true", "2 true", "3 true"},
         [](DemoViagensTest& t, const QString& id) { return t.trafegus.estadoDaViagem(id.toStdString()); },
         {"iniciada", "cancelada"}, 9104, "Viagem 9104 recusada: valor da carga acima do limite do PGR sem escolta armada"},
        {"Ravex", 4, 9105,
         "(id_viagem_monitoramento IS NOT NULL) || ' ' || (SELECT count(*) FROM kavro_ven.pedido p "
         "WHERE p.sequencial_romaneio = r.sequencial_romaneio AND p.id_entrega_monitoramento IS NOT NULL) || ' ' || "
         "(SELECT count(*) FROM kavro_mat.nota_saida n JOIN kavro_nfe.item_nota i USING (id_nota_fiscal) "
         "WHERE n.sequencial_romaneio = r.sequencial_romaneio AND i.id_integracao_monitoramento IS NOT NULL)",
         "id_viagem_monitoramento", {"true 2 5", "true 2 5", "false 0 0"},
         [](DemoViagensTest& t, const QString& id) { return t.ravex.estadoViagemFaturada(id.toStdString()); },
         {"ativa", "cancelada"}, 9106,
         "Viagem Faturada 9106 recusada: o veículo SBS5E32 não tem rastreador vinculado à unidade 3104"},
        {"ApisulLog", 6, 9107, "COALESCE(status_monitoramento, 0) || ' ' || COALESCE(id_integracao_apisul ~ '^[0-9]+/[0-9]{4}$', false)",
         "id_integracao_apisul", {"7 true", "7 true", "0 false"},
         [](DemoViagensTest& t, const QString& id) {
             return t.apisul.statusDaSmp(id.section('/', 0, 0).toInt(), id.section('/', 1, 1).toInt());
         },
         {"Aprovada", "Cancelada"}, 9108,
         "Código: 312 - Mensagem: Veículo APL7D93 com checklist de gerenciamento de risco vencido"},
    };
    const QColor vermelho = kavro::monitoring::corVermelha();
    for (const CasoPainel& c : casos) {
        SCOPED_TRACE(c.servico);
        auto estado = [&](int romaneio) {
            return valor(QString("SELECT %1 FROM kavro_ven.romaneio r WHERE sequencial_romaneio = %2").arg(c.sqlEstado).arg(romaneio));
        };
        const QString ultimoLog = valor("SELECT COALESCE(max(id_integracao_log), 0) FROM kavro_mat.integracao_log");
        auto tela = telaMostrada(c.empresa, c.romaneio);
        ASSERT_TRUE(tela->pnlOperacoes->isVisible());

        tela->btn_Envia->click();
        EXPECT_EQ(estado(c.romaneio), c.estados[0]);
        const QString id = valor(QString("SELECT %1 FROM kavro_ven.romaneio r WHERE sequencial_romaneio = %2")
                                     .arg(c.sqlIdServico).arg(c.romaneio));
        EXPECT_EQ(c.estadoNoServico(*this, id), c.estadosNoServico.first) << id.toStdString();
        tela->btnCorrige->click();
        EXPECT_EQ(estado(c.romaneio), c.estados[1]);
        dialogos.answerNext(kavro::platform::ButtonYes);
        tela->btnCancela->click();
        EXPECT_EQ(estado(c.romaneio), c.estados[2]);
        EXPECT_EQ(c.estadoNoServico(*this, id), c.estadosNoServico.second);
        EXPECT_TRUE(textosDaCor(*tela, vermelho).isEmpty()) << textosDaCor(*tela, vermelho).join(" | ").toStdString();
        EXPECT_EQ(coluna("SELECT DISTINCT situacao FROM kavro_mat.integracao_log WHERE id_integracao_log > " + ultimoLog),
                  QStringList({"Integração Concluida"}));
        semCredenciais(*tela, ultimoLog);

        const QString antes = estado(c.romaneioRecusado);
        const QString ultimoAntesDaRecusa = valor("SELECT COALESCE(max(id_integracao_log), 0) FROM kavro_mat.integracao_log");
        auto recusada = telaMostrada(c.empresa, c.romaneioRecusado);
        recusada->btn_Envia->click();
        EXPECT_EQ(estado(c.romaneioRecusado), antes);
        const QStringList vermelhas = textosDaCor(*recusada, vermelho);
        EXPECT_EQ(vermelhas.filter(c.recusa).size(), 1) << vermelhas.join(" | ").toStdString();
        semCredenciais(*recusada, ultimoAntesDaRecusa);
    }
}

// What the simulators refuse besides the demo's refusals, as the services would: Trafegus
// without its credentials or application code, a trip before its carrier, a cancelled trip
// cancelled again; Ravex's invoices and items under ids it did not issue for that trip, a trip
// cancelled twice (and sent again after that), the route cancellation without a route plan;
// Pathfind without its token, a release before the loading, a revert of what was not released.
TEST_F(DemoViagensTest, OsSimuladoresRecusamOQueOServicoRecusaria) {
    const std::string placa = valor("SELECT placa_veiculo FROM kavro_ven.romaneio WHERE sequencial_romaneio = 9103").toStdString();
    const std::string cnpj = valor("SELECT t.cgc FROM kavro_ven.romaneio r JOIN kavro_ven.transportadora t "
                                   "USING (sequencial_transportadora) WHERE r.sequencial_romaneio = 9103").toStdString();
    std::string cnpjCodificado = cnpj;
    cnpjCodificado.replace(cnpjCodificado.find('/'), 1, "%2F");
    const std::string viagem = R"({"viagem":[{"viag_codigo_externo":"9103","documento_transportador":")" + cnpj +
                               R"(","veiculos":[{"placa":")" + placa + R"("}],"motoristas":[{"cpf_moto":"1"}]}]})";
    const std::string estado = "/trafegus/ws/viagem/{cod_viagem}/status";
    executa({{"carrier unknown", "GET", "/trafegus/ws/transportador/" + cnpjCodificado, "", 200, R"({"codigo":"")"},
             {"trip before its carrier", "POST", "/trafegus/ws/viagem", viagem, 200, "Transportador " + cnpj + " não cadastrado"},
             {"carrier sent", "POST", "/trafegus/ws/transportador",
              R"({"transportador":[{"documento_transportador":")" + cnpj + R"("}]})", 200, "codigo_transportador"},
             {"carrier found, '/' encoded", "GET", "/trafegus/ws/transportador/" + cnpjCodificado, "", 200, R"("codigo":"88)"},
             {"trip before its driver", "POST", "/trafegus/ws/viagem", viagem, 200, "Motorista 1 não cadastrado"},
             {"driver sent", "POST", "/trafegus/ws/motorista", R"({"motorista":[{"cpf_motorista":"1"}]})", 200,
              "codigo_motorista"},
             {"trip created", "POST", "/trafegus/ws/viagem", viagem, 200, "cod_viagem", "cod_viagem"},
             {"unknown status", "PUT", estado, R"({"status_viagem":{"id_novo_status":7}})", 400, "desconhecido"},
             {"cancelled", "PUT", estado, R"({"status_viagem":{"id_novo_status":2}})", 201, "cancelada"},
             {"started after cancelling", "PUT", estado, R"({"status_viagem":{"id_novo_status":1}})", 409, "já cancelada"},
             {"unknown trip", "PUT", "/trafegus/ws/viagem/1/status", R"({"status_viagem":{"id_novo_status":1}})", 404,
              "não encontrada"}},
            {{"Authorization", kBasicTeste}, {"X-App-Trafegus", kCodigoAplicacao}});

    httplib::Client cliente("127.0.0.1", servidor.porta());
    for (const auto& [cabecalhos, status] : std::vector<std::pair<httplib::Headers, int>>{
             {{{"Authorization", kBasicTeste}}, 403},
             {{{"Authorization", kBasicTeste}, {"X-App-Trafegus", "999"}}, 403},
             {{{"X-App-Trafegus", kCodigoAplicacao}}, 401},
             {{{"Authorization", "Basic bm9wYXNz"}, {"X-App-Trafegus", kCodigoAplicacao}}, 401}}) {
        auto r = cliente.Get("/trafegus/ws/veiculo/" + placa, cabecalhos);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, status) << r->body;
    }

    auto token = cliente.Post("/ravex/token", "grant_type=password&username=usuario-teste&password=" + kSenhaTeste,
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(token);
    const std::string base = "/ravex/api/viagens-faturadas";
    executa({{"trip", "POST", base, R"({"identificador":"9105"})", 200, R"("success":true)", "viagem"},
             {"sent twice", "POST", base, R"({"identificador":"9105"})", 200, "já cadastrada"},
             {"delivery", "POST", base + "/{viagem}/entregas", R"({"pontoReferenciaId":"61141"})", 200, R"("success":true)",
              "entrega"},
             {"delivery without its point", "POST", base + "/{viagem}/entregas", R"({"sequencia":"2"})", 200,
              R"("success":false)"},
             {"invoice under another delivery", "POST", base + "/{viagem}/entregas/1/notas", R"({"numero":"1"})", 400,
              "Entrega 1 não encontrada"},
             {"invoice", "POST", base + "/{viagem}/entregas/{entrega}/notas", R"({"numero":"60101"})", 200,
              R"("success":true)", "nota"},
             {"item under another invoice", "POST", base + "/{viagem}/entregas/{entrega}/notas/1/itens", "{}", 400,
              "Nota fiscal 1 não encontrada"},
             {"item", "POST", base + "/{viagem}/entregas/{entrega}/notas/{nota}/itens", "{}", 200, R"("success":true)"},
             {"cancelled", "PUT", base + "/{viagem}/cancelar", R"({"motivoId":20020})", 200, R"("success":true)"},
             {"cancelled again", "PUT", base + "/{viagem}/cancelar", R"({"motivoId":20020})", 200, "já cancelada"},
             {"no delivery under a cancelled trip", "POST", base + "/{viagem}/entregas", R"({"pontoReferenciaId":"61141"})",
              400, "não encontrada"},
             {"sent again", "POST", base, R"({"identificador":"9105"})", 200, R"("success":true)"},
             {"route plan cancelled", "PUT", "/ravex/api/roteiros/3/cancelar", "{}", 200, R"("success":true)"},
             {"no route plan", "PUT", "/ravex/api/roteiros/0/pedidos/cancelar", "{}", 400, R"("success":false)"}},
            {{"Authorization", "Bearer " + Json::parse(token->body).at("access_token").get<std::string>()}});

    auto tokenPathfind = cliente.Post("/pathfind/auth/token", R"({"operationCode":"X","userCode":"u","uuid":")" + kSenhaTeste + "\"}",
                                      "application/json");
    ASSERT_TRUE(tokenPathfind);
    const std::string rota = "/pathfind/api/rotas/PF-310451/liberacao";
    executa({{"token without uuid", "POST", "/pathfind/auth/token", R"({"operationCode":"X","userCode":"u"})", 400,
              "obrigatórios"},
             {"release before the loading", "POST", rota, "{}", 409, "NOT_CONFIRMED"},
             {"query of an unknown route", "GET", rota, "", 404, "não encontrada"},
             {"loading without points", "POST", "/pathfind/api/carregamentos", R"([{"idRoute":"PF-310451","pois":[]}])", 400,
              "sem pontos de interesse"},
             {"loading", "POST", "/pathfind/api/carregamentos", R"([{"idRoute":"PF-310451","pois":["POI-117"]}])", 200,
              "CONFIRMED"},
             {"revert before the release", "POST", rota + "/reverter", "{}", 409, "NOT_RELEASED"},
             {"release", "POST", rota, "{}", 202, "PENDING"},
             {"query", "GET", rota, "", 200, R"("status":"DONE")"}},
            {{"Authorization", "Bearer " + Json::parse(tokenPathfind->body).at("token").get<std::string>()}});
    auto semToken = cliente.Get("/pathfind/api/rotas/PF-310451/liberacao");
    ASSERT_TRUE(semToken);
    EXPECT_EQ(semToken->status, 401);
}

// ApisulLog's service: an SMP it does not hold is refused inside the reply; a request it cannot
// take (an action it does not have, a token that is not a whole number) is a SOAP fault.
TEST_F(DemoViagensTest, ApisulRecusaSmpDesconhecidaEFalhaNoQueNaoEntende) {
    using namespace kavro::services;
    kavro::services::BuscaSMPModeloIntegracao busca;
    busca.NumeroSMP = 1;
    busca.AnoSMP = 2026;
    const auto achada = GetISMP(false, QString::fromStdString(servidor.base() + kavro::simulator::SimuladorApisul::kCaminho),
                                std::make_shared<kavro::platform::SoapClient>(QUrl(), 10000))
                            ->BuscaSMP(valor("SELECT token FROM kavro_mat.integracao_api WHERE id_integracao_api = 52").toInt(),
                                       &busca);
    ASSERT_TRUE(achada);
    EXPECT_EQ(achada->TransacaoOk, false);
    EXPECT_FALSE(achada->SMP);
    ASSERT_TRUE(achada->MensagensErro.has_value());
    ASSERT_EQ(achada->MensagensErro->size(), 1u);
    EXPECT_EQ((*achada->MensagensErro)[0].Mensagem.value_or(QString()), "SMP 1/2026 não encontrada");

    httplib::Client cliente("127.0.0.1", servidor.porta());
    const struct {
        const char* acao;
        const char* token;
        const char* falha;
    } casos[] = {{"\"http://tempuri.org/ISMP/BuscaSMP\"", "abc", "Token de acesso inválido."},
                 {"\"http://tempuri.org/ISMP/FinalizaSMP\"", "1", "Operação FinalizaSMP não disponível"},
                 {"\"http://tempuri.org/ISMP/InsereSMP\"", "1", "cannot be processed at the receiver"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        auto r = cliente.Post(kavro::simulator::SimuladorApisul::kCaminho, {{"SOAPAction", c.acao}},
                              std::string(R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)") +
                                  R"(<BuscaSMP xmlns="http://tempuri.org/"><token>)" + c.token + "</token>" +
                                  R"(<FinalizaSMP/></BuscaSMP></s:Body></s:Envelope>)",
                              "text/xml; charset=utf-8");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 500);
        EXPECT_NE(r->body.find("<faultstring>"), std::string::npos) << r->body;
        EXPECT_NE(r->body.find(c.falha), std::string::npos) << r->body;
    }
}

}  // namespace
