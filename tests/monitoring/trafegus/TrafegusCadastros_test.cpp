// The Trafegus registry of a load list: the four look-ups (each running its send when the item
// is unknown), the sends' replies without identifier, the failures, the updates, and the basic
// authorisation with the application code on every request, against the loopback fake.
#include "monitoring/core/FixtureMonitoramento.h"
#include "monitoring/core/LeituraPainel.h"

#include "monitoring/trafegus/OperacoesTrafegusCadastros.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"

#include <QTemporaryDir>

using namespace kavro;
using namespace kavro::monitoring;
using namespace kavro::test::monitoramento;
using kavro::test::TestDatabase;

namespace {

const QByteArray kCodigoApp = "417";

// Load list 5001 of company 6 (Trafegus, API 3): vehicle 700 (plate "ABC 1D23", wheel set '03',
// Trafegus type 2), driver 60 (entity 801), first assistant 61 (entity 802), carrier 30 whose
// CNPJ has a slash, one order and one invoice.
void criaRomaneio() {
    auto& banco = TestDatabase::instance();
    banco.ownerExec("DELETE FROM kavro_mat.nota_saida WHERE sequencial_nota_saida = 7001");
    banco.ownerExec("DELETE FROM kavro_ven.pedido WHERE sequencial_pedido = 9101");
    banco.ownerExec("DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio = 5001");
    banco.ownerExec("DELETE FROM kavro_ven.transportadora WHERE sequencial_transportadora = 30");
    banco.ownerExec("DELETE FROM kavro_rh.funcionario WHERE codigo_funcionario IN (60, 61)");
    banco.ownerExec("DELETE FROM kavro_ven.entidade WHERE id_entidade IN (801, 802, 803)");
    banco.ownerExec("DELETE FROM kavro_fro.equipamento WHERE codigo_equipamento = 700");
    banco.ownerExec("INSERT INTO kavro_fro.equipamento (codigo_equipamento, numero_placa, tipo_rodado) "
                    "VALUES (700, 'ABC1D23', '03')");
    banco.ownerExec("INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj) VALUES (801, '123.456.789-01'), "
                    "(802, '98765432100'), (803, '12.345.678/0001-90')");
    banco.ownerExec("INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES "
                    "(60, 'João \"Motorista\"', 801), (61, 'Pedro Ajudante', 802)");
    banco.ownerExec("INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, cgc) "
                    "VALUES (30, 803, 'Transportes Rápidos & Cia', '12.345.678/0001-90')");
    banco.ownerExec("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, codigo_veiculo, placa_veiculo, "
                    "sequencial_transportadora, codigo_motorista, codigo_entregador, situacao) "
                    "VALUES (5001, 6, 700, 'ABC 1D23', 30, 60, 61, 'A')");
    banco.ownerExec("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio) "
                    "VALUES (9101, 6, 5001)");
    banco.ownerExec("INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, sequencial_romaneio, valor_total, uf, "
                    "uf_dest) VALUES (7001, 5001, 1500.5, 'MT', 'MT')");
}

// What one item's look-up and send are called, where they go and what they store.
struct Item {
    const char* nome;
    std::function<bool(TF_IntegracaoMonitoramentoViagens&)> busca;
    std::string caminhoBusca;  // raw (encoded) path of the look-up
    std::string caminhoBuscaDecodificado;
    std::string caminhoEnvio;
    std::string corpoEnvio;    // written by hand
    const char* chaveId;       // the send's identifier key
    QString linhaEncontrado;
    QString linhaNaoEncontrado;
    QString linhaEnviado;
    QString linhaFalhaBusca;
    QString linhaFalhaEnvio;
    QString recursoBusca;
    QString identificadorBusca;
    bool semIdMarcaErro;
    std::string respostaSemId;  // a reply without the identifier, in the form the send reads its error
    QString sqlGuardado;  // the code kept ("" for the carrier, which keeps none)
};

std::vector<Item> itens() {
    return {
        {"veiculo", [](auto& t) { return BuscarVeiculoTrafegus(t, 3, "BuscarVeiculo"); }, "/veiculo/ABC1D23",
         "/veiculo/ABC1D23", "/veiculo", R"({"veiculo":[{"placa":"ABC1D23","tipo_veiculo":"2"}]})", "codigo_veiculo",
         "Veículo encontrado, iniciando atualização do veículo", "Veículo não encontrado, iniciando inclusão do veículo",
         "Veículo enviado com sucesso!", "Atenção! Falha na Busca de Veículo - ", "Atenção! Falha no Envio de Veículo - ",
         "BuscarVeiculo", "BuscarVeiculo Placa: ABC1D23", true, R"({"error":{"placa":"dado invalido"}})",
         "SELECT id_integracao_trafegus FROM kavro_fro.equipamento WHERE codigo_equipamento = 700"},
        {"motorista", [](auto& t) { return BuscarMotorista(t, 3, "BuscarMotorista"); }, "/motorista/123.456.789-01",
         "/motorista/123.456.789-01", "/motorista",
         R"({"motorista":[{"cpf_motorista":"123.456.789-01","nome":"João \"Motorista\""}]})", "codigo_motorista",
         "Motorista encontrado, iniciando atualização do motorista",
         "Motorista não encontrado, iniciando inclusão do motorista", "Motorista enviado com sucesso!",
         "Atenção! Falha na Busca de Motorista - ", "Atenção! Falha no Envio do Motorista - ", "BuscarMotorista",
         "BuscarMotorista Romaneio: 5001", true, R"({"error":["dado invalido"]})",
         "SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 60"},
        {"ajudante", [](auto& t) { return BuscarAjudante(t, 3, "BuscarAjudante"); }, "/ajudante/98765432100",
         "/ajudante/98765432100", "/ajudante", R"({"ajudante":[{"cpf_ajudante":"98765432100","nome":"Pedro Ajudante"}]})",
         "codigo_embarcador", "Ajudante encontrado, iniciando atualização do ajudante",
         "Ajudante não encontrado, iniciando inclusão do ajudante", "Ajudante enviado com sucesso!",
         "Atenção! Falha na Busca do Ajudante - ", "Atenção! Falha no Envio do Ajudante - ", "BuscarAjudante",
         "BuscarAjudante Romaneio:5001", false, R"({"error":"dado invalido"})",
         "SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 61"},
        {"transportador", [](auto& t) { return BuscarTransportador(t, 3, "BuscarTransportador"); },
         "/transportador/12.345.678%2F0001-90", "/transportador/12.345.678/0001-90", "/transportador",
         R"({"transportador":[{"documento_transportador":"12.345.678/0001-90","tipo_pessoa":"pjur",)"
         R"("nome":"Transportes Rápidos & Cia","razao_social":"Transportes Rápidos & Cia"}]})",
         "codigo_transportador", "Transportador encontrado",
         "Transportador não encontrado, iniciando inclusão do transportador", "Transportador enviado com sucesso!",
         "Atenção! Falha na Busca do Transportador - ", "Atenção! Falha no Envio do Transportador - ",
         "BuscarTransportador", "BuscarTransportador Romaneio: 5001", true, R"({"error":"dado invalido"})", ""},
    };
}

class TrafegusCadastrosTest : public FixtureMonitoramento {
protected:
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("KAVRO_TRAFEGUS_APP", kCodigoApp);
        criaApi({.id = 3, .nome = "Trafegus"});
        criaRecurso({.id = 30, .api = 3, .nome = "Authenticate", .caminho = "/login", .ponteiro = {}});
        const std::pair<const char*, const char*> recursos[] = {
            {"BuscarVeiculo", "/veiculo/"},          {"EnviarVeiculo", "/veiculo"},
            {"BuscarMotorista", "/motorista/"},      {"EnviarMotorista", "/motorista"},
            {"BuscarAjudante", "/ajudante/"},        {"EnviarAjudante", "/ajudante"},
            {"BuscarTransportador", "/transportador/"}, {"EnviarTransportador", "/transportador"},
            {"AtualizarVeiculo", "/veiculo/"},       {"AtualizarMotorista", "/motorista/"},
            {"AtualizarAjudante", "/ajudante/"},
        };
        qint64 id = 31;
        for (const auto& [nome, caminho] : recursos)
            criaRecurso({.id = id++, .api = 3, .nome = nome, .caminho = caminho, .ponteiro = {}});
        configuraEmpresa({.codigo = 6, .layout = "T", .idApiRavex = {}, .idApiTrafegus = 3});
        criaRomaneio();
        abreTela();
    }
    void TearDown() override {
        qunsetenv("KAVRO_TRAFEGUS_APP");
        qunsetenv("XDG_CONFIG_HOME");
        FixtureMonitoramento::TearDown();
    }

    void abreTela() {
        tela = novaTela(6, 3);
        tela->vSequencialRomaneio = 5001;
        tela->FormShow();
        ASSERT_TRUE(tela->Autenticacao(3, "Authenticate"));
        tela->memoRetorno->clear();
    }

    // A new case: the load list as made, no log row, no request, a new screen.
    void recomeca() {
        criaRomaneio();
        apagaLogs();
        servidor.limpa();
        abreTela();
    }

    // Every request went with the basic credentials and the application code.
    void cabecalhosConferem() {
        const QByteArray basica = "Basic " + ("usuario.teste:" + kSenhaApi).toUtf8().toBase64();
        for (const auto& r : servidor.recebidas()) {
            SCOPED_TRACE(r.metodo + " " + r.caminho);
            EXPECT_EQ(QByteArray::fromStdString(r.cabecalhos.at("authorization")), basica);
            EXPECT_EQ(QByteArray::fromStdString(r.cabecalhos.at("x-app-trafegus")), kCodigoApp);
        }
    }

    void semSegredos() {
        for (const QString& t : textosVisiveis(*tela)) {
            EXPECT_FALSE(t.contains(kSenhaApi)) << t.toStdString();
        }
    }

    QString guardado(const Item& item) { return item.sqlGuardado.isEmpty() ? QString() : scalar(item.sqlGuardado).toString(); }

    QTemporaryDir config;
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela;
};

TEST_F(TrafegusCadastrosTest, LookupsFindOrSendEachItem) {
    enum class Desfecho { Encontrado, EnviadoComId, EnviadoSemId, Erro404, Erro500, Malformado };
    struct Caso {
        const char* nome;
        Desfecho desfecho;
        int statusBusca;
        std::string respostaBusca;
        std::string respostaEnvio;  // with "%ID%" standing for the send's identifier key; "%SEM%": the item's own
    };
    const Caso casos[] = {
        {"encontrado", Desfecho::Encontrado, 200, R"({"codigo":"T-77","nome":"x"})", ""},
        {"não encontrado, enviado", Desfecho::EnviadoComId, 200, R"({"codigo":""})", R"({"%ID%":"N-88"})"},
        {"enviado sem id", Desfecho::EnviadoSemId, 200, R"({"codigo":""})", "%SEM%"},
        {"404", Desfecho::Erro404, 404, R"({"message":"rota inexistente"})", ""},
        {"500", Desfecho::Erro500, 500, "falha interna", ""},
        {"malformado", Desfecho::Malformado, 200, "<html>ok</html>", ""},
        // An object found, but nested past the limit: refused whole.
        {"aninhado demais", Desfecho::Malformado, 200,
         R"({"codigo":"T-1","x":)" + std::string(70, '[') + std::string(70, ']') + "}", ""},
    };
    for (const Item& item : itens()) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(item.nome) + ": " + c.nome);
            recomeca();
            responde("GET", item.caminhoBuscaDecodificado, c.statusBusca, c.respostaBusca);
            QString envio = QString::fromStdString(c.respostaEnvio == "%SEM%" ? item.respostaSemId : c.respostaEnvio)
                                 .replace("%ID%", item.chaveId);
            if (!envio.isEmpty()) responde("POST", item.caminhoEnvio, 200, envio.toStdString());

            const bool falha = c.desfecho == Desfecho::Erro404 || c.desfecho == Desfecho::Erro500 ||
                               c.desfecho == Desfecho::Malformado;
            if (falha) {
                EXPECT_THROW(item.busca(*tela), AppError);
            } else {
                EXPECT_TRUE(item.busca(*tela));
            }
            const auto recebidas = servidor.recebidas();
            const bool enviou = c.desfecho == Desfecho::EnviadoComId || c.desfecho == Desfecho::EnviadoSemId;
            ASSERT_EQ(recebidas.size(), enviou ? 2u : 1u);
            EXPECT_EQ(recebidas[0].metodo, "GET");
            EXPECT_EQ(recebidas[0].caminho, item.caminhoBusca);
            if (enviou) {
                EXPECT_EQ(recebidas[1].metodo, "POST");
                EXPECT_EQ(recebidas[1].caminho, item.caminhoEnvio);
                EXPECT_EQ(recebidas[1].corpo, item.corpoEnvio);
                EXPECT_EQ(recebidas[1].cabecalhos.at("content-type"), "application/json");
            }
            cabecalhosConferem();
            const QStringList textos = textosLinhas(*tela);
            switch (c.desfecho) {
            case Desfecho::Encontrado:
                EXPECT_TRUE(textos.contains(item.linhaEncontrado)) << textos.join('|').toStdString();
                if (!item.sqlGuardado.isEmpty()) {
                    EXPECT_EQ(guardado(item), "T-77");
                }
                ASSERT_FALSE(logs().empty());
                EXPECT_EQ(logs().back().identificador, item.identificadorBusca + " CONSULTA");
                EXPECT_EQ(logs().back().situacao, "Integração Concluida");
                break;
            case Desfecho::EnviadoComId:
                EXPECT_TRUE(textos.contains(item.linhaNaoEncontrado));
                EXPECT_TRUE(textos.contains(item.linhaEnviado)) << textos.join('|').toStdString();
                if (!item.sqlGuardado.isEmpty()) {
                    EXPECT_EQ(guardado(item), "N-88");
                }
                EXPECT_FALSE(tela->vErro);
                break;
            case Desfecho::EnviadoSemId:
                EXPECT_TRUE(textos.contains(item.linhaNaoEncontrado));
                EXPECT_FALSE(textos.contains(item.linhaEnviado));
                EXPECT_EQ(linhas(*tela).back().cor, corVermelha().name());
                EXPECT_TRUE(textos.back().startsWith("Falha! ")) << textos.back().toStdString();
                EXPECT_TRUE(textos.back().contains("dado invalido"));
                EXPECT_EQ(tela->vErro, item.semIdMarcaErro);
                EXPECT_TRUE(guardado(item).isEmpty());
                // Every refused send leaves its pending row.
                ASSERT_FALSE(logs().empty());
                EXPECT_EQ(logs().back().situacao, "Integração Pendente (Falha)");
                break;
            case Desfecho::Erro404:
            case Desfecho::Erro500:
            case Desfecho::Malformado:
                EXPECT_EQ(linhas(*tela).back(),
                          linha(item.linhaFalhaBusca + QString::fromStdString(c.respostaBusca), corVermelha()));
                EXPECT_EQ(tela->vStatusCode, c.statusBusca);
                EXPECT_EQ(tela->vRecurso, item.recursoBusca);
                EXPECT_EQ(tela->vIdentificador, item.identificadorBusca);
                EXPECT_TRUE(guardado(item).isEmpty());
                break;
            }
            semSegredos();
        }
    }
}

// What a look-up takes for the service's "not found": a JSON object reply with no "codigo", or an
// empty one, registers the item (the vehicle's, driver's and carrier's read it where the forgiving
// look-up does, at any depth; the
// assistant's reads it on the object itself, so only an empty one there means "not found");
// anything else that is no id stops the look-up before any send.
TEST_F(TrafegusCadastrosTest, OnlyAMissingOrEmptyCodeRegistersTheItem) {
    enum class Desfecho { Registra, Falha };
    struct Caso {
        const char* nome;
        int status;
        std::string resposta;
        Desfecho topo;      // vehicle, driver, carrier
        Desfecho ajudante;  // the assistant's look-up
    };
    const Desfecho R = Desfecho::Registra, F = Desfecho::Falha;
    const Caso casos[] = {
        {"objeto vazio", 200, "{}", R, F},
        {"mensagem de não encontrado", 200, R"({"mensagem":["Motorista não encontrado"]})", R, F},
        {"codigo vazio", 200, R"({"codigo":""})", R, R},
        {"codigo vazio aninhado", 200, R"({"dados":{"codigo":""}})", R, F},
        {"201 sem codigo", 201, R"({"status":"ok"})", R, F},
        {"codigo nulo", 200, R"({"codigo":null})", F, F},
        {"codigo objeto", 200, R"({"codigo":{"id":1}})", F, F},
        {"codigo lista", 200, R"({"codigo":[7]})", F, F},
        {"codigo lista vazia", 200, R"({"codigo":[]})", F, F},
        // A code one level down or deeper is read as the same code at the top level.
        {"codigo objeto aninhado", 200, R"({"dados":{"codigo":{"id":1}}})", F, F},
        {"codigo lista aninhada", 200, R"({"dados":{"codigo":[7]}})", F, F},
        {"codigo lista vazia aninhada", 200, R"({"dados":{"codigo":[]}})", F, F},
        {"codigo lista de objetos aninhada", 200, R"({"dados":{"codigo":[{"id":1}]}})", F, F},
        {"codigo objeto mais fundo", 200, R"({"a":{"b":{"c":{"codigo":{"id":1}}}}})", F, F},
        {"codigo objeto no primeiro item de uma lista", 200, R"({"itens":[{"codigo":{"id":1}},{"x":1}]})", F, F},
        {"codigo nulo aninhado", 200, R"({"dados":{"codigo":null}})", F, F},
        {"codigo zero aninhado", 200, R"({"dados":{"codigo":0}})", F, F},
        // Where the look-up reads nothing or an empty code, a code it passed that is no id still fails it.
        {"codigo vazio no topo depois de um objeto aninhado", 200, R"({"dados":{"codigo":{"id":1}},"codigo":""})", F, R},
        {"codigo vazio aninhado antes de um objeto no topo", 200, R"({"dados":{"codigo":""},"codigo":{"id":1}})", F, F},
        // A list is read in its first item only: a code in the second counts as none, whatever its kind.
        {"codigo no segundo item de uma lista", 200, R"({"itens":[{"x":1},{"codigo":5}]})", R, F},
        {"codigo objeto no segundo item de uma lista", 200, R"({"itens":[{"x":1},{"codigo":{"id":1}}]})", R, F},
        {"codigo booleano", 200, R"({"codigo":true})", F, F},
        {"codigo zero", 200, R"({"codigo":0})", F, F},
        {"codigo negativo", 200, R"({"codigo":-5})", F, F},
        {"codigo menos zero", 200, R"({"codigo":-0})", F, F},
        {"codigo decimal", 200, R"({"codigo":1.5})", F, F},
        {"codigo longo demais", 200, "{\"codigo\":\"" + std::string(101, '7') + "\"}", F, F},
        {"codigo com controle", 200, R"({"codigo":"V\u001b1"})", F, F},
        {"codigo em brancos", 200, R"({"codigo":"   "})", F, F},
        {"lista no topo", 200, "[]", F, F},
        {"não é JSON", 200, "Motorista não encontrado", F, F},
        {"corpo vazio", 200, "", F, F},
        {"404 sem codigo", 404, "{}", F, F},
        {"500 sem codigo", 500, "{}", F, F},
    };
    for (const Item& item : itens()) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(item.nome) + ": " + c.nome);
            recomeca();
            responde("GET", item.caminhoBuscaDecodificado, c.status, c.resposta);
            const QString envio = QString::fromStdString(R"({"%ID%":"N-88"})").replace("%ID%", item.chaveId);
            responde("POST", item.caminhoEnvio, 200, envio.toStdString());
            const Desfecho esperado = QLatin1String(item.nome) == "ajudante" ? c.ajudante : c.topo;

            if (esperado == Desfecho::Registra) {
                EXPECT_TRUE(item.busca(*tela));
            } else {
                EXPECT_THROW(item.busca(*tela), AppError);
            }
            const auto recebidas = servidor.recebidas();
            const QStringList textos = textosLinhas(*tela);
            if (esperado == Desfecho::Registra) {
                ASSERT_EQ(recebidas.size(), 2u);
                EXPECT_EQ(recebidas[1].metodo, "POST");
                EXPECT_EQ(recebidas[1].corpo, item.corpoEnvio);
                EXPECT_TRUE(textos.contains(item.linhaNaoEncontrado)) << textos.join('|').toStdString();
                EXPECT_EQ(textos.back(), item.linhaEnviado);
                if (!item.sqlGuardado.isEmpty()) {
                    EXPECT_EQ(guardado(item), "N-88");
                }
                // The send's row closes the look-up; nothing was left pending.
                ASSERT_FALSE(logs().empty());
                EXPECT_TRUE(logs().back().identificador.endsWith(" INCLUSÃO")) << logs().back().identificador.toStdString();
                for (const LogGravado& l : logs()) EXPECT_EQ(l.situacao, "Integração Concluida");
                EXPECT_FALSE(tela->vErro);
            } else {
                ASSERT_EQ(recebidas.size(), 1u);
                EXPECT_EQ(recebidas[0].metodo, "GET");
                EXPECT_FALSE(textos.contains(item.linhaNaoEncontrado));
                EXPECT_EQ(linhas(*tela).back().cor, corVermelha().name());
                EXPECT_TRUE(textos.back().startsWith(item.linhaFalhaBusca)) << textos.back().toStdString();
                EXPECT_EQ(tela->vRecurso, item.recursoBusca);
                EXPECT_EQ(tela->vIdentificador, item.identificadorBusca);
                EXPECT_TRUE(guardado(item).isEmpty());
                for (const LogGravado& l : logs()) EXPECT_FALSE(l.identificador.endsWith(" INCLUSÃO"));
            }
        }
    }
}

// The driver's and the carrier's look-ups keep the message column; the assistant's leaves it.
TEST_F(TrafegusCadastrosTest, AFoundDriverIsLoggedAsALookupWithItsKey) {
    responde("GET", "/motorista/123.456.789-01", 200, R"({"codigo":"M-5"})");
    tela->vMsgRetorno = "anterior";
    EXPECT_TRUE(BuscarMotorista(*tela, 3, "BuscarMotorista"));
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{
                                 linha("Buscando motorista", corPreta()),
                                 linha("Motorista encontrado, iniciando atualização do motorista", corVerde())}));
    const auto rows = logs();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].idRecurso, 33);
    EXPECT_EQ(rows[0].chave, "801");
    EXPECT_EQ(rows[0].jsonEnvio, QString::fromStdString(servidor.base()) + "/motorista/123.456.789-01");
    EXPECT_EQ(rows[0].mensagemRetorno, "Sucesso");
    EXPECT_EQ(tela->vStatusCode, 200);
}

// A send that fails in transport shows its own red line with what stopped it; the look-up that
// called it then writes its line and its own failure fields.
TEST_F(TrafegusCadastrosTest, AFailedNestedSendLeavesTwoRedLinesAndTheLookupsFields) {
    responde("GET", "/veiculo/ABC1D23", 200, R"({"codigo":""})");
    simulator::RespostaRoteirizada caida;
    caida.derrubaConexao = true;
    servidor.responde("POST", "/veiculo", caida);
    EXPECT_THROW(BuscarVeiculoTrafegus(*tela, 3, "BuscarVeiculo"), SilentAbort);
    const auto todas = linhas(*tela);
    ASSERT_GE(todas.size(), 2u);
    EXPECT_EQ(todas[todas.size() - 2], linha("Atenção! Falha no Envio de Veículo - Falha de comunicação com " +
                                                 QString::fromStdString(servidor.base()) +
                                                 ": conexão encerrada pelo servidor.",
                                             corVermelha()));
    EXPECT_EQ(todas.back(), linha("Atenção! Falha na Busca de Veículo - " + QString(R"({"codigo":""})"), corVermelha()));
    EXPECT_EQ(tela->vRecurso, "BuscarVeiculo");
    EXPECT_EQ(tela->vIdentificador, "BuscarVeiculo Placa: ABC1D23");
    EXPECT_EQ(tela->vMsgRetorno, "Falha");
    EXPECT_TRUE(tela->vJsonEnvio.isEmpty());
    EXPECT_TRUE(logs().empty());
}

// The vehicle's look-up checks the status before it reads the reply; the driver's reads first.
TEST_F(TrafegusCadastrosTest, A404WithoutJsonIsWordedByWhatEachLookupChecksFirst) {
    const struct {
        const char* nome;
        std::function<bool(TF_IntegracaoMonitoramentoViagens&)> busca;
        std::string caminho;
        QString mensagem;
    } casos[] = {
        {"veículo", [](auto& t) { return BuscarVeiculoTrafegus(t, 3, "BuscarVeiculo"); }, "/veiculo/ABC1D23",
         "Falha de Comunicação, verifique a URL no Cadastro de API"},
        {"motorista", [](auto& t) { return BuscarMotorista(t, 3, "BuscarMotorista"); }, "/motorista/123.456.789-01",
         "A resposta da Trafegus não é um objeto JSON."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        responde("GET", c.caminho, 404, "<html>not found</html>");
        try {
            c.busca(*tela);
            ADD_FAILURE() << "sem exceção";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.mensagem);
        }
        EXPECT_EQ(tela->vStatusCode, 404);
        EXPECT_TRUE(textosLinhas(*tela).back().endsWith(" - <html>not found</html>"));
    }
}

TEST_F(TrafegusCadastrosTest, TheAssistantsSendLogsEveryReplyAndAMissingIdOnceMore) {
    responde("POST", "/ajudante", 201, R"({"error":"cpf invalido"})");
    EXPECT_TRUE(EnviarAjudante(*tela, 3, "EnviarAjudante"));
    const auto rows = logs();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].identificador, "EnviarAjudante Romaneio: 5001 INCLUSÃO");
    EXPECT_EQ(rows[0].situacao, "Integração Concluida");
    EXPECT_EQ(rows[1].situacao, "Integração Pendente (Falha)");
    EXPECT_EQ(rows[1].chave, "802");
    EXPECT_FALSE(tela->vErro);
    EXPECT_EQ(linhas(*tela).back(), linha("Falha! cpf invalido", corVermelha()));
}

// The checks: the driver's resource failure is an ordinary error without a red line of its
// own; an unset application code sends nothing.
TEST_F(TrafegusCadastrosTest, ChecksStopBeforeAnyRequest) {
    // Found by the database (its upper-casing knows "ç"), refused by the check (it does not).
    criaRecurso({.id = 50, .api = 3, .nome = "buscarmotoristaç", .caminho = "/motorista/", .ponteiro = {}});
    criaRecurso({.id = 51, .api = 3, .nome = "buscarveiculoç", .caminho = "/veiculo/", .ponteiro = {}});
    try {
        BuscarMotorista(*tela, 3, "BuscarMotoristaç");
        ADD_FAILURE() << "sem exceção";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(),
                  "Atenção, recurso BuscarMotoristaç não parametrizado na API 3, verifique no console de Integração.");
    }
    EXPECT_EQ(tela->vIdentificador, "Recurso Pendente");
    EXPECT_EQ(tela->vStatusCode, 999);
    EXPECT_EQ(textosLinhas(*tela), QStringList{"Buscando motorista"});

    tela->memoRetorno->clear();
    EXPECT_THROW(BuscarVeiculoTrafegus(*tela, 3, "BuscarVeiculoç"), SilentAbort);
    EXPECT_EQ(tela->vIdentificador, "Recurso Pendente");
    EXPECT_EQ(linhas(*tela).back().cor, corVermelha().name());

    qputenv("KAVRO_TRAFEGUS_APP", "41");
    EXPECT_THROW(EnviarTransportador(*tela, 3, "EnviarTransportador"), SilentAbort);
    EXPECT_EQ(tela->vIdentificador, "Autenticação Pendente");
    EXPECT_EQ(tela->vStatusCode, 999);
    EXPECT_TRUE(servidor.recebidas().empty());
}

TEST_F(TrafegusCadastrosTest, UpdatesStoreOnlyOnA200) {
    struct Caso {
        const char* nome;
        std::function<bool(TF_IntegracaoMonitoramentoViagens&)> atualiza;
        std::string caminho;
        std::string corpo;
        std::string resposta200;
        QString sqlGuardado;
        QString identificador;
        QString chave;
    };
    asOwner("UPDATE kavro_rh.funcionario SET id_motorista_trafegus = 'M-1' WHERE codigo_funcionario = 60");
    abreTela();
    const Caso casos[] = {
        {"veículo", [](auto& t) { return AtualizarVeiculo(t, 3, "AtualizarVeiculo"); }, "/veiculo/ABC1D23",
         R"({"placa":"ABC1D23","tipo_veiculo":"2"})", R"({"dados":{"codigo":"V-9"}})",
         "SELECT id_integracao_trafegus FROM kavro_fro.equipamento WHERE codigo_equipamento = 700",
         "ABC1D23 ALTERAÇÃO", "5001"},
        {"motorista", [](auto& t) { return AtualizarMotorista(t, 3, "AtualizarMotorista"); }, "/motorista/M-1",
         R"({"cpf_motorista":"123.456.789-01","nome":"João \"Motorista\""})", R"({"codigo":"M-9"})",
         "SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 60", "5001 ALTERAÇÃO",
         "801"},
        {"ajudante", [](auto& t) { return AtualizarAjudante(t, 3, "AtualizarAjudante"); }, "/ajudante/98765432100",
         R"({"cpf_ajudante":"98765432100","nome":"Pedro Ajudante"})", R"({"codigo_embarcador":"A-9"})",
         "SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 61", "5001 ALTERAÇÃO",
         "802"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString antes = scalar(c.sqlGuardado).toString();
        // 204: nothing written, nothing stored.
        apagaLogs();
        servidor.limpa();
        responde("PUT", c.caminho, 204, "{}");
        EXPECT_TRUE(c.atualiza(*tela));
        EXPECT_TRUE(logs().empty());
        EXPECT_EQ(scalar(c.sqlGuardado).toString(), antes);
        // 200 without the identifier: the failure path, nothing stored.
        responde("PUT", c.caminho, 200, R"({"outro":"1"})");
        EXPECT_THROW(c.atualiza(*tela), SilentAbort);
        EXPECT_EQ(scalar(c.sqlGuardado).toString(), antes);
        EXPECT_EQ(tela->vIdentificador, "5001");
        // 200 with it.
        responde("PUT", c.caminho, 200, c.resposta200);
        EXPECT_TRUE(c.atualiza(*tela));
        const auto recebidas = servidor.recebidas();
        ASSERT_EQ(recebidas.size(), 3u);
        EXPECT_EQ(recebidas[2].metodo, "PUT");
        EXPECT_EQ(recebidas[2].corpo, c.corpo);
        const auto rows = logs();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].identificador, c.identificador);
        EXPECT_EQ(rows[0].chave, c.chave);
        EXPECT_NE(scalar(c.sqlGuardado).toString(), antes);
        cabecalhosConferem();
    }
    EXPECT_EQ(scalar("SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 60").toString(),
              "M-9");
}

// A load list whose carrier has no document asks nothing (an empty key would list every carrier).
TEST_F(TrafegusCadastrosTest, AnItemWithoutItsKeyIsNotLookedUp) {
    asOwner("UPDATE kavro_ven.transportadora SET cgc = NULL WHERE sequencial_transportadora = 30");
    EXPECT_THROW(BuscarTransportador(*tela, 3, "BuscarTransportador"), AppError);
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(tela->vStatusCode, 0);
    EXPECT_TRUE(textosLinhas(*tela).back().startsWith("Atenção! Falha na Busca do Transportador - Transportador sem"));
}

}  // namespace
