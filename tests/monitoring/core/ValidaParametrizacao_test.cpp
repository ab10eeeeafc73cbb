// Whether an action of the monitoring screen may run: layout x parameters x load-list status x
// button x the orders' route ids and points, each case giving the red lines, the result and the
// failure fields it leaves.
#include "FixtureMonitoramento.h"
#include "platform/DataSet.h"

namespace kavro::test::monitoramento {
namespace {

// Each row of a case table sets up a company, a load list and its orders in the database, calls
// ValidaParametrizacao on a fresh context and compares the screen lines, the result and the
// failure fields with the row. The fields get known values before the call, so a row can also
// state that one was left untouched. A separate test looks at the queries the call leaves open and
// at load lists of another company. The two negative constants are markers outside the statuses 0
// to 3 that the table uses.
constexpr int kSemRomaneio = -1;
constexpr int kStatusNulo = -2;

// The order sets that prepara writes. UmSemId holds two orders without a route id, 9002 and 9003,
// yet its cases expect a line for 9002 alone. SemPoi keeps the route ids and drops the points, so
// only the points check can fail.
enum class Pedidos { Nenhum, Completos, UmSemId, SemPoi };

// One row of the table. The rows are filled by position, so a field added or moved here shifts the
// values of all of them.
struct CasoValidacao {
    const char* regra;
    QString layout;
    bool api;
    bool pgr;
    int status;  // kSemRomaneio: no load-list row; kStatusNulo: a row with a null status
    QString botao;
    Pedidos pedidos;
    // In the order the screen receives them. An empty list also means that vErro stays false and
    // the request body is kept.
    QStringList linhas;
    // Can be true with statusCode 999: the "A Envia" rows record a failure without refusing the
    // action.
    bool resultado;
    QString recurso;        // the failure fields after the call ("anterior"/"antes" were there before)
    QString identificador;
    // 0 is the value set before the call, so it stands for a call that left the failure fields
    // alone.
    int statusCode;
};

// These texts are compared character by character, spaces included. They must stay above the case
// table, because objects of one source file are initialised in the order they are defined and the
// table copies them.
const QString kApi = "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
                     "Parâmetros Comerciais, aba Sistema Monitoramento";
const QString kPgr = "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não parametrizada. "
                     "Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento";
// The two spaces in the middle and the one at the end are part of the expected text. Unlike the
// route id line, this one names no order.
const QString kSemPoi = "Atenção, pedido  não possui poi de monitoramento informado ";
const QString kSemId = "Atenção, pedido 9002 não possui id de monitoramento informado ";
const QString kNaoEnviada = "Atenção, viagem não enviada, utilize o botão Envia";
// The Cancela refusals expect "Validação Romaneio " with a trailing space, written out in their
// rows, so kRomaneio cannot replace it there.
const QString kParam = "Parametrização", kPathfind = "Validação Romaneio Pathfind",
              kTrafegus = "Validação Romaneio Trafegus", kRomaneio = "Validação Romaneio";

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoValidacao. Without it a failing case would be shown as raw bytes instead of its rule.
void PrintTo(const CasoValidacao& c, std::ostream* os) { *os << c.regra; }

// Rows with two lines show which checks go on after a refusal. Layout T without API on a sent trip
// gives the API line and then the status line, and the failure fields are those of the later
// check. Layout P without API on Cancela gives the API line alone, although status 0 would be
// refused by itself.
const CasoValidacao kCasosValidacao[] = {
    // Pathfind.
    {"P without API", "P", false, false, 0, "Envia", Pedidos::Completos, {kApi}, false, kParam, "API não encontrada", 999},
    {"P without API, Cancela: only the API", "P", false, false, 0, "Cancela", Pedidos::Completos, {kApi}, false, kParam,
     "API não encontrada", 999},
    {"P Cancela on a trip not released", "P", true, false, 0, "Cancela", Pedidos::Completos,
     {"Atenção viagem não liberada!"}, false, "Validação Romaneio ", "Viagem não liberada", 999},
    {"P Cancela without a load list", "P", true, false, kSemRomaneio, "Cancela", Pedidos::Nenhum,
     {"Atenção viagem não liberada!"}, false, "Validação Romaneio ", "Viagem não liberada", 999},
    {"P Cancela on a released trip", "P", true, false, 3, "Cancela", Pedidos::Completos, {}, true, "anterior", "antes", 0},
    {"P Envia while releasing", "P", true, false, 2, "Envia", Pedidos::Completos,
     {"Viagem em Liberação, utilize a opção Resolve"}, false, kPathfind, "500", 999},
    {"P Resolve on a released trip", "P", true, false, 3, "Resolve", Pedidos::Completos, {"Viagem Liberada"}, false,
     kPathfind, "500", 999},
    {"P Envia on a released trip", "P", true, false, 3, "Envia", Pedidos::Completos, {"Viagem Liberada"}, false,
     kPathfind, "500", 999},
    {"P Resolve on a trip not sent", "P", true, false, 0, "Resolve", Pedidos::Completos, {kNaoEnviada}, false, kPathfind,
     "500", 999},
    {"P Resolve with a null status reads 0", "P", true, false, kStatusNulo, "Resolve", Pedidos::Completos, {kNaoEnviada},
     false, kPathfind, "500", 999},
    {"P Resolve without a load list: only the route points", "P", true, false, kSemRomaneio, "Resolve", Pedidos::Nenhum,
     {kSemPoi}, false, kRomaneio, "Pedido sem poi de monitoramento", 999},
    {"P an order without route id", "P", true, false, 1, "Envia", Pedidos::UmSemId, {kSemId}, false, kRomaneio,
     "Pedido sem id de monitoramento", 999},
    {"P orders without route points", "P", true, false, 1, "Envia", Pedidos::SemPoi, {kSemPoi}, false, kRomaneio,
     "Pedido sem poi de monitoramento", 999},
    {"P status refusal and an order without id: both lines", "P", true, false, 3, "Envia", Pedidos::UmSemId,
     {"Viagem Liberada", kSemId}, false, kRomaneio, "Pedido sem id de monitoramento", 999},
    {"P Envia with everything in place", "P", true, false, 0, "Envia", Pedidos::Completos, {}, true, "anterior", "antes", 0},
    {"P another action name matches no status rule", "P", true, false, 3, "Envia Pedido", Pedidos::Completos, {}, true,
     "anterior", "antes", 0},
    // Ravex.
    {"X with its API passes whatever the status", "X", true, false, 3, "Envia", Pedidos::Nenhum, {}, true, "anterior",
     "antes", 0},
    {"X Resolve on a trip not sent passes", "X", true, false, 0, "Resolve", Pedidos::Nenhum, {}, true, "anterior", "antes", 0},
    {"X without API", "X", false, false, 0, "Resolve", Pedidos::Nenhum, {kApi}, false, kParam, "API não encontrada", 999},
    // Trafegus.
    {"T without API nor PGR: only the API", "T", false, false, 0, "Envia", Pedidos::Nenhum, {kApi}, false, kParam,
     "API não encontrada", 999},
    {"T without PGR", "T", true, false, 0, "Envia", Pedidos::Nenhum, {kPgr}, false, kParam,
     "Código PGR Padrão não encontrada", 999},
    {"T Envia on a scheduled trip", "T", true, true, 1, "Envia", Pedidos::Nenhum,
     {"Atenção Viagem Agendada, utilize a opção resolve!"}, false, kTrafegus, "500", 999},
    {"T Envia on a sent trip", "T", true, true, 2, "Envia", Pedidos::Nenhum, {"Atenção Viagem Enviada!"}, false, kTrafegus,
     "500", 999},
    {"T Envia on a cancelled trip", "T", true, true, 3, "Envia", Pedidos::Nenhum, {"Atenção Viagem Cancelada"}, false,
     kTrafegus, "500", 999},
    {"T Cancela on a cancelled trip", "T", true, true, 3, "Cancela", Pedidos::Nenhum, {"Atenção, Viagem Cancelada"}, false,
     kTrafegus, "500", 999},
    {"T Resolve on a trip not sent", "T", true, true, 0, "Resolve", Pedidos::Nenhum, {kNaoEnviada}, false, kTrafegus, "500",
     999},
    {"T Resolve on a cancelled trip", "T", true, true, 3, "Resolve", Pedidos::Nenhum, {"Atenção Viagem Cancelada"}, false,
     kTrafegus, "500", 999},
    {"T Resolve without a load list: the status text is empty", "T", true, true, kSemRomaneio, "Resolve", Pedidos::Nenhum,
     {}, true, "anterior", "antes", 0},
    {"T the orders' route ids are not asked", "T", true, true, 0, "Envia", Pedidos::UmSemId, {}, true, "anterior", "antes",
     0},
    {"T without API and a sent trip: both lines", "T", false, false, 2, "Envia", Pedidos::Nenhum,
     {kApi, "Atenção Viagem Enviada!"}, false, kTrafegus, "500", 999},
    // Another layout: the status rules without a layout of their own.
    {"A Resolve on a trip not sent keeps the last resource", "A", false, false, 0, "Resolve", Pedidos::Nenhum,
     {kNaoEnviada}, false, "anterior", "500", 999},
    {"A Envia on a final trip: failure fields only", "A", false, false, 3, "Envia", Pedidos::Nenhum, {}, true, "anterior",
     "500", 999},
    {"A Envia while releasing: failure fields only", "A", false, false, 2, "Envia", Pedidos::Nenhum, {}, true, "anterior",
     "500", 999},
};

// Runs the fixture's set-up afresh for each row; WithParamInterface supplies GetParam.
class ValidaParametrizacaoTest : public FixtureMonitoramento, public ::testing::WithParamInterface<CasoValidacao> {
protected:
    // API 1 exists in every case. "Without API" therefore means that the company's parameters do
    // not point to it, not that the row is absent.
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        criaApi({.id = 1});
    }

    // Writes the database state of one case. Rows with kSemRomaneio use Pedidos::Nenhum, since
    // pedido() puts every order on load list 500, which those cases do not create.
    void prepara(const CasoValidacao& c) {
        // The order and load-list numbers are fixed, so rows left by an earlier case would mix
        // with those of this one.
        asOwner("DELETE FROM kavro_ven.pedido WHERE sequencial_pedido BETWEEN 9000 AND 9099");
        asOwner("DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio = 500");
        const QVariant api = c.api ? QVariant(1) : QVariant();
        // Only the API column of the case's own layout is filled: "P" with api true gives
        // idApiPathfind 1 and leaves the other two null. Layout "A" matches none, so it has no API
        // whatever the flag says.
        configuraEmpresa({.layout = c.layout,
                          .idApiRavex = c.layout == "X" ? api : QVariant(),
                          .idApiPathfind = c.layout == "P" ? api : QVariant(),
                          .idApiTrafegus = c.layout == "T" ? api : QVariant()});
        // Comes after configuraEmpresa so that this value is the last one written. The quotes
        // belong to the argument, which lets NULL go in as a real SQL null.
        asOwner(QString("UPDATE kavro_ven.parametros SET codigo_pgr_padrao = %1 WHERE codigo_empresa = 4")
                    .arg(c.pgr ? "'PGR1'" : "NULL"));
        // Status 3 inserts the row with 3, kStatusNulo inserts it with NULL, and kSemRomaneio
        // inserts nothing.
        if (c.status != kSemRomaneio)
            asOwner(QString("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, status_monitoramento) "
                            "VALUES (500, 4, %1)")
                        .arg(c.status == kStatusNulo ? "NULL" : QString::number(c.status)));
        switch (c.pedidos) {
        case Pedidos::Nenhum: break;
        case Pedidos::Completos: pedido(9001, "'R1'", "'P1'"); pedido(9002, "'R1'", "'P2'"); break;
        case Pedidos::UmSemId: pedido(9001, "'R1'", "'P1'"); pedido(9002, "NULL", "'P2'"); pedido(9003, "NULL", "NULL"); break;
        case Pedidos::SemPoi: pedido(9001, "'R1'", "NULL"); pedido(9002, "'R1'", "NULL"); break;
        }
    }
    // rotaId and poi are pieces of SQL, not plain values: the caller passes "'R1'" with its
    // quotes, or "NULL" for a null column.
    static void pedido(int numero, const char* rotaId, const char* poi) {
        asOwner(QString("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, "
                        "rota_monitoramento_id, rota_monitoramento_poi) VALUES (%1, 4, 500, %2, %3)")
                    .arg(numero)
                    .arg(rotaId, poi));
    }
};

TEST_P(ValidaParametrizacaoTest, linhasResultadoECamposDeFalha) {
    const CasoValidacao& c = GetParam();
    prepara(c);
    auto contexto = novoContexto();
    // The parameters are loaded with number 0 when the case has no load list. The number then
    // becomes 500 in all cases, so the validation itself meets the missing row.
    contexto->vSequencialRomaneio = c.status == kSemRomaneio ? 0 : 500;
    contexto->CarregaParametros();
    contexto->vSequencialRomaneio = 500;
    contexto->actionButton = c.botao;
    // Marker values: finding "anterior", "antes" or "corpo" after the call proves that the field
    // was not written.
    contexto->vRecurso = "anterior";
    contexto->vIdentificador = "antes";
    contexto->vJsonEnvio = "corpo";
    contexto->vStatusCode = 0;
    contexto->vErro = false;

    EXPECT_EQ(contexto->ValidaParametrizacao(1, c.layout), c.resultado);

    // Compared as a whole list, so a missing, extra or reordered line fails, as does one in
    // another colour.
    std::vector<LinhaTela> esperadas;
    for (const QString& l : c.linhas) esperadas.push_back({l, "#ff0000", true});
    EXPECT_EQ(linhas(*contexto), esperadas);
    EXPECT_EQ(contexto->vRecurso, c.recurso);
    EXPECT_EQ(contexto->vIdentificador, c.identificador);
    EXPECT_EQ(contexto->vStatusCode, c.statusCode);
    // The error flag and the cleared body follow the lines shown, not the result or the status
    // code. In "A Envia on a final trip" the code is 999, yet with no line vErro is false and the
    // body remains.
    EXPECT_EQ(contexto->vErro, !c.linhas.isEmpty());
    EXPECT_EQ(contexto->vJsonEnvio, c.linhas.isEmpty() ? "corpo" : "");
    EXPECT_TRUE(logs().empty()) << "a refusal writes no log row";
}

// Makes one test per row, numbered from 0 by position, so a row inserted in the middle renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(Casos, ValidaParametrizacaoTest, ::testing::ValuesIn(kCasosValidacao));

// The dispatchers and the later operations read the queries left open: the status with the
// risk-management request split, and the distinct route points of the load list.
class ValidaParametrizacaoConsultas : public FixtureMonitoramento {};

// Validates load list 501 of company 4 and reads the open queries, then repeats the call on the
// same context with list 502, which belongs to company 5.
TEST_F(ValidaParametrizacaoConsultas, ficamAbertasParaQuemLeDepois) {
    criaApi({.id = 1});
    configuraEmpresa({.codigo = 5, .layout = "P", .idApiRavex = QVariant(), .idApiPathfind = 1});
    configuraEmpresa({.layout = "P", .idApiRavex = QVariant(), .idApiPathfind = 1});
    asOwner("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, status_monitoramento, "
            "id_integracao_apisul) VALUES (501, 4, 1, '1234/2025')");
    asOwner("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, status_monitoramento) VALUES (502, 5, 3)");
    // Orders 9010 and 9011 share R1 and P1 and must come out as one row, so the three orders of
    // list 501 give two points. Order 9013 is of company 4 but sits on company 5's list 502.
    for (const char* valores : {"(9010, 4, 501, 'R1', 'P1')", "(9011, 4, 501, 'R1', 'P1')", "(9012, 4, 501, 'R2', 'P2')",
                                "(9013, 4, 502, 'R9', 'P9')"})
        asOwner(QString("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, "
                        "rota_monitoramento_id, rota_monitoramento_poi) VALUES %1")
                    .arg(valores));
    auto contexto = novoContexto();
    contexto->vSequencialRomaneio = 501;
    contexto->CarregaParametros();
    contexto->actionButton = "Envia";
    EXPECT_TRUE(contexto->ValidaParametrizacao(1, "P"));
    ASSERT_EQ(contexto->Q_ValidaStatusRomaneio->rowCount(), 1);
    EXPECT_EQ(contexto->Q_ValidaStatusRomaneio->value(0, "status_monitoramento").toInt(), 1);
    EXPECT_EQ(contexto->Q_ValidaStatusRomaneio->value(0, "NumeroSMP").toString(), "1234");
    EXPECT_EQ(contexto->Q_ValidaStatusRomaneio->value(0, "AnoSMP").toString(), "2025");
    // This query returns the orders lacking a route id, and every order of list 501 has one.
    EXPECT_EQ(contexto->Q_ValidaRotaIdRomaneio->rowCount(), 0);
    ASSERT_EQ(contexto->Q_ValidaRotaMonitoramentoPOI->rowCount(), 2);
    EXPECT_EQ(contexto->Q_ValidaRotaMonitoramentoPOI->value(0, "rota_monitoramento_poi").toString(), "P1");
    EXPECT_EQ(contexto->Q_ValidaRotaMonitoramentoPOI->value(1, "rota_monitoramento_poi").toString(), "P2");
    EXPECT_EQ(contexto->Q_ValidaRotaMonitoramentoPOI->value(1, "rota_monitoramento_id").toString(), "R2");

    // Another company's load list of the same number is not this one.
    contexto->vSequencialRomaneio = 502;
    contexto->actionButton = "Resolve";
    // List 502 has status 3, which would give "Viagem Liberada" on Resolve if its row were read.
    // The single line about points shows that neither that status nor point P9 of order 9013 was
    // taken.
    EXPECT_FALSE(contexto->ValidaParametrizacao(1, "P"));
    EXPECT_TRUE(contexto->Q_ValidaStatusRomaneio->isEmpty());
    EXPECT_EQ(textosLinhas(*contexto), QStringList{kSemPoi});
}

}  // namespace
}  // namespace kavro::test::monitoramento
