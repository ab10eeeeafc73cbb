// The per-order checks of a file route import and its all-or-nothing ends.
#include "routing/import/ImportacaoFixture.h"
#include "routing/import/TextosImportacao.h"

using namespace kavro::routing;
using namespace kavro::test::pathfind;
using kavro::test::importacao::ImportacaoTest;

namespace {

const QString kInconsistencias = QString::fromUtf8(kPedidosComInconsistencias);

class VerificacoesPedidoTest : public ImportacaoTest {
protected:
    // "order|plate|message" for each row of the list, in the order raised.
    QStringList linhasDaLista() const {
        QStringList linhas;
        for (const Inconsistencia& i : lista.linhas())
            linhas << QString("%1|%2|%3").arg(qint64(i.sequencialPedido)).arg(i.placa, i.descricao);
        return linhas;
    }
};

TEST_F(VerificacoesPedidoTest, CadaVerificacaoComSuaMensagemEONadaFica) {
    struct Caso {
        qint64 pedido;
        QString mensagem;
    };
    const Caso casos[] = {
        {9100, "O pedido não é da empresa selecionada."},
        {99999, "O pedido não é da empresa selecionada."},
        {9006, "O pedido já está vinculado ao romaneio 555."},
        {9004, "O pedido está cancelado ou reprovado."},
        {9005, "O pedido está cancelado ou reprovado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pedido);
        dialogos.clear();
        // A good order before the bad one: placed, and then undone with the rest.
        EXPECT_EQ(importa({cabecalho("ABC 1D23"), linhaPedido(9001, 1), linhaPedido(c.pedido, 2)}), 0);
        EXPECT_EQ(mensagens(), QStringList{kInconsistencias});
        EXPECT_EQ(linhasDaLista(), QStringList{QString("%1|ABC 1D23|%2").arg(c.pedido).arg(c.mensagem)});
        EXPECT_EQ(restos(), 0);
        EXPECT_FALSE(kavro::platform::Session::inTransaction());
    }
}

TEST_F(VerificacoesPedidoTest, LinhaDaListaTemIdDaSequenciaRomaneioEmpresaEData) {
    EXPECT_EQ(importa({cabecalho("ABC 1D23"), linhaPedido(9100, 1)}), 0);
    ASSERT_EQ(lista.tamanho(), 1);
    const Inconsistencia& i = lista.linhas().first();
    EXPECT_GE(i.idInconsistencia, 100000);
    EXPECT_GE(i.sequencialRomaneio, 100000);
    EXPECT_EQ(i.codigoEmpresa, 1);
    EXPECT_TRUE(i.dataImportacao.isValid());
    // Never written to the table; the key list is rolled back with the rest.
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador_inconsis").toInt(), 0);
}

TEST_F(VerificacoesPedidoTest, PrimeiraVerificacaoQueFalhaParaAsOutras) {
    // Another company's cancelled order on a load list: one row, the company's.
    exec("UPDATE kavro_ven.pedido SET situacao = 'C', sequencial_romaneio = 555 WHERE sequencial_pedido = 9100");
    EXPECT_EQ(importa({cabecalho("ABC 1D23"), linhaPedido(9100, 1)}), 0);
    asOwner("UPDATE kavro_ven.pedido SET situacao = 'L', sequencial_romaneio = NULL WHERE sequencial_pedido = 9100");
    EXPECT_EQ(linhasDaLista(), QStringList{"9100|ABC 1D23|O pedido não é da empresa selecionada."});
}

TEST_F(VerificacoesPedidoTest, MesmoPedidoDuasVezesCaiNoRomaneioNovo) {
    EXPECT_EQ(importa({cabecalho("ABC 1D23"), linhaPedido(9001, 1), cabecalho("ABC 1D23"), linhaPedido(9001, 1)}), 0);
    ASSERT_EQ(lista.tamanho(), 1);
    const Inconsistencia& i = lista.linhas().first();
    // The first route's load list holds it; the row belongs to the second route's.
    EXPECT_EQ(i.descricao, QString("O pedido já está vinculado ao romaneio %1.").arg(qint64(i.sequencialRomaneio) - 1));
    EXPECT_EQ(restos(), 0);
}

TEST_F(VerificacoesPedidoTest, TodasAsInconsistenciasSaoListadas) {
    EXPECT_EQ(importa({cabecalho("ABC 1D23"), linhaPedido(9100, 1), linhaPedido(9001, 2), linhaPedido(9004, 3),
                       linhaPedido(9006, 4)}),
              0);
    EXPECT_EQ(linhasDaLista(), (QStringList{"9100|ABC 1D23|O pedido não é da empresa selecionada.",
                                            "9004|ABC 1D23|O pedido está cancelado ou reprovado.",
                                            "9006|ABC 1D23|O pedido já está vinculado ao romaneio 555."}));
}

TEST_F(VerificacoesPedidoTest, RotaSemVeiculoUmaLinhaContaCadaPedido) {
    // Inactive and unknown plates; "ABC1D23" is not "ABC 1D23" (inner blanks count).
    for (const QString placa : {"XYZ9Z99", "ZZZ0000", "ABC1D23"}) {
        SCOPED_TRACE(placa.toStdString());
        dialogos.clear();
        EXPECT_EQ(importa({cabecalho(placa), linhaPedido(9001, 1), linhaPedido(9002, 2)}), 0);
        EXPECT_EQ(linhasDaLista(), QStringList{"0|" + placa + "|Veículo não cadastrado."});
        EXPECT_EQ(mensagens(), QStringList{kInconsistencias});
        EXPECT_EQ(restos(), 0);
    }
}

TEST_F(VerificacoesPedidoTest, InconsistenciasGuardadasAntesFicamAposODesfazer) {
    asOwner("INSERT INTO kavro_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_pedido, "
            "descricao_inconsistencia) VALUES (1, 9100, 'antiga')");
    EXPECT_EQ(importa({cabecalho("ABC 1D23"), linhaPedido(9100, 1)}), 0);
    EXPECT_EQ(scalar("SELECT descricao_inconsistencia FROM kavro_ven.retorno_roteirizador_inconsis").toString(),
              "antiga");
}

TEST_F(VerificacoesPedidoTest, MensagemDaListaCortadaEm250) {
    ImportacaoRotas rotas(contexto, Roteirizador::Pathfind);
    rotas.registraInconsistencia(1, 2, QString(300, u'x'), "P");
    ASSERT_EQ(lista.tamanho(), 1);
    EXPECT_EQ(lista.linhas().first().descricao, QString(250, u'x'));
}

// A failure half-way (the database refuses a later statement) leaves no row of the import.
TEST_F(VerificacoesPedidoTest, FalhaNoMeioDesfazTudo) {
    struct Caso {
        const char* nome;
        const char* gatilho;  // a trigger the owner puts on a table, raising "falha provocada"
    };
    const Caso casos[] = {
        {"order of the second route", "BEFORE UPDATE ON kavro_ven.pedido FOR EACH ROW WHEN (NEW.sequencial_pedido = 9003)"},
        {"storing the file", "BEFORE UPDATE OF arquivo ON kavro_ven.retorno_roteirizador FOR EACH ROW"},
        {"renumbering", "BEFORE UPDATE OF ordem_entrega ON kavro_ven.pedido FOR EACH ROW"},
        {"drawing", "BEFORE UPDATE OF polyline_roteirizador ON kavro_ven.romaneio FOR EACH ROW"},
    };
    asOwner("CREATE FUNCTION kavro_ven.falha_provocada() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'falha provocada'; END $$");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.clear();
        asOwner(QString("CREATE TRIGGER falha %1 EXECUTE FUNCTION kavro_ven.falha_provocada()").arg(c.gatilho));
        const double resultado = importa({cabecalho("ABC 1D23"), linhaPedido(9001, 1), cabecalho("ABC 1D23"),
                                          linhaDesenho("x"), linhaPedido(9003, 1, 201)});
        asOwner(QString("DROP TRIGGER falha ON %1").arg(QString(c.gatilho).section(" ON ", 1).section(' ', 0, 0)));
        EXPECT_EQ(resultado, -1);
        ASSERT_EQ(mensagens().size(), 1);
        EXPECT_TRUE(mensagens()[0].startsWith(kErro)) << mensagens()[0].toStdString();
        EXPECT_TRUE(mensagens()[0].contains("falha provocada")) << mensagens()[0].toStdString();
        EXPECT_EQ(restos(), 0);
        EXPECT_FALSE(kavro::platform::Session::inTransaction());
    }
}

TEST_F(VerificacoesPedidoTest, TransacaoAbertaEhUsadaEEncerrada) {
    kavro::platform::Session::begin();
    exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (4, 1)");
    EXPECT_GT(importa({cabecalho("ABC 1D23"), linhaPedido(9001, 1)}), 0);
    EXPECT_FALSE(kavro::platform::Session::inTransaction());
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 4").toInt(), 1);
}

// Two imports at once: the load-list check locks the order, so an import waits for another
// that holds it instead of reading the order as it was. (A cancelled order shows the lock: only
// the locking check can wait on it, every later check merely reads.)
TEST_F(VerificacoesPedidoTest, VerificacaoDoRomaneioTravaOPedido) {
    QSqlDatabase outra = kavro::test::TestDatabase::instance().openSession("outra-importacao");
    kavro::test::execOrThrow(outra, "BEGIN");
    kavro::test::execOrThrow(outra, "SELECT 1 FROM kavro_ven.pedido WHERE sequencial_pedido = 9004 FOR UPDATE");
    exec("SET lock_timeout = '200ms'");
    const double resultado = importa({cabecalho("ABC 1D23"), linhaPedido(9004, 1)});
    exec("RESET lock_timeout");
    kavro::test::execOrThrow(outra, "ROLLBACK");
    outra.close();
    EXPECT_EQ(resultado, -1);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains("55P03")) << mensagens()[0].toStdString();
    EXPECT_EQ(restos(), 0);
}

}  // namespace
