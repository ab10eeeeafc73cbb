// The Roadnet return import on the database: the load lists of its routes, the orders' loading
// and delivery orders, the plate rule, and the refusals that write nothing.
#include "routing/import/ImportacaoFixture.h"
#include "routing/import/TextosImportacao.h"
#include "routing/import/ImportacaoRoadnet.h"
#include "routing/import/LocalidadeVirgula.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kavro::routing;
using kavro::platform::Query;
using kavro::test::fileBytes;
using kavro::test::importacao::ImportacaoTest;
using kavro::test::importacao::criaPedidosPendentes;
using kavro::test::importacao::desfazImportacoes;

namespace {


// The path starts at the source directory given at build time, so the fixtures are found whatever
// directory the tests are run from.
QString fixtureImportacao(const char* nome) { return QString(KAVRO_SOURCE_DIR) + "/tests/routing/import/fixtures/" + nome; }

// Ends the last line with CR LF too, as well as joining with it, so a trailing empty string in the
// list becomes a real empty line of the file. Latin-1 keeps one byte per character, the form the
// import accepts.
QByteArray arquivoImportacao(const QStringList& linhas) { return (linhas.join("\r\n") + "\r\n").toLatin1(); }

// Besides the import fixture: orders 1001 and 1002 of company 1, pending.
class ImportacaoRoadnetTest : public ImportacaoTest {
protected:
    // The static flag keeps the orders from being inserted a second time when the suite is set up
    // again in the same process, as with --gtest_repeat. The base set-up is outside the guard and
    // runs each time.
    static void SetUpTestSuite() {
        ImportacaoTest::SetUpTestSuite();
        static bool feito = false;
        if (!feito)
            criaPedidosPendentes(2);
        feito = true;
    }

    // Goes through importa with bytes in memory, so no file is opened. The result is the import's
    // own: above 0 when it succeeded, 0 when it was refused with inconsistencies, -1 when a line
    // did not convert.
    double importaLinhas(const QStringList& linhas) {
        bytes = arquivoImportacao(linhas);
        return ImportacaoRoadnet(contexto).importa("roadnet.txt", bytes);
    }

    // Each load list of the imports, in the order written:
    // "vehicle/KM_FINAL/KM_TOTAL_VIAGEM_ROTEIRIZACAO/VALOR_PEDAGIO order:loading/delivery,..."
    static QStringList romaneios() {
        // The float8 casts drop trailing zeros, so 12.50 reads as 12.5. In SQL a NULL makes the
        // whole concatenation NULL and string_agg skips it: an order lacking its loading or
        // delivery order would vanish from the text rather than show a gap. Load list 555 does not
        // come from these imports and is left out.
        return coluna("SELECT coalesce(r.codigo_veiculo::text, '-') || '/' || r.km_final::float8 || '/' || "
                      "r.km_total_viagem_roteirizacao::float8 || '/' || r.valor_pedagio::float8 || ' ' || "
                      "coalesce((SELECT string_agg(p.sequencial_pedido || ':' || p.ordem_carregamento || '/' || "
                      "p.ordem_entrega, ',' ORDER BY p.ordem_carregamento) FROM kavro_ven.pedido p "
                      "WHERE p.sequencial_romaneio = r.sequencial_romaneio), '') "
                      "FROM kavro_ven.romaneio r WHERE r.sequencial_romaneio <> 555 ORDER BY r.sequencial_romaneio");
    }

    // The plan's orders as written: "order/plate/loading order", in the order written.
    static QString pedidosDoPlano() {
        // Ordering by the row id makes the text show the order of writing, not that of the order
        // numbers. With no rows string_agg gives NULL, which becomes an empty string.
        return scalar("SELECT string_agg(sequencial_pedido || '/' || placa || '/' || ordem_carregamento, ',' "
                      "ORDER BY id_retorno_roteirizador_pedido) FROM kavro_ven.retorno_roteirizador_pedido")
            .toString();
    }

    // Sorted "key:number" pairs, such as "1:42,2:43", so one comparison shows a row added, removed
    // or changed in either key list.
    static QString chaves() {
        return scalar("SELECT string_agg(chave || ':' || numero, ',' ORDER BY chave, numero) FROM kavro.clausula_in")
            .toString();
    }
};

// A route number that comes back after another one opens a new load list instead of joining the
// earlier one, so routes 7, 8, 7 give three lists and not two.
TEST_F(ImportacaoRoadnetTest, RotasSeteOitoSeteDaoTresRomaneios) {
    const double id = ImportacaoRoadnet(contexto).processaRetorno(fixtureImportacao("retorno_roadnet.txt"));
    EXPECT_EQ(mensagens(), QStringList{kSucesso});
    ASSERT_GT(id, 0);
    EXPECT_EQ(lista.tamanho(), 0);
    // Order 9002 has loading order 2 in the plan but is 1/1 here: positions are counted from 1
    // within each load list, while the plan keeps the number of the file.
    EXPECT_EQ(romaneios(), (QStringList{"31/12.5/12.5/0 9001:1/1", "31/30.25/30.25/0 9003:1/1", "31/99/99/0 9002:1/1"}));
    // Each order keeps the plate of its own line and its loading order as written.
    EXPECT_EQ(pedidosDoPlano(), "9001/ABC-1D23/1,9003/ABC 1D23/1,9002/ABC1D23/2");

    Query plano("SELECT codigo_empresa, nome_arquivo, situacao, arquivo FROM kavro_ven.retorno_roteirizador "
                "WHERE id_retorno_roteirizador = :id");
    plano.bind("id", id).exec();
    ASSERT_TRUE(plano.next());
    EXPECT_EQ(plano.value("codigo_empresa").toInt(), 1);
    EXPECT_EQ(plano.value("nome_arquivo").toString(), "retorno_roadnet.txt");
    EXPECT_EQ(plano.value("situacao").toString(), "F");
    // The plan holds the file byte for byte, not a text rebuilt from the parsed lines.
    EXPECT_EQ(plano.value("arquivo").toByteArray(), fileBytes(fixtureImportacao("retorno_roadnet.txt")));

    // The load lists' other columns are the planner's common ones; a Roadnet route has no drawing.
    EXPECT_EQ(scalar("SELECT string_agg(DISTINCT tipo_transporte || '/' || frete || '/' || local_expedicao || '/' || "
                     "codigo_modalidade_frete || '/' || liberado || '/' || km_inicial::float8 || '/' || "
                     "coalesce(polyline_roteirizador, '-') || '/' || (usuario_visto = session_user), ',') "
                     "FROM kavro_ven.romaneio WHERE sequencial_romaneio <> 555")
                  .toString(),
              "PR/E/L/0/1/0/-/true");
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido WHERE usuario_inclusao_romaneio = session_user "
                     "AND data_inclusao_romaneio IS NOT NULL")
                  .toInt(),
              3);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 2").toInt(), 3);
    EXPECT_FALSE(kavro::platform::Session::inTransaction());
}

TEST_F(ImportacaoRoadnetTest, DistanciaComVirgulaOuPontoUmRomaneio) {
    ASSERT_GT(ImportacaoRoadnet(contexto).processaRetorno(fixtureImportacao("retorno_roadnet_decimal.txt")), 0);
    EXPECT_EQ(romaneios(), QStringList{"31/12.5/12.5/0 1001:1/1,1002:2/2"});
    EXPECT_EQ(pedidosDoPlano(), "1001/ABC-1D23/1,1002/ABC-1D23/2");
}

// Zero must not double as a mark for "no route yet": the first line has to open a load list, and
// the second order has to join it.
TEST_F(ImportacaoRoadnetTest, RotaZeroNaPrimeiraLinhaEhUmaRotaComum) {
    ASSERT_GT(ImportacaoRoadnet(contexto).processaRetorno(fixtureImportacao("retorno_roadnet_rota0.txt")), 0);
    EXPECT_EQ(romaneios(), (QStringList{"31/10/10/0 9001:1/1,9002:2/2", "31/20/20/0 9003:1/1"}));
}

TEST_F(ImportacaoRoadnetTest, OrdemDeCarregamentoEhTambemAOrdemDeEntrega) {
    // Written out of the file's order: the orders follow their loading order, in both columns.
    ASSERT_GT(importaLinhas({"ABC1D23;5;3;2024-05-02;9001;4", "ABC1D23;5;1;2024-05-02;9002;4",
                             "ABC1D23;5;2;2024-05-02;9003;4"}),
              0);
    // The file gives 9001, 9002 and 9003 the loading orders 3, 1 and 2, so the list runs 9002,
    // 9003, 9001. The query sorts by loading order, so the delivery number after each slash is
    // what shows that both columns agree.
    EXPECT_EQ(romaneios(), QStringList{"31/5/5/0 9002:1/1,9003:2/2,9001:3/3"});
}

// When encontra is false, the plate is expected to be refused as unregistered.
struct CasoPlaca {
    QString placa;
    bool encontra;
};

// Hyphens and blanks do not count in the comparison, on either side: "A-B C-1 D 2-3" and the
// registered "ABC 1D23" both come down to ABC1D23. Other characters do count, so the underscore
// does not match. An inactive vehicle gets the same message as an unknown one.
TEST_F(ImportacaoRoadnetTest, PlacaComHifenBrancoOuSemNadaAchaOMesmoVeiculo) {
    // Vehicle 31 is "ABC 1D23"; 32 "XYZ9Z99" is inactive.
    const CasoPlaca casos[] = {
        {"ABC-1D23", true}, {"ABC 1D23", true}, {"ABC1D23", true}, {"  ABC-1D23  ", true},
        {"A-B C-1 D 2-3", true}, {"ABC-1D2", false}, {"ABC_1D23", false}, {"XYZ9Z99", false},
    };
    for (const CasoPlaca& c : casos) {
        SCOPED_TRACE(c.placa.toStdString());
        // Each case uses orders 9001 and 9002 again. Left on the load list of the case before,
        // they would be refused as already linked, whatever the plate.
        desfazImportacoes();
        dialogos.clear();
        const double resultado = importaLinhas({c.placa + ";8;1;2024-05-02;9001;3", c.placa + ";8;2;2024-05-02;9002;3"});
        if (c.encontra) {
            EXPECT_GT(resultado, 0);
            EXPECT_EQ(romaneios(), QStringList{"31/8/8/0 9001:1/1,9002:2/2"});
            continue;
        }
        // One row for the route stands for both its orders; the whole import is undone.
        EXPECT_EQ(resultado, 0);
        EXPECT_EQ(mensagens(), QStringList{kComInconsistencias});
        EXPECT_EQ(listadas(), QStringList{"0|" + c.placa.trimmed() + "|Veículo não cadastrado."});
        EXPECT_EQ(restos(), 0);
    }
}

TEST_F(ImportacaoRoadnetTest, VerificacoesUsamAPlacaDaLinhaEOVeiculoDaPrimeiraLinha) {
    // A cancelled order listed with the plate of its own line.
    EXPECT_EQ(importaLinhas({"ABC-1D23;8;1;2024-05-02;9001;3", "ABC 1D23;8;2;2024-05-02;9004;3"}), 0);
    // Both lines spell the same vehicle, yet the row shows "ABC 1D23", from the order's own line,
    // and not the "ABC-1D23" that opened the route.
    EXPECT_EQ(listadas(), QStringList{"9004|ABC 1D23|O pedido está cancelado ou reprovado."});
    EXPECT_EQ(restos(), 0);
    // The route's vehicle is its first line's, even when a later line names a registered one.
    dialogos.clear();
    EXPECT_EQ(importaLinhas({"NAO1234;8;1;2024-05-02;9001;3", "ABC-1D23;8;2;2024-05-02;9002;3"}), 0);
    EXPECT_EQ(listadas(), QStringList{"0|NAO1234|Veículo não cadastrado."});
    EXPECT_EQ(restos(), 0);
}

TEST_F(ImportacaoRoadnetTest, LinhaQueNaoConverteDaOErroGeralSemGravarNada) {
    // The key lists of an earlier import stay as they are.
    exec("DELETE FROM kavro.clausula_in");
    // Marker rows under both keys. A successful import fills key 2, so a refused one that had
    // cleared or filled a list would change what chaves() returns.
    exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 42), (2, 43)");
    struct Caso {
        QByteArray bytes;
        QString mensagem;
    };
    // Fields count from 1: plate, distance, loading order, date, order, route. The bad order
    // number has a letter O in place of a zero. An empty line is not skipped: it has an empty
    // first field and ends before the second.
    const Caso casos[] = {
        {fileBytes(fixtureImportacao("retorno_roadnet_30fev.txt")), "Linha 2: a data (campo 4) não é uma data válida."},
        // A bad line after good routes: nothing of the routes before it is written either.
        {arquivoImportacao({"ABC1D23;8;1;2024-05-02;9001;3", "ABC1D23;8;1;2024-05-02;9002;4", "ABC1D23;8;1;2024-05-02;9003"}),
         "Linha 3: a linha termina antes do número da rota (campo 6)."},
        {arquivoImportacao({"ABC1D23;8;1;2024-05-02;9001;3", "ABC1D23;8;1;2024-05-02;90O2;4"}),
         "Linha 2: o pedido (campo 5) não é um número."},
        {arquivoImportacao({"ABC1D23;8;1;2024-05-02;9001;3", ""}), "Linha 2: a linha termina antes da distância (campo 2)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        dialogos.clear();
        // -1 tells a file that could not be converted from one that was read and refused, which
        // gives 0.
        EXPECT_EQ(ImportacaoRoadnet(contexto).importa("r.txt", c.bytes), -1);
        EXPECT_EQ(mensagens(), QStringList{kErro + c.mensagem});
        EXPECT_EQ(restos(), 0);
        EXPECT_EQ(chaves(), "1:42,2:43");
    }
    // The same through the file.
    dialogos.clear();
    EXPECT_EQ(ImportacaoRoadnet(contexto).processaRetorno(fixtureImportacao("retorno_roadnet_30fev.txt")), -1);
    EXPECT_EQ(mensagens(), QStringList{kErro + "Linha 2: a data (campo 4) não é uma data válida."});
    EXPECT_EQ(restos(), 0);
}

// A file that cannot be taken at all is thrown to the caller, unlike a bad line, which the import
// reports itself and answers with -1.
TEST_F(ImportacaoRoadnetTest, ArquivoIlegivelSaiComoExcecaoSemGravarNada) {
    exec("DELETE FROM kavro.clausula_in");
    exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 42), (2, 43)");
    QTemporaryDir pasta;
    // The file closes when f goes out of scope at the return, so its content is on disk before the
    // import opens it.
    const auto escreve = [&](const QString& nome, const QByteArray& conteudo) {
        QFile f(pasta.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return f.fileName();
    };
    QFile grande(pasta.filePath("grande.txt"));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size to refuse. Resizing reaches it without building
    // that much content in memory.
    ASSERT_TRUE(grande.resize(kTamanhoMaximoRetorno + 1));
    grande.close();
    struct Caso {
        QString caminho;
        QString inicioDaMensagem;
    };
    // The explicit lengths, 32 and 8, are needed because a plain literal would be cut at its first
    // zero byte. The UTF-16 literal is split after \xFE because the A that follows is a
    // hexadecimal digit and would be read as part of the escape.
    const Caso casos[] = {
        {pasta.filePath("nao_existe.txt"), "Não foi possível abrir o arquivo de retorno " + pasta.filePath("nao_existe.txt")},
        {pasta.path(), "Não foi possível "},
        {escreve("vazio.txt", {}), "O arquivo de retorno está vazio."},
        {grande.fileName(), "O arquivo de retorno tem mais de 64 MiB."},
        {escreve("nulo.txt", QByteArray("ABC1D23;8;1;2024-05-02;9001;3\0\r\n", 32)),
         "O arquivo de retorno não é um texto de um byte por caractere"},
        {escreve("utf16.txt", QByteArray("\xFF\xFE" "A\0;\0" "8\0", 8)),
         "O arquivo de retorno não é um texto de um byte por caractere"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        dialogos.clear();
        try {
            ImportacaoRoadnet(contexto).processaRetorno(c.caminho);
            // Reached only when nothing was thrown; without it a file accepted by mistake would
            // pass unnoticed. An exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "no exception";
        } catch (const ArquivoRetornoRecusado& e) {
            EXPECT_TRUE(e.message().startsWith(c.inicioDaMensagem)) << e.message().toStdString();
        }
        // The exception dialog is the only box: the import shows none of its own.
        EXPECT_EQ(mensagens(), QStringList{});
        EXPECT_EQ(restos(), 0);
        EXPECT_EQ(chaves(), "1:42,2:43");
    }
}

TEST_F(ImportacaoRoadnetTest, SegundaImportacaoDoMesmoArquivoListaOsRomaneiosDaPrimeira) {
    ImportacaoRoadnet importacao(contexto);
    const double id = importacao.processaRetorno(fixtureImportacao("retorno_roadnet.txt"));
    ASSERT_GT(id, 0);
    const QStringList depoisDaPrimeira = romaneios();
    const QString planoDaPrimeira = pedidosDoPlano();
    // The numbers are read back because the messages name them. Sorted, they follow the order of
    // writing, so they pair with 9001, 9003 and 9002.
    const QStringList numeros =
        scalar("SELECT string_agg(sequencial_romaneio::text, ',' ORDER BY sequencial_romaneio) FROM kavro_ven.romaneio "
               "WHERE sequencial_romaneio <> 555")
            .toString()
            .split(',');
    // Stops here if a list is missing, since numeros is indexed up to 2 below.
    ASSERT_EQ(numeros.size(), 3);

    dialogos.clear();
    EXPECT_EQ(importacao.processaRetorno(fixtureImportacao("retorno_roadnet.txt")), 0);
    EXPECT_EQ(mensagens(), QStringList{kComInconsistencias});
    EXPECT_EQ(listadas(), (QStringList{"9001|ABC-1D23|O pedido já está vinculado ao romaneio " + numeros[0] + ".",
                                       "9003|ABC 1D23|O pedido já está vinculado ao romaneio " + numeros[1] + ".",
                                       "9002|ABC1D23|O pedido já está vinculado ao romaneio " + numeros[2] + "."}));
    // The first import's plan and load lists are all there is.
    EXPECT_EQ(romaneios(), depoisDaPrimeira);
    EXPECT_EQ(pedidosDoPlano(), planoDaPrimeira);
    // Also checks that there is a single plan: two ids would be joined as "5,6", which does not
    // convert and gives 0 instead of id.
    EXPECT_EQ(scalar("SELECT string_agg(id_retorno_roteirizador::text, ',') FROM kavro_ven.retorno_roteirizador")
                  .toDouble(),
              id);
}

TEST_F(ImportacaoRoadnetTest, NumerosSobLocalidadeComVirgulaDecimal) {
    // A named object, so it lasts until the end of the test; a temporary would be gone before the
    // imports ran.
    kavro::test::LocalidadeVirgula virgula;
    ASSERT_GT(ImportacaoRoadnet(contexto).processaRetorno(fixtureImportacao("retorno_roadnet_decimal.txt")), 0);
    ASSERT_GT(importaLinhas({"ABC1D23;1.250;1;2024-05-02;9001;3"}), 0);
    // "1.250" must stay 1.25 km: where the comma is the decimal sign, the point can be taken for a
    // thousands separator, which would give 1250.
    EXPECT_EQ(romaneios(), (QStringList{"31/12.5/12.5/0 1001:1/1,1002:2/2", "31/1.25/1.25/0 9001:1/1"}));
}

}  // namespace
