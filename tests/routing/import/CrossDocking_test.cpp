// Switching a load list to cross-docking and back, without the screen: the loading orders each
// switch writes, the load lists it leaves alone, and that a block is all or nothing.
#include "routing/import/CrossDocking.h"

#include "platform/Errors.h"
#include "platform/Session.h"
#include "routing/import/FixtureRoteirizados.h"
#include "support/QStringPrinter.h"
#include "support/DatabaseTest.h"

#include <QSqlQuery>

namespace kavro::test {
namespace {

using namespace roteirizados;
using routing::ResultadoCrossDocking;

// Runs the two cross-docking switches against load lists written straight into the tables, then
// compares the returned outcome, the loading orders and the flag with what is expected. Switching
// on copies each order's delivery order into its loading order; switching off renumbers the orders
// from 1 in reverse loading order. Plans are deleted before each test, and again inside loops,
// because the cases reuse the same ids. Outcomes are compared through nome so that a failure
// prints a name instead of a number.
const char* nome(ResultadoCrossDocking r) {
    switch (r) {
    case ResultadoCrossDocking::Alterado: return "Alterado";
    case ResultadoCrossDocking::Inalterado: return "Inalterado";
    case ResultadoCrossDocking::CarregamentoIniciado: return "CarregamentoIniciado";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new outcome is not named here.
    return "?";
}

// Load list 7001 (or the one given) with orders 9001, 9002, 9003 … (or from the first given),
// with the loading and delivery orders given.
RomaneioRota romaneioDoPlano(const QVariant& crossDocking, const QVector<QVariant>& carregamento,
                             const QVector<QVariant>& entrega = {}, qint64 id = 7001, qint64 primeiroPedido = 9001) {
    return romaneio(id, crossDocking, primeiroPedido, carregamento, entrega);
}

class CrossDockingTest : public DatabaseTest {
protected:
    // Both triggers stay in place for the whole suite. A test that updates an order to loading
    // order 99, or updates load list 7999, fails in the database, so keep those two values for the
    // failure test.
    static void SetUpTestSuite() {
        pedidos::criaCadastrosBase();
        // Faults on demand: an order whose loading order becomes 99, and load list 7999 whatever
        // is written to it.
        owner(R"(
CREATE FUNCTION kavro_ven.falha_simulada() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  RAISE EXCEPTION 'falha simulada';
END $$;
CREATE TRIGGER pedido_falha_simulada BEFORE UPDATE ON kavro_ven.pedido
  FOR EACH ROW WHEN (NEW.ordem_carregamento = 99) EXECUTE FUNCTION kavro_ven.falha_simulada();
CREATE TRIGGER romaneio_falha_simulada BEFORE UPDATE ON kavro_ven.romaneio
  FOR EACH ROW WHEN (NEW.sequencial_romaneio = 7999) EXECUTE FUNCTION kavro_ven.falha_simulada();
)");
    }

    void SetUp() override {
        DatabaseTest::SetUp();
        apagaPlanos();
    }

    // The load list's loading orders by order number ("-" for none).
    static QString ordens(qint64 romaneio) {
        // string_agg skips nulls, so without the COALESCE an order with no loading order would
        // vanish and the rest would seem to move up: 2, null, 1 must read "2,-,1".
        return scalar("SELECT string_agg(COALESCE(ordem_carregamento::text, '-'), ',' ORDER BY sequencial_pedido) "
                      "FROM kavro_ven.pedido WHERE sequencial_romaneio = :r",
                      {{"r", romaneio}})
            .toString();
    }

    static QString crossDocking(qint64 romaneio) {
        // A flag never set is told apart from 0, because switching off such a load list must leave
        // the null as it is.
        const QVariant v = scalar("SELECT cross_docking FROM kavro_ven.romaneio WHERE sequencial_romaneio = :r",
                                  {{"r", romaneio}});
        return v.isNull() ? "null" : v.toString();
    }
};

struct CasoSwitch {
    const char* caso;
    bool ativa;
    QVariant crossDockingAntes;
    QVector<QVariant> carregamento;
    // May be left empty: romaneio() then gives each order a null delivery order.
    QVector<QVariant> entrega;
    ResultadoCrossDocking resultado;
    QString ordensDepois;
    QString crossDockingDepois;
};

// Switching off gives 1 to the order that was loaded last. With 2,3,1 the second order gets 1, the
// first 2 and the third 3, hence "2,1,3". A null counts as the highest, so 2,null,1 ends the same
// way, and a tie goes to the lower order number: 1,1,2 becomes "2,3,1". Switching on copies even a
// null, and copies again when already on.
TEST_F(CrossDockingTest, OrdensDeCarregamentoDeCadaTroca) {
    const QVariant nulo;
    const CasoSwitch casos[] = {
        {"desligar 1,2,3 inverte", false, 1, {1, 2, 3}, {}, ResultadoCrossDocking::Alterado, "3,2,1", "0"},
        {"desligar 2,3,1", false, 1, {2, 3, 1}, {}, ResultadoCrossDocking::Alterado, "2,1,3", "0"},
        {"desligar: sem ordem carrega primeiro", false, 1, {2, nulo, 1}, {}, ResultadoCrossDocking::Alterado,
         "2,1,3", "0"},
        {"desligar: empate segue o número do pedido", false, 1, {1, 1, 2}, {}, ResultadoCrossDocking::Alterado,
         "2,3,1", "0"},
        {"desligar 10002,10001 passa pelo deslocamento", false, 1, {10002, 10001}, {},
         ResultadoCrossDocking::Alterado, "1,2", "0"},
        {"desligar o que está desligado não muda", false, 0, {1, 2, 3}, {}, ResultadoCrossDocking::Inalterado,
         "1,2,3", "0"},
        {"desligar o que nunca foi ligado não muda", false, nulo, {1, 2, 3}, {}, ResultadoCrossDocking::Inalterado,
         "1,2,3", "null"},
        {"ligar copia a entrega 5,1,3", true, 0, {1, 2, 3}, {5, 1, 3}, ResultadoCrossDocking::Alterado, "5,1,3", "1"},
        {"ligar com cross docking nulo", true, nulo, {1, 2}, {2, 1}, ResultadoCrossDocking::Alterado, "2,1", "1"},
        {"ligar copia entrega vazia", true, 0, {1, 2}, {nulo, 4}, ResultadoCrossDocking::Alterado, "-,4", "1"},
        {"ligar de novo copia a entrega outra vez", true, 1, {9, 9}, {2, 1}, ResultadoCrossDocking::Alterado,
         "2,1", "1"},
    };
    for (const CasoSwitch& c : casos) {
        SCOPED_TRACE(c.caso);
        // SetUp runs once per test and not once per case, so the previous case's plan 700 and its
        // orders must go before the same ids are inserted.
        apagaPlanos();
        inserePlano(700, 1, {romaneioDoPlano(c.crossDockingAntes, c.carregamento, c.entrega)});
        const ResultadoCrossDocking r =
            c.ativa ? routing::ativaCrossDocking(7001) : routing::desativaCrossDocking(7001);
        EXPECT_STREQ(nome(r), nome(c.resultado));
        EXPECT_EQ(ordens(7001), c.ordensDepois);
        EXPECT_EQ(crossDocking(7001), c.crossDockingDepois);
    }
}

// A second reversal would turn 3,2,1 back into 1,2,3; the flag, already 0, is what stops it.
TEST_F(CrossDockingTest, DesligarDuasVezesNaoDesfazAPrimeira) {
    inserePlano(700, 1, {romaneioDoPlano(1, {1, 2, 3})});
    EXPECT_STREQ(nome(routing::desativaCrossDocking(7001)), "Alterado");
    EXPECT_EQ(ordens(7001), "3,2,1");
    EXPECT_STREQ(nome(routing::desativaCrossDocking(7001)), "Inalterado");
    EXPECT_EQ(ordens(7001), "3,2,1");
}

TEST_F(CrossDockingTest, CarregamentoIniciadoRecusaAsDuasTrocas) {
    for (bool ativa : {true, false}) {
        SCOPED_TRACE(ativa ? "ligar" : "desligar");
        apagaPlanos();
        // The flag starts opposite to the switch under test, so only the started loading can
        // refuse it, and the delivery orders differ from the loading orders, so a copy would show.
        inserePlano(700, 1, {romaneioDoPlano(ativa ? 0 : 1, {1, 2, 3}, {5, 1, 3})});
        // One order with a lot is enough to block the switch for the whole load list.
        iniciaCarregamento(9002);
        const ResultadoCrossDocking r = ativa ? routing::ativaCrossDocking(7001) : routing::desativaCrossDocking(7001);
        EXPECT_STREQ(nome(r), "CarregamentoIniciado");
        EXPECT_EQ(ordens(7001), "1,2,3");
        EXPECT_EQ(crossDocking(7001), ativa ? "0" : "1");
    }
}

TEST_F(CrossDockingTest, SoOsPedidosDoRomaneioMudam) {
    // Its delivery orders 8,7 differ from its loading orders 1,2, so a switch that reached beyond
    // load list 7001 would be seen, whether it copied or reversed.
    RomaneioRota outro{.id = 7002, .crossDocking = 1, .veiculo = 72,
                       .pedidos = {{.id = 9101, .ordemCarregamento = 1, .ordemEntrega = 8},
                                   {.id = 9102, .ordemCarregamento = 2, .ordemEntrega = 7}}};
    inserePlano(700, 1, {romaneioDoPlano(1, {1, 2, 3}, {6, 5, 4}), outro});
    routing::desativaCrossDocking(7001);
    EXPECT_EQ(ordens(7002), "1,2");
    routing::ativaCrossDocking(7001);
    EXPECT_EQ(ordens(7001), "6,5,4");
    EXPECT_EQ(ordens(7002), "1,2");
    EXPECT_EQ(crossDocking(7002), "1");
}

TEST_F(CrossDockingTest, TrocaGravadaNaHoraEVistaPorOutraSessao) {
    inserePlano(700, 1, {romaneioDoPlano(0, {1, 2, 3}, {5, 1, 3})});
    routing::ativaCrossDocking(7001);
    EXPECT_FALSE(platform::Session::inTransaction());
    // PostgreSQL shows another session only committed rows, so reading the new values here proves
    // that the switch did not leave them pending.
    QSqlDatabase outra = TestDatabase::instance().openOwnerSession("outra_sessao_cross_docking");
    QSqlQuery q(outra);
    ASSERT_TRUE(q.exec("SELECT cross_docking, (SELECT string_agg(ordem_carregamento::text, ',' ORDER BY "
                       "sequencial_pedido) FROM kavro_ven.pedido WHERE sequencial_romaneio = 7001) "
                       "FROM kavro_ven.romaneio WHERE sequencial_romaneio = 7001"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), "5,1,3");
}

// The load list is written first and the orders after it (on) or the orders first and the load
// list last (off): a failure in the block's last statement leaves nothing of its first.
TEST_F(CrossDockingTest, ErroDoBancoDesfazOBlocoInteiro) {
    // 99 is planted as a delivery order, which the trigger does not look at; it fires only when
    // switching on copies the value into the loading order of 9002.
    inserePlano(700, 1, {romaneioDoPlano(0, {1, 2, 3}, {4, 99, 2})});
    // Load list 7999 can be inserted because its trigger acts on updates only. Its orders start at
    // 9201 to keep clear of 9001 to 9003.
    inserePlano(701, 1, {romaneioDoPlano(1, {1, 2, 3}, {}, 7999, 9201)});

    try {
        routing::ativaCrossDocking(7001);
        ADD_FAILURE() << "the failed block was reported as done";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("falha simulada")) << e.message().toStdString();
    }
    EXPECT_EQ(crossDocking(7001), "0");
    EXPECT_EQ(ordens(7001), "1,2,3");

    // The orders are already 3,2,1 inside the block when the load list's update fails, so reading
    // 1,2,3 afterwards shows the rollback.
    EXPECT_THROW(routing::desativaCrossDocking(7999), DbError);
    EXPECT_EQ(crossDocking(7999), "1");
    EXPECT_EQ(ordens(7999), "1,2,3");
    EXPECT_FALSE(platform::Session::inTransaction());
}

TEST_F(CrossDockingTest, SituacaoDoRomaneioComoEstaGravada) {
    // A null flag must be reported as 0. Load list 7002 has two orders, each with one item and one
    // lot, which gives a count of 2.
    inserePlano(700, 1, {romaneioDoPlano(QVariant(), {1, 2}), RomaneioRota{.id = 7002, .crossDocking = 1,
                                                                   .pedidos = {{.id = 9101}, {.id = 9102}}}});
    iniciaCarregamento(9101);
    iniciaCarregamento(9102);
    EXPECT_EQ(routing::situacaoRomaneio(7001).crossDocking, 0);
    EXPECT_EQ(routing::situacaoRomaneio(7001).carregamentoIniciado, 0);
    EXPECT_EQ(routing::situacaoRomaneio(7002).crossDocking, 1);
    EXPECT_EQ(routing::situacaoRomaneio(7002).carregamentoIniciado, 2);
}

}  // namespace
}  // namespace kavro::test
