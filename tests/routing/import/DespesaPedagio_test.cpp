// The toll of a Pathfind route booked as a fleet expense of its load list.
#include "routing/import/ImportacaoFixture.h"

using namespace kavro::routing;
using namespace kavro::test::pathfind;
using kavro::platform::Query;
using kavro::test::importacao::ImportacaoTest;
using kavro::test::importacao::desfazImportacoes;

namespace {

// Imports routes whose header carries a toll and checks the expense header and item written for
// the load list. The expense type comes from the context, the trip category from the sales
// parameters, and the vehicle and its owner from the plate. A problem in booking either becomes an
// inconsistency, with result 0, or ends the import with an error and -1; in both cases nothing may
// remain. Tests that change shared records put them back before they check results.
class DespesaPedagioTest : public ImportacaoTest {
protected:
    static void SetUpTestSuite() {
        // This static function hides the base's one, which GoogleTest would then not run, so it is
        // called by hand.
        ImportacaoTest::SetUpTestSuite();
        static bool feito = false;
        // The flag outlives the suite, so when the tests are repeated in one process the fixed
        // keys 5, 6 and 77 are not inserted twice.
        if (!feito)
            kavro::test::importacao::comoDono(
                {"INSERT INTO kavro_fro.tipo_despesa (sequencial_tipo_despesa, id_grupo_despesa, necessita_aprovacao) "
                 "VALUES (5, 8, 1), (6, 9, 0)",
                 "INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (77, 1)"});
        feito = true;
    }
    void SetUp() override {
        ImportacaoTest::SetUp();
        asOwner("UPDATE kavro_ven.parametros SET id_categoria_viagem = 4");
        contexto.idTipoDespesaPedagio = 5;
    }
    // Each line reads "order|description"; order 0 marks a problem of the route as a whole.
    QStringList linhasDaLista() const {
        QStringList linhas;
        for (const Inconsistencia& i : lista.linhas()) linhas << QString("%1|%2").arg(qint64(i.sequencialPedido)).arg(i.descricao);
        return linhas;
    }
    static int despesas() { return scalar("SELECT count(*) FROM kavro_fro.lancamento_despesa").toInt(); }
};

TEST_F(DespesaPedagioTest, PedagioDaRotaViraDespesaDoRomaneio) {
    // The header says 02 deliveries while only one order line follows, so the quantity of 2
    // expected below is the header's figure and not a count of lines. The zero-padded texts must
    // come out as 123.4 km and 45.9.
    const double id = importa({cabecalho("ABC 1D23", "02", "00123.40", "0045.90"), linhaPedido(9001, 1)});
    ASSERT_GT(id, 0) << linhasDaLista().join("\n").toStdString();
    // The date is compared inside the database, so the clock of the machine running the test plays
    // no part. The join drops an expense that points to no load list.
    Query cabecalhoDespesa("SELECT d.*, d.data_viagem = date_trunc('day', kavro.sysdate()) AS hoje, "
                           "r.sequencial_romaneio AS romaneio_importado FROM kavro_fro.lancamento_despesa d "
                           "JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = d.sequencial_romaneio");
    cabecalhoDespesa.exec();
    ASSERT_TRUE(cabecalhoDespesa.next());
    EXPECT_EQ(cabecalhoDespesa.value("codigo_equipamento").toInt(), 31);
    EXPECT_EQ(cabecalhoDespesa.value("codigo_proprietario").toInt(), 70);
    EXPECT_EQ(cabecalhoDespesa.value("quantidade_entrega").toInt(), 2);
    EXPECT_DOUBLE_EQ(cabecalhoDespesa.value("km_inicial").toDouble(), 0);
    EXPECT_DOUBLE_EQ(cabecalhoDespesa.value("km_final").toDouble(), 123.4);
    EXPECT_EQ(cabecalhoDespesa.value("id_categoria_viagem").toInt(), 4);
    EXPECT_TRUE(cabecalhoDespesa.value("hoje").toBool());
    EXPECT_FALSE(cabecalhoDespesa.next());

    // The tables are paired without a condition, so an item tied to another header still comes
    // back, with do_cabecalho false, instead of disappearing.
    Query item("SELECT i.*, i.sequencial_controle = d.sequencial_controle AS do_cabecalho "
               "FROM kavro_fro.item_lancamento_despesa i, kavro_fro.lancamento_despesa d");
    item.exec();
    ASSERT_TRUE(item.next());
    EXPECT_TRUE(item.value("do_cabecalho").toBool());
    EXPECT_EQ(item.value("sequencial_tipo_despesa").toInt(), 5);
    EXPECT_DOUBLE_EQ(item.value("valor_despesa").toDouble(), 45.9);
    EXPECT_EQ(item.value("id_grupo_despesa").toInt(), 8);
    EXPECT_EQ(item.value("origem").toString(), "A");
    EXPECT_EQ(item.value("codigo_fornecedor").toInt(), 77);
    // Type 5 needs approval, so the item starts as P; its group 8 above comes from the type as
    // well.
    EXPECT_EQ(item.value("situacao_aprovacao").toString(), "P");
    EXPECT_EQ(item.value("usuario_criacao").toString(), kavro::test::TestDatabase::instance().env().user);
    EXPECT_FALSE(item.value("data_criacao").isNull());
    EXPECT_FALSE(item.next());
}

TEST_F(DespesaPedagioTest, TipoSemAprovacaoLancaAprovado) {
    contexto.idTipoDespesaPedagio = 6;
    ASSERT_GT(importa({cabecalho("ABC 1D23", "01", "10", "5")}), 0);
    // Type 6 needs no approval and belongs to group 9, so the two columns joined give "A9".
    EXPECT_EQ(scalar("SELECT situacao_aprovacao || id_grupo_despesa FROM kavro_fro.item_lancamento_despesa").toString(),
              "A9");
}

TEST_F(DespesaPedagioTest, SemPedagioOuSemTipoNadaELancado) {
    struct Caso {
        std::optional<double> tipo;
        QString pedagio;
    };
    // Either half is enough to book nothing: a toll of zero, however it is padded, or a type that
    // is absent or 0.
    const Caso casos[] = {{5, "0"}, {5, "0000.00"}, {std::nullopt, "45.9"}, {0, "45.9"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedagio.toStdString());
        // The queries below expect a single imported load list, so the previous case's import is
        // removed first and the category is set again.
        desfazImportacoes();
        asOwner("UPDATE kavro_ven.parametros SET id_categoria_viagem = 4");
        contexto.idTipoDespesaPedagio = c.tipo;
        ASSERT_GT(importa({cabecalho("ABC 1D23", "01", "10", c.pedagio)}), 0);
        EXPECT_EQ(despesas(), 0);
        // The toll is still stored on the load list when no expense is booked: 45.9 with no type,
        // 0 otherwise. Load list 555 is not one of the import's.
        EXPECT_DOUBLE_EQ(scalar("SELECT valor_pedagio FROM kavro_ven.romaneio WHERE sequencial_romaneio <> 555").toDouble(),
                         c.pedagio.toDouble());
    }
}

TEST_F(DespesaPedagioTest, ProblemasDoLancamentoSaoInconsistenciasDaRota) {
    struct Caso {
        const char* nome;
        QString preparo;   // as owner, undone by `desfaz`
        QString desfaz;
        QString placa;
        QStringList lista;
    };
    const Caso casos[] = {
        {"unregistered vehicle", "", "", "ZZZ0000", {"0|Veículo não cadastrado."}},
        {"no trip category", "UPDATE kavro_ven.parametros SET id_categoria_viagem = NULL", "", "ABC 1D23",
         {"0|Não foi configurado a Categoria de Viagem no Parametros de Vendas."}},
        {"no supplier", "DELETE FROM kavro_mat.fornecedor",
         "INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (77, 1)", "ABC 1D23",
         {"0|Não Existe nenhuma Fornecedor vinculados a Empresa."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.clear();
        if (!c.preparo.isEmpty()) asOwner(c.preparo);
        const double resultado = importa({cabecalho(c.placa, "01", "10", "45.9")});
        // Undone before the checks and before the next case, which needs the supplier and the
        // category in place.
        if (!c.desfaz.isEmpty()) asOwner(c.desfaz);
        asOwner("UPDATE kavro_ven.parametros SET id_categoria_viagem = 4");
        EXPECT_EQ(resultado, 0);
        EXPECT_EQ(linhasDaLista(), c.lista);
        EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(kPedidosComInconsistencias)});
        EXPECT_EQ(restos(), 0);
    }
}

TEST_F(DespesaPedagioTest, ItemRecusadoPeloBancoViraInconsistencia) {
    // PostgreSQL also tests the rows already there when a constraint is added, so no item of 40 or
    // more may be left over. The toll of 45.9 then breaks it, and its name must reach the user.
    asOwner("ALTER TABLE kavro_fro.item_lancamento_despesa ADD CONSTRAINT valor_pequeno CHECK (valor_despesa < 40)");
    const double resultado = importa({cabecalho("ABC 1D23", "01", "10", "45.9")});
    asOwner("ALTER TABLE kavro_fro.item_lancamento_despesa DROP CONSTRAINT valor_pequeno");
    EXPECT_EQ(resultado, 0);
    // Stops the test when the list is empty, since the next line reads its first entry.
    ASSERT_EQ(lista.tamanho(), 1);
    EXPECT_TRUE(lista.linhas()[0].descricao.contains("valor_pequeno")) << lista.linhas()[0].descricao.toStdString();
    EXPECT_EQ(restos(), 0);
}

TEST_F(DespesaPedagioTest, VeiculoSemProprietarioEncerraComErro) {
    asOwner("UPDATE kavro_fro.equipamento SET codigo_proprietario = NULL WHERE codigo_equipamento = 31");
    const double resultado = importa({cabecalho("ABC 1D23", "01", "10", "45.9"), linhaPedido(9001, 1)});
    // Vehicle 31 is shared by the other tests, so its owner returns before any check can end this
    // one.
    asOwner("UPDATE kavro_fro.equipamento SET codigo_proprietario = 70 WHERE codigo_equipamento = 31");
    EXPECT_EQ(resultado, -1);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_EQ(mensagens()[0], QString::fromUtf8(kErroImportacao) +
                                  "O veículo de placa ABC 1D23 não tem proprietário cadastrado; a despesa de pedágio não "
                                  "pode ser lançada.");
    EXPECT_EQ(restos(), 0);
}

}  // namespace
