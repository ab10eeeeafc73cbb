// The Visilog route import on the database: a partial import that stores its inconsistencies,
// places what passes and commits; replies that do not read write nothing.
#include "routing/import/ImportacaoFixture.h"
#include "routing/import/TextosImportacao.h"
#include "routing/import/ImportacaoVisilog.h"
#include "routing/import/TF_ImportacaoVisilogRotas.h"

#include <QAbstractItemModel>
#include <QTableView>

using namespace kavro::routing;
using kavro::platform::MessageKind;
using kavro::test::importacao::ImportacaoTest;
using kavro::test::importacao::comoDono;
using kavro::test::importacao::criaPedidosPendentes;

namespace {


// Besides the import fixture: pending orders 1001 to 1003 of company 1; vehicle 31's owner 70
// has the CNPJ of entity 1, whose carrier is 80.
class ImportacaoVisilogTest : public ImportacaoTest {
protected:
    static void SetUpTestSuite() {
        ImportacaoTest::SetUpTestSuite();
        static bool feito = false;
        if (!feito) {
            criaPedidosPendentes(3);
            comoDono({"UPDATE kavro_fro.proprietario SET cnpj_cpf = '11.222.333/0001-81' WHERE codigo_proprietario = 70",
                      "INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social) "
                      "VALUES (80, 1, 'Transportes Um')"});
        }
        feito = true;
    }
    void SetUp() override {
        ImportacaoTest::SetUp();
        exec("DELETE FROM kavro.clausula_in");
    }

    double importa(const QString& json) { return ImportacaoVisilog(contexto).processaRetorno(json); }

    // Each load list of the import, in the order written: "plate/vehicle/carrier/type/FRETE/freight
    // mode/KM_FINAL/KM_TOTAL/toll order:loading/delivery,...".
    static QStringList romaneios() {
        return coluna("SELECT concat_ws('/', r.placa_veiculo, r.codigo_veiculo, coalesce(r.sequencial_transportadora::text, '-'), "
                      "r.tipo_transporte, coalesce(r.frete, '-'), coalesce(r.codigo_modalidade_frete, '-'), r.km_final, "
                      "coalesce(r.km_total_viagem_roteirizacao::text, '-'), coalesce(r.valor_pedagio::text, '-')) || ' ' || "
                      "coalesce((SELECT string_agg(p.sequencial_pedido || ':' || p.ordem_carregamento || '/' || "
                      "coalesce(p.ordem_entrega::text, '-'), ',' ORDER BY p.sequencial_pedido) FROM kavro_ven.pedido p "
                      "WHERE p.sequencial_romaneio = r.sequencial_romaneio), '') "
                      "FROM kavro_ven.romaneio r WHERE r.sequencial_romaneio <> 555 ORDER BY r.sequencial_romaneio");
    }
    // The plan's orders: "order/plate/loading order/route code", in the order written.
    static QString pedidosDoPlano() {
        return scalar("SELECT string_agg(sequencial_pedido || '/' || placa || '/' || ordem_carregamento || '/' || "
                      "coalesce(codigo_rota_visilog::text, '-'), ',' ORDER BY id_retorno_roteirizador_pedido) "
                      "FROM kavro_ven.retorno_roteirizador_pedido")
            .toString();
    }
    // Stored rows: "company:order|plate|message", by id.
    static QStringList guardadas() {
        return coluna("SELECT codigo_empresa || ':' || sequencial_pedido || '|' || coalesce(placa, '') || '|' || "
                      "descricao_inconsistencia FROM kavro_ven.retorno_roteirizador_inconsis ORDER BY id_inconsistencia");
    }
    static QString romaneioDe(qint64 pedido) {
        return scalar("SELECT sequencial_romaneio::text FROM kavro_ven.pedido WHERE sequencial_pedido = :p", {{"p", pedido}})
            .toString();
    }
};

// Two routes with a plate and one without: the route without plate writes no load list and
// its orders are not read; a cancelled order, an order twice, an unregistered plate.
const char* kRespostaComProblemas = R"([
  {"ROT_CODROTA": 11, "ROT_PLACA": "", "ROT_LISTPED": [{"PED_DOC": 1003, "PED_ROTA_SEQ": 1, "PED_ROTA": 11}]},
  {"ROT_CODROTA": "12", "ROT_PLACA": "ABC-1D23", "OUTRA_CHAVE": {"x": [1]}, "ROT_LISTPED": [
     {"PED_DOC": 9001, "PED_ROTA_SEQ": 1, "PED_ROTA": 12},
     {"PED_DOC": "9004", "PED_ROTA_SEQ": 2},
     {"PED_DOC": 9002, "PED_ROTA_SEQ": "3", "PED_ROTA": "12"}]},
  {"ROT_CODROTA": 13, "ROT_PLACA": "ZZZ9Z99", "ROT_LISTPED": [
     {"PED_DOC": 9001, "PED_ROTA_SEQ": 1, "PED_ROTA": 13},
     {"PED_DOC": 9003, "PED_ROTA_SEQ": 2, "PED_ROTA": 13.5}]}
])";

TEST_F(ImportacaoVisilogTest, ImportaOQuePassaEGuardaAsInconsistencias) {
    EXPECT_EQ(importa(QString::fromUtf8(kRespostaComProblemas)), 0);
    EXPECT_EQ(mensagens(), QStringList{kComInconsistencias});
    EXPECT_EQ(dialogos.messages().value(0).kind, MessageKind::Error);
    EXPECT_FALSE(kavro::platform::Session::inTransaction());

    // The plan stays with what passed; the first route's number was taken but not written.
    EXPECT_EQ(scalar("SELECT count(*) || ':' || min(nome_arquivo) || ':' || min(situacao) || ':' || min(codigo_empresa) "
                     "FROM kavro_ven.retorno_roteirizador")
                  .toString(),
              "1:WSVisilog.txt:F:1");
    const QString r2 = romaneioDe(9002), r3 = romaneioDe(9003);
    EXPECT_EQ(romaneios(), (QStringList{"ABC-1D23/31/80/TE/-/-/0/-/- 9001:3/-,9002:1/-",
                                        "ZZZ9Z99/0/-/TE/-/-/0/-/- 9003:1/-"}));
    EXPECT_EQ(pedidosDoPlano(), "9001/ABC-1D23/3/12,9002/ABC-1D23/1/12,9003/ZZZ9Z99/1/13.5");
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio = :r - 1", {{"r", r2}}).toInt(), 0);
    EXPECT_EQ(romaneioDe(1003), "");
    EXPECT_EQ(romaneioDe(9004), "");

    const QStringList esperadas{"0||Placa não Cadastrada para a Rota: 11", "0|ZZZ9Z99|Veículo não cadastrado.",
                                "9001|ZZZ9Z99|O pedido já está vinculado ao romaneio " + r2 + ".",
                                "9004|ABC-1D23|O pedido está cancelado ou reprovado."};
    EXPECT_EQ(listadas(), esperadas);
    EXPECT_EQ(guardadas().size(), 4);
    // The refused route's row names the number it took; the others their load list.
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_romaneio::text, ',' ORDER BY id_inconsistencia) "
                     "FROM kavro_ven.retorno_roteirizador_inconsis")
                  .toString(),
              QString::number(r2.toLongLong() - 1) + "," + r2 + "," + r3 + "," + r3);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 1 AND numero IN "
                     "(SELECT id_inconsistencia FROM kavro_ven.retorno_roteirizador_inconsis)")
                  .toInt(),
              4);
}

// An unregistered plate is told by its stored row only: the route's orders are placed, in
// loading order last delivery first, and the import is a success.
TEST_F(ImportacaoVisilogTest, PlacaNaoCadastradaNaoImpedeOSucesso) {
    comoDono({"UPDATE kavro_ven.parametros SET frete_padrao = '1'"});
    contexto.fretePadrao = "1";
    const double id = importa(R"([{"ROT_PLACA": "QQQ-0000", "ROT_LISTPED": [
        {"PED_DOC": 1002, "PED_ROTA_SEQ": 2, "PED_ROTA": 7}, {"PED_DOC": 1003, "PED_ROTA_SEQ": 3, "PED_ROTA": 7},
        {"PED_DOC": 1001, "PED_ROTA_SEQ": 1, "PED_ROTA": 7}]}])");
    EXPECT_GT(id, 0);
    EXPECT_EQ(id, scalar("SELECT id_retorno_roteirizador FROM kavro_ven.retorno_roteirizador").toDouble());
    EXPECT_EQ(mensagens(), QStringList{kSucesso});
    EXPECT_EQ(romaneios(), QStringList{"QQQ-0000/0/-/TE/-/1/0/-/- 1001:3/-,1002:2/-,1003:1/-"});
    EXPECT_EQ(guardadas(), QStringList{"1:0|QQQ-0000|Veículo não cadastrado."});
    EXPECT_TRUE(listadas().isEmpty());
}

// Refused orders delete only the company's rows of earlier imports for that order: the
// rows of this import, of another company and a route's own rows stay. A route with no order
// placed leaves no load list.
TEST_F(ImportacaoVisilogTest, RotaSemPedidoColocadoNaoDeixaRomaneio) {
    exec("INSERT INTO kavro_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_romaneio, sequencial_pedido, "
         "descricao_inconsistencia, codigo_empresa, placa) VALUES (1, 1, 9004, 'antiga', 1, 'A'), "
         "(2, 1, 9004, 'de outra empresa', 2, 'B'), (3, 1, 0, 'rota antiga', 1, 'C')");
    EXPECT_EQ(importa(R"([{"ROT_PLACA": "ABC1D23", "ROT_CODROTA": 5, "ROT_LISTPED": [
        {"PED_DOC": 9004, "PED_ROTA_SEQ": 1}, {"PED_DOC": 9004, "PED_ROTA_SEQ": 2}, {"PED_DOC": 9100, "PED_ROTA_SEQ": 3},
        {"PED_DOC": 0, "PED_ROTA_SEQ": 4}, {"PED_DOC": 9006, "PED_ROTA_SEQ": 5}]}])"),
              0);
    EXPECT_TRUE(romaneios().isEmpty());
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador").toInt(), 1);
    EXPECT_EQ(guardadas(), (QStringList{"2:9004|B|de outra empresa", "1:0|C|rota antiga",
                                        "1:9004|ABC1D23|O pedido está cancelado ou reprovado.",
                                        "1:9004|ABC1D23|O pedido está cancelado ou reprovado.",
                                        "1:9100|ABC1D23|O pedido não é da empresa selecionada.",
                                        "1:0|ABC1D23|O pedido não é da empresa selecionada.",
                                        "1:9006|ABC1D23|O pedido já está vinculado ao romaneio 555."}));
    EXPECT_EQ(listadas().size(), 5);
    EXPECT_EQ(listadas().first(), "0|ABC1D23|O pedido não é da empresa selecionada.");
}

// What does not read, or fails on the way, is an error: rolled back, nothing of the import
// stays (also not a route's stored row), the reason told.
TEST_F(ImportacaoVisilogTest, RespostaQueNaoSeLeNaoGravaNada) {
    const QString profunda = QString(100000, u'[') + QString(100000, u']');
    const struct {
        QString json;
        QString motivo;
    } casos[] = {
        {"<html>erro</html>", "O retorno do Visilog não é um JSON válido (erro na posição 1)."},
        {"", "O retorno do Visilog não é um JSON válido (erro na posição 1)."},
        {"[{\"ROT_PLACA\": \"A\"}] lixo", "O retorno do Visilog não é um JSON válido (erro na posição 22)."},
        {R"({"ROT_PLACA": "ABC1D23"})", "O retorno do Visilog não é uma lista de rotas."},
        {profunda, "O retorno do Visilog tem mais de 64 níveis de listas e objetos."},
        {R"([{"ROT_PLACA": ""}, 7])", "A rota 2 do retorno do Visilog não é um objeto."},
        {R"([{"ROT_CODROTA": 1}])", "A rota 1 do retorno do Visilog não tem ROT_PLACA."},
        {R"([{"ROT_PLACA": true}])", "A rota 1 do retorno do Visilog tem uma ROT_PLACA que não é texto."},
        {R"([{"ROT_PLACA": "ABC1D23", "ROT_LISTPED": {"PED_DOC": 1001}}])",
         "A rota 1 do retorno do Visilog tem uma ROT_LISTPED que não é lista."},
        {R"([{"ROT_PLACA": "ABC1D23", "ROT_LISTPED": [{"PED_ROTA_SEQ": 1}]}])",
         "O pedido 1 da rota 1 do retorno do Visilog não tem PED_DOC."},
        {R"([{"ROT_PLACA": "ABC1D23", "ROT_LISTPED": [{"PED_DOC": 1001}]}])",
         "O pedido 1 da rota 1 do retorno do Visilog não tem PED_ROTA_SEQ."},
        {R"([{"ROT_PLACA": "ABC1D23", "ROT_LISTPED": [{"PED_DOC": "10a", "PED_ROTA_SEQ": 1}]}])",
         "O pedido 1 da rota 1 do retorno do Visilog tem um PED_DOC que não é número."},
        // Found only when the order is placed, after the first route's row was stored.
        {R"([{"ROT_PLACA": null, "ROT_LISTPED": 5}, {"ROT_PLACA": "ABC1D23", "ROT_LISTPED": [
            {"PED_DOC": 9004, "PED_ROTA_SEQ": 1}, {"PED_DOC": 1001, "PED_ROTA_SEQ": 2}]}])",
         "O pedido 1001 do retorno do Visilog não tem PED_ROTA."},
        {R"([{"ROT_PLACA": "ABC1D23", "ROT_LISTPED": [{"PED_DOC": 1001, "PED_ROTA_SEQ": 1, "PED_ROTA": "x"}]}])",
         "O pedido 1001 do retorno do Visilog tem um PED_ROTA que não é número."},
        // The database refuses a plate longer than its column.
        {R"([{"ROT_PLACA": "UMA PLACA MUITO MAIOR QUE VINTE", "ROT_LISTPED": []}])", ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.json.left(80).toStdString());
        dialogos.clear();
        exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, 42)");
        EXPECT_EQ(importa(caso.json), -1);
        ASSERT_EQ(mensagens().size(), 1);
        EXPECT_EQ(dialogos.messages().first().kind, MessageKind::Error);
        if (caso.motivo.isEmpty())
            EXPECT_TRUE(mensagens().first().startsWith(kErro));
        else
            EXPECT_EQ(mensagens().first(), kErro + caso.motivo);
        EXPECT_EQ(restos(), 0);
        EXPECT_TRUE(guardadas().isEmpty());
        EXPECT_TRUE(lista.linhas().isEmpty());
        EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 1").toInt(), 0);
        EXPECT_FALSE(kavro::platform::Session::inTransaction());
    }
}

// An open transaction is joined and ended with the import; a reply without routes is a plan
// without load lists.
TEST_F(ImportacaoVisilogTest, TransacaoAbertaEAcompanhada) {
    kavro::platform::Session::begin();
    exec("INSERT INTO kavro_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_pedido, codigo_empresa) "
         "VALUES (7, 1, 1)");
    EXPECT_GT(importa("[ ]"), 0);
    EXPECT_FALSE(kavro::platform::Session::inTransaction());
    EXPECT_EQ(guardadas().size(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador").toInt(), 1);
    EXPECT_TRUE(romaneios().isEmpty());

    kavro::platform::Session::begin();
    exec("INSERT INTO kavro_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_pedido, codigo_empresa) "
         "VALUES (8, 1, 1)");
    EXPECT_EQ(importa("nada"), -1);
    EXPECT_FALSE(kavro::platform::Session::inTransaction());
    EXPECT_EQ(guardadas().size(), 1);
}

// The screen: its caption, and its grid showing the stored rows after an import with
// inconsistencies.
TEST_F(ImportacaoVisilogTest, TelaListaAsLinhasGuardadas) {
    TF_ImportacaoVisilogRotas tela;
    EXPECT_EQ(tela.windowTitle(), QString::fromUtf8("Importação de Rotas Visilog"));
    EXPECT_EQ(tela.objectName(), "F_ImportacaoVisilogRotas");
    tela.codigoEmpresa = 1;
    EXPECT_EQ(tela.processaRetorno(R"([{"ROT_PLACA": "", "ROT_CODROTA": "R-9"}])"), 0);
    const QAbstractItemModel* grade = tela.cxGridPendentes->model();
    ASSERT_EQ(grade->rowCount(), 1);
    EXPECT_EQ(grade->index(0, 0).data().toString() + "|" + grade->index(0, 2).data().toString(),
              QString::fromUtf8("0|Placa não Cadastrada para a Rota: R-9"));
}

}  // namespace
