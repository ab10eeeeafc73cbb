// The demo's monitored trips against the demo's simulators, on a database loaded with the demo
// data and the API addresses pointed at the simulator as the run command does. Pathfind's trip
// runs through the shown operation panel. The Trafegus, Ravex billed-trip and ApisulLog flows
// are not on the panel yet: their simulators are driven with requests written by hand from the
// demo's rows (ApisulLog's through the risk-management client), send, follow-up and cancel of
// the first load list and the refusal of the second.
#include "monitoring/LinhasLog.h"
#include "monitoring/LogIntegracao.h"
#include "monitoring/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/SoapClient.h"
#include "services/ApisulSmp.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorApisul.h"
#include "simulator/SimuladorPathfindViagem.h"
#include "simulator/SimuladorRavex.h"
#include "simulator/SimuladorTrafegus.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"
#include "support/SecretRegistry.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <map>
#include <memory>

namespace {

using kavro::monitoring::TF_IntegracaoMonitoramentoViagens;
using kavro::test::DatabaseTest;
using kavro::test::ScriptedDialogs;
using kavro::test::TestDatabase;
using kavro::test::monitoramento::LinhaTela;
using Json = nlohmann::ordered_json;

const std::string kCodigoAplicacao = "417";
// Credentials the tests send to the fakes (the fakes take any non-empty ones).
const std::string kSenhaTeste = kavro::test::registerSecret("senha dos simuladores (demo de viagens)", "senha-teste-viagens").toStdString();
const std::string kBasicTeste =
    "Basic " + QByteArray::fromStdString("usuario-teste:" + kSenhaTeste).toBase64().toStdString();

QString conteudo(const QString& nome) {
    QFile f(QString(KAVRO_SOURCE_DIR) + "/db/demo/" + nome);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + nome.toStdString());
    return QString::fromUtf8(f.readAll());
}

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
        const QStringList arquivos =
            QDir(QString(KAVRO_SOURCE_DIR) + "/db/demo").entryList({"*.sql"}, QDir::Files, QDir::Name);
        ASSERT_TRUE(arquivos.contains("40_demo_viagens.sql"));
        for (const QString& arquivo : arquivos) TestDatabase::instance().ownerExec(conteudo(arquivo));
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

// Pathfind through the shown panel: "Envia" confirms and asks for the release, "Resolve" finds
// it done, "Cancela" (confirmed) reverts it; the second load list's loading is refused.
TEST_F(DemoViagensTest, PathfindEnviaResolveCancelaERecusaOSegundoRomaneio) {
    auto status = [](int romaneio) {
        return valor(QString("SELECT status_monitoramento FROM kavro_ven.romaneio WHERE sequencial_romaneio = %1").arg(romaneio));
    };
    auto tela = telaMostrada(3, 9101);
    ASSERT_TRUE(tela->pnlOperacoes->isVisible());

    tela->btn_Envia->click();
    EXPECT_EQ(status(9101), "2") << textosDaCor(*tela, kavro::monitoring::corVermelha()).join(" | ").toStdString();
    EXPECT_EQ(pathfind.estadoDaRota("PF-310451"), "PENDING");

    tela->btnCorrige->click();
    EXPECT_EQ(status(9101), "3");
    EXPECT_EQ(pathfind.estadoDaRota("PF-310451"), "DONE");

    dialogos.answerNext(kavro::platform::ButtonYes);
    tela->btnCancela->click();
    EXPECT_EQ(status(9101), "0");
    EXPECT_EQ(pathfind.estadoDaRota("PF-310451"), "REVERTED");
    EXPECT_TRUE(textosDaCor(*tela, kavro::monitoring::corVermelha()).isEmpty())
        << textosDaCor(*tela, kavro::monitoring::corVermelha()).join(" | ").toStdString();
    EXPECT_EQ(coluna("SELECT identificador FROM kavro_mat.integracao_log l JOIN kavro_mat.integracao_recurso r "
                     "USING (id_integracao_recurso) WHERE r.id_integracao_api = 50 AND l.chave = '9101' "
                     "AND r.nome_recurso <> 'Authenticate' ORDER BY id_integracao_log"),
              QStringList({"Confirmação de Careregamento Concluído INCLUSÃO", "Liberação de Viagem Concluído INCLUSÃO",
                           "Processo de Liberação de Viagem Concluído INCLUSÃO",
                           "Processo de Cancelamento da Liberação de Viagem Concluído INCLUSÃO"}));

    auto recusada = telaMostrada(3, 9102);
    recusada->btn_Envia->click();
    EXPECT_EQ(status(9102), "0");
    const QStringList vermelhas = textosDaCor(*recusada, kavro::monitoring::corVermelha());
    ASSERT_EQ(vermelhas.size(), 1) << vermelhas.join(" | ").toStdString();
    EXPECT_TRUE(vermelhas[0].startsWith("Atenção! Falha na Confirmação do Carregamento de Pedidos - "));
    EXPECT_TRUE(vermelhas[0].contains("Rota PF-310462 recusada: ponto de interesse fora da área de cobertura"));
    EXPECT_EQ(pathfind.estadoDaRota("PF-310462"), "");
}

// Trafegus, with the demo's load lists: the first one's vehicle is known, its driver, assistant
// and carrier are registered, its trip created, started and cancelled; the second one's trip is
// refused once everything it needs is registered.
TEST_F(DemoViagensTest, TrafegusCadastraViagemIniciaCancelaERecusaOSegundoRomaneio) {
    const std::string placa = valor("SELECT placa_veiculo FROM kavro_ven.romaneio WHERE sequencial_romaneio = 9103").toStdString();
    const std::string cpf = valor("SELECT e.cpf_cnpj FROM kavro_ven.romaneio r JOIN kavro_rh.funcionario f "
                                  "ON f.codigo_funcionario = r.codigo_motorista JOIN kavro_ven.entidade e USING (id_entidade) "
                                  "WHERE r.sequencial_romaneio = 9103").toStdString();
    const std::string cnpj = valor("SELECT t.cgc FROM kavro_ven.romaneio r JOIN kavro_ven.transportadora t "
                                   "USING (sequencial_transportadora) WHERE r.sequencial_romaneio = 9103").toStdString();
    std::string cnpjCodificado = cnpj;
    cnpjCodificado.replace(cnpjCodificado.find('/'), 1, "%2F");
    const std::string viagem = R"({"viagem":[{"viag_codigo_externo":"9103","documento_transportador":")" + cnpj +
                               R"(","veiculos":[{"placa":")" + placa + R"("}],"motoristas":[{"cpf_moto":")" + cpf + R"("}]}]})";
    executa({{"known vehicle", "GET", "/trafegus/ws/veiculo/" + placa, "", 200, R"("codigo":")"},
             {"unknown driver", "GET", "/trafegus/ws/motorista/" + cpf, "", 200, "não encontrado"},
             {"driver sent", "POST", "/trafegus/ws/motorista",
              R"({"motorista":[{"cpf_motorista":")" + cpf + R"(","nome":"Marcelo Augusto Vieira"}]})", 200, "codigo_motorista"},
             {"driver found", "GET", "/trafegus/ws/motorista/" + cpf, "", 200, R"("codigo":")"},
             {"trip before its carrier", "POST", "/trafegus/ws/viagem", viagem, 200, "não cadastrado"},
             {"carrier sent", "POST", "/trafegus/ws/transportador",
              R"({"transportador":[{"documento_transportador":")" + cnpj + R"(","tipo_pessoa":"pjur"}]})", 200,
              "codigo_transportador"},
             {"carrier found, '/' encoded", "GET", "/trafegus/ws/transportador/" + cnpjCodificado, "", 200, R"("codigo":")"},
             {"trip created", "POST", "/trafegus/ws/viagem", viagem, 200, "cod_viagem", "cod_viagem"},
             {"trip started", "PUT", "/trafegus/ws/viagem/{cod_viagem}/status", R"({"status_viagem":{"id_novo_status":1}})",
              201, "iniciada"},
             {"trip cancelled", "PUT", "/trafegus/ws/viagem/{cod_viagem}/status", R"({"status_viagem":{"id_novo_status":2}})",
              201, "cancelada"},
             {"cancelled again", "PUT", "/trafegus/ws/viagem/{cod_viagem}/status",
              R"({"status_viagem":{"id_novo_status":2}})", 409, "já cancelada"},
             {"second trip refused", "POST", "/trafegus/ws/viagem",
              R"({"viagem":[{"viag_codigo_externo":"9104","documento_transportador":")" + cnpj + R"("}]})", 200,
              R"({"error":["Viagem 9104 recusada: valor da carga acima do limite do PGR sem escolta armada"]})"}},
            {{"Authorization", kBasicTeste}, {"X-App-Trafegus", kCodigoAplicacao}});

    // Without the application code, or with another one, or without credentials: refused.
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
}

// Ravex's billed trip of the first demo load list: sent with its deliveries, invoices and items,
// found, cancelled (and then sendable again); the second one's trip is refused.
TEST_F(DemoViagensTest, RavexViagemFaturadaEnviaCancelaERecusaOSegundoRomaneio) {
    httplib::Client cliente("127.0.0.1", servidor.porta());
    auto token = cliente.Post("/ravex/token", "grant_type=password&username=usuario-teste&password=" + kSenhaTeste,
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(token);
    const std::string portador = "Bearer " + Json::parse(token->body).at("access_token").get<std::string>();
    // The deliveries' reference points are the customers' Ravex ids.
    const QStringList pontos = coluna("SELECT c.id_integracao_ravex FROM kavro_ven.pedido p JOIN kavro_fin.cliente c "
                                      "USING (codigo_cliente) WHERE p.sequencial_romaneio = 9105 ORDER BY p.ordem_carregamento DESC");
    ASSERT_EQ(pontos, QStringList({"61141", "61142"}));
    const std::string ponto1 = pontos[0].toStdString();
    const std::string ponto2 = pontos[1].toStdString();
    const std::string base = "/ravex/api/viagens-faturadas";
    executa({{"not yet there", "GET", base + "?identificador=9105", "", 200, R"("success":false)"},
             {"trip", "POST", base, R"({"identificador":"9105","tipo":"DIS"})", 200, R"("success":true)", "viagem"},
             {"trip found", "GET", base + "?identificador=9105", "", 200, R"("success":true)"},
             {"sent twice", "POST", base, R"({"identificador":"9105"})", 200, "já cadastrada"},
             {"delivery 1", "POST", base + "/{viagem}/entregas", R"({"sequencia":"1","pontoReferenciaId":")" + ponto1 + "\"}",
              200, R"("success":true)", "entrega"},
             {"delivery 2", "POST", base + "/{viagem}/entregas", R"({"sequencia":"2","pontoReferenciaId":")" + ponto2 + "\"}",
              200, R"("success":true)"},
             {"delivery found", "GET", base + "/{viagem}/entregas?pontoReferenciaId=" + ponto1, "", 200, R"("success":true)"},
             {"invoice", "POST", base + "/{viagem}/entregas/{entrega}/notas", R"({"sequencia":"1","numero":"60101"})", 200,
              R"("success":true)", "nota"},
             {"item", "POST", base + "/{viagem}/entregas/{entrega}/notas/{nota}/itens", R"({"referenciaItem":"BOV001"})",
              200, R"("success":true)"},
             {"item under an unknown invoice", "POST", base + "/{viagem}/entregas/{entrega}/notas/1/itens", "{}", 400,
              "não encontrada"},
             {"invoice under an unknown delivery", "POST", base + "/{viagem}/entregas/1/notas", R"({"numero":"1"})", 400,
              "não encontrada"},
             {"cancelled", "PUT", base + "/{viagem}/cancelar", R"({"motivoId":20020})", 200, R"("success":true)"},
             {"cancelled again", "PUT", base + "/{viagem}/cancelar", R"({"motivoId":20020})", 200, "já cancelada"},
             {"gone after cancelling", "GET", base + "?identificador=9105", "", 200, R"("success":false)"},
             {"sent again", "POST", base, R"({"identificador":"9105"})", 200, R"("success":true)"},
             {"second trip refused", "POST", base, R"({"identificador":"9106"})", 200,
              R"({"success":false,"message":"Viagem Faturada 9106 recusada: o veículo SBS5E32 não tem rastreador vinculado à unidade 3104"})"},
             {"route plan cancelled", "PUT", "/ravex/api/roteiros/3/cancelar", "{}", 200, R"("success":true)"},
             {"no route plan", "PUT", "/ravex/api/roteiros/0/pedidos/cancelar", "{}", 400, R"("success":false)"}},
            {{"Authorization", portador}});
}

// ApisulLog through the risk-management client: the first load list's SMP is registered, found
// approved, cancelled (then found cancelled); the second load list's tractor is refused.
TEST_F(DemoViagensTest, ApisulInsereBuscaCancelaSmpERecusaOSegundoRomaneio) {
    using namespace kavro::services;
    const qint32 token = valor("SELECT token FROM kavro_mat.integracao_api WHERE id_integracao_api = 52").toInt();
    ASSERT_GT(token, 0);
    auto smpDoRomaneio = [](int romaneio) {
        SMPModeloIntegracao smp;
        smp.CNPJTransportadora = valor(QString("SELECT t.cgc FROM kavro_ven.romaneio r JOIN kavro_ven.transportadora t "
                                               "USING (sequencial_transportadora) WHERE sequencial_romaneio = %1").arg(romaneio));
        std::vector<VeiculoModeloIntegracao> veiculos;
        for (const QString& placa : coluna(QString("SELECT replace(replace(p, ' ', ''), '-', '') FROM kavro_ven.romaneio r, "
                                                   "unnest(ARRAY[placa_veiculo, placa_carreta, placa_carreta2]) p "
                                                   "WHERE sequencial_romaneio = %1 AND p IS NOT NULL").arg(romaneio))) {
            VeiculoModeloIntegracao v;
            v.Placa = placa;
            veiculos.push_back(v);
        }
        smp.Veiculos = veiculos;
        std::vector<SMPPontoModeloIntegracao> pontos(3);
        pontos[0].Identificador = QStringLiteral("6 - origem");
        smp.Pontos = pontos;
        return smp;
    };
    auto api = [this] {
        return GetISMP(false, QString::fromStdString(servidor.base() + kavro::simulator::SimuladorApisul::kCaminho),
                       std::make_shared<kavro::platform::SoapClient>(QUrl(), 10000));
    };

    const SMPModeloIntegracao primeira = smpDoRomaneio(9107);
    const auto inserida = api()->InsereSMP(token, &primeira);
    ASSERT_TRUE(inserida);
    EXPECT_EQ(inserida->TransacaoOk, true);
    ASSERT_TRUE(inserida->NumeroSMP.has_value() && inserida->AnoSMP.has_value());
    ASSERT_TRUE(inserida->MensagensSucesso.has_value());
    ASSERT_EQ(inserida->MensagensSucesso->size(), 1u);
    EXPECT_EQ((*inserida->MensagensSucesso)[0].Mensagem.value_or(QString()),
              QString("SMP %1/%2 cadastrada e aprovada").arg(*inserida->NumeroSMP).arg(*inserida->AnoSMP));
    // No driver in this request: the service warns.
    ASSERT_TRUE(inserida->MensagensAviso.has_value());
    EXPECT_EQ(inserida->MensagensAviso->size(), 1u);

    BuscaSMPModeloIntegracao busca;
    busca.NumeroSMP = *inserida->NumeroSMP;
    busca.AnoSMP = *inserida->AnoSMP;
    auto achada = api()->BuscaSMP(token, &busca);
    ASSERT_TRUE(achada && achada->SMP);
    EXPECT_EQ(achada->SMP->Status.value_or(QString()), "Aprovada");

    CancelaSMPModeloIntegracao cancela;
    cancela.NumeroSMP = *inserida->NumeroSMP;
    cancela.AnoSMP = *inserida->AnoSMP;
    auto cancelada = api()->CancelaSMP(token, &cancela);
    ASSERT_TRUE(cancelada);
    EXPECT_EQ(cancelada->TransacaoOk, true);
    EXPECT_EQ(cancelada->SMPCancelada, true);
    achada = api()->BuscaSMP(token, &busca);
    ASSERT_TRUE(achada && achada->SMP);
    EXPECT_EQ(achada->SMP->Status.value_or(QString()), "Cancelada");
    cancelada = api()->CancelaSMP(token, &cancela);
    EXPECT_EQ(cancelada->TransacaoOk, false);

    const SMPModeloIntegracao segunda = smpDoRomaneio(9108);
    const auto recusada = api()->InsereSMP(token, &segunda);
    ASSERT_TRUE(recusada);
    EXPECT_EQ(recusada->TransacaoOk, false);
    ASSERT_TRUE(recusada->MensagensErro.has_value());
    ASSERT_EQ(recusada->MensagensErro->size(), 1u);
    EXPECT_EQ((*recusada->MensagensErro)[0].Codigo.value_or(0), 312);
    EXPECT_EQ((*recusada->MensagensErro)[0].Mensagem.value_or(QString()),
              "Veículo APL7D93 com checklist de gerenciamento de risco vencido");

    // An unknown SMP is refused, a token that is not a whole number is a SOAP fault.
    busca.NumeroSMP = 1;
    achada = api()->BuscaSMP(token, &busca);
    EXPECT_EQ(achada->TransacaoOk, false);
    EXPECT_FALSE(achada->SMP);
    httplib::Client cliente("127.0.0.1", servidor.porta());
    auto falha = cliente.Post(kavro::simulator::SimuladorApisul::kCaminho,
                              {{"SOAPAction", "\"http://tempuri.org/ISMP/BuscaSMP\""}},
                              R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body>)"
                              R"(<BuscaSMP xmlns="http://tempuri.org/"><token>abc</token></BuscaSMP></s:Body></s:Envelope>)",
                              "text/xml; charset=utf-8");
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->status, 500);
    EXPECT_NE(falha->body.find("<faultstring>Token de acesso inválido.</faultstring>"), std::string::npos) << falha->body;
}

}  // namespace
