// The main screen's list queries on a small fixture: which orders each list holds, and the
// weight, volume and value worked out by hand from the item rules.
#include "routing/screen/ConsultasPedidos.h"

#include "platform/DataSet.h"
#include "routing/FixturePedidos.h"
#include "support/DatabaseTest.h"

#include <QDate>
#include <functional>

namespace kavro::test {
namespace {

using namespace pedidos;
using platform::DataSet;

// Every test starts from the same settings and then changes one thing. The list SQL is built by
// the routing functions and run against the test database, so a test covers the query text and the
// data together. `lista` answers which orders a query returns, while `abre` keeps the rows open so
// that a test can read their columns.
class ConsultasPedidosTest : public DatabaseTest {
protected:
    // Runs once for the whole suite, so these base records are shared by all the tests. A test
    // that changes one of them has to rely on `SetUp` to put it back.
    static void SetUpTestSuite() { criaCadastrosBase(); }
    // The base class goes first, then the orders and the settings are reset. A test therefore
    // starts with the date filter 'E', no production parameters and no customer tied to a delivery
    // window, whatever the previous test left behind.
    void SetUp() override {
        DatabaseTest::SetUp();
        apagaPedidos();
        owner("UPDATE kavro_ven.parametros SET roteirizar_pedidos_filtro = 'E'");
        owner("DELETE FROM kavro_pcp.parametros");
        owner("UPDATE kavro_fin.cliente SET id_janela_entrega = NULL");
    }

    // Opens one list for company 1, May 2024, and the given delivery window.
    static QList<qint64> lista(const QString& sql, qint64 janela = 0, int empresa = 1) {
        // The data set is local, so each call runs the query afresh and returns only the order
        // numbers. Calling it three times with different SQL compares the three lists over the
        // same data.
        DataSet ds;
        ds.setSql(sql);
        ds.setParam("CODIGO_EMPRESA", empresa);
        ds.setParam("DATA_INICIAL", QDate(2024, 5, 1));
        // The end date is passed as a plain day and must count as part of the period: an order
        // issued on 2024-05-31 is expected in the list, and one from 2024-04-30 is not.
        ds.setParam("DATA_FINAL", QDate(2024, 5, 31));
        ds.setParam("ID_JANELA_ENTREGA", janela);
        ds.open();
        QList<qint64> pedidos;
        // The ids are kept in the order the query returned them. Callers here only ask whether one
        // id is present, so neither the sorting nor other rows affect the result.
        for (int r = 0; r < ds.rowCount(); ++r) pedidos << ds.value(r, "SEQUENCIAL_PEDIDO").toLongLong();
        return pedidos;
    }

    // Fills a data set owned by the caller, because the column checks need the rows after this
    // returns. Company 1, May 2024 and window 0 are fixed, so an order meant to be found must fit
    // all three. The returned pointer is the argument itself and carries no ownership.
    static DataSet* abre(DataSet& ds, const QString& sql) {
        ds.setSql(sql);
        ds.setParam("CODIGO_EMPRESA", 1);
        ds.setParam("DATA_INICIAL", QDate(2024, 5, 1));
        ds.setParam("DATA_FINAL", QDate(2024, 5, 31));
        ds.setParam("ID_JANELA_ENTREGA", 0);
        ds.open();
        return &ds;
    }
};

// One order and where it must be listed.
struct Caso {
    const char* nome;
    // Changes the order in memory before it is inserted, starting from the fixture's defaults. A
    // case therefore states only the fields that make it different.
    std::function<void(PedidoTeste&)> pedido;
    std::function<void()> preparo;  // company parameters, customer window, integration row, items
    qint64 janela;                  // the window asked for (0 = every window)
    // The expected presence in each list. All three false means that the order appears nowhere,
    // and no case expects more than one list: a blocked order that was already sent counts as
    // sent, not as inconsistent.
    bool pendente, inconsistente, enviado;
};

// Every case reuses this id, which works only because the orders are deleted before each case.
constexpr qint64 kPedido = 5001;
// Sets no label, which is what makes an order eligible: the lists need at least one item without a
// label, and an empty label counts as none.
const ItemTeste kItemLivre{.id = 1, .produto = 1};

void itemLivre() { insereItem(kPedido, kItemLivre); }
// The item comes along because an integration row alone would not put the order in the sent list.
// `situacaoPedido` is stored on the integration row and is separate from the order's own status,
// so a case can have an order that is now 'C' while its row still says 'L'. With 'P' instead of
// 'E' in `integracao`, the order is in none of the lists.
void comIntegracao(const QString& integracao, const QString& situacaoPedido) {
    itemLivre();
    insereIntegracao(kPedido, integracao, situacaoPedido);
}
// Chooses which date the period is compared with: the cases use 'E' for issue, 'F' for billing and
// 'T' for delivery. The update has no WHERE, so it changes every parameter row and must be undone
// before the next case. The letter goes straight into the SQL text, so pass only literals.
void filtro(const char* letra) { owner(QString("UPDATE kavro_ven.parametros SET roteirizar_pedidos_filtro = '%1'").arg(letra)); }
// Inserts rather than updates, so it counts on the table having been emptied first. Having no row
// at all is the starting state, and 0 covers the row that exists with the option turned off.
void producaoEncomenda(int valor) {
    owner(QString("INSERT INTO kavro_pcp.parametros (codigo_empresa, utiliza_producao_encomenda) VALUES (1, %1)").arg(valor));
}
// Touches customer 100 only, so it has an effect just on orders delivered to that customer.
void janelaCliente(int janela) {
    owner(QString("UPDATE kavro_fin.cliente SET id_janela_entrega = %1 WHERE codigo_cliente = 100").arg(janela));
}
// For cases that keep the default order and differ only in their settings, items or integration
// row.
auto sem = [](PedidoTeste&) {};

// Each row gives the name, the change to the order, the preparation, the window asked for, and
// then the pending, inconsistent and sent expectations. Rows don't depend on each other, so they
// can be added or moved freely. A new row should differ from an accepted order in one respect
// where possible, so that a failure points to a single rule.
const Caso kCasos[] = {
    {"aguardando rota, fechado, item sem rótulo", sem, itemLivre, 0, true, false, false},
    {"não fechado", [](PedidoTeste& p) { p.fechado = 0; }, itemLivre, 0, false, false, false},
    {"fechado vazio", [](PedidoTeste& p) { p.fechado = QVariant(); }, itemLivre, 0, false, false, false},
    {"outra situação", [](PedidoTeste& p) { p.situacao = "A"; }, itemLivre, 0, false, false, false},
    {"bloqueado na SEFAZ", [](PedidoTeste& p) { p.sintegra = "B"; }, itemLivre, 0, false, true, false},
    {"habilitado na SEFAZ", [](PedidoTeste& p) { p.sintegra = "H"; }, itemLivre, 0, true, false, false},
    {"não consultado", [](PedidoTeste& p) { p.sintegra = "N"; }, itemLivre, 0, true, false, false},
    {"enviado", sem, [] { comIntegracao("E", "L"); }, 0, false, false, true},
    {"enviado e bloqueado depois", [](PedidoTeste& p) { p.sintegra = "B"; }, [] { comIntegracao("E", "L"); }, 0,
     false, false, true},
    {"linha de integração a reenviar", sem, [] { comIntegracao("P", "L"); }, 0, false, false, false},
    {"cancelado depois de enviado", [](PedidoTeste& p) { p.situacao = "C"; }, [] { comIntegracao("E", "L"); }, 0,
     false, false, true},
    {"cancelado já ao ser enviado", [](PedidoTeste& p) { p.situacao = "C"; }, [] { comIntegracao("E", "C"); }, 0,
     false, false, true},
    {"cancelado nunca enviado", [](PedidoTeste& p) { p.situacao = "C"; }, itemLivre, 0, false, false, false},
    {"recusado enviado", [](PedidoTeste& p) { p.situacao = "R"; }, [] { comIntegracao("E", "L"); }, 0, false, false,
     true},
    {"recusado nunca enviado", [](PedidoTeste& p) { p.situacao = "R"; }, itemLivre, 0, false, false, false},
    {"todos os itens com rótulo", sem,
     [] {
         // Both items are labelled, so no item is left to qualify the order for any list.
         insereItem(kPedido, {.id = 1, .rotulo = "R1"});
         insereItem(kPedido, {.id = 2, .rotulo = "R2"});
     },
     0, false, false, false},
    {"todos os itens com rótulo, enviado", sem,
     [] {
         // The label rule also applies to the sent list: an integration row marked 'E' does not
         // bring back an order whose items are all labelled.
         insereItem(kPedido, {.id = 1, .rotulo = "R1"});
         insereIntegracao(kPedido, "E", "L");
     },
     0, false, false, false},
    {"um item com rótulo e outro sem", sem,
     [] {
         // One unlabelled item is enough to keep the whole order pending, even next to a labelled
         // one.
         insereItem(kPedido, {.id = 1, .rotulo = "R1"});
         insereItem(kPedido, {.id = 2});
     },
     0, true, false, false},
    {"rótulo vazio conta como sem rótulo", sem, [] { insereItem(kPedido, {.id = 1, .rotulo = ""}); }, 0, true, false,
     false},
    {"sem itens", sem, [] {}, 0, false, false, false},
    {"emissão fora do período", [](PedidoTeste& p) { p.emissao = "2024-04-30"; }, itemLivre, 0, false, false, false},
    {"emissão no último dia", [](PedidoTeste& p) { p.emissao = "2024-05-31"; }, itemLivre, 0, true, false, false},
    {"filtro F: faturamento no período",
     [](PedidoTeste& p) {
         // The issue date is moved out of May on purpose, so only the billing date can put the
         // order in the period. The next case does the reverse, with the issue date inside and
         // billing on 2024-06-01.
         p.emissao = "2024-04-01";
         p.faturamento = "2024-05-10";
     },
     [] { filtro("F"), itemLivre(); }, 0, true, false, false},
    {"filtro F: só a emissão no período", [](PedidoTeste& p) { p.faturamento = "2024-06-01"; },
     [] { filtro("F"), itemLivre(); }, 0, false, false, false},
    {"filtro T: entrega no período",
     [](PedidoTeste& p) {
         // Same idea for delivery: with the issue date in April, the order is listed only if the
         // query really compares the delivery date.
         p.emissao = "2024-04-01";
         p.entrega = "2024-05-20";
     },
     [] { filtro("T"), itemLivre(); }, 0, true, false, false},
    {"filtro T: sem data de entrega", sem, [] { filtro("T"), itemLivre(); }, 0, false, false, false},
    {"filtro T: enviado com entrega no período", [](PedidoTeste& p) { p.entrega = "2024-05-20"; },
     [] { filtro("T"), comIntegracao("E", "L"); }, 0, false, false, true},
    {"produção por encomenda, situação vazia", sem, [] { producaoEncomenda(1), itemLivre(); }, 0, true, false,
     false},
    {"produção por encomenda, finalizada", [](PedidoTeste& p) { p.situacaoProducao = "FI"; },
     [] { producaoEncomenda(1), itemLivre(); }, 0, true, false, false},
    {"produção por encomenda, em produção", [](PedidoTeste& p) { p.situacaoProducao = "PR"; },
     [] { producaoEncomenda(1), itemLivre(); }, 0, false, false, false},
    {"produção por encomenda, em produção e bloqueado",
     [](PedidoTeste& p) {
         // An order still in production is kept out of the pending list, but being blocked still
         // places it among the inconsistent ones. The production condition belongs to the pending
         // list and must not be copied to the other.
         p.situacaoProducao = "PR";
         p.sintegra = "B";
     },
     [] { producaoEncomenda(1), itemLivre(); }, 0, false, true, false},
    {"sem produção por encomenda, em produção", [](PedidoTeste& p) { p.situacaoProducao = "PR"; },
     [] { producaoEncomenda(0), itemLivre(); }, 0, true, false, false},
    {"janela do cliente pedida", sem, [] { janelaCliente(2), itemLivre(); }, 2, true, false, false},
    {"outra janela pedida", sem, [] { janelaCliente(2), itemLivre(); }, 3, false, false, false},
    {"janela 0 lista todas", sem, [] { janelaCliente(2), itemLivre(); }, 0, true, false, false},
    {"cliente sem janela, janela pedida", sem, itemLivre, 2, false, false, false},
    {"janela inativa digitada filtra", sem, [] { janelaCliente(9), itemLivre(); }, 9, true, false, false},
    {"bloqueado de outra janela", [](PedidoTeste& p) { p.sintegra = "B"; }, [] { janelaCliente(2), itemLivre(); },
     3, false, false, false},
    {"enviado de outra janela", sem, [] { janelaCliente(2), comIntegracao("E", "L"); }, 3, false, false, false},
    {"de outra empresa", [](PedidoTeste& p) { p.empresa = 2; }, [] { comIntegracao("E", "L"); }, 0, false, false,
     false},
    {"sem representante", [](PedidoTeste& p) { p.representante = QVariant(); }, itemLivre, 0, false, false, false},
    {"sem categoria: só fora dos pendentes", [](PedidoTeste& p) { p.categoria = QVariant(); }, itemLivre, 0, false,
     false, false},
    {"sem categoria e bloqueado", [](PedidoTeste& p) {
         // A missing category removes an order from the pending list only. Together with the
         // block, it shows that the inconsistent list does not require a category.
         p.categoria = QVariant();
         p.sintegra = "B";
     },
     itemLivre, 0, false, true, false},
    {"cliente com estado desconhecido", [](PedidoTeste& p) { p.cliente = 102; }, itemLivre, 0, false, false, false},
    {"cliente de remessa com estado desconhecido",
     [](PedidoTeste& p) {
         // Customer 100 alone would be listed. The order drops out because its remittance
         // customer, 102, has the unknown state, so the state is taken from the customer who
         // receives the goods.
         p.cliente = 100;
         p.clienteRemessa = 102;
     },
     itemLivre, 0, false, false, false},
};

// All the cases run inside one test, so `SetUp` runs once for the whole table and the loop has to
// repeat its resets. The trace adds the case name to a failure, and the non-fatal checks let the
// remaining cases run.
TEST_F(ConsultasPedidosTest, QuemEntraEmCadaLista) {
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.nome);
        apagaPedidos();
        owner("UPDATE kavro_ven.parametros SET roteirizar_pedidos_filtro = 'E'");
        owner("DELETE FROM kavro_pcp.parametros");
        owner("UPDATE kavro_fin.cliente SET id_janela_entrega = NULL");
        // A new object for each case, so that changes made by the previous one don't carry over.
        PedidoTeste pedido;
        pedido.id = kPedido;
        caso.pedido(pedido);
        inserePedido(pedido);
        // Runs after the order is inserted, since most preparations add items or an integration
        // row that refer to it. It also has to follow the resets above, which would otherwise wipe
        // out the parameters it sets.
        caso.preparo();
        // All three lists are queried for every case, so an order that shows up in a second list
        // fails the test as well.
        EXPECT_EQ(lista(routing::sqlPedidosPendentes(), caso.janela).contains(kPedido), caso.pendente);
        EXPECT_EQ(lista(routing::sqlPedidosInconsistentes(), caso.janela).contains(kPedido), caso.inconsistente);
        EXPECT_EQ(lista(routing::sqlPedidosEnviados(), caso.janela).contains(kPedido), caso.enviado);
    }
}

// Each item exercises one branch of the volume, weight and value rules. Products: 1 weighed in
// KG with net weight 2.5; 2 in UN with net weight 0.8; 3 without net weight.
void insereItensDeTodasAsRegras(qint64 pedido) {
    // shipped unit item in KG: volume QE 8, weight QP 19.5, value 19.5 × 3.333 = 64.9935 → 64.99
    insereItem(pedido, {.id = pedido * 100 + 1, .produto = 1, .expedido = 1, .modoEmbarque = "A", .tipoUnidade = "U",
                        .quantidade = 10, .quantidadeExpedido = 8, .quantidadePeso = 19.5, .pesoMedio = 2,
                        .valorUnitario = 3.333});
    // shipped unit item shipped as 'B', other unit: volume Q 4 (QE 0), weight 4 × 0.8 = 3.2, value 4 × 10 = 40
    insereItem(pedido, {.id = pedido * 100 + 2, .produto = 2, .expedido = 1, .modoEmbarque = "B", .tipoUnidade = "U",
                        .quantidade = 4, .quantidadeExpedido = 0, .valorUnitario = 10});
    // shipped item by weight, no shipping mode: volume QE 12, weight Q 12.5 (QP 0), value 12.5 × 7.1 = 88.75
    insereItem(pedido, {.id = pedido * 100 + 3, .produto = 1, .expedido = 1, .tipoUnidade = "K", .quantidade = 12.5,
                        .quantidadeExpedido = 12, .quantidadePeso = 0, .pesoMedio = 1, .valorUnitario = 7.1});
    // unit item in KG: volume 3, weight 3 × 2.5 = 7.5, value 3 × 2.5 × 5.555 = 41.6625 → 41.66
    insereItem(pedido, {.id = pedido * 100 + 4, .produto = 1, .tipoUnidade = "U", .quantidade = 3, .valorUnitario = 5.555});
    // unit item without quantity: volume 1, no weight, value 0
    insereItem(pedido, {.id = pedido * 100 + 5, .produto = 2, .tipoUnidade = "U", .quantidade = QVariant(), .valorUnitario = 2});
    // by weight: volume 30 / 4 = 7.5, weight 30, value 30 × 1.005 = 30.15
    insereItem(pedido, {.id = pedido * 100 + 6, .produto = 1, .tipoUnidade = "K", .quantidade = 30, .pesoMedio = 4,
                        .valorUnitario = 1.005});
    // by weight, quotient below 1: volume 1, weight 0.5, value 0.5 × 4 = 2
    insereItem(pedido, {.id = pedido * 100 + 7, .produto = 1, .tipoUnidade = "K", .quantidade = 0.5, .pesoMedio = 2,
                        .valorUnitario = 4});
    // by weight, no divisor at all: volume 1, weight 10, value 10 × 1.234 = 12.34
    insereItem(pedido, {.id = pedido * 100 + 8, .produto = 3, .tipoUnidade = "K", .quantidade = 10, .valorUnitario = 1.234});
    // by weight, average weight 0 (the divisor is 0 even though the product has a net weight):
    // volume 1, weight 6, value 6 × 0.333 = 1.998 → 2.00
    insereItem(pedido, {.id = pedido * 100 + 9, .produto = 1, .tipoUnidade = "K", .quantidade = 6, .pesoMedio = 0,
                        .valorUnitario = 0.333});
    // labelled unit item (still summed): volume 2, weight 2 × 0.8 = 1.6, value 2
    insereItem(pedido, {.id = pedido * 100 + 10, .produto = 2, .rotulo = "ETQ-1", .tipoUnidade = "U", .quantidade = 2,
                        .valorUnitario = 1});
    // value 0.125 rounds half away from zero: 0.13; volume 1, weight 1
    insereItem(pedido, {.id = pedido * 100 + 11, .produto = 1, .tipoUnidade = "K", .quantidade = 1, .pesoMedio = 1,
                        .valorUnitario = 0.125});
}

TEST_F(ConsultasPedidosTest, PesoVolumesEValorSomamAsRegrasDosItens) {
    // The two orders get the same items and differ only in the block, which sends one to each
    // list. Item ids are built from the order id, 600101 to 600111 and 600201 to 600211, so the
    // two sets never collide.
    inserePedido({.id = 6001});
    insereItensDeTodasAsRegras(6001);
    inserePedido({.id = 6002, .sintegra = "B"});
    insereItensDeTodasAsRegras(6002);

    DataSet pendentes, inconsistentes;
    abre(pendentes, routing::sqlPedidosPendentes());
    abre(inconsistentes, routing::sqlPedidosInconsistentes());
    // One row in each proves that the items are summed per order rather than returned as a row
    // each, and that neither order is in both lists.
    ASSERT_EQ(pendentes.rowCount(), 1);
    ASSERT_EQ(inconsistentes.rowCount(), 1);
    for (DataSet* ds : {&pendentes, &inconsistentes}) {
        // 8 + 4 + 12 + 3 + 1 + 7.5 + 1 + 1 + 1 + 2 + 1 = 41.5. The fraction from the sixth item
        // stays, while items with no usable quotient count as 1.
        EXPECT_DOUBLE_EQ(ds->value(0, "TOTAL_QTDE").toDouble(), 41.5);
        // 19.5 + 3.2 + 12.5 + 7.5 + 0 + 30 + 0.5 + 10 + 6 + 1.6 + 1 = 91.8. The item without a
        // quantity adds nothing and does not turn the sum into null.
        EXPECT_DOUBLE_EQ(ds->value(0, "TOTAL_PESO").toDouble(), 91.8);
        // 64.99 + 40 + 88.75 + 41.66 + 0 + 30.15 + 2 + 12.34 + 2.00 + 2 + 0.13 = 284.02, using the
        // rounded item values. A change to any item above means working out all three totals
        // again.
        EXPECT_DOUBLE_EQ(ds->value(0, "VALOR_TOTAL").toDouble(), 284.02);
    }
}

TEST_F(ConsultasPedidosTest, ItemSemDivisorNaoQuebraALista) {
    // The only item is sold by weight and has neither an average weight nor a product net weight.
    inserePedido({.id = 6101});
    // Dividing 7 by the average weight of 0 would be a division by zero. The expected result is
    // the fallback volume of 1, with the weight still equal to the quantity, 7.
    insereItem(6101, {.id = 1, .produto = 3, .tipoUnidade = "K", .quantidade = 7, .pesoMedio = 0});
    DataSet ds;
    abre(ds, routing::sqlPedidosPendentes());
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_DOUBLE_EQ(ds.value(0, "TOTAL_QTDE").toDouble(), 1);
    EXPECT_DOUBLE_EQ(ds.value(0, "TOTAL_PESO").toDouble(), 7);
}

TEST_F(ConsultasPedidosTest, ColunasDoPedidoComLocalDeEntrega) {
    // The delivery place takes precedence over the customer's own address, while the customer code
    // stays 100. The commas in the observation and in the place's address matter to the checks on
    // the text columns.
    inserePedido({.id = 6201, .localEntrega = 50, .observacao = "Entregar pela doca 3, portão azul",
                  .horaInicial = "2024-05-15 08:00:00", .horaFinal = "2024-05-15 14:00:00"});
    insereItem(6201, {.id = 1});
    DataSet ds;
    abre(ds, routing::sqlPedidosPendentes());
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, "SELECIONADO").toInt(), 0);
    // Null on an order that is not cancelled; the sent list test expects "S" for a cancelled one.
    EXPECT_TRUE(ds.value(0, "PEDIDO_INATIVO").isNull());
    // The observation is cut at its comma, so ", portão azul" does not reach the column.
    EXPECT_EQ(ds.value(0, "OBSERVACAO_PEDIDO").toString(), "Entregar pela doca 3");
    EXPECT_DOUBLE_EQ(ds.value(0, "TEMPO_SERVICO").toDouble(), 0.25);
    EXPECT_EQ(ds.value(0, "CODIGO_CLIENTE").toLongLong(), 100);
    EXPECT_EQ(ds.value(0, "ENDERECO").toString(), "Rodovia BR-277, km 12");
    // Taken from the text after the comma in the address, which itself keeps the full text. An
    // address without a comma gives "0", as the next test expects.
    EXPECT_EQ(ds.value(0, "NUMERO").toString(), "km 12");
    EXPECT_EQ(ds.value(0, "BAIRRO").toString(), "Distrito Industrial");
    EXPECT_EQ(ds.value(0, "CIDADE").toString(), "Curitiba");
    EXPECT_EQ(ds.value(0, "UF").toString(), "PR");
    EXPECT_EQ(ds.value(0, "ESTADO").toString(), "Paraná");
    EXPECT_EQ(ds.value(0, "CEP").toString(), "81460000");
    EXPECT_EQ(ds.value(0, "TELEFONE").toString(), "1134567890");
    EXPECT_EQ(ds.value(0, "FAX").toString(), "1134567890");
    EXPECT_EQ(ds.value(0, "ID_ENTRADA").toString(), "A");
    EXPECT_EQ(ds.value(0, "REPRESENTANTE").toString(), "Silva");
    EXPECT_EQ(ds.value(0, "CODIGO_REPRESENTANTE").toInt(), 1);
    EXPECT_EQ(ds.value(0, "SEQUENCIAL_REGIAO_VENDA").toInt(), 7);
    EXPECT_EQ(ds.value(0, "NOME").toString(), "Capital");
    EXPECT_EQ(ds.value(0, "DESCRICAO_SETOR_ENTREGA").toString(), "Zona Sul");
    EXPECT_EQ(ds.value(0, "DESCRICAO_TIPO_CLIENTE").toString(), "Varejo");
    EXPECT_EQ(ds.value(0, "CONSULTA_SEFAZ").toInt(), 0);
    EXPECT_EQ(ds.value(0, "CGC").toString(), "11.222.333/0001-81");
    EXPECT_EQ(ds.value(0, "TIPO_PESSOA").toString(), "J");
}

TEST_F(ConsultasPedidosTest, ColunasDoPedidoNoEnderecoDoCliente) {
    // Two routes to the same customer data: 101 as the ordering customer here, and as the
    // remittance customer of an order placed by 100 below. Neither order has a delivery place.
    inserePedido({.id = 6202, .cliente = 101, .categoria = 2});
    insereItem(6202, {.id = 1});
    // Delivered to the remittance customer: its data, not the ordering customer's.
    inserePedido({.id = 6203, .cliente = 100, .clienteRemessa = 101});
    insereItem(6203, {.id = 2});
    DataSet ds;
    abre(ds, routing::sqlPedidosPendentes());
    ASSERT_EQ(ds.rowCount(), 2);
    // The loop checks only what both orders have in common, so it does not depend on which of them
    // comes first.
    for (int r : {0, 1}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(ds.value(r, "CODIGO_CLIENTE").toLongLong(), 101);
        EXPECT_EQ(ds.value(r, "ENDERECO").toString(), "Avenida Afonso Pena");
        EXPECT_EQ(ds.value(r, "NUMERO").toString(), "0");
        EXPECT_EQ(ds.value(r, "ESTADO").toString(), "Minas Gerais");
        EXPECT_EQ(ds.value(r, "CEP").toString(), "30130001");
        // Neither order is given an observation here, yet the column is filled with the same text
        // for both.
        EXPECT_EQ(ds.value(r, "OBSERVACAO_PEDIDO").toString(), "Pão Quente");
        EXPECT_DOUBLE_EQ(ds.value(r, "TEMPO_SERVICO").toDouble(), 20);
        // Customer 101 has no phone or region name to show. Both rows must still be listed, with
        // nulls in those columns, so missing optional data must not filter an order out.
        EXPECT_TRUE(ds.value(r, "TELEFONE").isNull());
        EXPECT_TRUE(ds.value(r, "NOME").isNull());
    }
    // Read from the first row only, outside the shared checks. Order 6202 is the one explicitly
    // given category 2.
    EXPECT_EQ(ds.value(0, "CONSULTA_SEFAZ").toInt(), 1);
}

TEST_F(ConsultasPedidosTest, InconsistentesMostramOMotivo) {
    inserePedido({.id = 6301, .sintegra = "B"});
    insereItem(6301, {.id = 1});
    DataSet ds;
    abre(ds, routing::sqlPedidosInconsistentes());
    ASSERT_EQ(ds.rowCount(), 1);
    // The stored code 'B' comes back as readable text, so code that reads this column from this
    // list must not compare it with the letter.
    EXPECT_EQ(ds.value(0, "SITUACAO_SINTEGRA").toString(), "Bloqueado na SEFAZ");
    // These columns must be absent, not merely empty. Code shared between the lists has to check
    // that a field exists before it reads one of them.
    for (const char* fora : {"CGC", "CODIGO_EMPRESA", "TIPO_PESSOA", "CONSULTA_SEFAZ", "DESCRICAO_TIPO_CLIENTE",
                             "INSCRICAO_ESTADUAL", "E_MAIL", "CONTATO", "ID_INTEGRACAO_RAVEX", "CODIGO_REPRESENTANTE"})
        EXPECT_FALSE(ds.hasField(fora)) << fora;
}

// The order is cancelled now, but its integration row still records 'L'. The list must report the
// current status, "C", flag the order as inactive and take the file name from the integration row.
TEST_F(ConsultasPedidosTest, EnviadoCanceladoTrazArquivoEPedidoInativo) {
    inserePedido({.id = 6401, .situacao = "C"});
    insereItem(6401, {.id = 1});
    insereIntegracao(6401, "E", "L", "PED_20240515101010.txt");
    DataSet ds;
    abre(ds, routing::sqlPedidosEnviados());
    ASSERT_EQ(ds.rowCount(), 1);
    EXPECT_EQ(ds.value(0, "PEDIDO_INATIVO").toString(), "S");
    EXPECT_EQ(ds.value(0, "SITUACAO").toString(), "C");
    EXPECT_EQ(ds.value(0, "NOME_ARQUIVO").toString(), "PED_20240515101010.txt");
}

TEST_F(ConsultasPedidosTest, EmpresasSoAsPermitidas) {
    DataSet ds;
    ds.setSql(routing::sqlEmpresas());
    ds.open();
    ASSERT_EQ(ds.rowCount(), 2);
    EXPECT_EQ(ds.value(0, "CODIGO_EMPRESA").toInt(), 1);
    // The display name is built from a leading space, the code padded to two digits, a dash and
    // the name, so code 1 becomes " 01 - ...". Comparisons must include that space.
    EXPECT_EQ(ds.value(0, "RAZAO_SOCIAL").toString(), " 01 - Frigorífico Teste Um");
    EXPECT_EQ(ds.value(1, "RAZAO_SOCIAL").toString(), " 02 - Laticínios Teste Dois");
}

TEST_F(ConsultasPedidosTest, RetornosPorDiaDeImportacao) {
    // The rows sit on the edges of the period: the first instant of May and the last second of 31
    // May are in, and midnight on 1 June is out. Row 73 is within the dates but belongs to company
    // 2. Row 71 is inserted before 70, so the expected order cannot come from insertion order.
    owner(R"(INSERT INTO kavro_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, data_importacao,
               nome_arquivo, situacao, arquivo) VALUES
               (71, 1, '2024-05-31 23:59:59', 'a.txt', 'F', 'abc'),
               (70, 1, '2024-05-01 00:00:00', 'b.txt', 'P', NULL),
               (72, 1, '2024-06-01 00:00:00', 'c.txt', 'F', NULL),
               (73, 2, '2024-05-10 10:00:00', 'd.txt', 'F', NULL))");
    DataSet ds;
    ds.setSql(routing::sqlRetornosRoteirizador());
    ds.setParam("codigo_empresa", 1);
    ds.setParam("data_inicial", QDate(2024, 5, 1));
    ds.setParam("data_final", QDate(2024, 5, 31));
    ds.open();
    // Deleted before the checks, because a failed ASSERT leaves the test at once and `SetUp` does
    // not clear this table explicitly. The values are read afterwards from rows the data set
    // already holds.
    owner("DELETE FROM kavro_ven.retorno_roteirizador");
    ASSERT_EQ(ds.rowCount(), 2);
    EXPECT_EQ(ds.value(0, "ID_RETORNO_ROTEIRIZADOR").toInt(), 70);
    // Status 'P' is shown as "Pendente" and 'F' as "Finalizado".
    EXPECT_EQ(ds.value(0, "SITUACAODESC").toString(), "Pendente");
    EXPECT_EQ(ds.value(1, "ID_RETORNO_ROTEIRIZADOR").toInt(), 71);
    EXPECT_EQ(ds.value(1, "SITUACAODESC").toString(), "Finalizado");
    EXPECT_EQ(ds.value(1, "ARQUIVO").toByteArray(), QByteArray("abc"));
}

TEST_F(ConsultasPedidosTest, JanelasDaPesquisaSoAsAtivas) {
    DataSet ds;
    ds.setSql(routing::sqlJanelasEntrega());
    ds.open();
    // Two active windows plus an entry that stands for all of them. Window 9, which the case table
    // describes as inactive, is not offered here although an order query given that number still
    // filters by it.
    ASSERT_EQ(ds.rowCount(), 3);
    // The column names are display text with accents, so the values below are read by position.
    // The description must therefore stay first and the code second.
    EXPECT_EQ(ds.sourceFieldNames(), QStringList({"Descrição", "Código"}));
    EXPECT_EQ(ds.value(0, 0).toString(), "<Todas>");
    // The code 0 of "<Todas>" is the same value that the order queries take as no window
    // restriction, so the selected code can be passed on unchanged.
    EXPECT_EQ(ds.value(0, 1).toInt(), 0);
    EXPECT_EQ(ds.value(1, 0).toString(), "Manhã");
    EXPECT_EQ(ds.value(2, 0).toString(), "Tarde");
}

}  // namespace
}  // namespace kavro::test
