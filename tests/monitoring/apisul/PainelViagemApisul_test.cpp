// The ApisulLog trip through the shown operation panel, as a user runs it: "Envia" registers the
// load list's SMP, "Resolve" looks it up, "Cancela" (confirmed) cancels it; no parameter
// validation runs for this layout. The requests as the fake saw them, the lines, the load list's
// SMP and the log rows.
#include "monitoring/apisul/FixtureApisul.h"
#include "platform/DataSet.h"

#include <QPushButton>

namespace kavro::test::monitoramento {
namespace {

class PainelViagemApisul : public FixtureApisul {
protected:
    void SetUp() override {
        FixtureApisul::SetUp();
        tela = novaTela(4, 0);
        tela->vSequencialRomaneio = 520;
        tela->show();
    }
    std::vector<QString> identificadores() {
        std::vector<QString> r;
        for (const LogGravado& l : logs()) r.push_back(l.identificador + " | " + l.situacao);
        return r;
    }
};

TEST_F(PainelViagemApisul, EnviaResolveECancelaOSmpPeloPainel) {
    ASSERT_TRUE(tela->pnlOperacoes->isVisible());
    EXPECT_EQ(tela->vIdApi, 7);
    EXPECT_EQ(tela->windowTitle(), "Integração Monioramento de Viagem - ApisulLog");

    respondeSmp(respostaSmp("InsereSMP", "<b:MensagensSucesso>" + mensagemSmp(1, "SMP gerada") +
                                             "</b:MensagensSucesso><b:TransacaoOk>true</b:TransacaoOk>"
                                             "<a:AnoSMP>2026</a:AnoSMP><a:NumeroSMP>4567</a:NumeroSMP>"));
    tela->btn_Envia->click();
    EXPECT_EQ(smpGravado(), (SmpGravado{7, "4567/2026"}));
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Executando Autenticação", preto(), false},
                                                     {"Enviando Romaneio:520", preto(), false},
                                                     {"Código: 1 - SMP gerada", verde(), true},
                                                     {"SMP Inserido", verde(), true}}));
    EXPECT_TRUE(copiaRequisicao().contains("<token>***</token>")) << copiaRequisicao().left(400).toStdString();

    respondeSmp(respostaSmp("BuscaSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:SMP><m:AnoSMP>2026</m:AnoSMP>"
                                        "<m:NumeroSMP>4567</m:NumeroSMP><m:Status>Em viagem</m:Status></a:SMP>"));
    tela->btnCorrige->click();
    EXPECT_EQ(smpGravado(), (SmpGravado{7, "4567/2026"}));

    respondeSmp(respostaSmp("CancelaSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:SMPCancelada>true</a:SMPCancelada>"));
    dialogos->answerNext(platform::ButtonYes);
    tela->btnCancela->click();
    EXPECT_EQ(smpGravado(), (SmpGravado{0, "<null>"}));

    EXPECT_EQ(acoes(), (std::vector<std::string>{"\"http://tempuri.org/ISMP/InsereSMP\"",
                                                 "\"http://tempuri.org/ISMP/BuscaSMP\"",
                                                 "\"http://tempuri.org/ISMP/CancelaSMP\""}));
    const auto todas = linhas(*tela);
    ASSERT_EQ(todas.size(), 10u);
    EXPECT_EQ(std::vector(todas.begin() + 4, todas.end()),
              (std::vector<LinhaTela>{{"Executando Autenticação", preto(), false},
                                      {"Iniciando Busca Romaneio:520", preto(), false},
                                      {"Em viagem", verde(), true},
                                      {"Executando Autenticação", preto(), false},
                                      {"Cancelando Romaneio:520", preto(), false},
                                      {"Cancelamento SMP Concluído", verde(), true}}));
    EXPECT_EQ(identificadores(), (std::vector<QString>{"InsereSMP INCLUSÃO | Integração Concluida",
                                                       "BuscaSMP INCLUSÃO | Integração Concluida",
                                                       "CancelamentoSMP INCLUSÃO | Integração Concluida"}));
    for (const LogGravado& l : logs()) {
        EXPECT_EQ(l.idRecurso, 71);
        EXPECT_EQ(l.chave, "520");
    }
    // ApisulLog is never validated: the validation's status query was never opened.
    EXPECT_FALSE(tela->Q_ValidaStatusRomaneio->isOpen());
    EXPECT_TRUE(tela->pnlOperacoes->isEnabled());
    tokenNuncaVisivel();
}

// A failed look-up reaches the button: its red line and row first, then what the button writes
// for any failed action; the load list keeps its SMP.
TEST_F(PainelViagemApisul, ResolveComFalhaDoServicoMantemOSmp) {
    defineSmp(7, "4567/2026");
    respondeSmp(falhaSoap("Serviço em manutenção"));
    tela->btnCorrige->click();
    const auto vistas = linhas(*tela);
    ASSERT_GE(vistas.size(), 3u);
    EXPECT_EQ(vistas[1], (LinhaTela{"Iniciando Busca Romaneio:520", preto(), false}));
    EXPECT_EQ(vistas[2], (LinhaTela{"Erro: Serviço em manutenção", vermelho(), true}));
    EXPECT_EQ(smpGravado(), (SmpGravado{7, "4567/2026"}));
    const auto registros = logs();
    ASSERT_GE(registros.size(), 1u);
    EXPECT_EQ(registros[0].identificador, "BuscaSMP INCLUSÃO");
    EXPECT_EQ(registros[0].situacao, "Integração Pendente (Servidor)");
    EXPECT_EQ(registros[0].jsonRetorno, "Erro: Serviço em manutenção");
    for (const LogGravado& l : registros) EXPECT_EQ(l.resolve, 1);
    EXPECT_TRUE(tela->pnlOperacoes->isEnabled());
    tokenNuncaVisivel();
}

// "Cancela" answered No sends nothing and writes nothing.
TEST_F(PainelViagemApisul, CancelaNaoConfirmadoNadaFaz) {
    defineSmp(7, "4567/2026");
    dialogos->answerNext(platform::ButtonNo);
    tela->btnCancela->click();
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_TRUE(linhas(*tela).empty());
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(smpGravado(), (SmpGravado{7, "4567/2026"}));
}

}  // namespace
}  // namespace kavro::test::monitoramento
