// The Pathfind plain return import on the database: what a successful import writes, the
// refusals before anything is written, and the coordinates update.
#include "routing/import/ImportacaoFixture.h"
#include "routing/import/TextosImportacao.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kavro::routing;
using namespace kavro::test::pathfind;
using kavro::platform::Query;
using kavro::test::importacao::ImportacaoTest;
using kavro::test::importacao::desfazImportacoes;

namespace {


// Adds nothing of its own but the suite name. The flag in the inherited SetUpTestSuite belongs to
// ImportacaoTest, so suites derived from it that run in one program insert the master data once.
class ImportacaoPathfindTest : public ImportacaoTest {};

TEST_F(ImportacaoPathfindTest, SucessoGravaPlanoRomaneiosPedidosEArquivo) {
    // The table says 3 while the context holds no default. The load list below is expected with
    // modality 0, which shows that the import goes by the context and does not read the parameter
    // again.
    exec("UPDATE kavro_ven.parametros SET frete_padrao = '3'");
    contexto.fretePadrao = QVariant();  // the screen's parameters read before the change
    // ABC-1D23 and ABC 1D23 both lead to vehicle 31, and two headers make two load lists even so.
    // Orders 9001 and 9002 stand in the file against their loading order, 2 before 1.
    const double id = importa({
        cabecalho("ABC-1D23", "02", "00123.40", "0045.90"),
        linhaDesenho("_p~iF~ps|U  "),
        linhaPedido(9001, 2, 200, "", "", "PLACA01"),
        linhaPedido(9002, 1, 200, "", "", "PLACA02"),
        cabecalho("ABC 1D23", "01", "7", "0"),  // same vehicle: a load list of its own
        linhaPedido(9003, 1, 201),
    });
    EXPECT_EQ(mensagens(), QStringList{"Arquivo importado com sucesso!"});
    ASSERT_GT(id, 0);
    EXPECT_EQ(lista.tamanho(), 0);

    Query plano("SELECT codigo_empresa, nome_arquivo, situacao, arquivo, data_importacao IS NOT NULL AS datado "
                "FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = :id");
    plano.bind("id", id).exec();
    ASSERT_TRUE(plano.next());
    EXPECT_EQ(plano.value("codigo_empresa").toInt(), 1);
    EXPECT_EQ(plano.value("nome_arquivo").toString(), "retorno.txt");
    EXPECT_EQ(plano.value("situacao").toString(), "F");
    EXPECT_EQ(plano.value("arquivo").toByteArray(), bytes);
    EXPECT_TRUE(plano.value("datado").toBool());

    // Collects each load list's orders in one text. Sorting by sequencial_romaneio makes the rows
    // follow the routes of the file, as the second route's list gets the higher number.
    Query romaneios("SELECT r.*, (SELECT array_to_string(array_agg(p.sequencial_pedido || ':' || p.ordem_carregamento "
                    "ORDER BY p.sequencial_pedido), ',') FROM kavro_ven.pedido p "
                    "WHERE p.sequencial_romaneio = r.sequencial_romaneio) AS pedidos "
                    "FROM kavro_ven.romaneio r WHERE r.sequencial_romaneio <> 555 ORDER BY r.sequencial_romaneio");
    romaneios.exec();
    ASSERT_TRUE(romaneios.next());
    EXPECT_EQ(romaneios.value("codigo_empresa").toInt(), 1);
    EXPECT_EQ(romaneios.value("tipo_transporte").toString(), "PR");
    EXPECT_EQ(romaneios.value("local_expedicao").toString(), "L");
    EXPECT_EQ(romaneios.value("frete").toString(), "E");
    EXPECT_EQ(romaneios.value("codigo_modalidade_frete").toString(), "0");
    EXPECT_EQ(romaneios.value("liberado").toInt(), 1);
    EXPECT_EQ(romaneios.value("expedido").toInt(), 0);
    EXPECT_EQ(romaneios.value("codigo_veiculo").toInt(), 31);
    // The header writes 00123.40 and 0045.90; the zeros on both sides fall away with the
    // conversion to a number.
    EXPECT_DOUBLE_EQ(romaneios.value("km_final").toDouble(), 123.4);
    EXPECT_DOUBLE_EQ(romaneios.value("km_total_viagem_roteirizacao").toDouble(), 123.4);
    EXPECT_DOUBLE_EQ(romaneios.value("km_inicial").toDouble(), 0);
    EXPECT_DOUBLE_EQ(romaneios.value("valor_pedagio").toDouble(), 45.9);
    EXPECT_EQ(romaneios.value("usuario_visto").toString(), kavro::test::TestDatabase::instance().env().user);
    // The two trailing blanks are expected back: the drawing is stored untrimmed.
    EXPECT_EQ(romaneios.value("polyline_roteirizador").toString(), "_p~iF~ps|U  ");
    EXPECT_FALSE(romaneios.value("data").isNull());
    // Renumbered in the plan's loading order.
    EXPECT_EQ(romaneios.value("pedidos").toString(), "9001:2,9002:1");
    ASSERT_TRUE(romaneios.next());
    EXPECT_EQ(romaneios.value("codigo_veiculo").toInt(), 31);
    // A route without a drawing line leaves null, not an empty text or the drawing of the route
    // before.
    EXPECT_TRUE(romaneios.value("polyline_roteirizador").isNull());
    EXPECT_EQ(romaneios.value("pedidos").toString(), "9003:1");
    EXPECT_FALSE(romaneios.next());

    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido || '/' || placa || '/' || ordem_carregamento || '/' || "
                     "codigo_empresa, ',' ORDER BY sequencial_pedido) FROM kavro_ven.retorno_roteirizador_pedido "
                     "WHERE id_retorno_roteirizador = :id",
                     {{"id", id}})
                  .toString(),
              "9001/PLACA01/2/1,9002/PLACA02/1/1,9003/ABC1D23/1/1");
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido WHERE usuario_inclusao_romaneio = session_user "
                     "AND data_inclusao_romaneio IS NOT NULL").toInt(), 3);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 2").toInt(), 2);
    EXPECT_FALSE(kavro::platform::Session::inTransaction());
}

TEST_F(ImportacaoPathfindTest, FretePadraoDaEmpresaVaiParaOsRomaneios) {
    // The reverse of the first test: the table's default is null here and 3 comes from the context
    // alone.
    contexto.fretePadrao = "3";
    ASSERT_GT(importa({cabecalho("ABC 1D23")}), 0);
    EXPECT_EQ(scalar("SELECT codigo_modalidade_frete FROM kavro_ven.romaneio WHERE sequencial_romaneio <> 555")
                  .toString(),
              "3");
}

TEST_F(ImportacaoPathfindTest, UmCabecalhoSemPedidosDaUmRomaneioVazio) {
    // A header alone is a complete file: the result is an id, not the 0 of an import stopped by
    // listed rows.
    EXPECT_GT(importa({cabecalho("ABC 1D23")}), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio <> 555").toInt(), 1);
}

TEST_F(ImportacaoPathfindTest, ArquivoLidoDoDiscoGuardaNomeSemPastaEOsMesmosBytes) {
    QTemporaryDir pasta;
    // Character 1 in the name is dropped when it is stored, which gives RET_0520.txt. The
    // underscore also ends the hex escape; a digit right after it would be read as part of the
    // escape.
    const QString caminho = pasta.filePath("RET\x01_0520.txt");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray conteudo = arquivo({cabecalho("ABC 1D23"), linhaPedido(9001, 1)});
    f.write(conteudo);
    // Closing writes out what QFile still buffers; the import opens the file by its path and could
    // otherwise read too little.
    f.close();
    const double id = ImportacaoPathfind(contexto).processaRetorno(caminho);
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar("SELECT nome_arquivo FROM kavro_ven.retorno_roteirizador").toString(), "RET_0520.txt");
    EXPECT_EQ(scalar("SELECT arquivo FROM kavro_ven.retorno_roteirizador").toByteArray(), conteudo);
}

TEST_F(ImportacaoPathfindTest, ArquivoRecusadoNaoGravaNada) {
    // The key lists of an earlier import stay as they are.
    exec("DELETE FROM kavro.clausula_in");
    exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 42), (2, 43)");
    QString pedidoErrado = linhaPedido(9002, 1);
    // The text is 15 characters wide, the width of columns 44 to 58, so it replaces the order
    // field and leaves the columns after it in place.
    poe(pedidoErrado, 44, "      9002-A   ");
    struct Caso {
        QByteArray bytes;
        QStringList mensagens;
    };
    // The two header refusals show their own message first and this general one second; the other
    // cases have a single message.
    const QString aborto = kErro + "Operation aborted";
    const Caso casos[] = {
        {arquivo({cabecalho("ABC 1D23").left(89)}),
         {"Não foi possível importar o arquivo!\rO arquivo selecionado não é válido. Cabeçalho com tamanho "
          "diferente de 90",
          aborto}},
        {arquivo({"PEDIDO" + cabecalho("ABC 1D23").mid(6)}),
         {"Não foi possível importar o arquivo!\rO arquivo selecionado não é um arquivo de retorno. Cabeçalho "
          "não inicia como HEADER",
          aborto}},
        // A bad line after good routes: nothing of the routes before it is written either.
        {arquivo({cabecalho("ABC 1D23"), linhaPedido(9001, 1), cabecalho("ABC 1D23"), pedidoErrado}),
         {kErro + "Linha 4: o pedido (colunas 44 a 58) não é um número."}},
        {QByteArray("HEADER\0", 7), {kErro + "O arquivo de retorno não é um texto de um byte por caractere (contém "
                                             "bytes nulos ou está em UTF-16)."}},
        {QByteArray(), {kErro + "O arquivo de retorno está vazio."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bytes.left(20).toStdString());
        dialogos.clear();
        EXPECT_EQ(ImportacaoPathfind(contexto).importa("r.txt", c.bytes), -1);
        EXPECT_EQ(mensagens(), c.mensagens);
        EXPECT_EQ(restos(), 0);
        // A deleted or added row would alter this text; a refused file leaves both keys with the
        // numbers set above.
        EXPECT_EQ(scalar("SELECT string_agg(chave || ':' || numero, ',' ORDER BY chave) FROM kavro.clausula_in")
                      .toString(),
                  "1:42,2:43");
    }
}

TEST_F(ImportacaoPathfindTest, ArquivoAusenteDaOErroGeral) {
    EXPECT_EQ(ImportacaoPathfind(contexto).processaRetorno("/nao/existe/ret.txt"), -1);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].startsWith(kErro + "Não foi possível abrir o arquivo de retorno /nao/existe/ret.txt"));
}

// localEntrega and cliente are the latitude and longitude expected after the import, joined by a
// slash; a bare slash is a place still without coordinates.
struct CasoCoordenadas {
    int parametro;
    QString latitude;
    QString longitude;
    QString localEntrega;  // place 60, order 9003
    QString cliente;       // customer 200, order 9001
};

TEST_F(ImportacaoPathfindTest, CoordenadasSoComParametroEValoresValidos) {
    const QString antigas = "-23.5505199/-46.6333094";
    // With the parameter on, the pair still counts as a whole: -95.0 lies outside the latitude
    // range of -90 to 90, and an empty longitude keeps the good latitude out too. A decimal comma
    // is refused, not converted.
    const CasoCoordenadas casos[] = {
        {1, "-25.44", "-49.27", "-25.44/-49.27", "-25.44/-49.27"},
        {0, "-25.44", "-49.27", "/", antigas},
        {1, "-95.0", "-49.27", "/", antigas},
        {1, "-25.44", "", "/", antigas},
        {1, "-25,44", "-49.27", "/", antigas},
    };
    for (const CasoCoordenadas& c : casos) {
        SCOPED_TRACE((c.latitude + " " + c.longitude).toStdString());
        // Has to come before the parameter is set, because it puts atualizar_coordenadas_cliente
        // back to 0. It also restores the old coordinates, so that no case is judged on what the
        // first one wrote.
        desfazImportacoes();
        exec("UPDATE kavro_ven.parametros SET atualizar_coordenadas_cliente = :p", {{"p", c.parametro}});
        // Unusable coordinates do not stop the import: each case must still return an id.
        ASSERT_GT(importa({cabecalho("ABC 1D23"), linhaPedido(9003, 1, 201, c.latitude, c.longitude),
                           linhaPedido(9001, 2, 200, c.latitude, c.longitude)}),
                  0);
        EXPECT_EQ(scalar("SELECT coalesce(latitude, '') || '/' || coalesce(longitude, '') FROM kavro_fin.local_entrega "
                         "WHERE sequencial_local_entrega = 60").toString(), c.localEntrega);
        EXPECT_EQ(scalar("SELECT latitude || '/' || longitude FROM kavro_fin.cliente WHERE codigo_cliente = 200")
                      .toString(),
                  c.cliente);
        // The customer of an order delivered at a place keeps its own.
        EXPECT_TRUE(scalar("SELECT latitude FROM kavro_fin.cliente WHERE codigo_cliente = 201").isNull());
    }
}

// A return as the planner writes it, with the columns no import reads filled in.
TEST_F(ImportacaoPathfindTest, ArquivoDoRoteirizador) {
    exec("UPDATE kavro_ven.parametros SET atualizar_coordenadas_cliente = 1");
    const QString caminho = QString(KAVRO_SOURCE_DIR) + "/tests/routing/import/fixtures/retorno_pathfind.txt";
    const double id = ImportacaoPathfind(contexto).processaRetorno(caminho);
    ASSERT_GT(id, 0) << mensagens().join("\n").toStdString();
    EXPECT_EQ(scalar("SELECT nome_arquivo FROM kavro_ven.retorno_roteirizador").toString(), "retorno_pathfind.txt");
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido || ':' || ordem_carregamento, ',' ORDER BY sequencial_pedido) "
                     "FROM kavro_ven.pedido WHERE sequencial_romaneio IS NOT NULL AND sequencial_pedido <> 9006")
                  .toString(),
              "9001:2,9003:1");
    // In SQL one null would make the whole text null, so this also proves that all four columns
    // were filled.
    EXPECT_EQ(scalar("SELECT codigo_veiculo || '/' || km_final || '/' || valor_pedagio || '/' || polyline_roteirizador "
                     "FROM kavro_ven.romaneio WHERE sequencial_romaneio <> 555").toString(),
              "31/123.4/45.9/_p~iF~ps|U_ulLnnqC");
    EXPECT_EQ(scalar("SELECT latitude || '/' || longitude FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = 60")
                  .toString(),
              "-25.44190/-49.27600");
    // The fixture starts with -23.5505199/-46.6333094, so the shorter numbers show that the file's
    // coordinates replaced them.
    EXPECT_EQ(scalar("SELECT latitude || '/' || longitude FROM kavro_fin.cliente WHERE codigo_cliente = 200").toString(),
              "-23.55052/-46.63331");
}

}  // namespace
