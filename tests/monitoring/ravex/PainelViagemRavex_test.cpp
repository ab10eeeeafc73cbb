// The Ravex billed trip through the shown operation panel, as a user runs it: "Envia" gets a
// token and sends the trip, its deliveries, invoices and items; "Resolve" only checks and
// authenticates (the token stored by the send is reused) and says there is nothing to resolve; "Cancela", confirmed, cancels the trip
// and clears every id. The requests as the fake saw them, the lines each action added, the ids
// on the load list's rows and the log rows.
#include "monitoring/core/LeituraPainel.h"
#include "support/QStringPrinter.h"
#include "monitoring/ravex/ViagemFaturadaTeste.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>


namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;

// Stored by the authentication (its value reaches the database by design), so not one of the
// secrets the server-log scan looks for; the test checks it never shows on screen or in a row.
const QString kTokenPainel = "tok-painel-ravex-31c7e0";

class PainelViagemRavex : public FixtureViagemFaturada {
protected:
    void SetUp() override {
        FixtureViagemFaturada::SetUp();
        configuraRecursosViagem();
    }
    void TearDown() override {
        tela.reset();
        FixtureViagemFaturada::TearDown();
    }

    std::vector<Chamada> chamadas() const { return chamadasRecebidas(servidor); }
    std::vector<LinhaTela> linhasDesde(size_t inicio) const { return linhasAPartirDe(*tela, inicio); }
    std::vector<std::pair<qint64, QString>> registros() {
        std::vector<std::pair<qint64, QString>> r;
        for (const LogGravado& l : logs()) r.push_back({l.idRecurso, l.identificador + " | " + l.chave});
        return r;
    }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela;
};

TEST_F(PainelViagemRavex, EnviaResolveECancelaPeloPainelMostrado) {
    tela = novaTela(4, 0);
    tela->vSequencialRomaneio = 600;
    tela->show();
    ASSERT_TRUE(tela->pnlRomaneio->isVisible());
    ASSERT_TRUE(tela->pnlOperacoes->isVisible());
    EXPECT_EQ(tela->vIdApi, 1);
    EXPECT_EQ(tela->dbRomaneio->text(), "600");

    // --- Envia ---
    respondeToken(kTokenPainel);
    respondeEnvioCompleto();
    tela->btn_Envia->click();

    const std::string v = std::string("/viagens/") + kViagemNaUrl;
    std::vector<Chamada> esperadas{{"POST", "/oauth/token"}};
    for (const Chamada& c : chamadasDoEnvioDaViagem(true)) esperadas.push_back(c);
    EXPECT_EQ(chamadas(), esperadas);
    for (const auto& r : servidor.recebidas())
        if (r.caminho != "/oauth/token") {
            EXPECT_EQ(r.cabecalhos.at("authorization"), "Bearer " + kTokenPainel.toStdString()) << r.caminho;
        }
    const auto envio = linhas(*tela);
    ASSERT_GE(envio.size(), 3u);
    EXPECT_EQ(envio.front(), linha("Executando Autenticação", monitoring::corPreta()));
    EXPECT_EQ(envio[1], linha("Localizando Viagem Faturada", monitoring::corPreta()));
    EXPECT_EQ(envio.back(), linha("Notas Fiscal Concluída", monitoring::corVerde()));
    for (const LinhaTela& l : envio) EXPECT_NE(l.cor, vermelho()) << l.texto.toStdString();
    EXPECT_EQ(idsGravados(), todosIntegrados());
    EXPECT_EQ(registros(), (std::vector<std::pair<qint64, QString>>{
                               {1, "Atualização Token INCLUSÃO | 600"},
                               {42, "Confirmação de Envio de Viagem Faturada Concluído INCLUSÃO | "},
                               {44, "Confirmação de Envio de Entrega Concluído INCLUSÃO | 9102"},
                               {44, "Confirmação de Envio de Entrega Concluído INCLUSÃO | 9101"},
                               {45, "Confirmação de Envio de Nota Fiscal Concluído INCLUSÃO | 7001"},
                               {46, "Envio Itens da Nota Fiscal Concluído INCLUSÃO | 7101"},
                               {46, "Envio Itens da Nota Fiscal Concluído INCLUSÃO | 7102"},
                               {45, "Confirmação de Envio de Nota Fiscal Concluído INCLUSÃO | 7002"},
                               {46, "Envio Itens da Nota Fiscal Concluído INCLUSÃO | 7201"}}));
    EXPECT_TRUE(tela->pnlOperacoes->isEnabled());

    // --- Resolve: the checks and the authentication only, with the token just stored ---
    servidor.limpa();
    apagaLogs();
    size_t antes = linhas(*tela).size();
    tela->btnCorrige->click();
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(linhasDesde(antes),
              (std::vector<LinhaTela>{linha("Executando Autenticação", monitoring::corPreta()),
                                      linha("Nada a resolver na Ravex: a viagem faturada é enviada pelo botão Envia.",
                                            monitoring::corDestaque())}));
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(idsGravados(), todosIntegrados());

    // --- Cancela, confirmed ---
    antes = linhas(*tela).size();
    responde("PUT", "/viagens/V/900/cancelar", 200, R"({"success":true})");
    dialogos->answerNext(platform::ButtonYes);
    tela->btnCancela->click();
    ASSERT_EQ(dialogos->messages().size(), 1);
    EXPECT_EQ(dialogos->messages().front().text, "Atenção! Confirma o cancelamento?!");
    const auto cancelamento = servidor.recebidas();
    ASSERT_EQ(cancelamento.size(), 1u);
    EXPECT_EQ(cancelamento[0].metodo, "PUT");
    EXPECT_EQ(cancelamento[0].caminho, v + "/cancelar");
    EXPECT_EQ(cancelamento[0].corpo, R"({"motivoId":20020})");
    EXPECT_EQ(cancelamento[0].cabecalhos.at("authorization"), "Bearer " + kTokenPainel.toStdString());
    EXPECT_EQ(linhasDesde(antes), (std::vector<LinhaTela>{
                                      linha("Executando Autenticação", monitoring::corPreta()),
                                      linha("Cancelando Viagem Faturada", monitoring::corPreta()),
                                      linha("Viagem Faturada cancelada com sucesso", monitoring::corVerde())}));
    EXPECT_EQ(idsGravados(), nenhumIntegrado());
    EXPECT_EQ(registros(), (std::vector<std::pair<qint64, QString>>{
                               {47, "Cancelamento Viagem Faturada Concluído INCLUSÃO | "}}));
    EXPECT_TRUE(tela->pnlOperacoes->isEnabled());

    for (const QString& texto : textosVisiveis(*tela))
        EXPECT_FALSE(texto.contains(kTokenPainel)) << texto.toStdString();
}

// The trip's create reached Ravex and the connection was reset before its reply: "Envia" stops
// with its pending row; pressed again, it finds the trip, keeps its id and sends the deliveries,
// invoices and items, without a second create (which Ravex would refuse as a duplicate).
TEST_F(PainelViagemRavex, EnviaDeNovoRetomaAViagemCriadaCujaRespostaSePerdeu) {
    tela = novaTela(4, 0);
    tela->vSequencialRomaneio = 600;
    tela->show();
    respondeToken(kTokenPainel);
    respondePerdida("POST", "/viagens", Perda::Reinicio);
    tela->btn_Envia->click();

    EXPECT_EQ(chamadas(), (std::vector<Chamada>{{"POST", "/oauth/token"},
                                                {"GET", "/viagens/identificador/600"},
                                                {"POST", "/viagens"}}));
    const auto primeira = linhas(*tela);
    ASSERT_FALSE(primeira.empty());
    EXPECT_TRUE(primeira.back().texto.startsWith("Atenção! Falha no Envio de Viagem Faturada - "))
        << primeira.back().texto.toStdString();
    EXPECT_EQ(primeira.back().cor, vermelho());
    EXPECT_EQ(idsGravados(), nenhumIntegrado());
    ASSERT_FALSE(registros().empty());
    EXPECT_EQ(registros().back(), (std::pair<qint64, QString>{42, "Envio de Viagem Faturada Pendente INCLUSÃO | 600"}));

    servidor.limpa();
    apagaLogs();
    const size_t antes = primeira.size();
    responde("GET", "/viagens/identificador/600", 200, aceito(kIdViagem));
    respondeViagemJaCadastrada();
    responde("POST", "/viagens/V/900/entregas", 200, aceito("E-1"));
    responde("POST", "/viagens/V/900/entregas", 200, aceito("E-2"));
    respondeNotasEItens();
    tela->btn_Envia->click();

    EXPECT_EQ(chamadas(), chamadasDoEnvioDaViagem(false));
    const auto segunda = linhasDesde(antes);
    ASSERT_GE(segunda.size(), 4u);
    EXPECT_EQ(std::vector<LinhaTela>(segunda.begin(), segunda.begin() + 4),
              (std::vector<LinhaTela>{linha("Executando Autenticação", monitoring::corPreta()),
                                      linha("Localizando Viagem Faturada", monitoring::corPreta()),
                                      linha("Viagem Faturada encontrada", monitoring::corVerde()),
                                      linha("Viagem já está integrado com Ravex", monitoring::corDestaque())}));
    EXPECT_EQ(segunda.back(), linha("Notas Fiscal Concluída", monitoring::corVerde()));
    for (const LinhaTela& l : segunda) EXPECT_NE(l.cor, vermelho()) << l.texto.toStdString();
    EXPECT_EQ(idsGravados(), todosIntegrados());
    ASSERT_FALSE(registros().empty());
    EXPECT_EQ(registros().front(), (std::pair<qint64, QString>{41, "Localiza Viagem Faturada INCLUSÃO | 600"}));
}

// Two orders at one reference point, the second's create reset after Ravex made it: pressed
// again, "Envia" finds the first order's delivery for the second, stops with the red line and
// creates nothing; "Cancela", confirmed, then "Envia" send the whole trip afresh.
TEST_F(PainelViagemRavex, EnviaNaoCriaDeNovoAEntregaSemRespostaQueNaoSeDistingue) {
    mesmoPontoDeReferencia();
    tela = novaTela(4, 0);
    tela->vSequencialRomaneio = 600;
    tela->show();
    respondeToken(kTokenPainel);
    responde("POST", "/viagens", 200, aceito(kIdViagem));
    responde("POST", "/viagens/V/900/entregas", 200, aceito("E-1"));
    respondePerdida("POST", "/viagens/V/900/entregas", Perda::Reinicio);
    tela->btn_Envia->click();
    ASSERT_EQ(chamadas().size(), 7u);
    EXPECT_EQ(chamadas().back(), (Chamada{"POST", std::string("/viagens/") + kViagemNaUrl + "/entregas"}));

    servidor.limpa();
    apagaLogs();
    size_t antes = linhas(*tela).size();
    const std::string v = std::string("/viagens/") + kViagemNaUrl;
    responde("GET", "/viagens/identificador/600", 200, aceito(kIdViagem));
    responde("GET", "/viagens/V/900/entregas/PR-111", 200, aceito("E-1"));
    responde("GET", "/viagens/V/900/entregas/PR-111", 200, aceito("E-1"));
    responde("POST", "/viagens/V/900/entregas", 200, aceito("E-3"));
    tela->btn_Envia->click();
    EXPECT_EQ(chamadas(), (std::vector<Chamada>{{"GET", "/viagens/identificador/600"},
                                                {"GET", v + "/entregas/PR-111"},
                                                {"GET", v + "/entregas/PR-111"}}));
    const auto segunda = linhasDesde(antes);
    ASSERT_GE(segunda.size(), 2u);
    EXPECT_EQ(segunda[segunda.size() - 2], linha("Localizando Entrega: 9101", monitoring::corPreta()));
    EXPECT_EQ(segunda.back(), linha(linhaEntregaIndistinta("9101", "9102"), monitoring::corVermelha()));
    EXPECT_EQ(idsGravados(), QStringList({kIdViagem, "", "E-1", "", "", "", "", "", ""}));
    EXPECT_EQ(registros(), (std::vector<std::pair<qint64, QString>>{
                               {41, "Localiza Viagem Faturada INCLUSÃO | 600"},
                               {43, "Localiza Entrega INCLUSÃO | 600"},
                               {43, "Localiza Entrega Pendente INCLUSÃO | 600"}}));
    EXPECT_TRUE(tela->pnlOperacoes->isEnabled());

    servidor.limpa();
    responde("PUT", "/viagens/V/900/cancelar", 200, R"({"success":true})");
    dialogos->answerNext(platform::ButtonYes);
    tela->btnCancela->click();
    EXPECT_EQ(chamadas(), (std::vector<Chamada>{{"PUT", v + "/cancelar"}}));
    EXPECT_EQ(idsGravados(), nenhumIntegrado());

    servidor.limpa();
    antes = linhas(*tela).size();
    respondeEnvioCompleto();
    responde("GET", "/viagens/V/900/entregas/PR-111", 404, R"({"success":false})");
    responde("GET", "/viagens/V/900/entregas/PR-111", 200, aceito("E-1"));
    tela->btn_Envia->click();
    EXPECT_EQ(chamadas(), chamadasDoEnvioDaViagem(true, "PR-111"));
    for (const LinhaTela& l : linhasDesde(antes)) EXPECT_NE(l.cor, vermelho()) << l.texto.toStdString();
    EXPECT_EQ(linhas(*tela).back(), linha("Notas Fiscal Concluída", monitoring::corVerde()));
    EXPECT_EQ(idsGravados(), todosIntegrados());
}

// A refused cancellation through the panel: its reply in red, every id kept, no row; the
// cancellation is not pretended done.
TEST_F(PainelViagemRavex, CancelaRecusadoPeloPainelMantemTudo) {
    marcaTudoIntegrado();
    tela = novaTela(4, 0);
    tela->vSequencialRomaneio = 600;
    tela->show();
    respondeToken(kTokenPainel);
    const std::string recusa = R"({"success":false,"message":"viagem em andamento"})";
    responde("PUT", "/viagens/V/900/cancelar", 200, recusa);
    dialogos->answerNext(platform::ButtonYes);
    tela->btnCancela->click();
    EXPECT_EQ(chamadas(), (std::vector<Chamada>{{"POST", "/oauth/token"},
                                                {"PUT", std::string("/viagens/") + kViagemNaUrl + "/cancelar"}}));
    EXPECT_EQ(linhas(*tela).back(), linha(QString::fromStdString(recusa), monitoring::corVermelha()));
    EXPECT_EQ(idsGravados(), todosIntegrados());
    EXPECT_EQ(registros(), (std::vector<std::pair<qint64, QString>>{{1, "Atualização Token INCLUSÃO | 600"}}));
}

}  // namespace
}  // namespace kavro::test::monitoramento
