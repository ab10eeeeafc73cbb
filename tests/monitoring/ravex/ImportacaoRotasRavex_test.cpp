// The route import from Ravex: the routes of the window since the last import, each a route plan
// and a load list with its vehicle, its orders linked after the checks; refusals, cancellations,
// a route seen again, an unregistered vehicle and failed replies.
#include "monitoring/core/FixtureMonitoramento.h"
#include "monitoring/ravex/ImportacaoRotasRavex.h"
#include "monitoring/ravex/RespostasRavex.h"
#include "platform/Errors.h"
#include "platform/TextoResposta.h"
#include "monitoring/core/LinhasRetorno.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kavro::test::monitoramento {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kOutraEmpresa = 5;
// Ids of the two resource rows created in SetUp. A log row's idRecurso tells by them whether it
// came from the items call or from the import as a whole.
constexpr qint64 kRecursoRotas = 2;
constexpr qint64 kRecursoItens = 3;
// Day first: the request must carry it as 2025-03-06, the sixth of March. A refused import is
// recognised by this exact text still standing in the routes resource.
const QString kPonteiroInicial = "06/03/2025 08:00:00";

// Vehicles 8801 "ABC 1D23" and 8802 "XYZ9Z99" (active), 8803 "QQQ-1111" (inactive), 8804 with a
// blank plate; orders 88001-88006 of company 4, 88007 of company 5, 88008 cancelled and 88009
// refused, both of company 4.
void criaCadastrosImportacaoRavex() {
    // The rows are inserted once per process and shared by the tests, so a test must not change
    // them beyond what desfazImportacoesRavex resets. The flag is set before the inserts run, so a
    // failed insert is not tried again by the next test.
    static bool feito = false;
    if (feito) return;
    feito = true;
    for (const char* sql : {
             "INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (4, 'Empresa 4'), (5, 'Empresa 5') "
             "ON CONFLICT DO NOTHING",
             "INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa) VALUES "
             "(8801, 'A', 'ABC 1D23'), (8802, 'A', 'XYZ9Z99'), (8803, 'I', 'QQQ-1111'), (8804, 'A', ' ')",
             "INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao) VALUES "
             "(88001, 4, 1, 1, 'L'), (88002, 4, 2, 1, 'L'), (88003, 4, 3, 1, 'L'), (88004, 4, 4, 1, 'L'), "
             "(88005, 4, 5, 1, 'L'), (88006, 4, 6, 1, 'L'), (88007, 5, 7, 1, 'L'), (88008, 4, 8, 1, 'C'), "
             "(88009, 4, 9, 1, 'R')"})
        TestDatabase::instance().ownerExec(QString::fromUtf8(sql));
}

// Undoes what an import writes for both companies, in order of reference: the orders let go of
// their load list, then the plan-order rows go, then the load lists, and the plans they point to
// come after them. The registered vehicles and orders stay.
void desfazImportacoesRavex() {
    for (const char* sql : {
             "UPDATE kavro_ven.pedido SET sequencial_romaneio = NULL, usuario_inclusao_romaneio = NULL, "
             "data_inclusao_romaneio = NULL WHERE sequencial_pedido BETWEEN 88001 AND 88009",
             "DELETE FROM kavro_ven.retorno_roteirizador_pedido WHERE codigo_empresa IN (4, 5)",
             "DELETE FROM kavro_ven.romaneio WHERE codigo_empresa IN (4, 5)",
             "DELETE FROM kavro_ven.retorno_roteirizador WHERE codigo_empresa IN (4, 5)",
             "DELETE FROM kavro_ven.retorno_roteirizador_inconsis WHERE codigo_empresa IN (4, 5)"})
        TestDatabase::instance().ownerExec(QString::fromUtf8(sql));
}

// A route element and an item element of Ravex's replies.
std::string rota(const std::string& id, const std::string& placa, const std::string& metros) {
    // The id is written inside quotes but the distance is pasted as raw JSON, so a caller passes
    // digits for a number. The vehicle's own id, 77, comes after the route's id and must not be
    // mistaken for it.
    return R"({"id":")" + id + R"(","veiculo":{"id":77,"Placa":")" + placa + R"("},"distanciaAjustadaemMetros":)" +
           metros + "}";
}
// The item's id is the order number plus 500000, so 88001 travels in item 588001 and a reader that
// took the wrong field would be noticed. The loading order is raw JSON, which lets a test pass
// "null".
std::string item(qint64 pedido, const std::string& ordem) {
    return R"({"id":)" + std::to_string(pedido + 500000) + R"(,"pedido":{"numero":)" + std::to_string(pedido) +
           R"(,"ordemCarregamento":)" + ordem + "}}";
}
// Joins the elements with commas inside a successful reply; an empty list gives "data":[], a valid
// reply with nothing in it.
std::string dados(const std::vector<std::string>& elementos) {
    std::string texto = R"({"success":true,"data":[)";
    for (size_t i = 0; i < elementos.size(); ++i) texto += (i ? "," : "") + elementos[i];
    return texto + "]}";
}

// One load list as the database holds it. The distances are read as text, so that the stored
// decimals are compared digit by digit and not through a double.
struct LinhaRomaneioGravada {
    qint64 sequencial = 0;
    QString idRavex;
    qint64 veiculo = 0;
    QString kmFinal;
    QString kmTotal;
    QString frete;
    QString modalidade;
    QString tipoTransporte;
    qint64 plano = 0;
    // Compares every field, the generated sequencial and plano included, so an expected value has
    // to copy those two from the row under test.
    bool operator==(const LinhaRomaneioGravada&) const = default;
};
// Used by GoogleTest in failure messages. The load-list number and the plan are not printed, so
// two rows that differ only there look the same in the output.
std::ostream& operator<<(std::ostream& os, const LinhaRomaneioGravada& r) {
    return os << "{" << r.idRavex.toStdString() << ", veiculo " << r.veiculo << ", km " << r.kmFinal.toStdString() << "/"
              << r.kmTotal.toStdString() << ", " << r.frete.toStdString() << r.modalidade.toStdString()
              << r.tipoTransporte.toStdString() << "}";
}

class ImportacaoRotasRavexTest : public FixtureMonitoramento {
protected:
    // The undo runs here as well as in TearDown, so rows left by a run that was cut short cannot
    // reach the first test. The form is created last, once the integration, its resources and the
    // pointer are in place.
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        criaCadastrosImportacaoRavex();
        desfazImportacoesRavex();
        configuraRavex("tok", textoData(agora()));
        // The path ends in "?" because the window's dates are appended as query parameters. In the
        // items resource below, ":id_rota" is the placeholder that the route's id replaces, giving
        // for example /api/rotas/R1/itens.
        criaRecurso({.id = kRecursoRotas, .api = 1, .nome = "obterRotas", .caminho = "/api/rotas?",
                     .ponteiro = kPonteiroInicial});
        criaRecurso({.id = kRecursoItens, .api = 1, .nome = "obterItensRota", .caminho = "/api/rotas/:id_rota/itens"});
        tela = novaTela();
    }
    void TearDown() override {
        // The form goes before the rows it worked on are deleted, and the base fixture is taken
        // down last, the reverse of SetUp.
        tela.reset();
        desfazImportacoesRavex();
        FixtureMonitoramento::TearDown();
    }

    // Registered without the query string: the window's end depends on the clock, so the path
    // alone identifies the call.
    void respondeRotas(const std::string& corpo, int status = 200) { responde("GET", "/api/rotas", status, corpo); }
    void respondeItens(const std::string& idRota, const std::string& corpo, int status = 200) {
        responde("GET", "/api/rotas/" + idRota + "/itens", status, corpo);
    }

    // Runs the import; true when it ended by the silent abort.
    bool importa() {
        // Calls the import directly and not through the button, so the pending row the button
        // would write stays in the form's fields, where the tests read it. An exception other than
        // SilentAbort leaves this method and fails the test.
        try {
            monitoring::obterRotas(*tela, 1, "obterRotas");
        } catch (const SilentAbort&) {
            return true;
        }
        return false;
    }

    // Ordered by load-list number, which puts the routes in the order they were written; the tests
    // index the result on that basis.
    std::vector<LinhaRomaneioGravada> romaneios() {
        std::vector<LinhaRomaneioGravada> r;
        QSqlQuery q(db);
        q.exec("SELECT sequencial_romaneio, id_integracao_ravex, codigo_veiculo, km_final::text, "
               "km_total_viagem_roteirizacao::text, frete, codigo_modalidade_frete, tipo_transporte, "
               "id_retorno_roteirizador FROM kavro_ven.romaneio WHERE codigo_empresa = 4 ORDER BY sequencial_romaneio");
        while (q.next())
            r.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toString(),
                         q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
                         q.value(8).toLongLong()});
        return r;
    }
    // "pedido:romaneio's Ravex id:loading order:plate" of every plan-order row, in order.
    QStringList pedidosDosPlanos() {
        // The last two columns check the order's own link: a text gains ":romaneio errado" when
        // the order does not point to the load list of its plan, and ":sem usuario" when no user
        // was recorded. A NULL comparison reads as false and is marked too, so an exact match with
        // the plain text proves both sides of the link.
        QStringList r;
        QSqlQuery q(db);
        q.exec("SELECT rp.sequencial_pedido, ro.id_integracao_ravex, COALESCE(rp.ordem_carregamento::text, 'null'), "
               "rp.placa, p.sequencial_romaneio = ro.sequencial_romaneio, p.usuario_inclusao_romaneio IS NOT NULL "
               "FROM kavro_ven.retorno_roteirizador_pedido rp "
               "JOIN kavro_ven.romaneio ro ON ro.id_retorno_roteirizador = rp.id_retorno_roteirizador "
               "JOIN kavro_ven.pedido p ON p.sequencial_pedido = rp.sequencial_pedido "
               "WHERE rp.codigo_empresa = 4 ORDER BY rp.id_retorno_roteirizador_pedido");
        while (q.next())
            r << QString("%1:%2:%3:%4%5%6")
                     .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toBool() ? "" : ":romaneio errado", q.value(5).toBool() ? "" : ":sem usuario");
        return r;
    }
    // Counts over the whole range of test orders, including the one of company 5, so a link made
    // to a foreign order would show here.
    static int pedidosVinculados() {
        return scalar("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_pedido BETWEEN 88001 AND 88009 "
                      "AND sequencial_romaneio IS NOT NULL")
            .toInt();
    }
    // The file name and the situation are part of the filter: a plan written with other values is
    // not counted, and the tests that expect one or two plans fail.
    static int planos() {
        return scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador WHERE codigo_empresa = 4 "
                      "AND nome_arquivo = 'Retorno Integração RAVEX' AND situacao = 'F'")
            .toInt();
    }
    QStringList identificadores() {
        QStringList r;
        for (const LogGravado& l : logs()) r << l.identificador;
        return r;
    }
    // The decoded path comes without the query, so the list shows which calls were made and in
    // what order, whatever the window was.
    std::vector<std::string> caminhosPedidos() const {
        std::vector<std::string> r;
        for (const auto& req : servidor.recebidas()) r.push_back(req.metodo + " " + req.caminhoDecodificado);
        return r;
    }
    // A refused import: nothing of the route written, the pointer as it was, no row but the
    // pending one, and the import's failure as the last line. `vistas`: the lines shown.
    void esperaRotaRecusadaSemNadaGravado(std::vector<LinhaTela>& vistas) {
        EXPECT_EQ(planos(), 0);
        EXPECT_TRUE(romaneios().empty());
        EXPECT_EQ(pedidosVinculados(), 0);
        EXPECT_EQ(ponteiro(kRecursoRotas), kPonteiroInicial);
        // The failure is ready in the form's fields while the log table is still empty, since
        // importa() goes past the button that writes the row.
        EXPECT_EQ(tela->vIdentificador, "Atualização de Rotas Pendente");
        EXPECT_TRUE(identificadores().isEmpty());
        vistas = linhas(*tela);
        // A failed ASSERT returns from this helper alone. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE, so that they do not go on to index an empty list of lines.
        ASSERT_FALSE(vistas.empty());
        EXPECT_EQ(vistas.back(), vermelha("Atenção! Falha na Atualização de Rotas"));
    }
    // The third value is false for the black progress lines and true for the red, green and
    // highlighted ones.
    static LinhaTela preta(const QString& t) { return {t, monitoring::corPreta().name(), false}; }
    static LinhaTela vermelha(const QString& t) { return {t, monitoring::corVermelha().name(), true}; }
    static LinhaTela verde(const QString& t) { return {t, monitoring::corVerde().name(), true}; }
    static LinhaTela destaque(const QString& t) { return {t, monitoring::corDestaque().name(), true}; }

    // Built anew in SetUp for each test. A test that imports twice swaps in a second form, because
    // importa() works on this member.
    std::unique_ptr<monitoring::TF_IntegracaoMonitoramentoViagens> tela;
};

TEST_F(ImportacaoRotasRavexTest, DuasRotasAceitasGravamPlanosRomaneiosPedidosLogsEPonteiro) {
    // The plates come with a hyphen, while the vehicles are registered as "ABC 1D23" and
    // "XYZ9Z99"; both must still be found.
    const std::string rotas = dados({rota("R1", "ABC-1D23", "12345.6"), rota("R2", "XYZ-9Z99", "800")});
    respondeRotas(rotas);
    respondeItens("R1", dados({item(88001, "1"), item(88002, "2")}));
    // A null loading order is no error: order 88003 is linked with the order left NULL.
    respondeItens("R2", dados({item(88003, "null"), item(88004, "3")}));

    EXPECT_FALSE(importa());

    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 3u);
    EXPECT_EQ(recebidas[0].caminhoDecodificado, "/api/rotas");
    const auto inicio = recebidas[0].parametros.find("pDataInicial");
    ASSERT_NE(inicio, recebidas[0].parametros.end());
    // The pointer 06/03/2025 08:00:00 goes out with the same clock time and a Z, with no shift of
    // time zone.
    EXPECT_EQ(inicio->second, "2025-03-06T08:00:00.000Z");
    const auto fim = recebidas[0].parametros.find("pDataFinal");
    ASSERT_NE(fim, recebidas[0].parametros.end());
    EXPECT_THAT(fim->second, ::testing::EndsWith(".000Z"));
    EXPECT_EQ(caminhosPedidos(),
              (std::vector<std::string>{"GET /api/rotas", "GET /api/rotas/R1/itens", "GET /api/rotas/R2/itens"}));

    EXPECT_EQ(planos(), 2);
    const auto gravados = romaneios();
    ASSERT_EQ(gravados.size(), 2u);
    // The 12345.6 metres of the reply are stored as 12.3456 km, in both distance columns. The
    // generated number and plan are copied from the row itself, which takes them out of the
    // comparison; that the two routes have different plans is checked separately.
    EXPECT_EQ(gravados[0], (LinhaRomaneioGravada{gravados[0].sequencial, "R1", 8801, "12.3456", "12.3456", "E", "C", "PR",
                                                 gravados[0].plano}));
    EXPECT_EQ(gravados[1], (LinhaRomaneioGravada{gravados[1].sequencial, "R2", 8802, "0.8", "0.8", "E", "C", "PR",
                                                 gravados[1].plano}));
    EXPECT_NE(gravados[0].plano, gravados[1].plano);
    EXPECT_EQ(pedidosDosPlanos(), (QStringList{"88001:R1:1:ABC-1D23", "88002:R1:2:ABC-1D23", "88003:R2:null:XYZ-9Z99",
                                               "88004:R2:3:XYZ-9Z99"}));

    const QString r1 = "Roteirização id: R1 concluída...";
    const QString r2 = "Roteirização id: R2 concluída...";
    EXPECT_THAT(linhas(*tela),
                ElementsAre(preta("Localizando Rotas"), preta("Rotas Localizadas"), preta("Iniciando Roteirização"),
                            preta("Localizando Ítens Rotas..."), verde(r1), preta("Iniciando Roteirização"),
                            preta("Localizando Ítens Rotas..."), verde(r2)));

    const QString concluido = "Atualização de Ítens Rotas Concluído INCLUSÃO";
    // One row for each accepted order, two per route, and one closing row for the whole import.
    // The closing text names the last route, R2.
    EXPECT_EQ(identificadores(), (QStringList{concluido, concluido, concluido, concluido, r2 + " INCLUSÃO"}));
    const auto gravadas = logs();
    EXPECT_EQ(gravadas[0].idRecurso, kRecursoItens);
    EXPECT_EQ(gravadas[0].chave, "588001");  // the items reply's first "id"
    EXPECT_EQ(gravadas[0].jsonEnvio, "{}");
    EXPECT_EQ(gravadas[4].idRecurso, kRecursoRotas);
    // The closing row's key is R1, the first id of the routes reply, although its text names R2.
    EXPECT_EQ(gravadas[4].chave, "R1");
    EXPECT_EQ(gravadas[4].jsonRetorno.toStdString(), rotas);
    // A resolve of 0 marks a finished row; the failure rows of the other tests carry 1.
    for (const LogGravado& l : gravadas) EXPECT_EQ(l.resolve, 0) << l.identificador.toStdString();
    // The pointer moves to the present once both routes are through, and the next import's window
    // starts there.
    EXPECT_EQ(ponteiro(kRecursoRotas), textoData(agora()));
}

// Order 88008 is cancelled (C) and 88009 refused (R); both are skipped with the same text.
// Skipping is not a failure of the import: the accepted order between them is linked, R2 is read
// and the pointer moves.
TEST_F(ImportacaoRotasRavexTest, PedidosCanceladoEReprovadoSaoPuladosERotaSeguinteLida) {
    respondeRotas(dados({rota("R1", "ABC1D23", "1000"), rota("R2", "XYZ9Z99", "2000")}));
    respondeItens("R1", dados({item(88008, "1"), item(88001, "2"), item(88009, "3")}));
    respondeItens("R2", dados({item(88002, "1")}));

    EXPECT_FALSE(importa());

    const auto gravados = romaneios();
    ASSERT_EQ(gravados.size(), 2u);
    const QString r1 = QString::number(gravados[0].sequencial);
    // The accepted order keeps the loading order 2 that Ravex gave it; the places of the skipped
    // orders are not closed up.
    EXPECT_EQ(pedidosDosPlanos(), (QStringList{"88001:R1:2:ABC1D23", "88002:R2:1:XYZ9Z99"}));
    EXPECT_EQ(pedidosVinculados(), 2);
    const QString cancelado8 = "O Pedido 88008 está cancelado e não será vinculado ao Romaneio " + r1;
    const QString cancelado9 = "O Pedido 88009 está cancelado e não será vinculado ao Romaneio " + r1;
    EXPECT_THAT(textosLinhas(*tela), ::testing::IsSupersetOf({cancelado8, cancelado9}));
    EXPECT_THAT(linhas(*tela), ::testing::Contains(vermelha(cancelado8)));
    const QString concluido = "Atualização de Ítens Rotas Concluído INCLUSÃO";
    // The rows follow the order of the items: 88008 skipped, 88001 done, 88009 skipped, then the
    // order of R2 and the closing row.
    EXPECT_EQ(identificadores(), (QStringList{cancelado8 + " INCLUSÃO", concluido, cancelado9 + " INCLUSÃO", concluido,
                                              "Roteirização id: R2 concluída... INCLUSÃO"}));
    // A cancellation is a failure row: pending, and classed as a failure though its reply read 200.
    const auto gravadas = logs();
    EXPECT_EQ(gravadas[0].resolve, 1);
    EXPECT_EQ(gravadas[0].situacao, "Integração Pendente (Falha)");
    EXPECT_EQ(gravadas[1].resolve, 0);
    EXPECT_EQ(ponteiro(kRecursoRotas), textoData(agora()));
}

// Order 88007 belongs to company 5 and 88099 does not exist; both are refused with the same line.
// The remaining items of the route are still worked through, which is why 88001 between them is
// linked, and only then does the import end.
TEST_F(ImportacaoRotasRavexTest, PedidoDeOutraEmpresaEncerraAImportacaoDepoisDaRota) {
    respondeRotas(dados({rota("R1", "ABC-1D23", "1000"), rota("R2", "XYZ-9Z99", "2000")}));
    respondeItens("R1", dados({item(88007, "1"), item(88001, "2"), item(88099, "3")}));
    respondeItens("R2", dados({item(88002, "1")}));

    // This ending is not the silent abort. What tells it from a finished import is the pointer
    // left in place, the absent closing row and the second route not being read.
    EXPECT_FALSE(importa());

    // The refused orders undid only their own rows: the route keeps its plan, load list and
    // accepted order; the second route is not asked for.
    EXPECT_EQ(caminhosPedidos(), (std::vector<std::string>{"GET /api/rotas", "GET /api/rotas/R1/itens"}));
    EXPECT_EQ(planos(), 1);
    ASSERT_EQ(romaneios().size(), 1u);
    EXPECT_EQ(pedidosDosPlanos(), (QStringList{"88001:R1:2:ABC-1D23"}));
    EXPECT_EQ(pedidosVinculados(), 1);
    const QString pendente = "Atualização de Ítens Rotas Pendente INCLUSÃO";
    // One row per item and no closing "Roteirização id" row, since the import ended before that
    // point.
    EXPECT_EQ(identificadores(), (QStringList{pendente, "Atualização de Ítens Rotas Concluído INCLUSÃO", pendente}));
    const auto gravadas = logs();
    EXPECT_EQ(gravadas[0].resolve, 1);
    EXPECT_EQ(gravadas[0].situacao, "Integração Pendente (Falha)");
    EXPECT_THAT(linhas(*tela), ElementsAre(preta("Localizando Rotas"), preta("Rotas Localizadas"),
                                           preta("Iniciando Roteirização"), preta("Localizando Ítens Rotas..."),
                                           vermelha("Pedido não é da empresa corrente"),
                                           vermelha("Pedido não é da empresa corrente")));
    // With the pointer unmoved, the next import asks for the same window again.
    EXPECT_EQ(ponteiro(kRecursoRotas), kPonteiroInicial);
}

// Refusing every order of a route does not undo the route: its plan and load list stay, with no
// order attached.
TEST_F(ImportacaoRotasRavexTest, RotaSemPedidoAceitoGuardaPlanoERomaneio) {
    respondeRotas(dados({rota("R1", "ABC-1D23", "1000")}));
    respondeItens("R1", dados({item(88007, "1")}));

    EXPECT_FALSE(importa());

    EXPECT_EQ(planos(), 1);
    EXPECT_EQ(romaneios().size(), 1u);
    EXPECT_TRUE(pedidosDosPlanos().isEmpty());
    EXPECT_EQ(pedidosVinculados(), 0);
}

TEST_F(ImportacaoRotasRavexTest, PedidoJaVinculadoERecusado) {
    respondeRotas(dados({rota("R1", "ABC-1D23", "1000")}));
    // The same order twice: the second meets the link the first one made.
    respondeItens("R1", dados({item(88001, "1"), item(88001, "2")}));

    EXPECT_FALSE(importa());

    EXPECT_EQ(pedidosDosPlanos(), (QStringList{"88001:R1:1:ABC-1D23"}));
    EXPECT_THAT(linhas(*tela), ::testing::Contains(vermelha("Pedido já está vinculado a um romaneio")));
    // An order already linked holds the pointer back, like an order of another company and unlike
    // a cancelled one.
    EXPECT_EQ(ponteiro(kRecursoRotas), kPonteiroInicial);
}

// The server offers R1 again whatever the window, as happens when the pointer stayed behind. The
// route is recognised by the Ravex id stored on its load list.
TEST_F(ImportacaoRotasRavexTest, RotaVistaDeNovoEIgnoradaComDestaque) {
    respondeRotas(dados({rota("R1", "ABC-1D23", "1000")}));
    respondeItens("R1", dados({item(88001, "1")}));
    ASSERT_FALSE(importa());
    const auto primeira = romaneios();
    ASSERT_EQ(primeira.size(), 1u);

    // Forgets the calls of the first import, so that the paths compared below are those of the
    // second alone.
    servidor.limpa();
    respondeRotas(dados({rota("R1", "ABC-1D23", "1000"), rota("R2", "XYZ-9Z99", "1000")}));
    respondeItens("R2", dados({item(88002, "1")}));
    auto segunda = novaTela();
    // A fresh form keeps the lines of the first import out of the check; the first form lives on
    // in segunda until the test ends.
    std::swap(tela, segunda);
    EXPECT_FALSE(importa());

    // R1's items are not asked for again: the route is skipped before its items call.
    EXPECT_EQ(caminhosPedidos(), (std::vector<std::string>{"GET /api/rotas", "GET /api/rotas/R2/itens"}));
    EXPECT_THAT(linhas(*tela),
                ::testing::Contains(destaque("Roteirização id: R1 já importada no romaneio " +
                                             QString::number(primeira[0].sequencial) + ", ignorada.")));
    // One plan from each import; the skipped route added none.
    EXPECT_EQ(planos(), 2);
    EXPECT_EQ(pedidosDosPlanos(), (QStringList{"88001:R1:1:ABC-1D23", "88002:R2:1:XYZ-9Z99"}));
}

// The bad plate is in the middle route, which shows both sides of the stop: R1 before it stays
// written, and R3, whose vehicle exists, is never reached.
TEST_F(ImportacaoRotasRavexTest, VeiculoNaoCadastradoGuardaInconsistenciaEInterrompe) {
    respondeRotas(dados({rota("R1", "ABC-1D23", "1000"), rota("R2", "ZZZ-0000", "1000"), rota("R3", "XYZ9Z99", "1")}));
    respondeItens("R1", dados({item(88001, "1")}));

    EXPECT_TRUE(importa());

    EXPECT_EQ(caminhosPedidos(), (std::vector<std::string>{"GET /api/rotas", "GET /api/rotas/R1/itens"}));
    // The earlier route stays; the unregistered vehicle's route leaves only its inconsistency.
    EXPECT_EQ(planos(), 1);
    ASSERT_EQ(romaneios().size(), 1u);
    EXPECT_EQ(pedidosDosPlanos(), (QStringList{"88001:R1:1:ABC-1D23"}));
    QSqlQuery q(db);
    q.exec("SELECT sequencial_romaneio, sequencial_pedido, descricao_inconsistencia, placa, data_importacao IS NOT NULL "
           "FROM kavro_ven.retorno_roteirizador_inconsis WHERE codigo_empresa = 4");
    ASSERT_TRUE(q.next());
    // The inconsistency holds a load-list number later than R1's, though no load list with that
    // number remains: the route was undone and the inconsistency was not. The order number is 0
    // because the fault lies with the route and not with one of its orders.
    EXPECT_GT(q.value(0).toLongLong(), romaneios()[0].sequencial);
    EXPECT_EQ(q.value(1).toLongLong(), 0);
    EXPECT_EQ(q.value(2).toString(), "Veículo não cadastrado.");
    EXPECT_EQ(q.value(3).toString(), "ZZZ-0000");
    EXPECT_TRUE(q.value(4).toBool());
    EXPECT_FALSE(q.next());

    const auto vistas = linhas(*tela);
    ASSERT_GE(vistas.size(), 2u);
    // Two red lines in this order: first the cause, then the general failure of the import.
    EXPECT_EQ(vistas[vistas.size() - 2],
              vermelha("Atenção! Veículo não cadastrado, verifique no console de integração"));
    EXPECT_EQ(vistas.back(), vermelha("Atenção! Falha na Atualização de Rotas"));
    EXPECT_EQ(tela->vIdentificador, "Atualização de Rotas Pendente");
    EXPECT_EQ(tela->vRecurso, "obterRotas");
    EXPECT_EQ(tela->vJsonEnvio, "{}");
    // The service answered well and the refusal came from the import's own check, so the status in
    // the failure fields is still 200.
    EXPECT_EQ(tela->vStatusCode, 200);
    // The first route's row was written, the import's own row is the button's to write.
    EXPECT_EQ(identificadores(), (QStringList{"Atualização de Ítens Rotas Concluído INCLUSÃO"}));
    // The pointer stays although R1 was written. The next import gets R1 again and passes over it
    // as already imported, so that nothing is written twice.
    EXPECT_EQ(ponteiro(kRecursoRotas), kPonteiroInicial);
}

TEST_F(ImportacaoRotasRavexTest, JanelaVaziaEscreveDestaqueEUmaLinhaSemMoverOPonteiro) {
    respondeRotas(R"({"data":[],"success":true})");

    EXPECT_FALSE(importa());

    EXPECT_THAT(linhas(*tela), ElementsAre(preta("Localizando Rotas"), destaque("Nenhuma Roteirização Disponível...")));
    // The two blanks after "id:" are where the route's id would stand; with no route in the reply
    // it is empty.
    EXPECT_EQ(identificadores(), (QStringList{"Roteirização id:  concluída... INCLUSÃO"}));
    EXPECT_EQ(planos(), 0);
    // An empty window leaves the pointer alone, so the next import asks again from the same start.
    EXPECT_EQ(ponteiro(kRecursoRotas), kPonteiroInicial);
}

// With a NULL pointer the window opens at date zero, 30/12/1899, so that a first import leaves no
// route out for its date.
TEST_F(ImportacaoRotasRavexTest, PonteiroVazioPedeDesdeADataZero) {
    definePonteiro(kRecursoRotas, QVariant());
    respondeRotas(dados({rota("R1", "ABC-1D23", "1000")}));
    // The empty list gives a successful items reply without items, which is not the same as a
    // refused one.
    respondeItens("R1", dados({}));

    EXPECT_FALSE(importa());

    const auto recebidas = servidor.recebidas();
    ASSERT_FALSE(recebidas.empty());
    const auto inicio = recebidas[0].parametros.find("pDataInicial");
    ASSERT_NE(inicio, recebidas[0].parametros.end());
    EXPECT_EQ(inicio->second, "1899-12-30T00:00:00.000Z");
    // A route without items is an import with a route: the window moves on.
    EXPECT_EQ(romaneios().size(), 1u);
    EXPECT_EQ(ponteiro(kRecursoRotas), textoData(agora()));
}

// Replies that fail the routes call or the items call: nothing of the failed route stays, the
// pointer stays, and the failure fields are the import's.
struct FalhaResposta {
    const char* caso;
    int statusRotas;
    std::string rotas;
    int statusItens;
    // Empty means that no items reply is registered, for the cases that fail before any route is
    // read.
    std::string itens;
    // The status left in the form's failure fields, which need not be 200 even when the body reads
    // as a success, as in the 201 case.
    int statusEsperado;
    // With nullptr the line before the last is not checked.
    const char* linhaItens;  // the items' red line before the import's, or nullptr
};

class FalhasRespostaTest : public ImportacaoRotasRavexTest, public ::testing::WithParamInterface<FalhaResposta> {};

TEST_P(FalhasRespostaTest, NadaDaRotaFicaEOPonteiroNaoMuda) {
    const FalhaResposta& f = GetParam();
    respondeRotas(f.rotas, f.statusRotas);
    if (!f.itens.empty()) respondeItens("R1", f.itens, f.statusItens);

    // Unlike a refused order, a reply that cannot be used ends in the silent abort.
    EXPECT_TRUE(importa());

    EXPECT_EQ(tela->vStatusCode, f.statusEsperado);
    std::vector<LinhaTela> vistas;
    ASSERT_NO_FATAL_FAILURE(esperaRotaRecusadaSemNadaGravado(vistas));
    if (f.linhaItens) {
        ASSERT_GE(vistas.size(), 2u);
        EXPECT_EQ(vistas[vistas.size() - 2].texto, QString::fromUtf8(f.linhaItens));
    }
    // The pending row says what came back, also when nothing did.
    if (f.rotas.empty()) EXPECT_EQ(tela->vJsonRetorno, "(resposta vazia)");
}

const std::string kUmaRota = dados({rota("R1", "ABC-1D23", "1000")});
const std::string kItensRecusados = R"({"success":false,"data":[]})";
// A reply counts only when status 200, "success" true and a "data" member come together; the first
// three cases each break one of these. In "item_sem_pedido" the first item is good and is placed
// before the second fails, so the route must be undone with an order already in it.
INSTANTIATE_TEST_SUITE_P(
    Respostas, FalhasRespostaTest,
    ::testing::Values(
        FalhaResposta{"rotas_sucesso_falso", 200, R"({"success":false,"data":[]})", 0, "", 200, nullptr},
        FalhaResposta{"rotas_201", 201, R"({"success":true,"data":[]})", 0, "", 201, nullptr},
        FalhaResposta{"rotas_sem_data", 200, R"({"success":true})", 0, "", 200, nullptr},
        FalhaResposta{"rotas_500", 500, R"({"erro":"interno"})", 0, "", 500, nullptr},
        FalhaResposta{"rotas_502_vazia", 502, "", 0, "", 502, nullptr},
        FalhaResposta{"itens_recusados", 200, kUmaRota, 200, kItensRecusados, 200,
                      "Atenção! Falha na Atualização de Ítens Rotas - {\"success\":false,\"data\":[]}, verifique no "
                      "console de integração"},
        // An item without its order undoes the order placed before it: no "Concluído" row tells of it.
        FalhaResposta{"item_sem_pedido", 200, kUmaRota, 200, dados({item(88001, "1"), R"({"id":9})"}), 200, nullptr},
        FalhaResposta{"item_sem_numero", 200, kUmaRota, 200, dados({R"({"pedido":{"ordemCarregamento":1}})"}), 200,
                      nullptr}),
    [](const auto& info) { return std::string(info.param.caso); });

// A route whose id is no id: the import stops on it before anything of it is written, with the
// import's pending failure. Every items call is answered, so only the id check can stop it.
struct CasoIdRotaRavex {
    const char* caso;
    // Pasted as it is into the reply, so a text id brings its own quotes and a number or an object
    // comes without them.
    std::string id;  // the JSON value of the route's "id"
};

class IdRotaRavexHostilTest : public ImportacaoRotasRavexTest, public ::testing::WithParamInterface<CasoIdRotaRavex> {};

TEST_P(IdRotaRavexHostilTest, RotaRecusadaSemNadaGravado) {
    respondeRotas(R"({"success":true,"data":[{"id":)" + GetParam().id +
                  R"(,"veiculo":{"Placa":"ABC-1D23"},"distanciaAjustadaemMetros":1000}]})");
    // Answers any path under /api/rotas/, because the path that a bad id would produce cannot be
    // listed beforehand. For other paths it returns nullopt and leaves the call to the registered
    // routes reply.
    servidor.trata([](const simulator::RequisicaoRecebida& r) -> std::optional<simulator::RespostaRoteirizada> {
        if (r.caminhoDecodificado.rfind("/api/rotas/", 0) != 0) return std::nullopt;
        simulator::RespostaRoteirizada itens;
        itens.corpo = dados({item(88001, "1")});
        return itens;
    });

    EXPECT_TRUE(importa());

    std::vector<LinhaTela> vistas;
    ASSERT_NO_FATAL_FAILURE(esperaRotaRecusadaSemNadaGravado(vistas));
    // Some of the ids hold an escaped NUL or ESC; neither may reach a line on the form, not even
    // as part of an error text.
    for (const LinhaTela& l : vistas) EXPECT_FALSE(platform::temControle(l.texto)) << l.texto.toStdString();
}

// A usable id is a non-blank text or a whole number above zero. The word "null" as text is refused
// like the JSON null, 1.5 and -0 are refused as numbers, and so are a number of thirty digits and
// a text of 101 characters.
INSTANTIATE_TEST_SUITE_P(
    Ids, IdRotaRavexHostilTest,
    ::testing::Values(CasoIdRotaRavex{"nulo", "null"}, CasoIdRotaRavex{"texto_null", R"("null")"},
                      CasoIdRotaRavex{"texto_vazio", R"("")"}, CasoIdRotaRavex{"brancos", R"("  ")"},
                      CasoIdRotaRavex{"objeto", R"({"x":1})"}, CasoIdRotaRavex{"lista", "[]"},
                      CasoIdRotaRavex{"booleano", "true"}, CasoIdRotaRavex{"decimal", "1.5"},
                      CasoIdRotaRavex{"zero", "0"}, CasoIdRotaRavex{"menos_zero", "-0"},
                      CasoIdRotaRavex{"negativo", "-5"},
                      CasoIdRotaRavex{"nul_escapado", R"("R\u00001")"},
                      CasoIdRotaRavex{"controle_escapado", R"("R\u001b1")"},
                      CasoIdRotaRavex{"inteiro_grande", "123456789012345678901234567890"},
                      CasoIdRotaRavex{"longo_demais", "\"" + std::string(101, 'R') + "\""}),
    [](const auto& info) { return std::string(info.param.caso); });

// --- the plate rules and the readers of the replies --------------------------------------------

struct CasoPlaca {
    const char* placa;
    // The rule decides how a reply's plate is compared with the registered one; the same plate can
    // find a vehicle under one rule and none under the other.
    routing::Roteirizador regra;
    int veiculo;  // 0: none
};

class PlacasTest : public ImportacaoRotasRavexTest, public ::testing::WithParamInterface<CasoPlaca> {};

TEST_P(PlacasTest, VeiculoAtivoPelaRegraDaPlaca) {
    const CasoPlaca& c = GetParam();
    EXPECT_EQ(routing::veiculoPorPlaca(c.regra, QString::fromUtf8(c.placa)).value_or(0), c.veiculo) << c.placa;
}

using routing::Roteirizador;
// Under Roadnet, hyphen, inner blank and outer blanks make no difference. Under Pathfind a hyphen
// finds only a plate stored with a blank in that place: "ABC-1D23" gives 8801, but "XYZ-9Z99" does
// not find "XYZ9Z99". The inactive 8803 is not found even by its exact plate, and an empty plate
// must not match 8804, whose plate is blank.
INSTANTIATE_TEST_SUITE_P(Regras, PlacasTest,
                         ::testing::Values(CasoPlaca{"ABC-1D23", Roteirizador::Roadnet, 8801},
                                           CasoPlaca{"ABC1D23", Roteirizador::Roadnet, 8801},
                                           CasoPlaca{" ABC 1D23 ", Roteirizador::Roadnet, 8801},
                                           CasoPlaca{"XYZ-9Z99", Roteirizador::Roadnet, 8802},
                                           CasoPlaca{"QQQ-1111", Roteirizador::Roadnet, 0},
                                           CasoPlaca{"", Roteirizador::Roadnet, 0},
                                           CasoPlaca{" ", Roteirizador::Roadnet, 0},
                                           CasoPlaca{"ABC-1D23", Roteirizador::Pathfind, 8801},
                                           CasoPlaca{"ABC1D23", Roteirizador::Pathfind, 0},
                                           CasoPlaca{"XYZ-9Z99", Roteirizador::Pathfind, 0}));

TEST_F(ImportacaoRotasRavexTest, PlacaComHifenEncontraOVeiculoComBrancoOuSemNada) {
    for (const auto& [placa, veiculo] : std::vector<std::pair<QString, int>>{{"ABC-1D23", 8801}, {"XYZ-9Z99", 8802}})
        EXPECT_EQ(monitoring::ObterVeiculoPorPlaca(*tela, placa, 4, 1), veiculo) << placa.toStdString();
    // An empty plate stops the import like an unknown one, and its inconsistency outlives the
    // exception: the row has a NULL plate and the load-list number 1 passed as the last argument.
    EXPECT_THROW(monitoring::ObterVeiculoPorPlaca(*tela, "", 4, 1), SilentAbort);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador_inconsis WHERE codigo_empresa = 4 "
                     "AND placa IS NULL AND sequencial_romaneio = 1")
                  .toInt(),
              1);
}

// Metres are divided by 1000 after trimming. A decimal comma is refused and not read as a
// thousands mark, and "inf" is refused though many number parsers accept it. Zero is a valid
// distance, distinct from no value.
TEST(RespostasRavex, Quilometros) {
    const std::vector<std::pair<QString, std::optional<double>>> casos{
        {"12345.6", 12.3456}, {"800", 0.8}, {"0", 0.0}, {" 1000 ", 1.0}, {"1,5", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"inf", std::nullopt}};
    for (const auto& [metros, km] : casos) EXPECT_EQ(monitoring::metrosEmKm(metros), km) << metros.toStdString();
}

// A service that echoes the request puts the API's password in its replies, in whatever form
// it wrote it: the items' failure line, the failure fields and the pending row show none of it.
// The password has a blank, "/", "+", a quote and letters outside ASCII.
const QString kSenhaEcoadaRavex = registerSecret("senha da API ecoada na importação de rotas",
                                                 QString::fromUtf8("R\xC3\xB3t\xC3\xA3 9/+x \"q"));

// One way of writing the password inside a reply. Both texts are pasted raw between JSON quotes,
// so they must already be escaped for that place.
struct EcoDaSenhaRavex {
    const char* caso;
    std::string eco;        // the password as the reply's string "eco" holds it
    std::string mascarado;  // that string as it may be shown
};

class EcoDaSenhaRavexTest : public ImportacaoRotasRavexTest, public ::testing::WithParamInterface<EcoDaSenhaRavex> {
protected:
    void SetUp() override {
        // The base SetUp comes first because the UPDATE below needs the integration's row 1 to
        // exist; without it the password would not be set and nothing would be masked.
        ImportacaoRotasRavexTest::SetUp();
        // The UPDATE carries the password as a literal in its text, so the database's statement
        // logging is off while it runs and is restored afterwards.
        asOwner("SET log_statement = 'none'");
        asOwner("UPDATE kavro_mat.integracao_api SET senha = " + literalSql(kSenhaEcoadaRavex) +
                " WHERE id_integracao_api = 1");
        asOwner("RESET log_statement");
    }
    // With sucesso true it is a routes reply holding R1; with false it is a refused reply with
    // empty data, used for the items. The echoed text stands outside "data", so it does not
    // disturb the reading of the route.
    static std::string comEco(const std::string& eco, bool sucesso) {
        return std::string(R"({"success":)") + (sucesso ? "true" : "false") + R"(,"eco":")" + eco + R"(","data":[)" +
               (sucesso ? rota("R1", "ABC-1D23", "1000") : "") + "]}";
    }
};

TEST_P(EcoDaSenhaRavexTest, LinhaCamposELinhaDoLogSemASenha) {
    const EcoDaSenhaRavex& e = GetParam();
    respondeRotas(comEco(e.eco, true));
    respondeItens("R1", comEco(e.eco, false));
    // Registered twice because the test makes two items calls, one through the button and one
    // directly further down.
    respondeItens("R1", comEco(e.eco, false));
    const QString rotasMascaradas = QString::fromStdString(comEco(e.mascarado, true));
    const QString itensMascarados = QString::fromStdString(comEco(e.mascarado, false));

    // Through the button, as the user imports: the items' red line and the pending row.
    tela->FormShow();
    // The button handles the silent abort itself and writes the pending row, which importa() would
    // leave in the fields.
    tela->btnProcessaRetornoClick();
    const QString linhaItens = "Atenção! Falha na Atualização de Ítens Rotas - " + itensMascarados +
                               ", verifique no console de integração";
    EXPECT_THAT(linhas(*tela), ::testing::Contains(vermelha(linhaItens)));
    // Although the items call failed, the fields and the log row hold the routes reply: the
    // import's failure replaces that of the items call.
    EXPECT_EQ(tela->vJsonRetorno, rotasMascaradas);
    const auto gravadas = logs();
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].resolve, 1);
    EXPECT_EQ(gravadas[0].jsonRetorno, rotasMascaradas);

    // The items call alone leaves its own failure fields.
    tela->vIdRota = "R1";
    EXPECT_THROW(monitoring::obterItensRota(*tela, 1, "obterItensRota", "ABC-1D23", 0), SilentAbort);
    EXPECT_EQ(tela->vJsonRetorno, itensMascarados);
    // Called alone, the items' line is the last one, as no import follows to add its general
    // failure line.
    EXPECT_EQ(linhas(*tela).back(), vermelha(linhaItens));

    const QString eco = QString::fromStdString(e.eco);
    // Looks for the password both in plain form and as the reply wrote it, since masking only the
    // plain form would let an escaped copy through.
    for (const QString& t : textosVisiveis(*tela)) {
        EXPECT_FALSE(t.contains(kSenhaEcoadaRavex)) << t.toStdString();
        EXPECT_FALSE(t.contains(eco)) << t.toStdString();
    }
}

// The same password in JSON escapes of either letter case, form encoded with "+" for a blank and
// %2b for a real plus, and inside a JSON text that is itself a JSON string. In that last case only
// the value is masked: the key "senha" and the inner braces stay readable.
INSTANTIATE_TEST_SUITE_P(
    Formas, EcoDaSenhaRavexTest,
    ::testing::Values(
        EcoDaSenhaRavex{"json_como_serializado", "R\xC3\xB3t\xC3\xA3 9/+x \\\"q", "***"},
        EcoDaSenhaRavex{"json_tudo_em_u_minusculo",
                        R"(\u0052\u00f3\u0074\u00e3\u0020\u0039\u002f\u002b\u0078\u0020\u0022\u0071)", "***"},
        EcoDaSenhaRavex{"json_so_nao_ascii_maiusculo", R"(R\u00F3t\u00E3 9\/+x \"q)", "***"},
        EcoDaSenhaRavex{"formulario_mais_e_hex_minusculo", "R%c3%b3t%c3%a3+9%2f%2bx+%22q", "***"},
        EcoDaSenhaRavex{"json_dentro_de_json", R"({\"senha\":\"R\\u00f3t\\u00e3 9\\/+x \\\"q\"})",
                        R"({\"senha\":\"***\"})"}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST(RespostasRavex, LeituraDasRotasEDosItens) {
    using Json = nlohmann::ordered_json;
    const auto rota = monitoring::leRotaRavex(
        Json::parse(R"({"id":"R9","veiculo":{"id":5,"Placa":"ABC-1234"},"distanciaAjustadaemMetros":12345.6})"));
    EXPECT_EQ(rota.id, "R9");
    EXPECT_EQ(rota.placa, "ABC-1234");
    EXPECT_DOUBLE_EQ(rota.km, 12.3456);
    // A numeric id is accepted, and a missing vehicle gives an empty plate and no exception; the
    // refusal comes later, when the vehicle is looked up.
    EXPECT_EQ(monitoring::leRotaRavex(Json::parse(R"({"id":3})")).placa, "");
    // A distance that is present must be readable, while the case above passes with no distance at
    // all. An element that is not an object is refused too.
    EXPECT_THROW(monitoring::leRotaRavex(Json::parse(R"({"id":3,"distanciaAjustadaemMetros":"x"})")), AppError);
    EXPECT_THROW(monitoring::leRotaRavex(Json::parse("7")), AppError);

    // The order number may come as text or as a number.
    const auto item = monitoring::leItemRotaRavex(Json::parse(R"({"pedido":{"numero":"88001","ordemCarregamento":4}})"));
    EXPECT_EQ(item.pedido, 88001);
    EXPECT_EQ(item.ordemCarregamento, 4);
    // A null loading order becomes an empty optional, which ends up as NULL in the plan-order row.
    EXPECT_FALSE(monitoring::leItemRotaRavex(Json::parse(R"({"pedido":{"numero":1,"ordemCarregamento":null}})"))
                     .ordemCarregamento.has_value());
    // The order number is required and must be whole. A loading order of 99999999999 is refused
    // because it does not fit a 32-bit integer; cutting it down would store a different position.
    for (const char* recusado : {R"({"id":1})", R"({"pedido":{}})", R"({"pedido":{"numero":1.5}})",
                                 R"({"pedido":{"numero":"x"}})", R"({"pedido":{"numero":1,"ordemCarregamento":"a"}})",
                                 R"({"pedido":{"numero":1,"ordemCarregamento":99999999999}})", "[]"})
        EXPECT_THROW(monitoring::leItemRotaRavex(Json::parse(recusado)), AppError) << recusado;

    // The key is the id that comes first in the reply: 77 from the item, not the 5 that follows at
    // the top level.
    EXPECT_EQ(monitoring::chaveDaResposta(R"({"data":[{"pedido":{"numero":1},"id":77}],"id":5})"), "77");
    // An empty body, broken JSON, and a "data" that is missing, null or an object all throw, so a
    // bad reply cannot pass for an empty window.
    for (const char* recusada : {"", "[]", "{", R"({"data":{}})", R"({"data":null})"})
        EXPECT_THROW(monitoring::dadosDaResposta(recusada), AppError) << recusada;
    // Only the list itself is checked at this stage; elements that are not objects pass here and
    // are refused when each one is read.
    EXPECT_EQ(monitoring::dadosDaResposta(R"({"data":[1,2]})").size(), 2u);
}

}  // namespace
}  // namespace kavro::test::monitoramento
