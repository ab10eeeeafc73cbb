// Vehicles at Ravex: the vehicle type, the carrier looked up by its tax number, the vehicle and
// its update, against the loopback fake: the exact requests, the ids stored on the fleet rows,
// the lines and the log rows.
#include "monitoring/core/FixtureMonitoramento.h"
#include "monitoring/ravex/OperacoesRavexVeiculos.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"

#include <functional>

namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;

// Fixture for tests that call one vehicle or carrier operation directly. SetUp rebuilds the fleet
// rows and the four resources; a test then loads a vehicle's datasets with abreVeiculo, queues
// replies with responde, calls the operation and compares the requests the fake received with the
// ids, screen lines and log rows left behind.
class RavexVeiculos : public FixtureMonitoramento {
protected:
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        // Runs before criaFrota because the rows use fixed keys: rows left by an earlier test
        // would collide with the inserts. TearDown here does not delete them itself.
        apagaFrota();
        configuraRavex();
        // The name is what the tests pass as the operation's last argument, and the id is what a
        // log row carries, 21 for a vehicle type. The two paths ending in a slash get a value
        // appended: "/veiculo/" plus the vehicle's Ravex id, "/transportadora/" plus the carrier's
        // tax number.
        criaRecurso({.id = 21, .nome = "enviarTipoVeiculo", .caminho = "/tipoVeiculo"});
        criaRecurso({.id = 22, .nome = "localizarTransportadora", .caminho = "/transportadora/"});
        criaRecurso({.id = 23, .nome = "enviarVeiculo", .caminho = "/veiculo"});
        criaRecurso({.id = 24, .nome = "alterarVeiculo", .caminho = "/veiculo/"});
        criaFrota();
        tela = novaTela();
    }
    void TearDown() override {
        // The screen goes before the base fixture is torn down. Left to the member's own
        // destructor, it would outlive everything the base TearDown releases.
        tela.reset();
        FixtureMonitoramento::TearDown();
    }

    static void apagaFrota() {
        // Vehicles go first because they name a type and an owner; with foreign keys between the
        // tables the reverse order would be refused. The key range is wider than the seven
        // vehicles created.
        asOwner("DELETE FROM kavro_fro.equipamento WHERE codigo_equipamento BETWEEN 600 AND 609");
        asOwner("DELETE FROM kavro_fro.tipo_frota WHERE codigo_tipo IN (40, 41)");
        asOwner("DELETE FROM kavro_fro.proprietario WHERE codigo_proprietario IN (300, 301)");
    }

    // Type 40 holds whole capacities (5000 kg, 30 m³), type 41 decimal ones. Vehicles 600 and
    // 601 are of type 40 (tares 7000 and 7500), 602 to 606 of type 41 with several wheel sets.
    static void criaFrota() {
        // The two owners are opposites. 300 has a punctuated tax number and no Ravex id, so a
        // look-up can be seen storing one; 301 has an id but a NULL tax number, so its look-up
        // ends at the bare "/transportadora/".
        asOwner("INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao, cnpj_cpf, id_integracao_ravex) VALUES "
                "(300, 'Transportes Rápido Ltda', '12.345.678/0001-90', NULL), (301, 'João Frete', NULL, 'T-301')");
        // Type 41 starts with an id, which lets a failed send show that the stored value survives,
        // and its decimal capacities are what reveal whether a comma or a point is written.
        asOwner("INSERT INTO kavro_fro.tipo_frota (codigo_tipo, descricao, capacidade_kg, capacidade_m3, id_integracao_ravex) "
                "VALUES (40, 'Truck', 5000, 30, NULL), (41, 'Carreta', 12500.5, 45.75, 'TV-41')");
        // The wheel sets are text with and without a leading zero, plus NULL and a letter, to
        // exercise the axle rule. Vehicle 602's id holds a space and a slash so that the update
        // has to escape it in the URL.
        asOwner("INSERT INTO kavro_fro.equipamento (codigo_equipamento, numero_placa, numero_patrimonio, codigo_tipo, "
                "codigo_proprietario, tara_kg, tipo_rodado, id_integracao_ravex) VALUES "
                "(600, 'ABC1D23', 'F-10', 40, 300, 7000, '02', NULL), "
                "(601, 'DEF4G56', 'F-11', 40, 300, 7500, '5', NULL), "
                "(602, 'GHI7J89', 'F-12', 41, 301, 8200.5, NULL, 'V 602/x'), "
                "(603, 'JKL0M12', 'F-13', 41, 301, 8000, '4', NULL), "
                "(604, 'MNO3P45', 'F-14', 41, 301, 8000, '05', NULL), "
                "(605, 'PQR6S78', 'F-15', 41, 301, 8000, '03', NULL), "
                "(606, 'STU9V01', 'F-16', 41, 301, 8000, 'X', NULL)");
    }

    // Loads one dataset for one vehicle. The ASSERT leaves this helper alone: when the row count
    // is not one the test is marked as failed, but the caller still goes on to its next statement.
    static void abre(platform::DataSet* dados, const QString& sql, qint64 equipamento) {
        dados->close();
        dados->setSql(sql);
        dados->setParam("CODIGO_EQUIPAMENTO", equipamento);
        dados->open();
        ASSERT_EQ(dados->rowCount(), 1);
    }
    // The vehicle's rows as the vehicle send leaves them.
    void abreVeiculo(qint64 equipamento) {
        // Both datasets are read here, once. An id changed in the database afterwards is not seen
        // by a later send, so tests that need other owner or type ids must update them before this
        // call.
        abre(tela->Q_TipoVeiculo, monitoring::sqlTipoVeiculo(), equipamento);
        abre(tela->Q_Veiculo, monitoring::sqlVeiculo(), equipamento);
    }

    // Reads the stored Ravex id back from the database, not from the screen's datasets. NULL comes
    // back as "<null>" so that it cannot be mistaken for an empty string. Table and key names are
    // joined into the SQL, and the key value alone is bound.
    static QString id(const QString& tabela, const QString& chave, qint64 valor) {
        const QVariant v = scalar("SELECT id_integracao_ravex FROM " + tabela + " WHERE " + chave + " = :k", {{":k", valor}});
        return v.isNull() ? "<null>" : v.toString();
    }
    // Checks that exactly one request arrived and returns its body. It uses EXPECT because ASSERT
    // needs a void function, so the early return is what keeps r[0] in range. The path compared is
    // the decoded one; escaping has to be checked on the raw path.
    std::string corpoUnico(const std::string& metodo, const std::string& caminho) {
        const auto r = servidor.recebidas();
        EXPECT_EQ(r.size(), 1u);
        if (r.size() != 1) return {};
        EXPECT_EQ(r[0].metodo, metodo);
        EXPECT_EQ(r[0].caminhoDecodificado, caminho);
        return r[0].corpo;
    }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela;
};

// The name sent is the owner's, not the type's "Truck", and the tare is the highest among the
// type's vehicles: 600 weighs 7000 and 601 weighs 7500, so opening 600 still sends "7500".
TEST_F(RavexVeiculos, TipoDeVeiculoComCapacidadesETaraMaiorDoTipo) {
    abreVeiculo(600);
    responde("POST", "/tipoVeiculo", 200, R"({"success":true,"data":"TV-40"})");
    EXPECT_TRUE(monitoring::enviarTipoVeiculo(*tela, 1, "enviarTipoVeiculo"));
    EXPECT_EQ(corpoUnico("POST", "/tipoVeiculo"),
              R"({"nome":"Transportes Rápido Ltda","peso":"5000","cubagem":"30","tara":"7500","descricao":"",)"
              R"("ehCavalo":false})");
    EXPECT_EQ(id("kavro_fro.tipo_frota", "codigo_tipo", 40), "TV-40");
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Enviando Tipo Veículo...", preto(), false},
                                                     {"Tipo Veículo enviado com sucesso...", verde(), true}}));
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].idRecurso, 21);
    // For a type the identifier is a fixed text followed by the kind word, not the new id, and the
    // key is the type's code, 40, not the vehicle's.
    EXPECT_EQ(l[0].identificador, "Envio de Tipo Veículo Concluído INCLUSÃO");
    EXPECT_EQ(l[0].chave, "40");
    EXPECT_EQ(l[0].resolve, 0);
}

// The type keeps the workstation's comma in all three values; the vehicle sends its weight and
// tare with a point and its volume with the comma.
TEST_F(RavexVeiculos, RegrasDaVirgulaNoTipoENoVeiculo) {
    abreVeiculo(602);
    responde("POST", "/tipoVeiculo", 200, R"({"success":true,"data":"TV-41b"})");
    responde("POST", "/veiculo", 200, R"({"success":true,"data":"V-602"})");
    EXPECT_TRUE(monitoring::enviarTipoVeiculo(*tela, 1, "enviarTipoVeiculo"));
    EXPECT_TRUE(monitoring::enviarVeiculoRavex(*tela, 1, "enviarVeiculo"));
    const auto r = servidor.recebidas();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].corpo, R"({"nome":"João Frete","peso":"12500,5","cubagem":"45,75","tara":"8200,5","descricao":"",)"
                          R"("ehCavalo":false})");
    // The vehicle still names type TV-41 although the send just before it got "TV-41b" back: the
    // body is built from the row abreVeiculo had already opened.
    EXPECT_EQ(r[1].corpo, R"({"transportadoraId":"T-301","tipoVeiculoId":"TV-41","frota":"F-12","placa":"GHI7J89",)"
                          R"("peso":"12500.5","cubagem":"45,75","tara":"8200.5","eixos":"3","spot":false,)"
                          R"("estrangeiro":false})");
}

struct CasoEixos {
    // One vehicle from criaFrota and the axle count expected for it, held as text because the body
    // carries "eixos" as a JSON string.
    qint64 equipamento;
    const char* eixos;
};
class EixosDoVeiculo : public RavexVeiculos, public ::testing::WithParamInterface<CasoEixos> {};

// Wheel set 2 or 5, compared as numbers, is two axles; anything else, none included, three.
TEST_P(EixosDoVeiculo, SaiDoTipoRodado) {
    abreVeiculo(GetParam().equipamento);
    responde("POST", "/veiculo", 200, R"({"success":true,"data":"V"})");
    EXPECT_TRUE(monitoring::enviarVeiculoRavex(*tela, 1, "enviarVeiculo"));
    const auto r = servidor.recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(nlohmann::ordered_json::parse(r[0].corpo)["eixos"], GetParam().eixos);
}
// Two axles: 600 with '02', 601 with '5' and 604 with '05', so a leading zero makes no difference.
// Three axles: 602 with NULL, 603 with '4', 605 with '03' and 606 with 'X', which is not a number.
INSTANTIATE_TEST_SUITE_P(TiposRodado, EixosDoVeiculo,
                         ::testing::Values(CasoEixos{600, "2"}, CasoEixos{601, "2"}, CasoEixos{604, "2"},
                                           CasoEixos{602, "3"}, CasoEixos{603, "3"}, CasoEixos{605, "3"},
                                           CasoEixos{606, "3"}));

TEST_F(RavexVeiculos, VeiculoEnviadoGuardaOIdNoEquipamento) {
    // Owner 300 and type 40 start without ids. They get them before abreVeiculo because the body
    // takes both from the rows opened there.
    asOwner("UPDATE kavro_fro.proprietario SET id_integracao_ravex = 'T-300' WHERE codigo_proprietario = 300");
    asOwner("UPDATE kavro_fro.tipo_frota SET id_integracao_ravex = 'TV-40' WHERE codigo_tipo = 40");
    abreVeiculo(600);
    responde("POST", "/veiculo", 200, R"({"success":true,"data":"V-600"})");
    EXPECT_TRUE(monitoring::enviarVeiculoRavex(*tela, 1, "enviarVeiculo"));
    EXPECT_EQ(corpoUnico("POST", "/veiculo"),
              R"({"transportadoraId":"T-300","tipoVeiculoId":"TV-40","frota":"F-10","placa":"ABC1D23","peso":"5000",)"
              R"("cubagem":"30","tara":"7000","eixos":"2","spot":false,"estrangeiro":false})");
    EXPECT_EQ(id("kavro_fro.equipamento", "codigo_equipamento", 600), "V-600");
    // 601 shares its type and owner with 600, so its untouched id shows that the update is keyed
    // by the vehicle alone.
    EXPECT_EQ(id("kavro_fro.equipamento", "codigo_equipamento", 601), "<null>");
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Enviando Veículo", preto(), false},
                                                     {"Veículo enviado com sucesso...", verde(), true}}));
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    // Unlike the type's log row, the vehicle's identifier begins with the id just received.
    EXPECT_EQ(l[0].identificador, "V-600 INCLUSÃO");
    EXPECT_EQ(l[0].chave, "600");
}

// The update goes to the vehicle's own id, not its carrier's, and sends no carrier, plate,
// axles nor foreign flag.
TEST_F(RavexVeiculos, AtualizacaoVaiAoIdDoProprioVeiculo) {
    abreVeiculo(602);
    responde("PUT", "/veiculo/V 602/x", 200, R"({"success":true,"data":"V-602b"})");
    EXPECT_TRUE(monitoring::alterarVeiculoRavex(*tela, 1, "alterarVeiculo"));
    const auto r = servidor.recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].metodo, "PUT");
    // The reply is queued under the decoded path, but the raw one must carry the space as %20 and
    // the slash as %2F; an unescaped slash would split the id into two path segments.
    EXPECT_EQ(r[0].caminho, "/veiculo/V%20602%2Fx");
    // The update writes weight and tare with a comma, "12500,5" and "8200,5", where the create for
    // the same vehicle writes "12500.5" and "8200.5". It also sends "spot" as true instead of
    // false.
    EXPECT_EQ(r[0].corpo,
              R"({"tipoVeiculoId":"TV-41","frota":"F-12","peso":"12500,5","cubagem":"45,75","tara":"8200,5","spot":true})");
    EXPECT_EQ(id("kavro_fro.equipamento", "codigo_equipamento", 602), "V-602b");
    EXPECT_EQ(id("kavro_fro.proprietario", "codigo_proprietario", 301), "T-301");
    EXPECT_EQ(linhas(*tela).front(), (LinhaTela{"Enviando Atualização Veículo...", preto(), false}));
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].identificador, "V-602b INCLUSÃO");
    EXPECT_EQ(l[0].chave, "602");
}

// --- carrier ---

TEST_F(RavexVeiculos, TransportadoraEncontradaPeloCnpjComoGuardado) {
    abreVeiculo(600);
    responde("GET", "/transportadora/12.345.678/0001-90", 200, R"({"success":true,"data":{"id":"T-77","nome":"x"}})");
    // Starts at the opposite of the expected value, so the flag can become true only if the
    // operation sets it.
    tela->vExisteTransportadora = false;
    EXPECT_TRUE(monitoring::localizarTransportadora(*tela, 1, "localizarTransportadora"));
    // Called for its checks on count, method and decoded path; a GET's body is of no interest
    // here. The next line checks the raw path, where the slash inside the tax number must be %2F.
    corpoUnico("GET", "/transportadora/12.345.678/0001-90");
    EXPECT_EQ(servidor.recebidas().at(0).caminho, "/transportadora/12.345.678%2F0001-90");
    EXPECT_TRUE(tela->vExisteTransportadora);
    EXPECT_EQ(id("kavro_fro.proprietario", "codigo_proprietario", 300), "T-77");
    EXPECT_EQ(linhas(*tela),
              (std::vector<LinhaTela>{{"Localizando Transportadora...", preto(), false},
                                      {"Atualização Transportadora enviado com sucesso...", verde(), true}}));
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].identificador, "T-77 INCLUSÃO");
    EXPECT_EQ(l[0].chave, "300");
    // The GET has no body of its own, yet its log row records an empty JSON object as the text
    // sent.
    EXPECT_EQ(l[0].jsonEnvio, "{}");
}

// Two ways of saying "not found": a normal 200 whose "success" is false, and a 404. Both must lead
// to the same outcome.
struct CasoNaoLocalizada {
    int status;
    const char* corpo;
};
class TransportadoraNaoLocalizada : public RavexVeiculos, public ::testing::WithParamInterface<CasoNaoLocalizada> {};

// A carrier Ravex does not know is no failure: nothing stored, written or logged.
TEST_P(TransportadoraNaoLocalizada, DevolveVerdadeiroSemGravarNada) {
    abreVeiculo(600);
    responde("GET", "/transportadora/12.345.678/0001-90", GetParam().status, GetParam().corpo);
    // Starts as true so that the test proves the look-up resets the flag and does not merely leave
    // it alone.
    tela->vExisteTransportadora = true;
    EXPECT_TRUE(monitoring::localizarTransportadora(*tela, 1, "localizarTransportadora"));
    EXPECT_FALSE(tela->vExisteTransportadora);
    EXPECT_EQ(id("kavro_fro.proprietario", "codigo_proprietario", 300), "<null>");
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Localizando Transportadora...", preto(), false}}));
}
INSTANTIATE_TEST_SUITE_P(Respostas, TransportadoraNaoLocalizada,
                         ::testing::Values(CasoNaoLocalizada{200, R"({"success":false,"message":"não encontrada"})"},
                                           CasoNaoLocalizada{404, R"({"success":false})"}));

// --- failures: every one ends the vehicle's action with the fields the handler logs ---

struct CasoFalhaVeiculo {
    // Becomes the suffix of the generated test name, so it must be unique within the list and made
    // of letters, digits or underscores.
    const char* nome;
    // The four operations share this signature, so one test body can drive them all.
    std::function<bool(TF_IntegracaoMonitoramentoViagens&, double, const QString&)> operacao;
    const char* recurso;
    const char* metodo;
    const char* caminho;
    int status;
    const char* resposta;
    const char* vRecurso;
    const char* identificador;
    const char* inicioLinha;
    const char* consultaId;  // the id the operation would store, unchanged
};
class FalhaDeVeiculo : public RavexVeiculos, public ::testing::WithParamInterface<CasoFalhaVeiculo> {};

TEST_P(FalhaDeVeiculo, EncerraAAcaoSemGuardarNada) {
    const CasoFalhaVeiculo c = GetParam();
    abreVeiculo(602);
    // Vehicle 602, its type 41 and its owner 301 all hold ids already. Comparing with the value
    // read before the call catches both an overwritten id and one that was cleared.
    const QString antes = scalar(c.consultaId).toString();
    responde(c.metodo, c.caminho, c.status, c.resposta);
    EXPECT_THROW(c.operacao(*tela, 1, c.recurso), SilentAbort);
    EXPECT_EQ(scalar(c.consultaId).toString(), antes);
    EXPECT_EQ(tela->vRecurso, c.vRecurso);
    EXPECT_EQ(tela->vIdentificador, c.identificador);
    EXPECT_EQ(tela->vStatusCode, c.status);
    // Holds for the carrier's GET too: the field has text even when the request has no body.
    EXPECT_FALSE(tela->vJsonEnvio.isEmpty());
    // The red line carries the service's reply word for word between the operation's prefix and
    // the closing advice, and it must be the last line written.
    EXPECT_EQ(linhas(*tela).back(), (LinhaTela{QString(c.inicioLinha) + QString::fromUtf8(c.resposta) +
                                                   ", verifique no console de integração",
                                               vermelho(), true}));
    EXPECT_TRUE(logs().empty());  // the handler that started the action writes it
}

// COALESCE turns NULL into '-', since a NULL read through toString would look the same as an empty
// id.
const char* const kIdTipo41 = "SELECT COALESCE(id_integracao_ravex, '-') FROM kavro_fro.tipo_frota WHERE codigo_tipo = 41";
const char* const kIdDono301 =
    "SELECT COALESCE(id_integracao_ravex, '-') FROM kavro_fro.proprietario WHERE codigo_proprietario = 301";
const char* const kIdVeiculo602 =
    "SELECT COALESCE(id_integracao_ravex, '-') FROM kavro_fro.equipamento WHERE codigo_equipamento = 602";

// The cases mix refusals (400, 422, or 200 with "success" false) with accepted replies that lack a
// usable id: no "data", an empty object, an empty string. The carrier case is queued under the
// bare "/transportadora/" because owner 301 has no tax number.
INSTANTIATE_TEST_SUITE_P(
    Operacoes, FalhaDeVeiculo,
    ::testing::Values(
        CasoFalhaVeiculo{"TipoRecusado", monitoring::enviarTipoVeiculo, "enviarTipoVeiculo", "POST", "/tipoVeiculo", 400,
                         R"({"success":false,"message":"nome obrigatório"})", "enviarTipoVeiculo",
                         "Envio de Tipo Veículo Pendente", "Atenção! Falha no Envio do Tipo Veículo - ", kIdTipo41},
        CasoFalhaVeiculo{"TipoSemId", monitoring::enviarTipoVeiculo, "enviarTipoVeiculo", "POST", "/tipoVeiculo", 200,
                         R"({"success":true})", "enviarTipoVeiculo", "Envio de Tipo Veículo Pendente",
                         "Atenção! Falha no Envio do Tipo Veículo - ", kIdTipo41},
        CasoFalhaVeiculo{"TransportadoraSemId", monitoring::localizarTransportadora, "localizarTransportadora", "GET",
                         "/transportadora/", 200, R"({"success":true,"data":{}})", "localizarTransportadora",
                         "Consulta de Transportadora Pendente", "Atenção! Falha na Consulta da Transportadora - ",
                         kIdDono301},
        CasoFalhaVeiculo{"VeiculoRecusado", monitoring::enviarVeiculoRavex, "enviarVeiculo", "POST", "/veiculo", 200,
                         R"({"success":false,"message":"placa duplicada"})", "enviarVeiculo", "Envio de Veículo Pendente",
                         "Atenção! Falha no Envio do Veículo - ", kIdVeiculo602},
        CasoFalhaVeiculo{"VeiculoSemId", monitoring::enviarVeiculoRavex, "enviarVeiculo", "POST", "/veiculo", 200,
                         R"({"success":true,"data":""})", "enviarVeiculo", "Envio de Veículo Pendente",
                         "Atenção! Falha no Envio do Veículo - ", kIdVeiculo602},
        CasoFalhaVeiculo{"AtualizacaoRecusada", monitoring::alterarVeiculoRavex, "alterarVeiculo", "PUT",
                         "/veiculo/V 602/x", 422, R"({"success":false})", "alterarVeiculo",
                         "Atualização de Veículo Pendente", "Atenção! Falha na Atualização do Veículo - ", kIdVeiculo602}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(RavexVeiculos, TransportadoraSemRespostaEhFalha) {
    abreVeiculo(600);
    // The reply is held back for 1500 ms while the limit set next is 300 ms, so the client gives
    // up first. No status was received, hence 0, and the message shows the limit in seconds with a
    // decimal comma: 300 ms reads "0,3".
    responde("GET", "/transportadora/12.345.678/0001-90", 200, R"({"success":true,"data":{"id":"T-1"}})", 1500);
    monitoring::defineTempoLimiteMs(300);
    EXPECT_THROW(monitoring::localizarTransportadora(*tela, 1, "localizarTransportadora"), SilentAbort);
    EXPECT_EQ(tela->vStatusCode, 0);
    EXPECT_EQ(tela->vIdentificador, "Consulta de Transportadora Pendente");
    EXPECT_EQ(linhas(*tela).back(),
              (LinhaTela{"Atenção! Falha na Consulta da Transportadora - Tempo limite de 0,3 segundos esgotado sem resposta de " +
                             QString::fromStdString(servidor.base()) + "., verifique no console de integração",
                         vermelho(), true}));
    EXPECT_EQ(id("kavro_fro.proprietario", "codigo_proprietario", 300), "<null>");
}

}  // namespace
}  // namespace kavro::test::monitoramento
