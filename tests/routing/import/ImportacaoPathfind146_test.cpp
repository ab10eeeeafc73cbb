// The Pathfind monitoring-layout import on the database: the monitoring route on each placed
// order, and the rule that every order of the file names the same monitoring route.
#include "routing/import/ImportacaoFixture.h"
#include "routing/import/LinhasPathfind146.h"

using namespace kavro::routing;
using namespace kavro::test::pathfind;
using kavro::platform::Query;
using kavro::test::importacao::ImportacaoTest;

namespace {

const QString kIdRoute = QString::fromUtf8(kIdRouteDiferente);
const QString kInconsistencias146 = QString::fromUtf8(kPedidosComInconsistencias);

class ImportacaoPathfind146Test : public ImportacaoTest {
protected:
    // desfazImportacoes(), which the base SetUp runs, leaves the three monitoring columns alone,
    // so they are cleared here. The tests that loop over cases call only desfazImportacoes() in
    // between: there the values of the case before remain on the orders.
    void SetUp() override {
        ImportacaoTest::SetUp();
        asOwner("UPDATE kavro_ven.pedido SET rota_monitoramento_id = NULL, rota_monitoramento_codigo = NULL, "
                "rota_monitoramento_poi = NULL");
    }
    // Hands the bytes straight to the import, without the disk, and keeps them in the member so
    // that a test can compare them with the stored file. The result is the plan's id when
    // imported, 0 when rows were listed and -1 on an error.
    double importa146(const QStringList& linhas) {
        bytes = arquivo(linhas);
        return ImportacaoPathfind(contexto).importa14_6("retorno146.txt", bytes);
    }
    // "order:id/code/poi" of every order on a load list of the import, by order.
    static QString rotasDosPedidos() {
        // In SQL one null makes a whole concatenation null, and string_agg skips nulls: without
        // coalesce an order with a null column would vanish from the text. Null and empty
        // therefore look the same here. Order 9006 is left out because the fixture itself puts it
        // on load list 555.
        return scalar("SELECT string_agg(sequencial_pedido || ':' || coalesce(rota_monitoramento_id, '') || '/' || "
                      "coalesce(rota_monitoramento_codigo, '') || '/' || coalesce(rota_monitoramento_poi, ''), ',' "
                      "ORDER BY sequencial_pedido) FROM kavro_ven.pedido "
                      "WHERE sequencial_romaneio IS NOT NULL AND sequencial_pedido <> 9006")
            .toString();
    }
    // Unlike listadas() it leaves out the plate. A row about a route rather than an order has
    // order number 0.
    QStringList linhasDaLista() const {
        QStringList linhas;
        for (const Inconsistencia& i : lista.linhas())
            linhas << QString("%1|%2").arg(qint64(i.sequencialPedido)).arg(i.descricao);
        return linhas;
    }
};

TEST_F(ImportacaoPathfind146Test, PedidosColocadosLevamARotaDeMonitoramento) {
    exec("UPDATE kavro_ven.parametros SET atualizar_coordenadas_cliente = 1");
    Pedido146 a;
    a.pedido = 9001;
    a.ordem = 2;
    a.codigoRota = "R00000001";
    a.idRoute = "5f3a9c1e2b7d4e00a1b2c3d4e";
    a.poi = "CLIENTE 200 POI";
    a.placa = "PLACA01";
    a.latitude = "-22.90000";
    a.longitude = "-43.20000";
    // A copy, so that both orders carry the same idRoute: two different ones would end the import
    // with -1. The route code and the POI may differ between orders, and an empty POI comes out as
    // nothing after the last slash.
    Pedido146 b = a;
    b.pedido = 9003;
    b.ordem = 1;
    b.codigoRota = "R2";
    b.poi = "";
    b.placa = "PLACA02";
    b.cliente = 201;
    b.latitude = "-25.44190";
    b.longitude = "-49.27600";
    const double id = importa146({cabecalho("ABC 1D23", "02", "00050.00", "0000.00"), linhaDesenho("abc"), a.linha(),
                                  b.linha()});
    EXPECT_EQ(mensagens(), QStringList{"Arquivo importado com sucesso!"});
    ASSERT_GT(id, 0);
    EXPECT_EQ(rotasDosPedidos(),
              "9001:5f3a9c1e2b7d4e00a1b2c3d4e/R00000001/CLIENTE 200 POI,9003:5f3a9c1e2b7d4e00a1b2c3d4e/R2/");
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido || '/' || placa || '/' || ordem_carregamento, ',' "
                     "ORDER BY sequencial_pedido) FROM kavro_ven.retorno_roteirizador_pedido "
                     "WHERE id_retorno_roteirizador = :id",
                     {{"id", id}})
                  .toString(),
              "9001/PLACA01/2,9003/PLACA02/1");
    // Renumbered in the plan's loading order.
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido || ':' || ordem_carregamento || ':' || ordem_entrega, ',' "
                     "ORDER BY sequencial_pedido) FROM kavro_ven.pedido WHERE sequencial_romaneio IS NOT NULL "
                     "AND sequencial_pedido <> 9006")
                  .toString(),
              "9001:2:2,9003:1:1");
    EXPECT_EQ(scalar("SELECT polyline_roteirizador FROM kavro_ven.romaneio WHERE sequencial_romaneio <> 555").toString(),
              "abc");
    EXPECT_EQ(scalar("SELECT latitude || '/' || longitude FROM kavro_fin.cliente WHERE codigo_cliente = 200").toString(),
              "-22.90000/-43.20000");
    EXPECT_EQ(scalar("SELECT latitude || '/' || longitude FROM kavro_fin.local_entrega "
                     "WHERE sequencial_local_entrega = 60").toString(),
              "-25.44190/-49.27600");
    EXPECT_EQ(scalar("SELECT arquivo FROM kavro_ven.retorno_roteirizador").toByteArray(), bytes);
}

// The plain layout's import never touches the monitoring columns.
TEST_F(ImportacaoPathfind146Test, LayoutSimplesNaoMexeNaRotaDeMonitoramento) {
    // A value is put there first because an empty column could not tell an untouched order from
    // one the import cleared. Only the id is set, so the code and the POI stay null and give the
    // two bare slashes.
    asOwner("UPDATE kavro_ven.pedido SET rota_monitoramento_id = 'ANTIGA' WHERE sequencial_pedido = 9001");
    ASSERT_GT(importa({cabecalho("ABC 1D23"), linhaPedido(9001, 1)}), 0);
    EXPECT_EQ(rotasDosPedidos(), "9001:ANTIGA//");
}

TEST_F(ImportacaoPathfind146Test, ArquivoDoRoteirizador) {
    const QString caminho = QString(KAVRO_SOURCE_DIR) + "/tests/routing/import/fixtures/retorno_pathfind146.txt";
    // Here the import reads the file itself, so opening it and cutting the folder off its name are
    // covered too, which importa146() passes by.
    const double id = ImportacaoPathfind(contexto).processaRetorno14_6(caminho);
    ASSERT_GT(id, 0) << mensagens().join("\n").toStdString();
    EXPECT_EQ(scalar("SELECT nome_arquivo FROM kavro_ven.retorno_roteirizador").toString(), "retorno_pathfind146.txt");
    // fromUtf8 is there for the accented POI: the file's text has to arrive decoded, with its Ã
    // intact.
    EXPECT_EQ(rotasDosPedidos(), QString::fromUtf8("9001:5f3a9c1e2b7d4e00a1b2c3d4/R0001/CLIENTE 200,"
                                                   "9003:5f3a9c1e2b7d4e00a1b2c3d4/R0001/CD PADARIA SÃO"));
    EXPECT_EQ(scalar("SELECT codigo_veiculo || '/' || km_final || '/' || valor_pedagio || '/' || polyline_roteirizador "
                     "FROM kavro_ven.romaneio WHERE sequencial_romaneio <> 555").toString(),
              "31/123.4/45.9/_p~iF~ps|U_ulLnnqC");
}

// Which idRoutes a file may carry, whatever route its orders are on: one non-empty id for all,
// or none at all.
TEST_F(ImportacaoPathfind146Test, TodosOsPedidosComOMesmoIdRoute) {
    // Just the sign of resultado counts for an imported file, as the id comes from the database: 1
    // stands for any positive id. For a refusal the value must be exactly -1.
    struct Caso {
        const char* nome;
        QStringList linhas;
        double resultado;  // > 0: imported
        QString rotas;     // when imported
    };
    const Caso casos[] = {
        {"two routes, one id",
         {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, "X1"), cabecalho("ABC 1D23"), linhaPedido146(9002, 1, "X1"),
          linhaPedido146(9003, 2, "X1")},
         1, "9001:X1/R0001/POI-CLIENTE,9002:X1/R0001/POI-CLIENTE,9003:X1/R0001/POI-CLIENTE"},
        {"all empty", {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, ""), linhaPedido146(9002, 2, "")}, 1,
         "9001:/R0001/POI-CLIENTE,9002:/R0001/POI-CLIENTE"},
        {"another id among good orders",
         {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, "X1"), linhaPedido146(9002, 2, "X2"),
          linhaPedido146(9003, 3, "X1")},
         -1, ""},
        {"another id on the second route",
         {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, "X1"), cabecalho("ABC 1D23"), linhaPedido146(9002, 1, "X2")},
         -1, ""},
        {"an empty id before the first one",
         {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, ""), linhaPedido146(9002, 2, "X1")}, -1, ""},
        {"an empty id after it", {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, "X1"), linhaPedido146(9002, 2, "")},
         -1, ""},
        // Ids are compared as written (trimmed): case counts.
        {"another case", {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, "x1"), linhaPedido146(9002, 2, "X1")}, -1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Takes the orders off their load lists again; otherwise the next case would find 9001
        // already placed and list it instead of importing it.
        kavro::test::importacao::desfazImportacoes();
        dialogos.clear();
        const double resultado = importa146(c.linhas);
        EXPECT_EQ(lista.tamanho(), 0);
        if (c.resultado > 0) {
            EXPECT_GT(resultado, 0);
            EXPECT_EQ(mensagens(), QStringList{"Arquivo importado com sucesso!"});
            // The second case runs with the X1 that the first left on 9001 and 9002 and still
            // expects an empty id, so an import without ids must overwrite the old one.
            EXPECT_EQ(rotasDosPedidos(), c.rotas);
        } else {
            EXPECT_EQ(resultado, -1);
            EXPECT_EQ(mensagens(), QStringList{kIdRoute});
            ASSERT_EQ(dialogos.messages().size(), 1);
            EXPECT_EQ(dialogos.messages()[0].kind, kavro::platform::MessageKind::Error);
            EXPECT_EQ(restos(), 0);
        }
    }
}

// The idRoute rule comes after every other check and its end after every other list: an order
// caught by an earlier check is listed and is no mismatch, and a mismatch anywhere in the file
// hides the list.
TEST_F(ImportacaoPathfind146Test, IdRouteEhAUltimaVerificacaoESeuFimPrevalece) {
    // Here 0 means that rows were listed and nothing was imported, -1 that the file as a whole was
    // refused. Message and list are checked apart, because a mismatch replaces the message but
    // leaves the collected rows in the list.
    struct Caso {
        const char* nome;
        QStringList linhas;
        double resultado;
        QString mensagem;
        QStringList lista;
    };
    // In the first case 9004 is listed as cancelled, and X1 against X2 on 9001 and 9002 still ends
    // in -1. In the third, 9004 is the only carrier of X2: it drops out before the ids are
    // compared, X1 is all that remains, and the result is 0. In the second, 9100 is listed
    // although it comes after the mismatch, so the checks go on to the end of the file.
    const Caso casos[] = {
        {"a cancelled order and a mismatch",
         {cabecalho("ABC 1D23"), linhaPedido146(9004, 1, "X1"), linhaPedido146(9001, 2, "X1"),
          linhaPedido146(9002, 3, "X2")},
         -1, kIdRoute, {"9004|O pedido está cancelado ou reprovado."}},
        {"the mismatch first, then an order of another company",
         {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, "X1"), linhaPedido146(9002, 2, "X2"),
          linhaPedido146(9100, 3, "X1")},
         -1, kIdRoute, {"9100|O pedido não é da empresa selecionada."}},
        {"a cancelled order with another id",
         {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, "X1"), linhaPedido146(9004, 2, "X2")}, 0, kInconsistencias146,
         {"9004|O pedido está cancelado ou reprovado."}},
        {"an order on a load list with another id",
         {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, "X1"), linhaPedido146(9006, 2, "X2")}, 0, kInconsistencias146,
         {"9006|O pedido já está vinculado ao romaneio 555."}},
        {"a route without vehicle with another id",
         {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, "X1"), cabecalho("ZZZ0000"), linhaPedido146(9002, 1, "X2")},
         0, kInconsistencias146, {"0|Veículo não cadastrado."}},
        {"the same order twice, the second with another id",
         {cabecalho("ABC 1D23"), linhaPedido146(9001, 1, "X1"), linhaPedido146(9001, 2, "X2")}, 0, kInconsistencias146,
         {"9001|O pedido já está vinculado ao romaneio %1."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        kavro::test::importacao::desfazImportacoes();
        dialogos.clear();
        // Nothing in this loop empties lista, yet each case expects only its own rows: the import
        // itself has to clear it.
        EXPECT_EQ(importa146(c.linhas), c.resultado);
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        QStringList esperada = c.lista;
        // Only the repeated order has the %1. Its first line was placed on a load list by this
        // same import, and that list is gone after the undo, so its number is taken from the
        // listed row. The size check keeps first() off an empty list; the comparison below then
        // reports the missing row.
        if (lista.tamanho() > 0 && esperada.first().contains("%1"))
            esperada.first() = esperada.first().arg(qint64(lista.linhas().first().sequencialRomaneio));
        EXPECT_EQ(linhasDaLista(), esperada);
        // Holds for 0 as well as for -1: a listed row undoes the good orders of the file too.
        EXPECT_EQ(restos(), 0);
        EXPECT_FALSE(kavro::platform::Session::inTransaction());
    }
}

}  // namespace
