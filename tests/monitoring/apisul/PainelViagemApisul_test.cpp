// The ApisulLog trip through the shown operation panel, as a user runs it: "Envia" registers the
// load list's SMP, "Resolve" looks it up, "Cancela" (confirmed) cancels it; no parameter
// validation runs for this layout. The requests as the fake saw them, the lines, the load list's
// SMP and the log rows.
#include "monitoring/apisul/FixtureApisul.h"
#include "platform/DataSet.h"
#include "platform/MascaraSegredos.h"

#include <QPushButton>
#include <QUrl>
#include <nlohmann/json.hpp>

namespace kavro::test::monitoramento {
namespace {

// Clicks the buttons of a shown screen against the loopback fake and checks what each click leaves
// on the screen, in the load list's row, in the log and in the recorded requests. Both fixtures
// build on the company and load list of FixtureApisul. Replies and dialog answers are queued
// before the click, and the results are read straight after it. PainelViagemApisul uses fixed
// replies for success, service failure and a declined cancellation. SmpEcoado instead answers from
// the request it has just received, so that the token sent comes back in the fault and must not
// surface.
class PainelViagemApisul : public FixtureApisul {
protected:
    // The base fixture has already built a screen with API 7. This one replaces it with a screen
    // given 0, and the first test expects vIdApi to be 7 all the same. The load list number
    // belongs to the screen, so it is set again. Without show() the operation panel would not
    // count as visible.
    void SetUp() override {
        FixtureApisul::SetUp();
        tela = novaTela(4, 0);
        tela->vSequencialRomaneio = 520;
        tela->show();
    }
    // Joins identifier and situation of each log row, in the order logs() gives them, so one
    // comparison covers the number of rows, their order and both texts.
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

    // Year and number arrive as separate elements. The stored text puts the number first, so 4567
    // and 2026 become "4567/2026", while the status goes from the fixture's 0 to 7.
    respondeSmp(respostaSmp("InsereSMP", "<b:MensagensSucesso>" + mensagemSmp(1, "SMP gerada") +
                                             "</b:MensagensSucesso><b:TransacaoOk>true</b:TransacaoOk>"
                                             "<a:AnoSMP>2026</a:AnoSMP><a:NumeroSMP>4567</a:NumeroSMP>"));
    tela->btn_Envia->click();
    EXPECT_EQ(smpGravado(), (SmpGravado{7, "4567/2026"}));
    // The message line is built from the reply's code and text: 1 and "SMP gerada" give "Código: 1
    // - SMP gerada". Progress lines carry false as their last value, result lines true.
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Executando Autenticação", preto(), false},
                                                     {"Enviando Romaneio:520", preto(), false},
                                                     {"Código: 1 - SMP gerada", verde(), true},
                                                     {"SMP Inserido", verde(), true}}));
    // Looks for the masked element itself. An empty request copy would pass tokenNuncaVisivel, but
    // it fails here.
    EXPECT_TRUE(copiaRequisicao().contains("<token>***</token>")) << copiaRequisicao().left(400).toStdString();

    respondeSmp(respostaSmp("BuscaSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:SMP><m:AnoSMP>2026</m:AnoSMP>"
                                        "<m:NumeroSMP>4567</m:NumeroSMP><m:Status>Em viagem</m:Status></a:SMP>"));
    tela->btnCorrige->click();
    // A look-up changes nothing in the row: the returned "Em viagem" is expected only as a line on
    // the screen.
    EXPECT_EQ(smpGravado(), (SmpGravado{7, "4567/2026"}));

    respondeSmp(respostaSmp("CancelaSMP", "<b:TransacaoOk>true</b:TransacaoOk><a:SMPCancelada>true</a:SMPCancelada>"));
    // The answer must be waiting before the click, because the cancellation asks for confirmation
    // while the click is being handled.
    dialogos->answerNext(platform::ButtonYes);
    tela->btnCancela->click();
    // Cancelling takes the row back to where the fixture started it: status 0 and no SMP text.
    EXPECT_EQ(smpGravado(), (SmpGravado{0, "<null>"}));

    // The header value includes its own double quotes. An exact list of three also shows that no
    // click sent a second request to the service.
    EXPECT_EQ(acoes(), (std::vector<std::string>{"\"http://tempuri.org/ISMP/InsereSMP\"",
                                                 "\"http://tempuri.org/ISMP/BuscaSMP\"",
                                                 "\"http://tempuri.org/ISMP/CancelaSMP\""}));
    const auto todas = linhas(*tela);
    // Lines pile up over the three clicks: 4 from the sending, 3 from the look-up and 3 from the
    // cancellation. The size is asserted first because begin() + 4 below would be invalid on a
    // shorter list.
    ASSERT_EQ(todas.size(), 10u);
    EXPECT_EQ(std::vector(todas.begin() + 4, todas.end()),
              (std::vector<LinhaTela>{{"Executando Autenticação", preto(), false},
                                      {"Iniciando Busca Romaneio:520", preto(), false},
                                      {"Em viagem", verde(), true},
                                      {"Executando Autenticação", preto(), false},
                                      {"Cancelando Romaneio:520", preto(), false},
                                      {"Cancelamento SMP Concluído", verde(), true}}));
    // One row for each click. The cancellation is logged as "CancelamentoSMP", although the
    // operation it calls is CancelaSMP.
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
    // Writes the registered state straight into the row, so the look-up can be tested without a
    // sending before it.
    defineSmp(7, "4567/2026");
    respondeSmp(falhaSoap("Serviço em manutenção"));
    tela->btnCorrige->click();
    const auto vistas = linhas(*tela);
    // Only a minimum is required, since the button adds its own output after the look-up's; the
    // assertion keeps index 2 within the list.
    ASSERT_GE(vistas.size(), 3u);
    EXPECT_EQ(vistas[1], (LinhaTela{"Iniciando Busca Romaneio:520", preto(), false}));
    EXPECT_EQ(vistas[2], (LinhaTela{"Erro: Serviço em manutenção", vermelho(), true}));
    EXPECT_EQ(smpGravado(), (SmpGravado{7, "4567/2026"}));
    const auto registros = logs();
    ASSERT_GE(registros.size(), 1u);
    EXPECT_EQ(registros[0].identificador, "BuscaSMP INCLUSÃO");
    EXPECT_EQ(registros[0].situacao, "Integração Pendente (Servidor)");
    // The row keeps the same text as the red line, "Erro: " followed by the fault's text.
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

// Every form a secret can come back in: as it is, percent-encoded, escaped inside a JSON string.
QStringList formasDoSegredo(const QString& segredo) {
    // dump() returns the text inside double quotes, and mid() drops that first and last character.
    // For a"b the dump has six characters, and the four kept are a\"b; the percent-encoded form is
    // a%22b.
    const QString json = QString::fromStdString(nlohmann::json(segredo.toStdString()).dump());
    return {segredo, QString::fromLatin1(QUrl::toPercentEncoding(segredo)), json.mid(1, json.size() - 2)};
}

// The ApisulLog risk-management service, echoing the whole request (headers, then the envelope
// with its token) in the fault of every reply, in one of the forms a gateway may write it.
struct EcoSoap {
    // Ends the generated test name, so it may hold only letters, digits and underscores.
    const char* nome;
    std::string (*escreve)(const simulator::RequisicaoRecebida&);
};

// The echoed envelope is itself XML; unescaped, its tags would turn into elements inside the
// fault's text. Each character is looked at once, so the & of a replacement is not escaped again:
// <a&b> becomes &lt;a&amp;b&gt;.
std::string xmlEscapado(const std::string& texto) {
    std::string r;
    for (char c : texto) {
        if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else if (c == '&') r += "&amp;";
        else r += c;
    }
    return r;
}

std::string ecoComoVeio(const simulator::RequisicaoRecebida& r) {
    std::string eco = r.corpo + "\n";
    for (const auto& [nome, valor] : r.cabecalhos) eco += nome + ": " + valor + "\n";
    return eco;
}
// Inside the JSON string the envelope's double quotes appear as \", so the token's surroundings
// differ from those in the plain echo.
std::string ecoEmJson(const simulator::RequisicaoRecebida& r) {
    nlohmann::json eco = {{"body", r.corpo}, {"headers", r.cabecalhos}};
    return eco.dump();
}
// The envelope's Body as a form value (from the Body on: the fault's text is cut at 1000 characters).
std::string ecoCodificado(const simulator::RequisicaoRecebida& r) {
    // find() gives npos when there is no match, and substr() would throw on that; the smaller of
    // it and the size yields an empty text instead.
    const std::string corpo = r.corpo.substr(std::min(r.corpo.find("Body>"), r.corpo.size()));
    return "pedido=" + QUrl::toPercentEncoding(QString::fromStdString(corpo)).toStdString();
}

struct CasoEcoSoap {
    const char* botao;  // "Envia", "Resolve", "Cancela"
    EcoSoap eco;
};

// Derives from FixtureApisul and not from PainelViagemApisul, so the test has to build and show
// its own screen.
class SmpEcoado : public FixtureApisul, public ::testing::WithParamInterface<CasoEcoSoap> {};

TEST_P(SmpEcoado, TokenEcoadoNaoAparece) {
    const EcoSoap eco = GetParam().eco;
    // The handler holds its own copy of eco and builds the reply from the request in hand, which a
    // reply prepared beforehand could not do.
    servidor.trata([eco](const simulator::RequisicaoRecebida& r) -> std::optional<simulator::RespostaRoteirizada> {
        simulator::RespostaRoteirizada resposta;
        resposta.status = 500;
        resposta.tipoConteudo = "text/xml; charset=utf-8";
        resposta.corpo = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault>)"
                         "<faultcode>s:Client</faultcode><faultstring>Pedido recusado: " +
                         xmlEscapado(eco.escreve(r)) + "</faultstring></s:Fault></s:Body></s:Envelope>";
        return resposta;
    });
    const std::string botao = GetParam().botao;
    // Looking up and cancelling start from a registered SMP, while sending starts from the
    // fixture's status 0 with none.
    if (botao != "Envia") defineSmp(7, "4567/2026");
    tela = novaTela(4, 0);
    tela->vSequencialRomaneio = 520;
    tela->show();
    if (botao == "Envia") {
        tela->btn_Envia->click();
    } else if (botao == "Resolve") {
        tela->btnCorrige->click();
    } else {
        dialogos->answerNext(platform::ButtonYes);
        tela->btnCancela->click();
    }
    ASSERT_EQ(servidor.recebidas().size(), 1u);
    // Proves that the token really went out in the body; otherwise its absence from the screen
    // would mean nothing.
    ASSERT_TRUE(servidor.recebidas()[0].corpo.find(kTokenApisul.toStdString()) != std::string::npos);

    std::vector<QString> textos = textosVisiveis(*tela);
    textos.push_back(copiaRequisicao());
    for (const QString& m : dialogos->messageTexts()) textos.push_back(m);
    QStringList segredos{kTokenApisul, kSenhaApi, platform::credencialBasica("usuario.teste", kSenhaApi)};
    // Makes four secrets, each searched for in three forms, so every collected text gets twelve
    // checks.
    segredos << "Basic " + segredos.back();
    for (const QString& segredo : segredos)
        for (const QString& forma : formasDoSegredo(segredo))
            for (const QString& t : textos) EXPECT_FALSE(t.contains(forma)) << forma.toStdString() << " em " << t.toStdString();
    // The echo did reach the screen, the token masked.
    bool ecoMostrado = false;
    // A screen that dropped the fault altogether would pass the checks above. The word "token"
    // survives percent-encoding, so this condition serves all three echo forms.
    for (const LinhaTela& l : linhas(*tela)) ecoMostrado |= l.texto.startsWith("Erro: Pedido recusado: ") && l.texto.contains("token");
    EXPECT_TRUE(ecoMostrado);
}

// Button and echo name together form the test name, such as Envia_como_veio, so a new case needs a
// pair not yet listed. Any button text other than "Envia" or "Resolve" takes the cancel branch of
// the test.
INSTANTIATE_TEST_SUITE_P(
    Ecos, SmpEcoado,
    ::testing::Values(CasoEcoSoap{"Envia", {"como_veio", ecoComoVeio}}, CasoEcoSoap{"Envia", {"json", ecoEmJson}},
                      CasoEcoSoap{"Envia", {"codificado", ecoCodificado}},
                      CasoEcoSoap{"Resolve", {"como_veio", ecoComoVeio}}, CasoEcoSoap{"Resolve", {"json", ecoEmJson}},
                      CasoEcoSoap{"Cancela", {"como_veio", ecoComoVeio}},
                      CasoEcoSoap{"Cancela", {"codificado", ecoCodificado}}),
    [](const auto& info) { return std::string(info.param.botao) + "_" + info.param.eco.nome; });

}  // namespace
}  // namespace kavro::test::monitoramento
