// The Trafegus trip through the shown operation panel, as a user runs it: "Envia" looks up (and
// registers) the vehicle, driver, assistant and carrier, creates the trip and starts it;
// "Resolve" starts a trip left created; "Cancela" (confirmed) cancels it. The requests and their
// headers as the fake saw them, the lines, the load list's state, the stored codes and the rows.
#include "monitoring/trafegus/DadosViagemTrafegus.h"
#include "monitoring/core/LeituraPainel.h"

#include <QPushButton>
#include <QWidget>

namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;

const std::string kVeiculo = "/veiculo/QWE1R23";
const std::string kMotorista = "/motorista/111.222.333-44";
const std::string kAjudante = "/ajudante/55566677788";
const std::string kTransportador = "/transportador/12.345.678%2F0001-90";
const std::string kTransportadorDecodificado = "/transportador/12.345.678/0001-90";

class PainelViagemTrafegus : public FixtureViagemTrafegus {
protected:
    void mostraTela() {
        tela = novaTela(6, 0);
        tela->vSequencialRomaneio = 5101;
        tela->show();
        apagaLogs();
    }
    std::vector<Chamada> chamadas() const { return chamadasRecebidas(servidor); }
    // The lines an action added.
    std::vector<LinhaTela> linhasDesde(size_t inicio) const { return linhasAPartirDe(*tela, inicio); }
    std::vector<std::pair<qint64, QString>> registros() {
        std::vector<std::pair<qint64, QString>> r;
        for (const LogGravado& l : logs()) r.push_back({l.idRecurso, l.identificador + " | " + l.situacao});
        return r;
    }
    // Every item found at the service.
    void respondeCadastrosEncontrados() {
        responde("GET", kVeiculo, 200, R"({"codigo":"V-1"})");
        responde("GET", kMotorista, 200, R"({"codigo":"M-1"})");
        responde("GET", kAjudante, 200, R"({"codigo":"A-1"})");
        responde("GET", kTransportadorDecodificado, 200, R"({"codigo":"T-1"})");
    }
    static QString guardado(const char* sql) { return scalar(sql).toString(); }
};

TEST_F(PainelViagemTrafegus, EnviaResolveAndCancelaCarryTheTrip) {
    mostraTela();
    ASSERT_TRUE(tela->pnlOperacoes->isVisible());
    EXPECT_EQ(tela->vIdApi, 3);

    // Envia: the driver is unknown and registered; the start is answered 200, not 201.
    responde("GET", kVeiculo, 200, R"({"codigo":"V-1"})");
    responde("GET", kMotorista, 200, R"({"codigo":""})");
    responde("POST", "/motorista", 200, R"({"codigo_motorista":"M-2"})");
    responde("GET", kAjudante, 200, R"({"codigo":"A-3"})");
    responde("GET", kTransportadorDecodificado, 200, R"({"codigo":"T-4"})");
    responde("POST", "/viagem", 200, R"({"cod_viagem":"V-900"})");
    responde("PUT", "/viagem/V-900/status", 200, R"({"situacao":"agendada"})");
    tela->btn_Envia->click();
    EXPECT_EQ(chamadas(), (std::vector<Chamada>{{"GET", kVeiculo},
                                                {"GET", kMotorista},
                                                {"POST", "/motorista"},
                                                {"GET", kAjudante},
                                                {"GET", kTransportador},
                                                {"POST", "/viagem"},
                                                {"PUT", "/viagem/V-900/status"}}));
    cabecalhosConferem();
    EXPECT_EQ(servidor.recebidas()[6].corpo, R"({"status_viagem":{"id_novo_status":1}})");
    const auto vermelho = monitoring::corVermelha(), verde = monitoring::corVerde(), preto = monitoring::corPreta();
    EXPECT_EQ(linhasDesde(0),
              (std::vector<LinhaTela>{linha("Executando Autenticação", preto),
                                      linha("Buscando veículo", preto),
                                      linha("Veículo encontrado, iniciando atualização do veículo", verde),
                                      linha("Buscando motorista", preto),
                                      linha("Motorista não encontrado, iniciando inclusão do motorista", preto),
                                      linha("Enviando Motorista", preto),
                                      linha("Motorista enviado com sucesso!", verde),
                                      linha("Buscando Ajudante", preto),
                                      linha("Ajudante encontrado, iniciando atualização do ajudante", preto),
                                      linha("Buscando Transportador", preto),
                                      linha("Transportador encontrado", verde),
                                      linha("Enviando Viagem", preto),
                                      linha("Viagem enviado com sucesso!", verde),
                                      linha("Efetivando Viagem", preto),
                                      linha(R"({"situacao":"agendada"})", vermelho)}));
    EXPECT_EQ(statusRomaneio(), 1);
    EXPECT_EQ(idViagem(), "V-900");
    EXPECT_EQ(guardado("SELECT id_integracao_trafegus FROM kavro_fro.equipamento WHERE codigo_equipamento = 710"), "V-1");
    EXPECT_EQ(guardado("SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 70"), "M-2");
    EXPECT_EQ(guardado("SELECT id_motorista_trafegus FROM kavro_rh.funcionario WHERE codigo_funcionario = 71"), "A-3");
    EXPECT_EQ(registros(),
              (std::vector<std::pair<qint64, QString>>{
                  {idRecurso("BuscarVeiculo"), "BuscarVeiculo Placa: QWE1R23 CONSULTA | Integração Concluida"},
                  {idRecurso("EnviarMotorista"), "EnviarMotorista Romaneio: 5101 INCLUSÃO | Integração Concluida"},
                  {idRecurso("BuscarAjudante"), "BuscarAjudante Romaneio:5101 CONSULTA | Integração Concluida"},
                  {idRecurso("BuscarTransportador"),
                   "BuscarTransportador Romaneio: 5101 CONSULTA | Integração Concluida"},
                  {idRecurso("InserirViagem"), "InserirViagem Romaneio: 5101 INCLUSÃO | Integração Concluida"},
                  {idRecurso("AtualizarViagem"), "Efetivando viagem INCLUSÃO | Integração Pendente (Falha)"}}));
    EXPECT_TRUE(tela->pnlOperacoes->isEnabled());

    // Resolve at status 1 starts the trip.
    servidor.limpa();
    apagaLogs();
    size_t inicio = linhas(*tela).size();
    responde("PUT", "/viagem/V-900/status", 201, R"({"situacao":"iniciada"})");
    tela->btnCorrige->click();
    EXPECT_EQ(chamadas(), (std::vector<Chamada>{{"PUT", "/viagem/V-900/status"}}));
    EXPECT_EQ(linhasDesde(inicio), (std::vector<LinhaTela>{linha("Executando Autenticação", preto),
                                                           linha("Efetivando Viagem", preto),
                                                           linha("Viagem Efetivada com sucesso!", verde)}));
    EXPECT_EQ(statusRomaneio(), 2);
    EXPECT_EQ(registros(), (std::vector<std::pair<qint64, QString>>{
                               {idRecurso("AtualizarViagem"), "Efetivando viagem INCLUSÃO | Integração Concluida"}}));

    // Cancela, confirmed, cancels the started trip.
    servidor.limpa();
    apagaLogs();
    inicio = linhas(*tela).size();
    responde("PUT", "/viagem/V-900/cancelamento", 201, R"({"situacao":"cancelada"})");
    dialogos->answerNext(platform::ButtonYes);
    tela->btnCancela->click();
    EXPECT_EQ(dialogos->messageTexts().back(), "Atenção! Confirma o cancelamento?!");
    EXPECT_EQ(chamadas(), (std::vector<Chamada>{{"PUT", "/viagem/V-900/cancelamento"}}));
    EXPECT_EQ(servidor.recebidas()[0].corpo, R"({"status_viagem":{"id_novo_status":2}})");
    EXPECT_EQ(linhasDesde(inicio), (std::vector<LinhaTela>{linha("Executando Autenticação", preto),
                                                           linha("CancelarViagem", preto),
                                                           linha("Viagem Cancelada com sucesso!", verde)}));
    EXPECT_EQ(statusRomaneio(), 3);
    EXPECT_EQ(registros(), (std::vector<std::pair<qint64, QString>>{
                               {idRecurso("cancelarViagem"), "Cancelamento viagem INCLUSÃO | Integração Concluida"}}));
    cabecalhosConferem();
    semSegredos();
}

// How far "Envia" goes: the assistant is looked up only when the load list has one, a refusal
// flagged by a step stops the later ones, and a load list without invoices asks nothing at all.
TEST_F(PainelViagemTrafegus, EnviaStopsWhereItsStepsSay) {
    struct Caso {
        const char* nome;
        const char* preparo;  // SQL run before the screen is shown (may be empty)
        std::vector<std::pair<std::string, std::pair<int, std::string>>> respostas;  // "METHOD path" -> reply
        std::vector<Chamada> esperadas;
        int statusFinal;
        QString ultimaLinha;
        QString ultimoRegistro;  // identifier | situation of the last row ("" for none)
    };
    const std::vector<Caso> casos = {
        {"sem ajudante",
         "UPDATE kavro_ven.romaneio SET codigo_entregador = NULL WHERE sequencial_romaneio = 5101",
         {{"POST /viagem", {200, R"({"cod_viagem":"V-1"})"}}, {"PUT /viagem/V-1/status", {201, "{}"}}},
         {{"GET", kVeiculo}, {"GET", kMotorista}, {"GET", kTransportador}, {"POST", "/viagem"},
          {"PUT", "/viagem/V-1/status"}},
         2,
         "Viagem Efetivada com sucesso!",
         "Efetivando viagem INCLUSÃO | Integração Concluida"},
        {"transportador recusado",
         "",
         {{"GET " + kTransportadorDecodificado, {200, R"({"codigo":""})"}},
          {"POST /transportador", {200, R"({"error":"CNPJ invalido"})"}}},
         {{"GET", kVeiculo}, {"GET", kMotorista}, {"GET", kAjudante}, {"GET", kTransportador},
          {"POST", "/transportador"}},
         0,
         "Falha! CNPJ invalido",
         "EnviarTransportador Romaneio: 5101 INCLUSÃO | Integração Pendente (Falha)"},
        {"viagem sem código",
         "",
         {{"POST /viagem", {200, R"({"mensagem":["motorista bloqueado"]})"}}},
         {{"GET", kVeiculo}, {"GET", kMotorista}, {"GET", kAjudante}, {"GET", kTransportador}, {"POST", "/viagem"}},
         0,
         R"(["motorista bloqueado"])",
         "InserirViagem Romaneio: 5101 INCLUSÃO | Integração Pendente (Falha)"},
        // The handler writes the failure's row under the resource called.
        {"viagem com 404",
         "",
         {{"POST /viagem", {404, R"({"error":["recurso inexistente"]})"}}},
         {{"GET", kVeiculo}, {"GET", kMotorista}, {"GET", kAjudante}, {"GET", kTransportador}, {"POST", "/viagem"}},
         0,
         "",  // the handler's own line follows the operation's
         "InserirViagem Romaneio: 5101 INCLUSÃO | Integração Pendente (Cliente)"},
        {"sem notas fiscais",
         "DELETE FROM kavro_fis.cte_viagem_pedido WHERE id_cte_viagem IN (901, 902); "
         "DELETE FROM kavro_mat.nota_saida WHERE sequencial_romaneio = 5101",
         {},
         {},
         0,
         "Romaneio 5101 sem notas fiscais ativas: a viagem não pode ser enviada à Trafegus.",
         ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        criaRomaneioViagem();
        if (*c.preparo) asOwner(c.preparo);
        servidor.limpa();
        // The case's replies come first: a look-up takes the first reply queued for its path.
        for (const auto& [chave, resposta] : c.respostas) {
            const auto espaco = chave.find(' ');
            responde(chave.substr(0, espaco), chave.substr(espaco + 1), resposta.first, resposta.second);
        }
        respondeCadastrosEncontrados();
        mostraTela();
        tela->btn_Envia->click();
        EXPECT_EQ(chamadas(), c.esperadas);
        cabecalhosConferem();
        EXPECT_EQ(statusRomaneio(), c.statusFinal);
        if (!c.ultimaLinha.isEmpty()) {
            EXPECT_EQ(linhas(*tela).back(), linha(c.ultimaLinha, c.statusFinal == 2 ? monitoring::corVerde()
                                                                                  : monitoring::corVermelha()));
        } else {
            const QStringList textos = textosLinhas(*tela);
            EXPECT_TRUE(textos.contains(R"(Atenção! Falha no Envio de Viagem - ["recurso inexistente"])"))
                << textos.join('|').toStdString();
        }
        const auto rows = registros();
        if (c.ultimoRegistro.isEmpty()) {
            EXPECT_TRUE(rows.empty());
        } else {
            ASSERT_FALSE(rows.empty());
            EXPECT_EQ(rows.back().second.toStdString(), c.ultimoRegistro.toStdString());
        }
        EXPECT_TRUE(tela->pnlOperacoes->isEnabled());
        semSegredos();
    }
}

// "Resolve" starts only a trip at status 1; "Cancela" cancels only at 1 or 2, and only when the
// user confirms.
TEST_F(PainelViagemTrafegus, ResolveAndCancelaActOnlyOnTheirStates) {
    enum class Botao { Resolve, Cancela, CancelaNegado };
    const struct {
        const char* nome;
        Botao botao;
        int status;
        std::vector<Chamada> esperadas;
        int statusFinal;
    } casos[] = {
        {"resolve em 2", Botao::Resolve, 2, {}, 2},
        {"resolve em 1", Botao::Resolve, 1, {{"PUT", "/viagem/V-7/status"}}, 2},
        {"cancela em 1", Botao::Cancela, 1, {{"PUT", "/viagem/V-7/cancelamento"}}, 3},
        {"cancela em 0", Botao::Cancela, 0, {}, 0},
        {"cancela em 3", Botao::Cancela, 3, {}, 3},
        {"cancela negado", Botao::CancelaNegado, 2, {}, 2},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        defineViagem(c.status, "V-7");
        servidor.limpa();
        responde("PUT", "/viagem/V-7/status", 201, "{}");
        responde("PUT", "/viagem/V-7/cancelamento", 201, "{}");
        mostraTela();
        switch (c.botao) {
        case Botao::Resolve: tela->btnCorrige->click(); break;
        case Botao::Cancela:
            dialogos->answerNext(platform::ButtonYes);
            tela->btnCancela->click();
            break;
        case Botao::CancelaNegado:
            dialogos->answerNext(platform::ButtonNo);
            tela->btnCancela->click();
            break;
        }
        EXPECT_EQ(chamadas(), c.esperadas);
        EXPECT_EQ(statusRomaneio(), c.statusFinal);
    }
}

}  // namespace
}  // namespace kavro::test::monitoramento
