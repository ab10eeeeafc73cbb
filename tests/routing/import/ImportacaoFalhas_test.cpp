// Faults inside a Pathfind import, made by test-only triggers and functions in this program's
// own database: whichever step fails, also the last ones before the commit and the commit itself,
// the import ends with the general error and leaves every table as it found it.
#include "routing/import/ImportacaoCompletaFixture.h"
#include "routing/import/TextosImportacao.h"

using namespace kavro::routing;
using namespace kavro::test::pathfind;
using kavro::test::importacao::ImportacaoCompletaTest;
using kavro::test::importacao::kLayouts;
using kavro::test::importacao::Layout;
using kavro::test::importacao::retratoImportacao;

namespace {


class ImportacaoFalhasTest : public ImportacaoCompletaTest {
protected:
    static void SetUpTestSuite() {
        ImportacaoCompletaTest::SetUpTestSuite();
        static bool feito = false;
        if (!feito)
            kavro::test::importacao::comoDono(
                {"CREATE FUNCTION kavro_ven.falha_provocada() RETURNS trigger LANGUAGE plpgsql AS "
                 "$$ BEGIN RAISE EXCEPTION 'falha provocada'; END $$",
                 // Fails the row whose turn, counted from the last restart, is the trigger's argument.
                 "CREATE SEQUENCE kavro_ven.vez_da_falha",
                 "CREATE FUNCTION kavro_ven.falha_na_vez() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER AS "
                 "$$ BEGIN IF nextval('kavro_ven.vez_da_falha') = TG_ARGV[0]::bigint THEN "
                 "RAISE EXCEPTION 'falha provocada na vez %', TG_ARGV[0]; END IF; RETURN NEW; END $$"});
        feito = true;
    }
    // Two routes: the first with a toll and orders 9001 and 9002, the second with a drawing and
    // order 9003 (delivery place 60, coordinates).
    static QByteArray arquivoDe(const Layout& l) {
        return arquivo({cabecalho("ABC 1D23", "02", "00123.40", "0045.90"),
                        linhaPedidoDo(l, 9001, 2, 200, "-22.90000", "-43.20000"),
                        linhaPedidoDo(l, 9002, 1, 200, "-22.90000", "-43.20000"), cabecalho("ABC 1D23", "01", "7", "0"),
                        linhaDesenho("xyz"), linhaPedidoDo(l, 9003, 1, 201, "-25.44190", "-49.27600")});
    }
};

struct Falha {
    const char* nome;
    QStringList provoca;  // as the owner, before the import
    QStringList desfaz;   // as the owner, after it
};

QStringList naVez(int vez) {
    return {"ALTER SEQUENCE kavro_ven.vez_da_falha RESTART",
            QString("CREATE TRIGGER falha BEFORE INSERT ON kavro_ven.retorno_roteirizador_pedido FOR EACH ROW "
                    "EXECUTE FUNCTION kavro_ven.falha_na_vez('%1')")
                .arg(vez)};
}

TEST_F(ImportacaoFalhasTest, FalhaEmQualquerPassoDesfazTudo) {
    const QString semPedidoDoPlano = "DROP TRIGGER falha ON kavro_ven.retorno_roteirizador_pedido";
    const Falha falhas[] = {
        {"first plan order", naVez(1), {semPedidoDoPlano}},
        {"second plan order", naVez(2), {semPedidoDoPlano}},
        {"third plan order (second route)", naVez(3), {semPedidoDoPlano}},
        // Checked only when the transaction ends: the commit itself fails.
        {"expense item, at the commit",
         {"CREATE CONSTRAINT TRIGGER falha AFTER INSERT ON kavro_fro.item_lancamento_despesa DEFERRABLE "
          "INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION kavro_ven.falha_provocada()"},
         {"DROP TRIGGER falha ON kavro_fro.item_lancamento_despesa"}},
        {"renumbering",
         {"ALTER FUNCTION pkg_romaneio.ajusta_sequencia_pedidos(numeric) RENAME TO ajusta_sequencia_pedidos_original",
          "CREATE FUNCTION pkg_romaneio.ajusta_sequencia_pedidos(p_sequencial_romaneio numeric) RETURNS void "
          "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'falha provocada'; END $$",
          "GRANT EXECUTE ON FUNCTION pkg_romaneio.ajusta_sequencia_pedidos(numeric) TO kavro_user"},
         {"DROP FUNCTION pkg_romaneio.ajusta_sequencia_pedidos(numeric)",
          "ALTER FUNCTION pkg_romaneio.ajusta_sequencia_pedidos_original(numeric) RENAME TO ajusta_sequencia_pedidos"}},
        {"storing the file",
         {"CREATE TRIGGER falha BEFORE UPDATE OF arquivo ON kavro_ven.retorno_roteirizador FOR EACH ROW "
          "EXECUTE FUNCTION kavro_ven.falha_provocada()"},
         {"DROP TRIGGER falha ON kavro_ven.retorno_roteirizador"}},
        {"coordinates of the delivery place",
         {"CREATE TRIGGER falha BEFORE UPDATE ON kavro_fin.local_entrega FOR EACH ROW "
          "EXECUTE FUNCTION kavro_ven.falha_provocada()"},
         {"DROP TRIGGER falha ON kavro_fin.local_entrega"}},
    };
    for (const Layout& l : kLayouts) {
        const QString caminho = gravaArquivo("retorno.txt", arquivoDe(l));
        for (const Falha& f : falhas) {
            SCOPED_TRACE(std::string(l.nome) + ": " + f.nome);
            limpa();
            dialogos.clear();
            const QStringList antes = retratoImportacao();
            for (const QString& sql : f.provoca) asOwner(sql);
            const double resultado = processa(l, caminho);
            for (const QString& sql : f.desfaz) asOwner(sql);
            EXPECT_EQ(resultado, -1);
            ASSERT_EQ(mensagens().size(), 1);
            EXPECT_TRUE(mensagens()[0].startsWith(kErro)) << mensagens()[0].toStdString();
            EXPECT_TRUE(mensagens()[0].contains("falha provocada")) << mensagens()[0].toStdString();
            EXPECT_EQ(lista.tamanho(), 0);
            EXPECT_EQ(retratoImportacao(), antes);
            EXPECT_FALSE(kavro::platform::Session::inTransaction());
        }
        // Without a fault the same file imports, so each fault above is what stopped it.
        SCOPED_TRACE(std::string(l.nome) + ": no fault");
        limpa();
        dialogos.clear();
        EXPECT_GT(processa(l, caminho), 0) << mensagens().join("\n").toStdString();
        EXPECT_EQ(scalar("SELECT count(*) FROM kavro_fro.item_lancamento_despesa").toInt(), 1);
    }
}

// A path that names no readable file (here a folder) is the general error; nothing is written.
TEST_F(ImportacaoFalhasTest, ArquivoIlegivelDaOErroGeral) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.nome);
        dialogos.clear();
        const QStringList antes = retratoImportacao();
        EXPECT_EQ(processa(l, pasta.path()), -1);
        ASSERT_EQ(mensagens().size(), 1);
        EXPECT_TRUE(mensagens()[0].startsWith(kErro + "Não foi possível ")) << mensagens()[0].toStdString();
        EXPECT_TRUE(mensagens()[0].contains(pasta.path())) << mensagens()[0].toStdString();
        EXPECT_EQ(retratoImportacao(), antes);
    }
}

}  // namespace
