// The Ravex billed trip against the loopback fake: the first send (trip, deliveries, invoices,
// items, each under its own parent), a second send that only looks up, a send resumed after a
// refused delivery, refused items and sends accepted without their id, the trip's cancellation
// accepted, refused or failing, the route plan's cancellation, and a cancelled load list. The
// requests are checked as the fake saw them, the lines with their colour, the ids stored and the
// log rows.
#include "monitoring/ravex/ViagemFaturadaTeste.h"
#include "support/QStringPrinter.h"

#include "monitoring/ravex/ConsultasViagemFaturada.h"
#include "monitoring/ravex/FluxoViagemRavex.h"
#include "monitoring/ravex/OperacoesRavexViagemFaturada.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"
#include "platform/Session.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>


namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;

// Short names for the colours a screen line can have, so the expected lists below stay readable.
// esperadas turns them into the values the screen reports.
enum Cor { Preta, Vermelha, Verde, Destaque };
struct Linha {
    QString texto;
    Cor cor;
};

// Builds the screen lines to compare with linhas(). Whatever is not black, red or green falls
// through to the highlight colour. The third field follows from the colour: false for black lines,
// true for the other three.
std::vector<LinhaTela> esperadas(const std::vector<Linha>& l) {
    std::vector<LinhaTela> r;
    for (const Linha& x : l) {
        const QString cor = x.cor == Preta      ? preto()
                            : x.cor == Vermelha ? vermelho()
                            : x.cor == Verde    ? verde()
                                                : monitoring::corDestaque().name();
        r.push_back({x.texto, cor, x.cor != Preta});
    }
    return r;
}

// One request expected at the fake. confereRequisicoes compares it by position, so a list of these
// also fixes the order of the calls.
struct Pedido {
    std::string metodo;
    std::string caminho;  // raw, as it reached the fake
    std::string corpo;    // a GET arrives without one
};

// A log row: the resource's id, the identifier with its kind word, the key and whether pending.
struct Registro {
    // confereRegistros compares these four fields by position. The default 0 is a row that needs
    // nothing more; rows left pending are given 1.
    qint64 idRecurso;
    QString identificador;
    QString chave;
    int resolve = 0;
};

// Start of the trip's paths as they travel on the wire. The trip id V/900 contains a slash, so
// this raw form is escaped, while responde takes the decoded "/viagens/V/900".
const std::string kViagem = std::string("/viagens/") + kViagemNaUrl;

// The bodies as Ravex must read them (hand-written; the trip's estimated dates are filled in).
const std::string kCorpoViagem =
    R"({"identificador":"600","estimativaInicio":"{I}","estimativaFim":"{F}","temperaturaMinima":"0",)"
    R"("temperaturaMaxima":"0","produto":"","observacoes":"","tipo":"DIS","pesoBrutoTotal":"205.5",)"
    R"("pesoLiquidoTotal":"202.25","valor":"2500.75","numeroOrdemCarregamento":"","kmEstimado":"321,5",)"
    R"("quantidadeCaixas":"15","possuiOrdemEspecial":false,"divisaoEmpresarial":"0","computarIndicador":true,)"
    R"("origemId":"0","destinoId":"0","tabelaFreteId":"0","motoristaId":"0","embarcadorId":"20","unidadeId":"10",)"
    R"("cooperativaId":"T-70","transportadoraId":"T-70","veiculoId":"V-660","viagemPlanejadaId":"0","projetoId":"0"})";
// Order 9102 has delivery sequence 1, so it goes before 9101 despite its higher number.
// Coordinates use a comma and weights a point. The two deliveries add up to the trip's totals: 85
// + 120.5 = 205.5 gross and 84.25 + 118 = 202.25 net.
const std::string kCorpoEntrega9102 =
    R"({"sequencia":"1","quantidadeEstimadaNotasFiscais":"1","latitude":"-23,31","longitude":"-56,09",)"
    R"("dataEstimadaInicioEntrega":null,"dataEstimadaFimEntrega":null,"pesoBruto":"85","pesoLiquido":"84.25",)"
    R"("cubagem":0,"tipoCliente":"Atacado","cidade":"Londrina/PR","bairro":"Porto","pontoReferenciaId":"PR-111",)"
    R"("agendamentoDataHora":null})";
// Second in delivery sequence. It has the same fields as the other delivery but its own customer
// type, town and reference point, PR-110, so a mix-up between the two orders shows in the body.
const std::string kCorpoEntrega9101 =
    R"({"sequencia":"2","quantidadeEstimadaNotasFiscais":"1","latitude":"-25,43","longitude":"-49,27",)"
    R"("dataEstimadaInicioEntrega":null,"dataEstimadaFimEntrega":null,"pesoBruto":"120.5","pesoLiquido":"118",)"
    R"("cubagem":0,"tipoCliente":"Supermercado","cidade":"Curitiba/PR","bairro":"Centro","pontoReferenciaId":"PR-110",)"
    R"("agendamentoDataHora":null})";
// Invoice 7001 belongs to order 9101, and its "numeroPedido" is that order's delivery id at Ravex,
// E-2, not the order number. The body can therefore be built only after the delivery has been
// accepted.
const std::string kCorpoNota7001 =
    R"({"sequencia":"1","numero":"1501","serie":"1","tipoOperacao":"E","estimativaInicio":null,"estimativaFim":null,)"
    R"("pesoBruto":"120.5","pesoLiquido":"118","cubagem":0,"valor":"1500.75","quantidadeCaixas":"10",)"
    R"("observacoes":null,"numeroOrdem":null,"ordemEspecial":false,"remetenteId":"20","quantidadeEstimadaItens":"10",)"
    R"("gerenteId":0,"supervisorId":0,"vendedorId":0,"numeroPedido":"E-2"})";
// This invoice has the three Cte fields, which the body of 7001 leaves out altogether instead of
// sending them as null. It hangs under order 9102, hence "E-1".
const std::string kCorpoNota7002 =
    R"({"sequencia":"1","numero":"1502","serie":"2","tipoOperacao":"E","estimativaInicio":null,"estimativaFim":null,)"
    R"("pesoBruto":"80","pesoLiquido":"79.25","cubagem":0,"valor":"990","quantidadeCaixas":"4",)"
    R"("observacoes":null,"numeroOrdem":null,"ordemEspecial":false,"numeroCte":"333",)"
    R"("dataEmissaoCte":"2025-03-06T10:20:30.000Z","valorCte":"990.5","remetenteId":"20",)"
    R"("quantidadeEstimadaItens":"4","gerenteId":0,"supervisorId":0,"vendedorId":0,"numeroPedido":"E-1"})";
// First item of invoice 7001. Its numbers are sent as text with a point, the product is named by
// its Ravex id PD-71, and the two dates are null.
const std::string kCorpoItem7101 =
    R"({"sequencia":"1","referenciaItem":"P-71","descricaoItem":"Picanha","unidade":"KG","valorUnitario":"59.9",)"
    R"("quantidade":"2","pesoBruto":"12.5","pesoLiquido":"12.5","prioridade":"1","validoAte":null,)"
    R"("dataFabricacao":null,"produtoId":"PD-71"})";
const std::string kCorpoItem7102 =
    R"({"sequencia":"2","referenciaItem":"P-72","descricaoItem":"Linguiça","unidade":"CX","valorUnitario":"45",)"
    R"("quantidade":"3","pesoBruto":"16.5","pesoLiquido":"16.5","prioridade":"2","validoAte":null,)"
    R"("dataFabricacao":null,"produtoId":"PD-72"})";
// Same product as item 7101 but on invoice 7002, with its own quantity and weight. The sequence
// starts again at 1 for each invoice.
const std::string kCorpoItem7201 =
    R"({"sequencia":"1","referenciaItem":"P-71","descricaoItem":"Picanha","unidade":"KG","valorUnitario":"59.9",)"
    R"("quantidade":"1","pesoBruto":"8","pesoLiquido":"8","prioridade":"1","validoAte":null,)"
    R"("dataFabricacao":null,"produtoId":"PD-71"})";

// Fixture for the billed trip. A test adjusts the rows, calls prepara for an authenticated screen
// with empty records, queues the service's replies, and calls envia or one operation. It then
// checks requests, lines, stored ids and log rows, most of them through confereRequisicoes,
// esperadas, idsGravados and confereRegistros.
class ViagemFaturadaRavex : public FixtureViagemFaturada {
protected:
    void SetUp() override {
        FixtureViagemFaturada::SetUp();
        // The stored token is dated one minute ago, recent enough for prepara to authenticate with
        // it and ask for no new one.
        configuraRecursosViagem(kTokenGuardado, textoData(agora().addSecs(-60)));
    }
    void TearDown() override {
        // The screen is released while the base fixture is still whole; the member's own
        // destructor would run only after the base TearDown.
        tela.reset();
        FixtureViagemFaturada::TearDown();
    }

    // The screen shown for load list 600 and authenticated with the stored token (no request).
    void prepara() {
        // Tests with several cases call this once per case: the assignment replaces the screen of
        // the case before, so no field of it carries over.
        tela = novaTela();
        tela->vSequencialRomaneio = 600;
        tela->FormShow();
        // On failure this leaves prepara alone, not the test that called it. The test is marked as
        // failed but carries on.
        ASSERT_TRUE(tela->Autenticacao(1, "Authenticate"));
        // Whatever showing the screen and authenticating left behind is dropped here, so each
        // later check sees the send's own requests, log rows and lines.
        servidor.limpa();
        apagaLogs();
        tela->memoRetorno->clear();
    }
    // "Envia" after its checks, as the dispatcher runs it.
    void envia() {
        // A failed send leaves the flag true. It has to be reset before sending again on the same
        // screen, as the tests that resume a send do, or the old failure would be read as the new
        // result.
        tela->vErro = false;
        monitoring::enviaViagemRavex(*tela, 1);
    }

    // The database's clock, read before and after a send, gives the bounds for the trip's
    // estimated start. The clock of the machine running the test could differ from it.
    static QDateTime relogioServidor() { return scalar("SELECT kavro.sysdate()").toDateTime(); }

    // The requests the fake saw; the trip's estimated start must be the server's clock at the
    // send, its end one day later: both are put into `corpoViagem` in place of {I} and {F}.
    void confereRequisicoes(const std::vector<Pedido>& esperados, const QDateTime& antes = {},
                            const QDateTime& depois = {}) {
        // The count is an ASSERT because the loop indexes both lists together; with fewer expected
        // entries than requests, esperados[i] would run past its end.
        const auto r = servidor.recebidas();
        ASSERT_EQ(r.size(), esperados.size());
        for (size_t i = 0; i < r.size(); ++i) {
            SCOPED_TRACE(esperados[i].caminho);
            EXPECT_EQ(r[i].metodo, esperados[i].metodo);
            EXPECT_EQ(r[i].caminho, esperados[i].caminho);
            // Checked on each request, look-ups included. at() throws when the header is absent,
            // which also fails the test.
            EXPECT_EQ(r[i].cabecalhos.at("authorization"), "Bearer " + kTokenGuardado.toStdString());
            std::string corpo = esperados[i].corpo;
            // Only a body that holds the placeholders needs the two time bounds; calls without the
            // trip's create leave them at their defaults.
            if (corpo.find("{I}") != std::string::npos) {
                // Parsing with exceptions turned off yields a discarded value for bad JSON, which
                // the is_object check turns into a plain test failure.
                const auto json = nlohmann::ordered_json::parse(r[i].corpo, nullptr, false);
                ASSERT_TRUE(json.is_object());
                const QString inicio = QString::fromStdString(json.value("estimativaInicio", ""));
                const QDateTime d = QDateTime::fromString(inicio, "yyyy-MM-ddTHH:mm:ss.000Z");
                ASSERT_TRUE(d.isValid()) << inicio.toStdString();
                EXPECT_GE(d, antes);
                EXPECT_LE(d, depois);
                corpo.replace(corpo.find("{I}"), 3, inicio.toStdString());
                // The end is computed from the start that was sent, so a trip starting on the 6th
                // at 10:00:00 must end on the 7th at 10:00:00. The comparison of the whole body
                // below then checks it along with the other fields.
                corpo.replace(corpo.find("{F}"), 3, d.addDays(1).toString("yyyy-MM-ddTHH:mm:ss.000Z").toStdString());
            }
            EXPECT_EQ(r[i].corpo, corpo);
        }
    }

    // Compares the log rows in the order logs() returns them. The row's situation text and the
    // stored reply are not covered; tests that care about them read logs() themselves.
    void confereRegistros(const std::vector<Registro>& esperados) {
        const auto l = logs();
        ASSERT_EQ(l.size(), esperados.size());
        for (size_t i = 0; i < l.size(); ++i) {
            SCOPED_TRACE(esperados[i].identificador.toStdString());
            EXPECT_EQ(l[i].idRecurso, esperados[i].idRecurso);
            EXPECT_EQ(l[i].identificador, esperados[i].identificador);
            EXPECT_EQ(l[i].chave, esperados[i].chave);
            EXPECT_EQ(l[i].resolve, esperados[i].resolve);
        }
    }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela;
};

// Nothing is at Ravex yet, so the whole chain runs. Each level needs the id returned by the one
// above, because that id is part of the path: trip, then delivery, then invoice, then items.
TEST_F(ViagemFaturadaRavex, PrimeiroEnvioMandaViagemEntregasNotasEItensCadaUmSobOProprioPai) {
    prepara();
    respondeEnvioCompleto();
    // Read right before and right after the send; the estimated start must fall between the two.
    const QDateTime antes = relogioServidor();
    envia();
    const QDateTime depois = relogioServidor();

    // Both deliveries are finished before the first invoice goes. 9102 is sent first and receives
    // E-1, 9101 receives E-2, so invoice 7001 of order 9101 goes under E-2 and its items under
    // N-1, while 7002 goes under E-1.
    confereRequisicoes({{"GET", "/viagens/identificador/600", ""},
                        {"POST", "/viagens", kCorpoViagem},
                        {"GET", kViagem + "/entregas/PR-111", ""},
                        {"POST", kViagem + "/entregas", kCorpoEntrega9102},
                        {"GET", kViagem + "/entregas/PR-110", ""},
                        {"POST", kViagem + "/entregas", kCorpoEntrega9101},
                        {"POST", kViagem + "/entregas/E-2/notas", kCorpoNota7001},
                        {"POST", kViagem + "/entregas/E-2/notas/N-1/itens", kCorpoItem7101},
                        {"POST", kViagem + "/entregas/E-2/notas/N-1/itens", kCorpoItem7102},
                        {"POST", kViagem + "/entregas/E-1/notas", kCorpoNota7002},
                        {"POST", kViagem + "/entregas/E-1/notas/N-2/itens", kCorpoItem7201}},
                       antes, depois);
    // Delivery and item lines name the order or item by its own number, while invoice lines name
    // document and series: invoice 7001 shows as 1501, series 1. The opening line for invoices
    // appears once, the one for items once per invoice.
    EXPECT_EQ(linhas(*tela), esperadas({{"Localizando Viagem Faturada", Preta},
                                        {"Viagem Faturada não encontrada", Destaque},
                                        {"Enviando Viagem Faturada", Preta},
                                        {"Viagem Faturada enviada com sucesso", Verde},
                                        {"Localizando Entrega: 9102", Preta},
                                        {"Entrega não encontrada", Destaque},
                                        {"Enviando Entrega", Preta},
                                        {"Entrega do pedido: 9102", Preta},
                                        {"Entrega enviada com sucesso", Verde},
                                        {"Localizando Entrega: 9101", Preta},
                                        {"Entrega não encontrada", Destaque},
                                        {"Enviando Entrega", Preta},
                                        {"Entrega do pedido: 9101", Preta},
                                        {"Entrega enviada com sucesso", Verde},
                                        {"Enviando Notas Fiscais", Preta},
                                        {"Nota Fiscal Documento: 1501 Série: 1", Preta},
                                        {"Nota Fiscal enviada com sucesso", Verde},
                                        {"Enviando Itens da Nota Fiscal", Preta},
                                        {"Item Nota Fiscal: 7101", Preta},
                                        {"Itens da Nota Fiscal enviado com sucesso...", Verde},
                                        {"Item Nota Fiscal: 7102", Preta},
                                        {"Itens da Nota Fiscal enviado com sucesso...", Verde},
                                        {"Nota Fiscal Documento: 1502 Série: 2", Preta},
                                        {"Nota Fiscal enviada com sucesso", Verde},
                                        {"Enviando Itens da Nota Fiscal", Preta},
                                        {"Item Nota Fiscal: 7201", Preta},
                                        {"Itens da Nota Fiscal enviado com sucesso...", Verde},
                                        {"Notas Fiscal Concluída", Verde}}));
    // idsGravados lists the stored ids in a fixed order that later tests index: the trip, orders
    // 9101 and 9102, invoices 7001 and 7002, then the items, with 7201 last.
    EXPECT_EQ(idsGravados(), todosIntegrados());
    // The three look-ups that found nothing leave no row under 41 or 43. The trip's row has an
    // empty key, while the others carry the number of the order, invoice or item sent.
    confereRegistros({{42, "Confirmação de Envio de Viagem Faturada Concluído INCLUSÃO", ""},
                      {44, "Confirmação de Envio de Entrega Concluído INCLUSÃO", "9102"},
                      {44, "Confirmação de Envio de Entrega Concluído INCLUSÃO", "9101"},
                      {45, "Confirmação de Envio de Nota Fiscal Concluído INCLUSÃO", "7001"},
                      {46, "Envio Itens da Nota Fiscal Concluído INCLUSÃO", "7101"},
                      {46, "Envio Itens da Nota Fiscal Concluído INCLUSÃO", "7102"},
                      {45, "Confirmação de Envio de Nota Fiscal Concluído INCLUSÃO", "7002"},
                      {46, "Envio Itens da Nota Fiscal Concluído INCLUSÃO", "7201"}});
    EXPECT_FALSE(tela->vErro);
}

TEST_F(ViagemFaturadaRavex, SegundoEnvioComTudoIntegradoSoLocaliza) {
    // Done before the screen is opened, so the send starts with an id on each record.
    marcaTudoIntegrado();
    prepara();
    // Replies are queued under the decoded path, where the trip id shows its slash.
    responde("GET", "/viagens/identificador/600", 200, aceito("V/900"));
    responde("GET", "/viagens/V/900/entregas/PR-111", 200, aceito("E-1"));
    responde("GET", "/viagens/V/900/entregas/PR-110", 200, aceito("E-2"));
    envia();

    // The trip and the deliveries are looked up again even though their ids are stored. Invoices
    // and items are not: their stored ids are enough, and no request names them.
    confereRequisicoes({{"GET", "/viagens/identificador/600", ""},
                        {"GET", kViagem + "/entregas/PR-111", ""},
                        {"GET", kViagem + "/entregas/PR-110", ""}});
    // A stored delivery still gets its "Enviando Entrega" line before the one saying it is already
    // integrated. For an invoice that is already there, the line about its items changes from
    // sending them to checking for pending ones.
    EXPECT_EQ(linhas(*tela), esperadas({{"Localizando Viagem Faturada", Preta},
                                        {"Viagem Faturada encontrada", Verde},
                                        {"Viagem já está integrado com Ravex", Destaque},
                                        {"Localizando Entrega: 9102", Preta},
                                        {"Entrega encontrada", Verde},
                                        {"Enviando Entrega", Preta},
                                        {"Entrega do pedido: 9102 já está integrado com Ravex", Destaque},
                                        {"Localizando Entrega: 9101", Preta},
                                        {"Entrega encontrada", Verde},
                                        {"Enviando Entrega", Preta},
                                        {"Entrega do pedido: 9101 já está integrado com Ravex", Destaque},
                                        {"Enviando Notas Fiscais", Preta},
                                        {"Nota Fiscal Documento: 1501 Série: 1 já está integrado com Ravex", Destaque},
                                        {"Verificando Itens Pendentes de Nota Fiscal Integrada", Preta},
                                        {"Item Nota Fiscal: 7101 já está integrado com Ravex", Destaque},
                                        {"Item Nota Fiscal: 7102 já está integrado com Ravex", Destaque},
                                        {"Nota Fiscal Documento: 1502 Série: 2 já está integrado com Ravex", Destaque},
                                        {"Verificando Itens Pendentes de Nota Fiscal Integrada", Preta},
                                        {"Item Nota Fiscal: 7201 já está integrado com Ravex", Destaque},
                                        {"Notas Fiscal Concluída", Verde}}));
    EXPECT_EQ(idsGravados(), todosIntegrados());
    // Successful look-ups are logged under the load list's number, 600, even those for a delivery.
    // That is why the last two rows are identical.
    confereRegistros({{41, "Localiza Viagem Faturada INCLUSÃO", "600"},
                      {43, "Localiza Entrega INCLUSÃO", "600"},
                      {43, "Localiza Entrega INCLUSÃO", "600"}});
}

// The first delivery refused: the send ends there, and pressing again sends what is missing,
// never the trip a second time.
TEST_F(ViagemFaturadaRavex, EnvioRetomadoDepoisDeUmaEntregaRecusada) {
    prepara();
    const std::string recusa = R"({"success":false,"message":"ponto de referência inválido"})";
    // No reply is queued for the look-ups, and the send goes on to create the trip. The refusal
    // then meets the first delivery, the one for order 9102.
    responde("POST", "/viagens", 200, aceito(kIdViagem));
    responde("POST", "/viagens/V/900/entregas", 200, recusa);
    envia();

    EXPECT_TRUE(tela->vErro);
    const auto primeira = servidor.recebidas();
    // Four requests: the trip's look-up and create, then the look-up and create of delivery 9102.
    // Nothing follows the refusal.
    ASSERT_EQ(primeira.size(), 4u);
    EXPECT_EQ(primeira[3].corpo, kCorpoEntrega9102);
    const std::vector<LinhaTela> l = linhas(*tela);
    ASSERT_FALSE(l.empty());
    // A refusal is shown as the bare reply in red, without the "Atenção!" prefix used when a send
    // fails.
    EXPECT_EQ(l.back(), esperadas({{QString::fromStdString(recusa), Vermelha}}).front());
    for (const LinhaTela& x : l) EXPECT_FALSE(x.texto.contains("9101")) << x.texto.toStdString();
    // The trip's id is stored as soon as it is accepted, not at the end of the send. This is what
    // lets the second send carry on under the same trip.
    EXPECT_EQ(idsGravados(), QStringList({kIdViagem, "", "", "", "", "", "", "", ""}));
    // The refused delivery writes no log row; the trip's is the one row left.
    confereRegistros({{42, "Confirmação de Envio de Viagem Faturada Concluído INCLUSÃO", ""}});

    servidor.limpa();
    apagaLogs();
    tela->memoRetorno->clear();
    // From here on the service knows the trip. The complete set of replies queued next includes
    // one for creating it, which must stay unused, as the request list below shows.
    responde("GET", "/viagens/identificador/600", 200, aceito(kIdViagem));
    respondeEnvioCompleto();
    envia();
    confereRequisicoes({{"GET", "/viagens/identificador/600", ""},
                        {"GET", kViagem + "/entregas/PR-111", ""},
                        {"POST", kViagem + "/entregas", kCorpoEntrega9102},
                        {"GET", kViagem + "/entregas/PR-110", ""},
                        {"POST", kViagem + "/entregas", kCorpoEntrega9101},
                        {"POST", kViagem + "/entregas/E-2/notas", kCorpoNota7001},
                        {"POST", kViagem + "/entregas/E-2/notas/N-1/itens", kCorpoItem7101},
                        {"POST", kViagem + "/entregas/E-2/notas/N-1/itens", kCorpoItem7102},
                        {"POST", kViagem + "/entregas/E-1/notas", kCorpoNota7002},
                        {"POST", kViagem + "/entregas/E-1/notas/N-2/itens", kCorpoItem7201}});
    EXPECT_EQ(idsGravados(), todosIntegrados());
    EXPECT_EQ(linhas(*tela).back(), esperadas({{"Notas Fiscal Concluída", Verde}}).front());
}

// A send that reached Ravex but whose reply was lost (reset, cut, time-out): the first "Envia"
// stops there; the next finds what was created, keeps the id it found and goes on from there. The
// trip or delivery is created once in all, and everything after it is sent.
TEST_F(ViagemFaturadaRavex, EnvioRetomadoDepoisDeUmaRespostaPerdida) {
    struct Caso {
        const char* nome;
        bool daEntrega;  // the lost reply is the first delivery's, else the trip's
        // How the reply gets lost. In each case the fake receives the request, so the service may
        // have created the record although the client has no id for it.
        Perda perda;
        std::vector<Linha> achado;  // the lines of the second send where it finds what was lost
    };
    // When the trip's reply was lost no delivery had been sent, so the second send finds the trip
    // but not the first delivery, and creates both.
    const std::vector<Linha> viagemAchada{{"Localizando Viagem Faturada", Preta},
                                          {"Viagem Faturada encontrada", Verde},
                                          {"Viagem já está integrado com Ravex", Destaque},
                                          {"Localizando Entrega: 9102", Preta},
                                          {"Entrega não encontrada", Destaque}};
    // When the delivery's reply was lost the second send finds 9102's delivery and moves on to
    // 9101 without creating it again.
    const std::vector<Linha> entregaAchada{{"Localizando Entrega: 9102", Preta},
                                           {"Entrega encontrada", Verde},
                                           {"Enviando Entrega", Preta},
                                           {"Entrega do pedido: 9102 já está integrado com Ravex", Destaque},
                                           {"Localizando Entrega: 9101", Preta}};
    const Caso casos[] = {
        {"trip, connection reset", false, Perda::Reinicio, viagemAchada},
        {"trip, reply cut", false, Perda::Corte, viagemAchada},
        {"trip, time-out", false, Perda::TempoEsgotado, viagemAchada},
        {"delivery, connection reset", true, Perda::Reinicio, entregaAchada},
        {"delivery, time-out", true, Perda::TempoEsgotado, entregaAchada},
    };
    const std::string entregas = kViagem + "/entregas";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The pass before ended with everything integrated, so the rows are rebuilt to start again
        // without ids.
        apagaViagem();
        criaViagem();
        prepara();
        // A short limit keeps the time-out case quick. It is raised again right after the send, so
        // the resumed send does not run under 500 ms.
        if (c.perda == Perda::TempoEsgotado) monitoring::defineTempoLimiteMs(500);
        if (c.daEntrega) {
            responde("POST", "/viagens", 200, aceito(kIdViagem));
            respondePerdida("POST", "/viagens/V/900/entregas", c.perda);
        } else {
            respondePerdida("POST", "/viagens", c.perda);
        }
        envia();
        monitoring::defineTempoLimiteMs(10000);
        EXPECT_TRUE(tela->vErro);
        const QString falha = "Atenção! Falha no Envio de " + QString(c.daEntrega ? "Entrega" : "Viagem Faturada") + " - ";
        ASSERT_FALSE(linhas(*tela).empty());
        EXPECT_TRUE(linhas(*tela).back().texto.startsWith(falha)) << linhas(*tela).back().texto.toStdString();
        EXPECT_EQ(linhas(*tela).back().cor, vermelho());
        const QStringList soAViagem{kIdViagem, "", "", "", "", "", "", "", ""};
        // Losing the trip's reply leaves no id at all; losing the delivery's leaves the trip's,
        // which had already been stored.
        EXPECT_EQ(idsGravados(), c.daEntrega ? soAViagem : nenhumIntegrado());
        // enviosSemResposta lists order 9101, then 9102. An unanswered delivery create is noted on
        // its order as the id of the trip it was sent under, here on 9102. A lost trip leaves no
        // note on the orders.
        EXPECT_EQ(enviosSemResposta(), QStringList({"", c.daEntrega ? kIdViagem : ""}));

        // Copied before the fake is emptied, because the creates are counted over both sends
        // together.
        const auto primeira = servidor.recebidas();
        servidor.limpa();
        tela->memoRetorno->clear();
        // Ravex now holds what the lost reply named: its look-up finds it, and a second create
        // of the trip is refused as a duplicate.
        responde("GET", "/viagens/identificador/600", 200, aceito(kIdViagem));
        respondeViagemJaCadastrada();
        if (c.daEntrega) {
            responde("GET", "/viagens/V/900/entregas/PR-111", 200, aceito("E-1"));
        } else {
            // Replies queued for one path are used in order. In the trip case both deliveries are
            // created now, so E-1 goes to 9102 and the E-2 queued below to 9101. In the delivery
            // case E-2 is the one create left.
            responde("POST", "/viagens/V/900/entregas", 200, aceito("E-1"));
        }
        responde("POST", "/viagens/V/900/entregas", 200, aceito("E-2"));
        respondeNotasEItens();
        envia();

        std::vector<simulator::RequisicaoRecebida> todas = primeira;
        for (const auto& r : servidor.recebidas()) todas.push_back(r);
        const auto quantas = [&](const std::string& caminho) {
            return std::count_if(todas.begin(), todas.end(),
                                 [&](const auto& r) { return r.metodo == "POST" && r.caminho == caminho; });
        };
        // One trip in all, and two delivery creates in either case: none plus two when the trip's
        // reply was lost, one plus one when the delivery's was.
        EXPECT_EQ(quantas("/viagens"), 1);
        EXPECT_EQ(quantas(entregas), 2);
        EXPECT_EQ(idsGravados(), todosIntegrados());
        // Finding the delivery settles the open question, so the note on 9102 is gone.
        EXPECT_EQ(enviosSemResposta(), QStringList({"", ""}));
        EXPECT_FALSE(tela->vErro);
        const std::vector<LinhaTela> l = linhas(*tela);
        const std::vector<LinhaTela> achado = esperadas(c.achado);
        // Looks for the expected lines as one unbroken run anywhere in the output, since their
        // place in it depends on the case.
        EXPECT_NE(std::search(l.begin(), l.end(), achado.begin(), achado.end()), l.end());
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l.back(), esperadas({{"Notas Fiscal Concluída", Verde}}).front());
        servidor.limpa();
    }
}

// The id of a trip the look-up found, when the load list holds none: the reply's "data" when it
// is one value, else the "id" inside it. A found trip without one fails the look-up: nothing is
// sent after it (the trip could only be created a second time), nothing is stored.
TEST_F(ViagemFaturadaRavex, ViagemEncontradaGuardaOIdentificadorDaResposta) {
    struct Caso {
        std::string resposta;
        bool guarda;  // else the look-up fails
    };
    // The id as a quoted JSON string, ready to be joined into the replies below.
    const std::string id = std::string(R"(")") + kIdViagem + R"(")";
    // The accepted shapes are a plain value, an object, and an array holding an object. Two of
    // them set traps: an inner "data" with a date and an outer "id" of the request, neither of
    // which is the trip's id. The refused ones have no usable value: absent, null, empty, a
    // boolean, an empty array, an object without "id", and an "id" that is itself an object.
    const Caso casos[] = {
        {R"({"success":true,"data":)" + id + "}", true},
        {R"({"success":true,"data":{"id":)" + id + R"(,"identificador":"600"}})", true},
        {R"({"success":true,"data":[{"id":)" + id + R"(}]})", true},
        {R"({"success":true,"data":{"data":"2025-03-07","id":)" + id + "}}", true},
        {R"({"id":"req-81","success":true,"data":{"id":)" + id + "}}", true},
        {R"({"success":true})", false},
        {R"({"success":true,"data":null})", false},
        {R"({"success":true,"data":""})", false},
        {R"({"success":true,"data":true})", false},
        {R"({"success":true,"data":[]})", false},
        {R"({"success":true,"data":{"identificador":"600"}})", false},
        {R"({"success":true,"data":{"id":{"numero":900}}})", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        // An accepted case stores the id. Without this reset the next case would start with one
        // and its reply would not have to supply it.
        asOwner("UPDATE kavro_ven.romaneio SET id_viagem_monitoramento = NULL WHERE sequencial_romaneio = 600");
        prepara();
        responde("GET", "/viagens/identificador/600", 200, c.resposta);
        respondeViagemJaCadastrada();
        envia();
        const auto r = servidor.recebidas();
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(r[0].caminho, "/viagens/identificador/600");
        // Holds for accepted and refused replies alike: once the look-up says the trip exists,
        // creating it would make a second one.
        for (const auto& x : r) EXPECT_FALSE(x.metodo == "POST" && x.caminho == "/viagens");
        if (c.guarda) {
            EXPECT_EQ(idsGravados()[0], kIdViagem);
            ASSERT_GE(r.size(), 2u);
            // The next request already uses the id taken from the reply, in its escaped form, so
            // it was both stored and put to use.
            EXPECT_EQ(r[1].caminho, kViagem + "/entregas/PR-111");
        } else {
            // The look-up is the sole request: a reply without an id ends the send before any
            // delivery is asked for.
            EXPECT_EQ(r.size(), 1u);
            EXPECT_EQ(idsGravados(), nenhumIntegrado());
            EXPECT_TRUE(tela->vErro);
            EXPECT_EQ(linhas(*tela).back(),
                      esperadas({{"Atenção! Falha no Localiza Viagem Faturada - " + QString::fromStdString(c.resposta) +
                                      ", verifique no console de integração",
                                  Vermelha}})
                          .front());
            const auto registros = logs();
            ASSERT_FALSE(registros.empty());
            // The failed look-up leaves its pending row under the look-up's own resource, 41, not
            // under the trip's create, 42.
            EXPECT_EQ(registros.back().idRecurso, 41);
            EXPECT_EQ(registros.back().identificador, "Localiza Viagem Faturada Pendente INCLUSÃO");
        }
        servidor.limpa();
    }
}

// Ravex finds a delivery by its customer's reference point, which two orders of one customer
// share: the delivery found for the second order, held by the first, is the first's, and the
// second is sent (whether the first got its id in this send or in an earlier one). A create of
// the second left without an answer under another trip (one cancelled since) changes nothing.
TEST_F(ViagemFaturadaRavex, EntregaEncontradaQueOutroPedidoGuardaNaoEhTomada) {
    struct Caso {
        const char* nome;
        // True when 9102 already holds E-1 before the send begins; otherwise it receives that id
        // during the send, moments before 9101 is looked up.
        bool primeiraJaGuardada;
        const char* envioSemResposta;  // the trip of an unanswered create of 9101 (NULL: none)
    };
    const Caso casos[] = {
        {"sent in this send", false, nullptr},
        {"stored before", true, nullptr},
        {"unanswered create under another trip", true, "V/800"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const bool primeiraJaGuardada = c.primeiraJaGuardada;
        // Clears ids and notes from the pass before. Otherwise 9101 would still hold E-2 and would
        // not need sending.
        asOwner("UPDATE kavro_ven.pedido SET id_entrega_monitoramento = NULL, envio_entrega_sem_resposta = NULL "
                "WHERE sequencial_romaneio = 600");
        // After this both orders are looked up through PR-111, so the service cannot tell them
        // apart.
        mesmoPontoDeReferencia();
        asOwner(QString("UPDATE kavro_ven.romaneio SET id_viagem_monitoramento = '%1' WHERE sequencial_romaneio = 600")
                    .arg(kIdViagem));
        if (primeiraJaGuardada)
            asOwner("UPDATE kavro_ven.pedido SET id_entrega_monitoramento = 'E-1' WHERE sequencial_pedido = 9102");
        // The note names trip V/800 while the load list is on V/900. It concerns another trip, so
        // it must not stop 9101 from being created here.
        if (c.envioSemResposta)
            asOwner(QString("UPDATE kavro_ven.pedido SET envio_entrega_sem_resposta = '%1' WHERE sequencial_pedido = 9101")
                        .arg(c.envioSemResposta));
        prepara();
        responde("GET", "/viagens/identificador/600", 200, aceito(kIdViagem));
        // The first order's look-up; then the second's, which finds the first order's delivery.
        if (primeiraJaGuardada) {
            // The two look-ups use the same path, so the order of queueing decides who gets which
            // reply: this one is for 9102, and the one queued after the if is for 9101.
            responde("GET", "/viagens/V/900/entregas/PR-111", 200, aceito("E-1"));
        } else {
            responde("GET", "/viagens/V/900/entregas/PR-111", 404, R"({"success":false})");
            responde("POST", "/viagens/V/900/entregas", 200, aceito("E-1"));
        }
        responde("GET", "/viagens/V/900/entregas/PR-111", 200, aceito("E-1"));
        responde("POST", "/viagens/V/900/entregas", 200, aceito("E-2"));
        respondeNotasEItens();
        envia();
        const auto r = servidor.recebidas();
        // With E-1 stored beforehand only 9101 is created; otherwise both orders are.
        EXPECT_EQ(std::count_if(r.begin(), r.end(),
                                [&](const auto& x) { return x.metodo == "POST" && x.caminho == kViagem + "/entregas"; }),
                  primeiraJaGuardada ? 1 : 2);
        EXPECT_EQ(idsGravados(), todosIntegrados());
        // Once 9101 has been accepted it has an id, and the old note about V/800 is cleared.
        EXPECT_EQ(enviosSemResposta(), QStringList({"", ""}));
        EXPECT_EQ(linhas(*tela).back(), esperadas({{"Notas Fiscal Concluída", Verde}}).front());
        servidor.limpa();
    }
}

// Two orders at one reference point: the first's delivery is created, the second's create reaches
// Ravex and its reply is lost. The next "Envia" (the same screen pressed again, then another
// user's screen on a session of its own) finds by that point the first order's delivery, which
// cannot be told from the second's:
// the second order stays pending with a red line saying so and its pending row, and no delivery is
// created again. "Cancela" then clears it with the ids, and the send after it goes through whole.
TEST_F(ViagemFaturadaRavex, EntregaSemRespostaQueALocalizacaoNaoDistingueNaoEhCriadaDeNovo) {
    const std::pair<const char*, Perda> perdas[] = {
        {"connection reset", Perda::Reinicio}, {"reply cut", Perda::Corte}, {"time-out", Perda::TempoEsgotado}};
    // Trip and 9102's delivery stored, 9101 without an id: the state that must stay the same
    // through both repeated sends.
    const QStringList soAPrimeira{kIdViagem, "", "E-1", "", "", "", "", "", ""};
    // Opened once for all the passes. A separate database session shows that the note on the order
    // is committed and visible to others, not just kept in the first screen's memory.
    QSqlDatabase outroUsuario = TestDatabase::instance().openSession("entrega_sem_resposta_outro_usuario");
    for (const auto& [nome, perda] : perdas) {
        SCOPED_TRACE(nome);
        apagaViagem();
        criaViagem();
        mesmoPontoDeReferencia();
        prepara();
        if (perda == Perda::TempoEsgotado) monitoring::defineTempoLimiteMs(500);
        responde("POST", "/viagens", 200, aceito(kIdViagem));
        responde("POST", "/viagens/V/900/entregas", 200, aceito("E-1"));
        // Second reply for the same path: 9102's create takes the accepted one above, and 9101's
        // is the one that gets lost.
        respondePerdida("POST", "/viagens/V/900/entregas", perda);
        envia();
        monitoring::defineTempoLimiteMs(10000);
        // Look-up and create for the trip and for each of the two orders make six; the invoices
        // are not reached.
        EXPECT_EQ(servidor.recebidas().size(), 6u);
        ASSERT_FALSE(linhas(*tela).empty());
        EXPECT_TRUE(linhas(*tela).back().texto.startsWith("Atenção! Falha no Envio de Entrega - "));
        EXPECT_EQ(idsGravados(), soAPrimeira);
        EXPECT_EQ(enviosSemResposta(), QStringList({kIdViagem, ""}));

        // Ravex holds E-1 (9102's) and the lost one; its look-up by PR-111 answers E-1 each time.
        for (const bool outraSessao : {false, true}) {
            SCOPED_TRACE(outraSessao ? "another user's screen" : "the same screen pressed again");
            // The first user's screen and session come back however this pass ends.
            struct VoltaAoPrimeiroUsuario {
                // Attaches the first user's session again from its destructor, so it happens even
                // when an ASSERT leaves the test halfway.
                QSqlDatabase sessao;
                ~VoltaAoPrimeiroUsuario() { platform::Session::attach(sessao); }
            };
            std::unique_ptr<TF_IntegracaoMonitoramentoViagens> primeiraTela;
            // Filled in for the second user's pass alone. In the other pass it stays empty and its
            // destruction changes no session.
            std::optional<VoltaAoPrimeiroUsuario> volta;
            if (outraSessao) {
                volta.emplace();
                volta->sessao = db;
                // The other session must be attached before prepara creates the screen, and the
                // first screen is moved aside because prepara assigns to tela and would destroy
                // it.
                platform::Session::attach(outroUsuario);
                primeiraTela = std::move(tela);
                prepara();
            } else {
                servidor.limpa();
                apagaLogs();
                tela->memoRetorno->clear();
            }
            responde("GET", "/viagens/identificador/600", 200, aceito(kIdViagem));
            responde("GET", "/viagens/V/900/entregas/PR-111", 200, aceito("E-1"));
            responde("GET", "/viagens/V/900/entregas/PR-111", 200, aceito("E-1"));
            // Queued although no create is expected: if one were sent it would be accepted, and
            // both the request list and the stored ids would show it.
            responde("POST", "/viagens/V/900/entregas", 200, aceito("E-3"));
            respondeNotasEItens();
            envia();
            // Three look-ups and no create. 9101 cannot claim E-1, which 9102 holds, and its own
            // note says an earlier create may have succeeded, so another could duplicate the
            // delivery.
            confereRequisicoes({{"GET", "/viagens/identificador/600", ""},
                                {"GET", kViagem + "/entregas/PR-111", ""},
                                {"GET", kViagem + "/entregas/PR-111", ""}});
            EXPECT_EQ(linhas(*tela), esperadas({{"Localizando Viagem Faturada", Preta},
                                                {"Viagem Faturada encontrada", Verde},
                                                {"Viagem já está integrado com Ravex", Destaque},
                                                {"Localizando Entrega: 9102", Preta},
                                                {"Entrega encontrada", Verde},
                                                {"Enviando Entrega", Preta},
                                                {"Entrega do pedido: 9102 já está integrado com Ravex", Destaque},
                                                {"Localizando Entrega: 9101", Preta},
                                                {linhaEntregaIndistinta("9101", "9102"), Vermelha}}));
            EXPECT_TRUE(tela->vErro);
            EXPECT_EQ(idsGravados(), soAPrimeira);
            // The note stays on 9101. If this send dropped it, the next one would take the order
            // for one not yet sent and create it again.
            EXPECT_EQ(enviosSemResposta(), QStringList({kIdViagem, ""}));
            // 9101's look-up is logged as pending with 1, although the service answered it
            // normally. The stored reply, checked below, is the one naming E-1.
            confereRegistros({{41, "Localiza Viagem Faturada INCLUSÃO", "600"},
                              {43, "Localiza Entrega INCLUSÃO", "600"},
                              {43, "Localiza Entrega Pendente INCLUSÃO", "600", 1}});
            const auto registros = logs();
            ASSERT_EQ(registros.size(), 3u);
            EXPECT_EQ(registros.back().situacao, "Integração Pendente (Falha)");
            EXPECT_EQ(registros.back().jsonRetorno, QString::fromStdString(aceito("E-1")));
            if (outraSessao) {
                // The first user's session is attached again before that user's screen returns to
                // tela, so the two match for the next step.
                volta.reset();
                tela = std::move(primeiraTela);
            }
        }

        // "Cancela", then "Envia": the trip is made again (under the same id here), and 9101's
        // look-up finds 9102's new delivery, which is not its own: 9101's is created.
        servidor.limpa();
        responde("PUT", "/viagens/V/900/cancelar", 200, R"({"success":true})");
        // Cancelling clears the ids and also the note on 9101, which is what frees that order to
        // be sent again.
        monitoring::cancelaViagemRavex(*tela, 1);
        EXPECT_EQ(idsGravados(), nenhumIntegrado());
        EXPECT_EQ(enviosSemResposta(), QStringList({"", ""}));
        servidor.limpa();
        tela->memoRetorno->clear();
        respondeEnvioCompleto();
        // Queued in the order of the look-ups: 9102 is not found and gets created, then 9101's
        // look-up answers 9102's new delivery. With no note left, 9101 is simply created as well.
        responde("GET", "/viagens/V/900/entregas/PR-111", 404, R"({"success":false})");
        responde("GET", "/viagens/V/900/entregas/PR-111", 200, aceito("E-1"));
        envia();
        EXPECT_EQ(chamadasRecebidas(servidor), chamadasDoEnvioDaViagem(true, "PR-111"));
        EXPECT_FALSE(tela->vErro);
        EXPECT_EQ(idsGravados(), todosIntegrados());
        EXPECT_EQ(enviosSemResposta(), QStringList({"", ""}));
        ASSERT_FALSE(linhas(*tela).empty());
        EXPECT_EQ(linhas(*tela).back(), esperadas({{"Notas Fiscal Concluída", Verde}}).front());
        servidor.limpa();
    }
}

// What a delivery create leaves on its order by the answer it got: an id, or nothing, or the trip
// it went under when no answer was read (a reset, or a server error that may come after the
// create). A create the checks stop before it leaves notes nothing.
TEST_F(ViagemFaturadaRavex, EnvioDaEntregaAnotaOQueFicouSemResposta) {
    struct Caso {
        const char* nome;
        bool anotadaAntes;  // an earlier create of the order went unanswered under this trip
        // Prepares the service's answer, or for the last case takes the configuration away. It
        // runs after prepara, so the screen is already authenticated when it takes effect.
        std::function<void()> resposta;
        size_t requisicoes;
        QString idEntrega;
        QString semResposta;
    };
    // An explicit answer settles the matter: acceptance stores the id, refusal stores none, and
    // both remove an older note. After a reset or a 503 the delivery may or may not exist, so the
    // trip's id is noted. Without configuration no request leaves and nothing is noted.
    const Caso casos[] = {
        {"accepted", true, [&] { responde("POST", "/viagens/V/900/entregas", 200, aceito("E-2")); }, 1, "E-2", ""},
        {"refused", true,
         [&] { responde("POST", "/viagens/V/900/entregas", 200, R"({"success":false,"message":"ponto inválido"})"); },
         1, "", ""},
        {"connection reset", false, [&] { respondePerdida("POST", "/viagens/V/900/entregas", Perda::Reinicio); }, 1,
         "", kIdViagem},
        {"server error", false, [&] { responde("POST", "/viagens/V/900/entregas", 503, "indisponível"); }, 1, "",
         kIdViagem},
        {"not configured", false,
         [&] { asOwner("DELETE FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 44"); }, 0, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        apagaViagem();
        criaViagem();
        apagaLogs();
        // The last case removes resource 44, so each pass deletes and creates it again. Deleting
        // first avoids a duplicate key when it is still there.
        asOwner("DELETE FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 44");
        criaRecurso({.id = 44, .nome = "enviarEntregas", .caminho = "/viagens/:id_viagem_monitoramento/entregas"});
        // enviarEntrega is called on its own here, without the step that creates the trip, so the
        // trip's id has to be stored beforehand.
        asOwner(QString("UPDATE kavro_ven.romaneio SET id_viagem_monitoramento = '%1' WHERE sequencial_romaneio = 600")
                    .arg(kIdViagem));
        if (c.anotadaAntes)
            asOwner(QString("UPDATE kavro_ven.pedido SET envio_entrega_sem_resposta = '%1' WHERE sequencial_pedido = 9101")
                        .arg(kIdViagem));
        prepara();
        c.resposta();
        // Selects the order to send. It is set after prepara because that call creates a new
        // screen.
        tela->vSequencialPedido = 9101;
        monitoring::enviarEntrega(*tela, 1, "enviarEntregas");
        EXPECT_EQ(servidor.recebidas().size(), c.requisicoes);
        // Position 1 is order 9101, the one being sent.
        EXPECT_EQ(idsGravados()[1], c.idEntrega);
        EXPECT_EQ(enviosSemResposta(), QStringList({c.semResposta, ""}));
    }
}

// A refused item stops its invoice's items; the next invoice still goes, and the send is not
// reported complete.
TEST_F(ViagemFaturadaRavex, ItemRecusadoParaOsItensDaNotaESemConclusao) {
    prepara();
    const std::string recusa = R"({"success":false,"message":"produto desconhecido"})";
    responde("POST", "/viagens", 200, aceito(kIdViagem));
    responde("POST", "/viagens/V/900/entregas", 200, aceito("E-1"));
    responde("POST", "/viagens/V/900/entregas", 200, aceito("E-2"));
    responde("POST", "/viagens/V/900/entregas/E-2/notas", 200, aceito("N-1"));
    responde("POST", "/viagens/V/900/entregas/E-2/notas/N-1/itens", 200, recusa);
    responde("POST", "/viagens/V/900/entregas/E-1/notas", 200, aceito("N-2"));
    responde("POST", "/viagens/V/900/entregas/E-1/notas/N-2/itens", 200, aceito("I-7201"));
    envia();

    const auto r = servidor.recebidas();
    // Six requests for the trip and the two deliveries, then invoice 7001, its refused item 7101,
    // invoice 7002 and its item 7201. Item 7102 is skipped.
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[7].corpo, kCorpoItem7101);
    EXPECT_EQ(r[8].caminho, kViagem + "/entregas/E-1/notas");
    // The invoice N-1 keeps its id although its items failed, so a later send can pick up from the
    // items.
    EXPECT_EQ(idsGravados(), QStringList({kIdViagem, "E-2", "E-1", "N-1", "N-2", "", "", "", "I-7201"}));
    const QStringList t = textosLinhas(*tela);
    EXPECT_FALSE(t.contains("Item Nota Fiscal: 7102"));
    EXPECT_FALSE(t.contains("Notas Fiscal Concluída"));
    // Collects the red lines on the spot, to show that the refusal is the one thing reported as an
    // error.
    const auto vermelhas = [&] {
        std::vector<QString> v;
        for (const LinhaTela& x : linhas(*tela))
            if (x.cor == vermelho()) v.push_back(x.texto);
        return v;
    }();
    EXPECT_EQ(vermelhas, std::vector<QString>{QString::fromStdString(recusa)});
    // A refused item does not raise the flag, unlike a refused delivery. The caller has to notice
    // the absent closing line instead.
    EXPECT_FALSE(tela->vErro);
}

// Accepted sends that do not carry the id they must store take the failure path: nothing is
// stored, nothing is sent under the missing id, and the pending row is written.
TEST_F(ViagemFaturadaRavex, EnvioAceitoSemIdentificadorFalhaENadaGrava) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<std::string, std::string>> aceitos;  // path, id
        std::string caminhoSemId;
        // Requests up to and including the one whose reply has no id: 2 for the trip, 4 for the
        // first delivery, 7 for the first invoice. The second invoice is not tried either.
        size_t requisicoes;
        QString linha;
        // Each pending row is keyed by the load list, 600, whichever record failed, whereas rows
        // for successful deliveries and invoices carry the record's own number.
        Registro pendente;
        QStringList ids;
    };
    const std::string semDados = R"({"success":true})";
    const Caso casos[] = {
        {"viagem", {}, "/viagens", 2,
         R"(Atenção! Falha no Envio de Viagem Faturada - {"success":true}, verique no console de integração)",
         {42, "Envio de Viagem Faturada Pendente INCLUSÃO", "600", 1}, nenhumIntegrado()},
        // The delivery's failure row goes under the resource called, so it is not lost.
        {"entrega", {{"/viagens", kIdViagem}}, "/viagens/V/900/entregas", 4,
         R"(Atenção! Falha no Envio de Entrega - {"success":true}, verique no console de integração)",
         {44, "Envio de Entrega Pendente INCLUSÃO", "600", 1}, {kIdViagem, "", "", "", "", "", "", "", ""}},
        {"nota", {{"/viagens", kIdViagem}, {"/viagens/V/900/entregas", "E-1"}, {"/viagens/V/900/entregas", "E-2"}},
         "/viagens/V/900/entregas/E-2/notas", 7,
         R"(Atenção! Falha no Envio de Notas Fiscais - {"success":true}, verique no console de integração)",
         {45, "Envio de Notas Fiscais Pendente INCLUSÃO", "600", 1},
         {kIdViagem, "E-2", "E-1", "", "", "", "", "", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The trip's and the orders' ids are cleared between cases. Invoices need no reset, since
        // no case gets as far as storing one.
        asOwner("UPDATE kavro_ven.romaneio SET id_viagem_monitoramento = NULL WHERE sequencial_romaneio = 600");
        asOwner("UPDATE kavro_ven.pedido SET id_entrega_monitoramento = NULL WHERE sequencial_romaneio = 600");
        prepara();
        // Repeated paths are answered in the order listed, so E-1 goes to 9102 and E-2 to 9101.
        for (const auto& [caminho, id] : c.aceitos) responde("POST", caminho, 200, aceito(id));
        responde("POST", c.caminhoSemId, 200, semDados);
        envia();
        EXPECT_EQ(servidor.recebidas().size(), c.requisicoes);
        const std::vector<LinhaTela> l = linhas(*tela);
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l.back(), esperadas({{c.linha, Vermelha}}).front());
        EXPECT_EQ(idsGravados(), c.ids);
        const auto registros = logs();
        ASSERT_FALSE(registros.empty());
        EXPECT_EQ(registros.back().idRecurso, c.pendente.idRecurso);
        EXPECT_EQ(registros.back().identificador, c.pendente.identificador);
        EXPECT_EQ(registros.back().chave, c.pendente.chave);
        EXPECT_EQ(registros.back().resolve, c.pendente.resolve);
        EXPECT_EQ(registros.back().situacao, "Integração Pendente (Falha)");
        // The trip and delivery sends stop the action's later steps; the invoice's only returns.
        EXPECT_EQ(tela->vErro, std::string(c.nome) != "nota");
    }
}

// What is missing is sent under the ids already stored, and what is there is announced by its
// own number: an integrated invoice with one item pending, an invoice pending whose items are
// all at Ravex.
TEST_F(ViagemFaturadaRavex, RetomadaEnviaSoOQueFaltaSobOsIdsGravados) {
    struct Caso {
        const char* nome;
        const char* pendente;  // SQL that takes one record out of Ravex
        std::vector<Pedido> envios;  // after the three look-ups
        std::vector<Linha> linhasNotas;  // from "Enviando Notas Fiscais" on
        QStringList ids;
    };
    const QString integrado = " já está integrado com Ravex";
    // In the first case invoice 1501 stays as it is and item 7102 alone is sent under the stored
    // E-2 and N-1. In the second the invoice is sent and gets N-1 back, while its items, which
    // still hold ids, are announced but not sent.
    const Caso casos[] = {
        {"second item of an integrated invoice",
         "UPDATE kavro_nfe.item_nota SET id_integracao_monitoramento = NULL WHERE id_item_nota = 7102",
         {{"POST", kViagem + "/entregas/E-2/notas/N-1/itens", kCorpoItem7102}},
         {{"Enviando Notas Fiscais", Preta},
          {"Nota Fiscal Documento: 1501 Série: 1" + integrado, Destaque},
          {"Verificando Itens Pendentes de Nota Fiscal Integrada", Preta},
          {"Item Nota Fiscal: 7101" + integrado, Destaque},
          {"Item Nota Fiscal: 7102", Preta},
          {"Itens da Nota Fiscal enviado com sucesso...", Verde},
          {"Nota Fiscal Documento: 1502 Série: 2" + integrado, Destaque},
          {"Verificando Itens Pendentes de Nota Fiscal Integrada", Preta},
          {"Item Nota Fiscal: 7201" + integrado, Destaque},
          {"Notas Fiscal Concluída", Verde}},
         todosIntegrados()},
        {"invoice whose items are integrated",
         "UPDATE kavro_nfe.nota_fiscal SET id_integracao_monitoramento = NULL WHERE id_nota_fiscal = 7001",
         {{"POST", kViagem + "/entregas/E-2/notas", kCorpoNota7001}},
         {{"Enviando Notas Fiscais", Preta},
          {"Nota Fiscal Documento: 1501 Série: 1", Preta},
          {"Nota Fiscal enviada com sucesso", Verde},
          {"Enviando Itens da Nota Fiscal", Preta},
          {"Item Nota Fiscal: 7101" + integrado, Destaque},
          {"Item Nota Fiscal: 7102" + integrado, Destaque},
          {"Nota Fiscal Documento: 1502 Série: 2" + integrado, Destaque},
          {"Verificando Itens Pendentes de Nota Fiscal Integrada", Preta},
          {"Item Nota Fiscal: 7201" + integrado, Destaque},
          {"Notas Fiscal Concluída", Verde}},
         todosIntegrados()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Every record gets its id back first, then the case's statement removes one, so the cases
        // do not build on each other.
        marcaTudoIntegrado();
        asOwner(c.pendente);
        prepara();
        // Both replies are queued for both cases, and each case uses one. Nothing is queued for
        // the three look-ups: the ids already stored keep the trip and the deliveries from being
        // created again.
        responde("POST", "/viagens/V/900/entregas/E-2/notas/N-1/itens", 200, aceito("I-7102"));
        responde("POST", "/viagens/V/900/entregas/E-2/notas", 200, aceito("N-1"));
        envia();
        std::vector<Pedido> esperados{{"GET", "/viagens/identificador/600", ""},
                                      {"GET", kViagem + "/entregas/PR-111", ""},
                                      {"GET", kViagem + "/entregas/PR-110", ""}};
        esperados.insert(esperados.end(), c.envios.begin(), c.envios.end());
        confereRequisicoes(esperados);
        const std::vector<LinhaTela> l = linhas(*tela);
        // Skips the lines about the trip and the deliveries. If the line is not there, the range
        // is empty and the comparison fails without reading past the end.
        const auto inicio = std::find_if(l.begin(), l.end(),
                                         [](const LinhaTela& x) { return x.texto == "Enviando Notas Fiscais"; });
        EXPECT_EQ(std::vector<LinhaTela>(inicio, l.end()), esperadas(c.linhasNotas));
        EXPECT_EQ(idsGravados(), c.ids);
        servidor.limpa();
    }
}

// Without the look-up's configuration the send reports both checks and asks nothing.
TEST_F(ViagemFaturadaRavex, SemConfiguracaoDaLocalizacaoNadaEhPedido) {
    // Removed before the screen is prepared; the other resources remain, so this look-up alone
    // cannot be configured.
    asOwner("DELETE FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 41");
    prepara();
    envia();
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(linhas(*tela), esperadas({{"Localizando Viagem Faturada", Preta},
                                        {"Atenção, recurso login não parametrizado no Console de Integração", Vermelha},
                                        {"Atenção, recurso localizarViagemFaturadaIdentificador não parametrizado na "
                                         "API 1, verifique no console de Integração.",
                                         Vermelha}}));
    EXPECT_TRUE(tela->vErro);
    // A status set by the program itself, since no request was made that could have returned one.
    EXPECT_EQ(tela->vStatusCode, 999);
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(idsGravados(), nenhumIntegrado());
}

// A cancelled load list (upper-case 'C') is no billed trip: "Envia" stops before any request.
TEST_F(ViagemFaturadaRavex, RomaneioCanceladoNaoEhEnviado) {
    asOwner("UPDATE kavro_ven.romaneio SET situacao = 'C' WHERE sequencial_romaneio = 600");
    prepara();
    envia();
    // The check comes before the look-up, so the service hears nothing of a cancelled load list,
    // and no log row is written for it.
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(linhas(*tela),
              esperadas({{"Atenção! Romaneio 600 não disponível para Viagem Faturada (cancelado, transbordo ou com "
                          "devolução).",
                          Vermelha}}));
    EXPECT_TRUE(tela->vErro);
    EXPECT_TRUE(logs().empty());
}

// Which load lists the four queries yield, by situation, kind, returns and company.
TEST_F(ViagemFaturadaRavex, ConsultasSoVeemAViagemFaturadaDoRomaneioEDaEmpresa) {
    struct Caso {
        const char* nome;
        const char* ajuste;  // SQL run first (empty: none)
        // The company the screen is opened for. The rows belong to company 4; 0 does not filter,
        // and 5 finds nothing.
        int empresa;
        int viagens, entregas, notas, itens;
    };
    // Cancelling empties all four queries, but just for the upper-case letter. A transshipment or
    // a returned invoice hides the trip alone: deliveries, invoices and items are still found, so
    // the trip query is the one that decides whether the load list may be sent.
    const Caso casos[] = {
        {"as created", "", 4, 1, 2, 2, 2},
        {"any company", "", 0, 1, 2, 2, 2},
        {"another company", "", 5, 0, 0, 0, 0},
        {"cancelled", "UPDATE kavro_ven.romaneio SET situacao = 'C' WHERE sequencial_romaneio = 600", 4, 0, 0, 0, 0},
        {"cancelled in lower case", "UPDATE kavro_ven.romaneio SET situacao = 'c' WHERE sequencial_romaneio = 600", 4, 1,
         2, 2, 2},
        {"transshipment", "UPDATE kavro_ven.romaneio SET transbordo_carga = 1 WHERE sequencial_romaneio = 600", 4, 0, 2,
         2, 2},
        {"returned invoice", "INSERT INTO kavro_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) "
                             "VALUES (95, 8003)", 4, 0, 2, 2, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        apagaViagem();
        criaViagem();
        if (*c.ajuste) asOwner(c.ajuste);
        // The screen is created directly, without prepara, because the queries need just the
        // company and the load list and no request is sent.
        tela = novaTela(c.empresa, 1);
        tela->vSequencialRomaneio = 600;
        monitoring::abreViagemFaturada(*tela);
        // Items are opened for one invoice at a time. Invoice 7001 has 7101 and 7102, hence the 2
        // in the list above.
        monitoring::abreItensNotaFiscal(*tela, 7001);
        EXPECT_EQ(monitoring::consultaViagemFaturada(*tela)->rowCount(), c.viagens);
        EXPECT_EQ(monitoring::consultaEntregas(*tela)->rowCount(), c.entregas);
        EXPECT_EQ(monitoring::consultaNotasFiscais(*tela)->rowCount(), c.notas);
        EXPECT_EQ(monitoring::consultaItensNotasFiscais(*tela)->rowCount(), c.itens);
    }
}

// The trip's cancellation by the service's answer: ids cleared only when it was accepted.
TEST_F(ViagemFaturadaRavex, CancelamentoPelaRespostaDoServico) {
    struct Caso {
        const char* nome;
        int status;
        std::string corpo;
        std::vector<Linha> linhas;  // after "Cancelando Viagem Faturada"
        // True does not mean cancelled: a refusal also returns true and keeps the ids. False means
        // the request failed and a pending row was written.
        bool resultado;
        QStringList ids;
        std::vector<Registro> registros;
    };
    const std::string recusa = R"({"success":false,"message":"viagem em andamento"})";
    const QString falha = "Atenção! Falha no Cancelamento da Viagem Faturada - %1, verique no console de integração";
    // What separates a refusal from a failure is the reply, not just its status: a 200 with
    // "success" false is a refusal shown as it came, while a 400 without that field is a failure
    // with a pending row.
    const Caso casos[] = {
        {"accepted", 200, R"({"success":true})", {{"Viagem Faturada cancelada com sucesso", Verde}}, true,
         nenhumIntegrado(), {{47, "Cancelamento Viagem Faturada Concluído INCLUSÃO", ""}}},
        {"refused", 200, recusa, {{QString::fromStdString(recusa), Vermelha}}, true, todosIntegrados(), {}},
        {"400 without success", 400, R"({"erro":"motivo inválido"})",
         {{falha.arg(R"({"erro":"motivo inválido"})"), Vermelha}}, false, todosIntegrados(),
         {{47, "Cancelamento Viagem Faturada Pendente INCLUSÃO", "600", 1}}},
        {"500", 500, R"({"erro":"interno"})", {{falha.arg(R"({"erro":"interno"})"), Vermelha}}, false, todosIntegrados(),
         {{47, "Cancelamento Viagem Faturada Pendente INCLUSÃO", "600", 1}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The accepted case clears the ids, so each pass marks everything as integrated again
        // before cancelling.
        marcaTudoIntegrado();
        prepara();
        responde("PUT", "/viagens/V/900/cancelar", c.status, c.corpo);
        EXPECT_EQ(monitoring::cancelarViagemFaturada(*tela, 1, "cancelarViagemFaturada"), c.resultado);
        confereRequisicoes({{"PUT", kViagem + "/cancelar", R"({"motivoId":20020})"}});
        std::vector<Linha> l{{"Cancelando Viagem Faturada", Preta}};
        l.insert(l.end(), c.linhas.begin(), c.linhas.end());
        EXPECT_EQ(linhas(*tela), esperadas(l));
        EXPECT_EQ(idsGravados(), c.ids);
        confereRegistros(c.registros);
    }
}

// Cancelled since it was sent, the load list's trip is still cancelled from the id it keeps; a
// load list without one sends nothing.
TEST_F(ViagemFaturadaRavex, CancelamentoPeloIdDoRomaneioMesmoCancelado) {
    marcaTudoIntegrado();
    // The send refuses a load list in this state, and the trip query no longer yields it. The
    // cancellation must therefore work from the id on the load list itself.
    asOwner("UPDATE kavro_ven.romaneio SET situacao = 'C' WHERE sequencial_romaneio = 600");
    prepara();
    responde("PUT", "/viagens/V/900/cancelar", 200, R"({"success":true})");
    EXPECT_TRUE(monitoring::cancelarViagemFaturada(*tela, 1, "cancelarViagemFaturada"));
    confereRequisicoes({{"PUT", kViagem + "/cancelar", R"({"motivoId":20020})"}});
    EXPECT_EQ(idsGravados(), nenhumIntegrado());

    // The first cancellation cleared the id, so this second call on the same screen covers the
    // load list without one: false, a red line and no request.
    servidor.limpa();
    tela->memoRetorno->clear();
    EXPECT_FALSE(monitoring::cancelarViagemFaturada(*tela, 1, "cancelarViagemFaturada"));
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(linhas(*tela), esperadas({{"Cancelando Viagem Faturada", Preta},
                                        {"Atenção! Romaneio 600 não possui Viagem Faturada integrada com Ravex, nada "
                                         "foi cancelado.",
                                         Vermelha}}));
}

// Accepted, but the ids cannot all be cleared: none is, the failure is pending, and pressing
// "Cancela" again clears them.
TEST_F(ViagemFaturadaRavex, CancelamentoAceitoQueNaoLimpaDesfazTudoEFicaPendente) {
    marcaTudoIntegrado();
    prepara();
    // A trigger that raises an error makes the clearing fail partway. It is created after the ids
    // are set, because setting 7201's id would set it off too.
    asOwner("CREATE FUNCTION kavro_nfe.recusa_limpeza() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'item bloqueado'; END $$");
    // The condition limits it to item 7201, so updates to the other items go through and must then
    // be undone.
    asOwner("CREATE TRIGGER recusa_limpeza BEFORE UPDATE ON kavro_nfe.item_nota FOR EACH ROW "
            "WHEN (NEW.id_item_nota = 7201) EXECUTE FUNCTION kavro_nfe.recusa_limpeza()");
    responde("PUT", "/viagens/V/900/cancelar", 200, R"({"success":true})", 0);
    const bool resultado = monitoring::cancelarViagemFaturada(*tela, 1, "cancelarViagemFaturada");
    // Trigger and function are dropped before any check. The second cancellation below needs them
    // gone, and so do the tests that follow.
    asOwner("DROP TRIGGER recusa_limpeza ON kavro_nfe.item_nota");
    asOwner("DROP FUNCTION kavro_nfe.recusa_limpeza()");
    EXPECT_FALSE(resultado);
    // All the ids are back, the trip's included. With the trip's id lost, pressing "Cancela" again
    // would have nothing to cancel.
    EXPECT_EQ(idsGravados(), todosIntegrados());
    // The line quotes a reply that says success: the service did accept, and the failure is in
    // storing the result here.
    EXPECT_EQ(linhas(*tela).back(),
              esperadas({{R"(Atenção! Falha no Cancelamento da Viagem Faturada - {"success":true}, verique no console )"
                          R"(de integração)",
                          Vermelha}})
                  .front());
    confereRegistros({{47, "Cancelamento Viagem Faturada Pendente INCLUSÃO", "600", 1}});

    // The service is asked a second time for the same trip and accepts again; with the trigger
    // gone the ids are cleared.
    responde("PUT", "/viagens/V/900/cancelar", 200, R"({"success":true})");
    EXPECT_TRUE(monitoring::cancelarViagemFaturada(*tela, 1, "cancelarViagemFaturada"));
    EXPECT_EQ(idsGravados(), nenhumIntegrado());
}

// The route plan's cancellation, then its orders'; without a plan nothing is sent.
TEST_F(ViagemFaturadaRavex, CancelamentoDaRoteirizacao) {
    const std::string rotaAceita = R"({"success":true,"data":"R-77"})";
    struct Caso {
        const char* nome;
        double plano;
        std::string respostaPedidos;  // empty: not asked
        int statusPedidos;
        std::vector<Pedido> pedidos;
        std::vector<Linha> linhas;
        // Three outcomes, because the operation can also leave through SilentAbort and then
        // returns nothing at all.
        enum { Verdadeiro, Falso, Aborta } resultado;
        std::vector<Registro> registros;
    };
    const QString falha = "Atenção! Falha no Cancelamento da Roteirização - %1, verifique no console de integração";
    // In the accepted case the orders' row, 49, is logged before the route's, 48: the orders are
    // cancelled while the route's cancellation is still being completed. When they are refused,
    // two red lines appear, first with the orders' reply and then with the route's, no log row is
    // written, and the action is aborted although the route itself was accepted.
    const Caso casos[] = {
        {"without a plan", 0, "", 0, {},
         {{"Cancelando Rota...", Preta},
          {"Atenção! Nenhuma Roteirização informada para cancelamento, nada foi enviado.", Vermelha}},
         Caso::Falso, {}},
        {"accepted", 77, R"({"success":true,"data":"RP-1"})", 200,
         {{"PUT", "/rotas/77/cancelar", "{}"}, {"PUT", "/rotas/77/pedidos/cancelar", "{}"}},
         {{"Cancelando Rota...", Preta}, {"Cancelando Pedidos...", Preta},
          {"Roteirização Cancelada com sucesso...", Verde}},
         Caso::Verdadeiro, {{49, "RP-1 INCLUSÃO", "77"}, {48, "R-77 INCLUSÃO", "77"}}},
        {"orders refused", 77, R"({"success":false,"message":"pedido faturado"})", 200,
         {{"PUT", "/rotas/77/cancelar", "{}"}, {"PUT", "/rotas/77/pedidos/cancelar", "{}"}},
         {{"Cancelando Rota...", Preta}, {"Cancelando Pedidos...", Preta},
          {falha.arg(R"({"success":false,"message":"pedido faturado"})"), Vermelha},
          {falha.arg(QString::fromStdString(rotaAceita)), Vermelha}},
         Caso::Aborta, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        prepara();
        // Held as a double on the screen, yet it must appear in the path as plain "77", without
        // decimals.
        tela->vidRetornoRoteirizador = c.plano;
        responde("PUT", "/rotas/77/cancelar", 200, rotaAceita);
        if (!c.respostaPedidos.empty()) responde("PUT", "/rotas/77/pedidos/cancelar", c.statusPedidos, c.respostaPedidos);
        bool abortou = false, resultado = false;
        // The exception is caught here so that the remaining checks run for the aborted case as
        // well.
        try {
            resultado = monitoring::cancelarRota(*tela, 1, "cancelarRota");
        } catch (const SilentAbort&) {
            abortou = true;
        }
        EXPECT_EQ(abortou, c.resultado == Caso::Aborta);
        if (!abortou) {
            EXPECT_EQ(resultado, c.resultado == Caso::Verdadeiro);
        } else {
            // These fields are left for whoever handles the abort. They describe the route's
            // cancellation and hold its accepted reply, not the orders' refusal that caused the
            // abort.
            EXPECT_EQ(tela->vRecurso, "cancelarRota");
            EXPECT_EQ(tela->vIdentificador, "Cancelamento da Roteirização Pendente");
            EXPECT_EQ(tela->vJsonRetorno, QString::fromStdString(rotaAceita));
        }
        confereRequisicoes(c.pedidos);
        EXPECT_EQ(linhas(*tela), esperadas(c.linhas));
        confereRegistros(c.registros);
    }
}

}  // namespace
}  // namespace kavro::test::monitoramento
