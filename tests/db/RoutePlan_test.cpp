// pkg_romaneio: undoing an imported route plan and renumbering a load list's orders.
#include <gtest/gtest.h>

#include "db/DbTestSupport.h"

using namespace kavro::test::db;

namespace {

// One company, one customer and three orders placed by plan 500 on load list 700, the load list
// carrying a toll expense; plan 501 is an unrelated plan that must never be touched.
class RoutePlan : public ::testing::Test {
protected:
    // Used for the calls under test and for most fixture rows. The switch table is written through
    // owner() instead, because the application's login may only read it.
    QSqlDatabase s = app("romaneio");

    // These rows are the parents that the orders and items of SetUp refer to by key. They are
    // inserted once and TearDown leaves them in place.
    static void SetUpTestSuite() {
        QSqlDatabase s = app("romaneio");
        for (const char* sql : {
                 "INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'EMPRESA')",
                 "INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social) VALUES (10, 'CLIENTE')",
                 "INSERT INTO kavro_fin.representante (codigo_representante) VALUES (20)",
                 "INSERT INTO kavro_ven.categoria_pedido (id_categoria_pedido) VALUES (30)",
                 "INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto) VALUES (40, 'P40')"})
            run(s, sql);
    }

    void SetUp() override {
        // Reset here as well as in TearDown, so that a switch left on by an interrupted run cannot
        // make the undo refuse.
        run(owner(), "UPDATE kavro_ven.desfazer_roteirizados_teste SET recusar = false, motivo = NULL");
        run(s, "INSERT INTO kavro_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, situacao) "
               "VALUES (500, 1, 'F'), (501, 1, 'F')");
        run(s, "INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, expedido, em_expedicao) "
               "VALUES (700, 1, 0, 0), (701, 1, 0, 0)");
        for (int pedido : {1001, 1002, 1003, 1004}) {
            // Order 1004 is the outsider: it sits on load list 701 and belongs to plan 501.
            int romaneio = pedido == 1004 ? 701 : 700;
            // The loading order starts as NULL, so a number found there later was written by the
            // routine under test.
            run(s, "INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, "
                   "codigo_representante, id_categoria_pedido, sequencial_romaneio, usuario_inclusao_romaneio, "
                   "data_inclusao_romaneio, ordem_carregamento) VALUES (?, 1, 10, 20, 30, ?, 'kavro_app', "
                   "kavro.sysdate(), NULL)",
                {pedido, romaneio});
            // The item's key is the order's key times ten: order 1002 gets item 10020, which the
            // case with loading lots refers to.
            run(s, "INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto) "
                   "VALUES (?, ?, 40)", {pedido * 10, pedido});
        }
        // Plan 500 loads 1003 first, then 1001, then 1002.
        const int ordem[][2] = {{1001, 2}, {1002, 3}, {1003, 1}};
        // The positions follow neither the order numbers nor the order of insertion, so a
        // renumbering that ignored the plan would give 1001 position 1 instead of 2.
        for (auto [pedido, posicao] : ordem)
            run(s, "INSERT INTO kavro_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido, "
                   "id_retorno_roteirizador, codigo_empresa, sequencial_pedido, ordem_carregamento) "
                   "VALUES (nextval('kavro_ven.sq_retorno_roteirizador_pedido'), 500, 1, ?, ?)", {pedido, posicao});
        run(s, "INSERT INTO kavro_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido, "
               "id_retorno_roteirizador, codigo_empresa, sequencial_pedido, ordem_carregamento) "
               "VALUES (nextval('kavro_ven.sq_retorno_roteirizador_pedido'), 501, 1, 1004, 1)");
        run(s, "INSERT INTO kavro_fro.lancamento_despesa (sequencial_controle, sequencial_romaneio) "
               "VALUES (nextval('kavro_fro.sq_lancamento_despesa'), 700)");
        // The expense's key came from a sequence, so the item finds it again through load list
        // 700.
        run(s, "INSERT INTO kavro_fro.item_lancamento_despesa (sequencial_item_lancamento, sequencial_controle, "
               "sequencial_tipo_despesa) SELECT nextval('kavro_fro.sq_item_lancamento_despesa'), "
               "sequencial_controle, 1 FROM kavro_fro.lancamento_despesa WHERE sequencial_romaneio = 700");
    }

    // Empties the tables from children to parents, since the foreign keys would refuse the other
    // direction. Whole tables are cleared, which also removes what single tests add, such as load
    // list 702, lots and invoices.
    void TearDown() override {
        run(owner(), "UPDATE kavro_ven.desfazer_roteirizados_teste SET recusar = false, motivo = NULL");
        for (const char* sql : {
                 "DELETE FROM kavro_mat.nota_saida", "DELETE FROM kavro_ven.item_pedido_lote",
                 "DELETE FROM kavro_fro.item_lancamento_despesa", "DELETE FROM kavro_fro.lancamento_despesa",
                 "DELETE FROM kavro_ven.retorno_roteirizador_pedido", "DELETE FROM kavro_ven.item_pedido",
                 "DELETE FROM kavro_ven.pedido", "DELETE FROM kavro_ven.romaneio",
                 "DELETE FROM kavro_ven.retorno_roteirizador"})
            run(s, sql);
    }

    // As the main screen calls it: named argument, the plan's id bound as a number.
    void desfazer(double id) {
        // A refused undo is not an SQL error: run returns normally and the reason is left in the
        // plan's inconsistencias column, so a test must look there or at the rows to learn the
        // outcome.
        run(s, "SELECT pkg_romaneio.desfazer_roteirizados(p_id_retorno_roteirizador => ?)", {id});
    }
    int count(const QString& sql) { return scalar(s, sql).toInt(); }
    // Null both when the plan has no reason recorded and when the plan itself is gone; a test that
    // must tell these apart counts the plan's row too.
    QVariant inconsistencias(int plano) {
        return scalar(s, "SELECT inconsistencias FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = ?",
                      {plano});
    }
    // Looks at each kind of row the undo would delete or unlink, apart from the expense's item, so
    // that an undo stopped halfway is noticed too. Valid while load list 700 holds its three
    // orders and the single expense exists.
    void expectNothingUndone() {
        EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = 500"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_romaneio = 700"), 3);
        EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.retorno_roteirizador_pedido WHERE id_retorno_roteirizador = 500"), 3);
        EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio = 700"), 1);
        EXPECT_EQ(count("SELECT count(*) FROM kavro_fro.lancamento_despesa"), 1);
    }
};

TEST_F(RoutePlan, UndoRemovesThePlanItsLoadListsAndUnlinksItsOrders) {
    desfazer(500);
    EXPECT_TRUE(scalar(s, "SELECT 1 FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = 500").isNull());
    EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.retorno_roteirizador_pedido WHERE id_retorno_roteirizador = 500"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio = 700"), 0);
    // The orders themselves survive; what goes is their link to the load list, with the user and
    // date recorded for it. A count of 3 means that all three columns were cleared on all three
    // orders.
    EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_pedido IN (1001, 1002, 1003) "
                    "AND sequencial_romaneio IS NULL AND usuario_inclusao_romaneio IS NULL "
                    "AND data_inclusao_romaneio IS NULL"), 3);
    EXPECT_EQ(count("SELECT count(*) FROM kavro_fro.lancamento_despesa"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM kavro_fro.item_lancamento_despesa"), 0);
    // The other plan, its load list and its order are untouched.
    EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = 501"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_pedido = 1004 AND sequencial_romaneio = 701"), 1);
}

TEST_F(RoutePlan, UndoAlsoRemovesLoadListsThatNameThePlan) {
    // Load list 702 has no orders, so it can be found only by the plan it names. List 700 is
    // inserted without naming a plan and is found through its orders, so both ways are needed.
    run(s, "INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, id_retorno_roteirizador) "
           "VALUES (702, 1, 500)");
    desfazer(500);
    EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio IN (700, 702)"), 0);
}

TEST_F(RoutePlan, TestSwitchRefusesWithItsReason) {
    run(owner(), "UPDATE kavro_ven.desfazer_roteirizados_teste SET recusar = true, motivo = 'Recusa de teste.'");
    desfazer(500);
    EXPECT_EQ(inconsistencias(500).toString(), "Recusa de teste.");
    expectNothingUndone();
}

TEST_F(RoutePlan, TestSwitchWithoutReasonStillExplainsTheRefusal) {
    run(owner(), "UPDATE kavro_ven.desfazer_roteirizados_teste SET recusar = true, motivo = NULL");
    desfazer(500);
    // Without a stored reason the wording is left open, but an empty or null text would leave the
    // refusal unexplained.
    EXPECT_FALSE(inconsistencias(500).toString().isEmpty());
    expectNothingUndone();
}

TEST_F(RoutePlan, StartedLoadingOrInvoicesRefuseTheUndo) {
    struct Case { const char* name; const char* setup; const char* undo; const char* reason; };
    // Each setup puts one obstacle in the way and its undo takes it away again, so the reason read
    // can only come from the current case. Lot item 10020 belongs to order 1002, which is on load
    // list 700; hence the number in its message.
    const Case cases[] = {
        {"in shipping", "UPDATE kavro_ven.romaneio SET em_expedicao = 1 WHERE sequencial_romaneio = 700",
         "UPDATE kavro_ven.romaneio SET em_expedicao = 0", "Carregamento já iniciado no romaneio 700."},
        {"shipped", "UPDATE kavro_ven.romaneio SET expedido = 1 WHERE sequencial_romaneio = 700",
         "UPDATE kavro_ven.romaneio SET expedido = 0", "Carregamento já iniciado no romaneio 700."},
        {"loading lots", "INSERT INTO kavro_ven.item_pedido_lote VALUES (1, 10020)",
         "DELETE FROM kavro_ven.item_pedido_lote", "Carregamento já iniciado no romaneio 700."},
        {"invoice", "INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, sequencial_romaneio) VALUES (1, 700)",
         "DELETE FROM kavro_mat.nota_saida", "Romaneio 700 já possui nota fiscal de saída."},
    };
    for (const Case& c : cases) {
        run(s, c.setup);
        desfazer(500);
        EXPECT_EQ(inconsistencias(500).toString(), c.reason) << c.name;
        expectNothingUndone();
        run(s, c.undo);
    }
    desfazer(500);
    // Null alone would not prove success, because a plan still present without a reason gives null
    // too; the count below settles it.
    EXPECT_TRUE(inconsistencias(500).isNull());
    EXPECT_EQ(count("SELECT count(*) FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = 500"), 0);
}

TEST_F(RoutePlan, AFailureWhileDeletingIsARefusalWithTheDatabaseMessage) {
    // A row of another table that references the load list and that the undo does not know.
    run(owner(), "CREATE TABLE public.referencia_romaneio (romaneio bigint REFERENCES kavro_ven.romaneio)");
    run(owner(), "INSERT INTO public.referencia_romaneio VALUES (700)");
    desfazer(500);
    QString reason = inconsistencias(500).toString();
    EXPECT_TRUE(reason.startsWith("Não foi possível desfazer a rota: ")) << reason.toStdString();
    EXPECT_TRUE(reason.contains("referencia_romaneio")) << reason.toStdString();
    // Whatever was deleted or unlinked before the failing statement must be back, while the reason
    // written to the plan stays.
    expectNothingUndone();
    // Dropped before TearDown, whose delete from romaneio would otherwise be refused because of
    // the same reference.
    run(owner(), "DROP TABLE public.referencia_romaneio");
}

TEST_F(RoutePlan, UnknownPlanIsLeftAlone) {
    // An unknown id raises no error, since run would throw, and there is no plan row to hold a
    // reason.
    desfazer(999999);
    expectNothingUndone();
}

TEST_F(RoutePlan, OrdersAreRenumberedInThePlansLoadingOrder) {
    // The argument is the load list, not the plan; the positions are looked up from the plan's
    // rows for its orders.
    run(s, "SELECT pkg_romaneio.ajusta_sequencia_pedidos(?)", {700.0});
    // Each text is order, loading position and delivery position: 1003 is first in plan 500 and
    // becomes 1003:1:1. Both columns receive the same number.
    EXPECT_EQ(column(s, "SELECT sequencial_pedido || ':' || ordem_carregamento || ':' || ordem_entrega "
                        "FROM kavro_ven.pedido WHERE sequencial_romaneio = 700 ORDER BY sequencial_pedido"),
              QStringList({"1001:2:2", "1002:3:3", "1003:1:1"}));
    // Plan 501 gives order 1004 position 1, but it is on load list 701, so renumbering 700 must
    // leave it NULL.
    EXPECT_TRUE(scalar(s, "SELECT ordem_carregamento FROM kavro_ven.pedido WHERE sequencial_pedido = 1004").isNull());
}

TEST_F(RoutePlan, OrdersWithoutAPlanRowFollowThePlannedOnes) {
    // Order 1003 was first in the plan. Without its plan row it moves behind 1001 and 1002, which
    // keep their planned sequence.
    run(s, "DELETE FROM kavro_ven.retorno_roteirizador_pedido WHERE sequencial_pedido = 1003");
    run(s, "SELECT pkg_romaneio.ajusta_sequencia_pedidos(700)");
    EXPECT_EQ(column(s, "SELECT sequencial_pedido FROM kavro_ven.pedido WHERE sequencial_romaneio = 700 "
                        "ORDER BY ordem_carregamento"),
              QStringList({"1001", "1002", "1003"}));
}

}  // namespace
