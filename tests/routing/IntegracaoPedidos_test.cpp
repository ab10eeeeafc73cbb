// The recording of sent orders and customers, the key list of ticked orders, and the Visilog
// customer state.
#include "routing/export/IntegracaoPedidos.h"

#include "platform/Errors.h"
#include "routing/ExportFixture.h"
#include "support/DatabaseTest.h"

namespace kavro::test {
namespace {

using namespace exportacao;
using namespace routing;

// Checks against the database what is stored when a list of exported orders or customers is
// recorded, and which order numbers the ticked rows put into the key table. Most tests build a
// list with the helper, pass it to the recording function and read the stored row back as one
// "state|integration|file" string. The master records are created once for the suite, while the
// integration rows are cleared before each test, since several tests count the whole table.
// Failures are checked as carefully as successes, because a list is recorded whole or not at all.
class IntegracaoPedidosTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() { criaCadastros(); }
    void SetUp() override {
        DatabaseTest::SetUp();
        apagaIntegracao();
    }

    // The list takes ownership of the record and is keyed by the number exactly as given, leading
    // blanks included. The integration state is "E" throughout, which is why the expected rows
    // read "L|E|...".
    static void adicionaPedido(ListaPedidosRoteirizador& lista, const QString& numero, const QString& situacao) {
        auto p = std::make_unique<TPedidoRoteirizador>();
        p->FNumeroPedido = numero;
        p->FSituacaoPedido = situacao;
        p->FSituacaoIntegracao = "E";
        lista.adiciona(numero, std::move(p));
    }

    // A NULL in one of the three columns makes the whole concatenation NULL, so an empty result
    // means either no row or a row with a NULL. The test of empty states therefore reads its
    // column with COALESCE.
    static QString linhaIntegracao(qint64 pedido) {
        return scalar("SELECT situacao_pedido || '|' || situacao_integracao || '|' || nome_arquivo "
                      "FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = :p",
                      {{"p", pedido}})
            .toString();
    }
    // Reads the sequence without drawing from it. The name is joined to the text because an object
    // name cannot be a bound parameter.
    static qint64 sequencia(const QString& nome) {
        return scalar("SELECT last_value FROM " + nome).toLongLong();
    }
};

TEST_F(IntegracaoPedidosTest, InsertsThenUpdatesOneRowPerOrderDrawingAValueEachTime) {
    ListaPedidosRoteirizador lista;
    // The number is padded to 15 positions here and comes bare in the second run below; both must
    // lead to the same row.
    adicionaPedido(lista, "           9001", "L");
    adicionaPedido(lista, "           9002", "L");
    int refrescos = 0;
    // A value is drawn instead of reading last_value, because a sequence never used already shows
    // 1 as its last value and its first draw is also 1. Measured from there, three draws would
    // look like two.
    const qint64 antes = scalar("SELECT nextval('kavro_ven.sq_pedido_integracao')").toLongLong();
    atualizaPedidoIntegracao(lista, "PED14122026_175436.txt", [&] { ++refrescos; });
    EXPECT_EQ(linhaIntegracao(9001), "L|E|PED14122026_175436.txt");
    EXPECT_EQ(linhaIntegracao(9002), "L|E|PED14122026_175436.txt");
    // The callback runs once for the call, not once for each of the two orders.
    EXPECT_EQ(refrescos, 1);
    const qint64 id9001 = scalar("SELECT id_pedido_integracao FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = 9001").toLongLong();

    ListaPedidosRoteirizador denovo;
    adicionaPedido(denovo, "9001", "C");
    atualizaPedidoIntegracao(denovo, "outro.txt");
    EXPECT_EQ(linhaIntegracao(9001), "C|E|outro.txt");
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = 9001").toInt(), 1);
    // The second run updates the row in place: state and file change, while the identifier drawn
    // by the first run stays. The value drawn by the second run is the one not stored.
    EXPECT_EQ(scalar("SELECT id_pedido_integracao FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = 9001").toLongLong(), id9001);
    // Three orders recorded, three values drawn, one of them not stored.
    EXPECT_EQ(sequencia("kavro_ven.sq_pedido_integracao") - antes, 3);
}

// The states go to the server as one array literal: quotes, backslashes, commas and braces
// arrive as typed, and an empty state is NULL.
TEST_F(IntegracaoPedidosTest, StatesWithTheArraysOwnCharactersAreRecordedAsTyped) {
    ListaPedidosRoteirizador lista;
    adicionaPedido(lista, "9001", "a\"b");
    // The word NULL inside a longer text must stay text, and the comma must not split the state in
    // two, which would shift the states of the orders after it.
    adicionaPedido(lista, "9002", "c\\d,{x} NULL");
    adicionaPedido(lista, "9003", "");
    atualizaPedidoIntegracao(lista, "ARQ.txt");
    // The marker tells a stored NULL from an empty string, which toString would show alike.
    const auto situacao = [](qint64 pedido) {
        return scalar("SELECT COALESCE(situacao_pedido, '<nulo>') FROM kavro_ven.pedido_integracao "
                      "WHERE sequencial_pedido = :p", {{"p", pedido}}).toString();
    };
    EXPECT_EQ(situacao(9001), "a\"b");
    EXPECT_EQ(situacao(9002), "c\\d,{x} NULL");
    EXPECT_EQ(situacao(9003), "<nulo>");
}

TEST_F(IntegracaoPedidosTest, FileNameIsCutTo100ForOrdersAndKeptWholeForCustomers) {
    // 8 characters of folder, 120 of name and 4 of extension make 132. The order row keeps the
    // first 100, the folder and 92 of the x's, while the customer row below keeps all 132.
    const QString longo = "/export/" + QString(120, u'x') + ".txt";
    ListaPedidosRoteirizador pedidos;
    adicionaPedido(pedidos, "9003", "L");
    atualizaPedidoIntegracao(pedidos, longo);
    EXPECT_EQ(scalar("SELECT nome_arquivo FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = 9003").toString(),
              longo.left(100));

    ListaClientesRastreador clientes;
    auto c = std::make_unique<TClienteRastreador>();
    c->FCNPJ = "201";
    c->FSituacaoIntegracao = "E";
    clientes.adiciona("201", std::move(c));
    atualizaClienteIntegracao(clientes, longo);
    EXPECT_EQ(scalar("SELECT situacao_integracao || '|' || nome_arquivo FROM kavro_ven.cliente_integracao "
                     "WHERE codigo_cliente = 201").toString(),
              "E|" + longo);
}

// The recording function takes lists of different record types, and the order number sits in a
// different field in each: FDocumento in one, FNumeroPedido in the other. The second record also
// has a padded number under a bare key, and still ends up as order 9002.
TEST_F(IntegracaoPedidosTest, OtherRecordKindsGiveTheirOrderNumber) {
    ListaPedidosRastreador visilog;
    auto v = std::make_unique<TPedidoRastreador>();
    v->FDocumento = "9001";
    v->FSituacaoPedido = "L";
    v->FSituacaoIntegracao = "E";
    visilog.adiciona("9001", std::move(v));
    atualizaPedidoIntegracao(visilog, "PED.xls");
    ListaPedidosRoadnet roadnet;
    auto r = std::make_unique<TPedidoRoadnet>();
    r->FNumeroPedido = "           9002";
    r->FSituacaoPedido = "L";
    r->FSituacaoIntegracao = "E";
    roadnet.adiciona("9002", std::move(r));
    atualizaPedidoIntegracao(roadnet, "/x/Pedidos.txt");
    EXPECT_EQ(linhaIntegracao(9001), "L|E|PED.xls");
    EXPECT_EQ(linhaIntegracao(9002), "L|E|/x/Pedidos.txt");
}

// The valid 9001 comes first in both lists and must still be absent afterwards: one refused order
// undoes the whole list. The callback runs even though the call throws.
TEST_F(IntegracaoPedidosTest, AFailureRecordsNoneOfTheListAndStillRefreshes) {
    ListaPedidosRoteirizador lista;
    adicionaPedido(lista, "9001", "L");
    adicionaPedido(lista, "777777", "L");  // no such order: the database refuses it
    int refrescos = 0;
    EXPECT_THROW(atualizaPedidoIntegracao(lista, "PED.txt", [&] { ++refrescos; }), DbError);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido_integracao").toInt(), 0);
    EXPECT_EQ(refrescos, 1);

    ListaPedidosRoteirizador textoInvalido;
    adicionaPedido(textoInvalido, "9001", "L");
    // This number cannot be converted, so the error is an AppError about the text and not a
    // refusal by a database constraint.
    adicionaPedido(textoInvalido, "90x2", "L");
    EXPECT_THROW(atualizaPedidoIntegracao(textoInvalido, "PED.txt"), AppError);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido_integracao").toInt(), 0);
}

// Unlike a failure, which still refreshes once, an empty list returns without calling back.
TEST_F(IntegracaoPedidosTest, AnEmptyListRecordsNothingAndDoesNotRefresh) {
    ListaPedidosRoteirizador vazia;
    int refrescos = 0;
    atualizaPedidoIntegracao(vazia, "PED.txt", [&] { ++refrescos; });
    EXPECT_EQ(refrescos, 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido_integracao").toInt(), 0);
}

TEST_F(IntegracaoPedidosTest, KeyListHoldsTheTickedRowsAmongThoseGiven) {
    // The 5 under key 1 stands for what an earlier run left behind and must vanish with the first
    // load. The 31 belongs to key 2 and must survive both loads.
    exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 5), (2, 31)");
    platform::DataSet pendentes;
    abrePendentes(pendentes, {{.pedido = 9001}, {.pedido = 9002, .selecionado = 0}, {.pedido = 9003}});
    // Ordered by number, so the comparison does not depend on the order of insertion.
    auto chave1 = [&] {
        QList<qint64> numeros;
        platform::Query q("SELECT numero FROM kavro.clausula_in WHERE chave = 1 ORDER BY numero");
        q.exec();
        while (q.next()) numeros << q.value(0).toLongLong();
        return numeros;
    };
    EXPECT_EQ(carregaPedidosSelecionados(pendentes), 2);
    EXPECT_EQ(chave1(), (QList<qint64>{9001, 9003}));
    // Only the rows the grid shows count.
    EXPECT_EQ(carregaPedidosSelecionados(pendentes, QVector<int>{2, 1}), 1);
    // Rows 2 and 1 are 9003, ticked, and 9002, not ticked, so only 9003 goes in. Row 0 is ticked
    // but not among the rows given. The 9001 of the first load is gone too: each load replaces the
    // key's content and does not add to it.
    EXPECT_EQ(chave1(), (QList<qint64>{9003}));
    // Other keys are left alone.
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 2").toInt(), 1);
}

// Were the key left as it was, the queries that read it would pick up the orders of the previous
// selection.
TEST_F(IntegracaoPedidosTest, AClosedOrEmptyListStillClearsTheKey) {
    exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 5)");
    platform::DataSet fechada;
    EXPECT_EQ(carregaPedidosSelecionados(fechada), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 1").toInt(), 0);

    // Put back because the first call has just removed it; without it the second half would pass
    // even if nothing were cleared.
    exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 5)");
    platform::DataSet vazia;
    // The false condition gives an open data set with both columns and no rows, a different case
    // from the one never opened above.
    vazia.setSql("SELECT 1 AS SELECIONADO, 1::bigint AS SEQUENCIAL_PEDIDO WHERE false");
    vazia.open();
    EXPECT_EQ(carregaPedidosSelecionados(vazia), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 1").toInt(), 0);
}

// Three outcomes: no integration row gives "I", a row in state P gives "A", and a row in state E
// gives no code at all. Callers must be ready for the empty optional.
TEST_F(IntegracaoPedidosTest, VisilogCustomerStateByItsIntegrationRow) {
    EXPECT_EQ(situacaoClienteIntegracao(200), std::nullopt);
    EXPECT_EQ(idEntradaClienteVisilog(200), QString("I"));
    // The values go in by position, so a change in the table's column order breaks this insert.
    owner("INSERT INTO kavro_ven.cliente_integracao VALUES (1, 200, 'P', 'CLI.xls'), (2, 201, 'E', 'CLI.xls')");
    EXPECT_EQ(situacaoClienteIntegracao(200), QString("P"));
    EXPECT_EQ(idEntradaClienteVisilog(200), QString("A"));
    EXPECT_EQ(situacaoClienteIntegracao(201), QString("E"));
    EXPECT_EQ(idEntradaClienteVisilog(201), std::nullopt);
}

TEST_F(IntegracaoPedidosTest, AFilePublishedUnderAnotherNameIsRecordedUnderItForTheRunsOrdersOnly) {
    // 9001 went out earlier in a file of the same name (since moved away by the planner).
    ListaPedidosRoteirizador anterior;
    // 9001 and the two orders of the run are all recorded under the same file name, so the name
    // alone cannot tell them apart. The correction has to be limited to the orders in the list it
    // receives, or 9001 would point to a file it was never in.
    adicionaPedido(anterior, "9001", "L");
    atualizaPedidoIntegracao(anterior, "/exp/REMESSA_PEDIDO-14-12-2026.txt");
    ListaPedidosRoteirizador execucao;
    adicionaPedido(execucao, "           9002", "L");
    adicionaPedido(execucao, "           9003", "L");
    atualizaPedidoIntegracao(execucao, "/exp/REMESSA_PEDIDO-14-12-2026.txt");
    // The arguments are the run's orders, the name recorded so far and the name the file was
    // published under.
    corrigeArquivoIntegracao(execucao, "/exp/REMESSA_PEDIDO-14-12-2026.txt", "/exp/REMESSA_PEDIDO-14-12-2026_1.txt");
    EXPECT_EQ(linhaIntegracao(9001), "L|E|/exp/REMESSA_PEDIDO-14-12-2026.txt");
    EXPECT_EQ(linhaIntegracao(9002), "L|E|/exp/REMESSA_PEDIDO-14-12-2026_1.txt");
    EXPECT_EQ(linhaIntegracao(9003), "L|E|/exp/REMESSA_PEDIDO-14-12-2026_1.txt");
}

}  // namespace
}  // namespace kavro::test
