// The registry check of the ticked orders' customers: the result lines, the rows written, the
// ticks left for the export, a write that fails, and the right to release orders unchecked.
#include "routing/registry/ConsultaCadastroClientes.h"
#include "routing/registry/GravacoesConsultaSefaz.h"
#include "routing/registry/TF_ConsultaClienteSefazMultiSelecao.h"
#include "routing/registry/TF_SEFAZ.h"
#include "routing/registry/TabelaConsultaSefaz.h"

#include "frame/TF_ExpedicaoLogin.h"
#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"
#include "routing/FixturePedidos.h"
#include "routing/registry/ConsultaRoteirizada.h"
#include "support/DatabaseTest.h"
#include "support/LoginPassword.h"
#include "support/ScriptedDialogs.h"
#include "support/SecretRegistry.h"
#include "simulator/ServidorFalso.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <unistd.h>

namespace kavro::test {
namespace {

using namespace pedidos;
using routing::LinhaConsultaSefaz;
using routing::TF_ConsultaClienteSefazMultiSelecao;

// The last two digits of a CNPJ are check digits, and they matter to the tests that use the
// default registry query. For 11.222.333/0001 the weighted sum is 102, remainder 3 by 11, so the
// first digit is 8. The second sum is 120, remainder 10, so the second digit is 1. The ending 81
// is therefore right, and customer 107's ending 82 is wrong.
constexpr const char* kCnpj100 = "11.222.333/0001-81";
constexpr const char* kCnpj103 = "17.111.357/0001-40";
constexpr const char* kCnpj104 = "24.114.386/0001-20";
constexpr const char* kCnpj105 = "31.117.415/0001-73";
constexpr const char* kCnpj106 = "38.120.444/0001-33";

// One row of the pending list as the main screen holds it (the fields the check reads).
struct LinhaPedido {
    qint64 pedido;
    int selecionado;
    // Zero means that the order's category asks for no registry check, and a value above zero asks
    // for one. Both 1 and 2 are used, so the tests do not depend on the value being exactly 1.
    int consultaSefaz;
    qint64 cliente;
    // "J" sends the order's CNPJ to the registry. "F" and the empty text are both taken as a
    // private person, who comes out as enabled without a query.
    QString tipoPessoa;
    QString cgc;
    // The lists of orders are written as positional aggregates, so a row may stop after `cgc` and
    // take these defaults. A field inserted in the middle would shift the values of every existing
    // row.
    QString uf = "SP";
    int empresa = 1;
    QString representante = "Silva";
};

// The base fixture's companies and customers (100 a company, 101 and 102 private persons) and
// five more companies as customers.
void criaClientes() {
    // Each suite derived from ConsultaRoteirizadaTest calls this function from SetUpTestSuite, in
    // the same process. The flag lets the first call insert the customers; a second insert would
    // repeat the same customer codes.
    static bool criados = false;
    if (criados) return;
    criados = true;
    criaCadastrosBase();
    // Customer 123456 has the CNPJ of 103 on purpose: both get the same registry answer, yet their
    // occurrences and blocks must be counted under their own codes. Customer 107 has the CNPJ of
    // 100 with its last digit changed.
    owner(QString(R"(
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa, uf) VALUES
  (103, 'Atacado Três', '%1', 'J', 'SP'), (104, 'Mercado Quatro', '%2', 'J', 'MG'),
  (105, 'Açougue Cinco', '%3', 'J', 'PR'), (106, 'Empório Seis', '%4', 'J', 'SP'),
  (123456, 'Rede Grande', '%1', 'J', 'SP'), (107, 'Dígito Errado', '11.222.333/0001-82', 'J', 'SP'))")
              .arg(kCnpj103, kCnpj104, kCnpj105, kCnpj106));
}

// The customers above, no order and no customer occurrence or block left by an earlier test,
// and the registry answering as the test's `roteiro` says.
class ConsultaRoteirizadaTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() { criaClientes(); }

    void SetUp() override {
        DatabaseTest::SetUp();
        apagaPedidos();
        owner("DELETE FROM kavro_fin.ocorrencia_cliente; DELETE FROM kavro_fin.historico_bloqueio_cliente;");
        // The factory captures this fixture and hands it the `roteiro` member, so it must be
        // removed before the fixture goes away, which TearDown does. The queries also write to
        // `roteiro`: the tests read from it what was asked.
        routing::defineFabricaConsultaCadastro(
            [this](QWidget*) { return std::make_unique<ConsultaRoteirizada>(roteiro); });
    }

    void TearDown() override {
        // A null factory puts back the registry query the screen gets by default, so the next
        // suite does not meet a factory that points to a destroyed fixture.
        routing::defineFabricaConsultaCadastro(nullptr);
        DatabaseTest::TearDown();
    }

    // Carries data both ways. A test fills `respostas` by formatted CNPJ before the run;
    // afterwards it reads `consultas`, with entries such as "1|11.222.333/0001-81|SP" (company,
    // CNPJ, state), and `criadas`, the number of query objects made.
    ConsultaRoteirizada::Roteiro roteiro;
};

class ConsultaClienteSefazTest : public ConsultaRoteirizadaTest {
protected:
    void SetUp() override {
        ConsultaRoteirizadaTest::SetUp();
        // Fixes the workstation's clock at the last minute of a day. The date in the occurrence's
        // file name must come from this clock (07052024), whereas the row's own dates are compared
        // with the database's clock.
        dialogos.setLocalNow(QDateTime(QDate(2024, 5, 7), QTime(23, 59)));
    }

    // The orders in the database and the pending list holding them, in the given order.
    void abrePedidos(const QList<LinhaPedido>& linhas) {
        QStringList selects;
        for (const LinhaPedido& l : linhas) {
            // The stored order and its row in the list have to agree: category 2 goes with a row
            // that asks for the check, category 1 with one that does not. Order 7005, with the
            // value 2, also gets category 2.
            inserePedido({.id = l.pedido, .empresa = l.empresa, .cliente = l.cliente,
                          .categoria = l.consultaSefaz > 0 ? 2 : 1});
            // Each order becomes a SELECT of one row, with the column names the check looks up.
            // Every arg() fills the lowest marker still open, so the chain must keep the order of
            // %1 to %9. The casts give the columns a definite type even when a text is empty.
            selects << QString("SELECT %1 AS SELECIONADO, %2 AS CONSULTA_SEFAZ, %3::bigint AS SEQUENCIAL_PEDIDO, "
                               "%4::text AS CGC, %5::text AS UF, %6::text AS TIPO_PESSOA, %7 AS CODIGO_EMPRESA, "
                               "%8::bigint AS CODIGO_CLIENTE, %9::text AS REPRESENTANTE")
                           .arg(l.selecionado)
                           .arg(l.consultaSefaz)
                           .arg(l.pedido)
                           .arg(literal(l.cgc), literal(l.uf), literal(l.tipoPessoa))
                           .arg(l.empresa)
                           .arg(l.cliente)
                           .arg(literal(l.representante));
        }
        // UNION ALL keeps rows that are equal, which UNION would merge. The tests count on row r
        // being element r of `linhas`, as in executaConsulta({0}), and the list must hold at least
        // one order for the statement to be valid.
        pendentes.setSql(selects.join(" UNION ALL "));
        pendentes.open();
    }

    // Passes the row indexes 0 to n-1, as if the grid showed the whole list. Tests about rows the
    // grid leaves out give their own indexes instead.
    QVector<int> todasAsLinhas() const {
        QVector<int> linhas;
        for (int r = 0; r < pendentes.rowCount(); ++r) linhas << r;
        return linhas;
    }

    // "&Gerar"'s call with the screen shown as the user sees it; the check's screen is kept
    // (not released) in `tela` so its lines and fields can be read.
    void executaConsulta(const QVector<int>& linhas) {
        // The handler runs when the code under test opens its modal screen, and it plays the user.
        // If no screen opens it does not run and `resultado` keeps its starting values. It returns
        // a value, so it uses EXPECT: the ASSERT macros need a function returning void.
        dialogos.onModal([this](QDialog& d) {
            auto* t = qobject_cast<TF_ConsultaClienteSefazMultiSelecao*>(&d);
            EXPECT_NE(t, nullptr);
            d.show();  // showing runs the check
            if (t) {
                // qWaitFor keeps the event loop turning until the check reports its end, for at
                // most 30 seconds. A timeout is recorded as a failure, but the copying below goes
                // on, so the other expectations still show how far the check got.
                EXPECT_TRUE(QTest::qWaitFor([t] { return t->consultaConcluida(); }, 30000));
                // What the tests need is copied while the dialog is certainly alive, before the
                // close below; the expectations then work on `resultado` and do not touch the
                // screen again.
                resultado.linhas = t->memPedidos->linhas();
                resultado.sMsg = t->sMsg;
                resultado.qtdeNaoConsultado = t->qtdeNaoConsultado;
                resultado.bloqueado = t->bloqueado;
                resultado.progresso = t->barraProgressoConsulta->value();
                resultado.progressoMaximo = t->barraProgressoConsulta->maximum();
                resultado.rotulo = t->lblConsultandoPedido->text();
                // This list is appended to, unlike the other values, which are overwritten.
                // Without the clear, a test that runs the check several times would gather the
                // headings of all its runs.
                resultado.colunasVisiveis.clear();
                for (int c = 0; c < t->memPedidos->columnCount(); ++c)
                    if (!t->cxGridConsulta->isColumnHidden(c))
                        resultado.colunasVisiveis << t->memPedidos->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                resultado.titulo = t->windowTitle();
                // The hidden registry query's own screen, as it was left by the last query.
                if (auto* sefaz = dynamic_cast<routing::TF_SEFAZ*>(&t->consultaCadastro())) {
                    // These two texts are filled just when the query behind the screen is a
                    // TF_SEFAZ. For another implementation the cast gives null, and they keep
                    // their former values, empty at first.
                    resultado.progressoSefaz = sefaz->LProgresso->text();
                    resultado.nomeSefaz = sefaz->L_nome->text();
                }
            }
            d.close();
            return QDialog::Accepted;
        });
        // The call returns after the modal screen has been dealt with, so `resultado`, the ticks
        // in `pendentes` and the written rows can be checked straight away.
        routing::gerenciaConsultaClienteSefaz(pendentes, linhas);
    }

    // A NULL situation is returned as "-", which lets the tests tell an order the check left
    // untouched from one it marked "H", "B" or "N".
    QString sintegra(qint64 pedido) {
        return scalar("SELECT COALESCE(situacao_sintegra, '-') FROM kavro_ven.pedido WHERE sequencial_pedido = :p",
                      {{"p", pedido}})
            .toString();
    }
    int ocorrencias(qint64 cliente) {
        return scalar("SELECT count(*) FROM kavro_fin.ocorrencia_cliente WHERE codigo_cliente = :c", {{"c", cliente}})
            .toInt();
    }
    int bloqueios(qint64 cliente) {
        return scalar("SELECT count(*) FROM kavro_fin.historico_bloqueio_cliente WHERE codigo_cliente = :c",
                      {{"c", cliente}})
            .toInt();
    }
    // Looks the order up by its number rather than by row, and reads the tick from the list, not
    // from the database. An order that is not in the list gives -1, which cannot be mistaken for
    // an unticked 0.
    int selecionado(qint64 pedido) const {
        for (int r = 0; r < pendentes.rowCount(); ++r)
            if (pendentes.value(r, "SEQUENCIAL_PEDIDO").toLongLong() == pedido) return pendentes.value(r, "SELECIONADO").toInt();
        return -1;
    }

    // The starting values are ones a finished check is not expected to leave: -1 for the counters
    // and true for `bloqueado`. An expectation such as 1, 11 or false therefore cannot pass by
    // chance when the screen did not open.
    struct Resultado {
        QVector<LinhaConsultaSefaz> linhas;
        QString sMsg;
        double qtdeNaoConsultado = -1;
        bool bloqueado = true;
        int progresso = -1, progressoMaximo = -1;
        QString rotulo, titulo;
        QStringList colunasVisiveis;
        QString progressoSefaz, nomeSefaz;
    };

    ScriptedDialogs dialogos;
    platform::DataSet pendentes;
    Resultado resultado;
};

// The line ends differ on purpose: LF after the first line, CR LF after the second, none after the
// third. The status inside is 111 even where a test scripts a refusal, so with scripted answers
// the result code decides, not this text.
const QString kXml = "<retConsCad>\n<infCons><cStat>111</cStat></infCons>\r\n</retConsCad>";

// What each covered row leads to, in the grid's order.
struct Esperado {
    qint64 pedido;
    const char* cliente;   // the line's "Cliente", empty: no line
    const char* situacao;
    const char* cor;
    const char* bloqueado;
    const char* sintegra;  // "-" untouched
    int marcado;           // the tick left for the export
};

TEST_F(ConsultaClienteSefazTest, CadaPedidoMarcadoTemSuaLinhaSeusRegistrosESuaMarca) {
    // One customer is scripted for each of the five result codes. The third field is the reason;
    // it reaches the screen line just for the query without an answer, as the text of order 7004
    // shows.
    roteiro.respostas[kCnpj100] = {routing::kContribuinteHabilitado, kXml, "Consulta cadastro com uma ocorrência"};
    roteiro.respostas[kCnpj103] = {routing::kContribuinteNaoHabilitado, kXml, "Consulta cadastro com uma ocorrência"};
    roteiro.respostas[kCnpj104] = {routing::kOutraSituacao, kXml, "Rejeição: CNPJ do emitente inválido"};
    roteiro.respostas[kCnpj105] = {routing::kConsultaSemResposta, "", "Tempo de espera esgotado"};
    roteiro.respostas[kCnpj106] = {routing::kUfSemWebservice, kXml, ""};
    // The CNPJ, state and company of the row go to the registry, while the occurrences are stored
    // under the customer's code. Order 7010 therefore gets the refusal scripted for customer 103's
    // CNPJ but is recorded for 123456.
    abrePedidos({
        {7001, 1, 1, 100, "J", kCnpj100},
        {7002, 1, 1, 103, "J", kCnpj103, "SP", 1, "Souza"},
        {7003, 1, 1, 104, "J", kCnpj104, "MG"},
        {7004, 1, 1, 105, "J", kCnpj105, "PR"},
        {7005, 1, 2, 106, "J", kCnpj106, "SP", 2},
        {7006, 1, 1, 101, "F", "123.456.789-09", "MG"},
        {7007, 0, 1, 100, "J", kCnpj100},                 // not ticked
        {7008, 1, 1, 103, "J", kCnpj103, "SP", 1, "Souza"},  // the blocked customer again
        {7009, 1, 1, 102, "", "", "XX"},                  // no kind of person: a private person
        {7010, 1, 1, 123456, "J", kCnpj103},              // a code of six digits
        {7011, 1, 0, 100, "J", kCnpj100},                 // its category asks for no check
    });
    executaConsulta(todasAsLinhas());

    // The customer text is the code padded on the left to eight characters, a hyphen and the
    // representative: five spaces before 100, two before 123456. Just the refused orders lose
    // their tick; order 7004, which got no answer, keeps it.
    const QList<Esperado> esperados = {
        {7001, "     100-Silva", "HABILITADO", "Green", "NÃO", "H", 1},
        {7002, "     103-Souza", "BLOQUEADO", "Red", "SIM", "B", 0},
        {7003, "     104-Silva", "ISENTO", "Green", "NÃO", "H", 1},
        {7004, "     105-Silva", "NAO CONSULTADO - Tempo de espera esgotado", "clBlack", "NÃO", "N", 1},
        {7005, "     106-Silva", "UF sem Webservice", "Green", "NÃO", "H", 1},
        {7006, "     101-Silva", "HABILITADO", "Green", "NÃO", "H", 1},
        {7007, "", "", "", "", "-", 0},
        {7008, "     103-Souza", "BLOQUEADO", "Red", "SIM", "B", 0},
        {7009, "     102-Silva", "HABILITADO", "Green", "NÃO", "H", 1},
        {7010, "  123456-Silva", "BLOQUEADO", "Red", "SIM", "B", 0},
        {7011, "", "", "", "", "-", 1},
    };
    QStringList linhasEsperadas, linhasObtidas;
    for (const Esperado& e : esperados) {
        // Tests the first character: an empty text means that the order has no line in the result.
        // Its stored situation and its tick are still checked below, since skipped orders must
        // stay as they were.
        if (*e.cliente)
            linhasEsperadas << QString("%1|%2|%3|%4|%5").arg(e.pedido).arg(e.cliente, e.situacao, e.bloqueado, e.cor);
        EXPECT_EQ(sintegra(e.pedido), e.sintegra) << e.pedido;
        EXPECT_EQ(selecionado(e.pedido), e.marcado) << e.pedido;
    }
    for (const LinhaConsultaSefaz& l : resultado.linhas)
        linhasObtidas << QString("%1|%2|%3|%4|%5").arg(qint64(l.PEDIDO)).arg(l.CLIENTE, l.SITUACAO, l.BLOQUEADO, l.COR);
    // Comparing whole lists checks the number of lines and their order as well as their text. A
    // line too many, or one out of place, fails here.
    EXPECT_EQ(linhasObtidas, linhasEsperadas);

    // Companies only, once per ticked order, with the order's company and state.
    EXPECT_EQ(roteiro.consultas,
              QStringList({QString("1|%1|SP").arg(kCnpj100), QString("1|%1|SP").arg(kCnpj103),
                           QString("1|%1|MG").arg(kCnpj104), QString("1|%1|PR").arg(kCnpj105),
                           QString("2|%1|SP").arg(kCnpj106), QString("1|%1|SP").arg(kCnpj103),
                           QString("1|%1|SP").arg(kCnpj103)}));
    // The seven queries above share one query object; it is not created anew for each order.
    EXPECT_EQ(roteiro.criadas, 1);

    // One occurrence per queried order, a block per blocked order; none for private persons.
    const QList<std::tuple<qint64, int, int>> porCliente = {
        {100, 1, 0}, {103, 2, 2}, {104, 1, 0}, {105, 1, 0}, {106, 1, 0}, {101, 0, 0}, {102, 0, 0}, {123456, 1, 1}};
    // The counts follow orders, not CNPJs. Customer 103 has two, from 7002 and 7008, and the
    // refusal of 7010 adds one occurrence and one block to 123456 although the CNPJ is the same.
    for (const auto& [cliente, nOcorrencias, nBloqueios] : porCliente) {
        EXPECT_EQ(ocorrencias(cliente), nOcorrencias) << cliente;
        EXPECT_EQ(bloqueios(cliente), nBloqueios) << cliente;
    }

    // Holds the customer code of each blocked order, joined by CR with none at the end. The codes
    // are not made unique: 103 stands twice because 7002 and 7008 were both blocked.
    EXPECT_EQ(resultado.sMsg, "103\r103\r123456");
    EXPECT_EQ(resultado.qtdeNaoConsultado, 1);
    EXPECT_FALSE(resultado.bloqueado);  // reset for the last row, which needs no check
    // The bar counts the rows it was given, including 7007 and 7011, which are skipped. The label
    // names just the orders that are checked, so it stops at 7010 while the bar reaches 11.
    EXPECT_EQ(resultado.progressoMaximo, 11);
    EXPECT_EQ(resultado.progresso, 11);
    EXPECT_EQ(resultado.rotulo, "Consultando o Pedido... 7010");
    EXPECT_EQ(resultado.titulo, "Consulta Cliente Sefaz");
    // The line's colour is part of the data but not among the headings the user sees. The view
    // hides its column, so the test asks the view and not just the model.
    EXPECT_EQ(resultado.colunasVisiveis, QStringList({"Pedido", "Cliente", "Situação Sefaz", "Bloqueado"}));
    EXPECT_EQ(dialogos.modalShown(), QStringList({"F_ConsultaClienteSefazMultiSelecao"}));
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

TEST_F(ConsultaClienteSefazTest, OcorrenciaEBloqueioGravamAsColunasDoRegistro) {
    roteiro.respostas[kCnpj103] = {routing::kContribuinteNaoHabilitado, kXml, ""};
    roteiro.respostas[kCnpj105] = {routing::kConsultaSemResposta, "", "Conexão recusada"};
    abrePedidos({{7101, 1, 1, 103, "J", kCnpj103}, {7102, 1, 1, 105, "J", kCnpj105, "PR"}});
    executaConsulta(todasAsLinhas());

    const QString usuario = TestDatabase::instance().env().user;
    // The database does the date comparison itself, so the test's own clock, fixed in 2024, plays
    // no part. The 60 seconds leave room between the write and this read. Sorting by the sequence
    // puts the occurrence of the first order first.
    platform::Query q(
        "SELECT codigo_cliente, tipo_consulta, tipo_ocorrencia, historico, usuario, nome_arquivo, arquivo, "
        "data IS NOT NULL AND data = data_criacao AND abs(extract(epoch FROM data - kavro.sysdate())) < 60 AS na_hora, "
        "sequencial_ocorrencia_cliente >= 100000 AS da_sequencia "
        "FROM kavro_fin.ocorrencia_cliente ORDER BY sequencial_ocorrencia_cliente");
    q.exec();
    // An ASSERT, because the expectations below read the current row and would say nothing useful
    // without one.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("codigo_cliente").toLongLong(), 103);
    EXPECT_EQ(q.value("tipo_consulta").toString(), "Z");
    EXPECT_EQ(q.value("tipo_ocorrencia").toInt(), 0);
    EXPECT_EQ(q.value("historico").toString(), "Consulta Automática Sefaz");
    EXPECT_EQ(q.value("usuario").toString(), usuario);
    // The workstation's date, the reply's lines each ended by CR LF.
    EXPECT_EQ(q.value("nome_arquivo").toString(), QString(kCnpj103) + "07052024.xml");
    // The three lines of kXml end in LF, in CR LF and in nothing. All three come out ended by CR
    // LF, the last one included.
    EXPECT_EQ(q.value("arquivo").toString(),
              "<retConsCad>\r\n<infCons><cStat>111</cStat></infCons>\r\n</retConsCad>\r\n");
    EXPECT_TRUE(q.value("na_hora").toBool());
    EXPECT_TRUE(q.value("da_sequencia").toBool());
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("codigo_cliente").toLongLong(), 105);
    // The history holds a fixed sentence for a query without an answer. The reason scripted here,
    // "Conexão recusada", does not appear in it.
    EXPECT_EQ(q.value("historico").toString(),
              "Não foi possível efetuar a consulta na Sefaz no momento da Expedição por problemas com conexão na Internet.");
    // An empty reply: no file.
    EXPECT_TRUE(q.value("nome_arquivo").isNull());
    EXPECT_TRUE(q.value("arquivo").isNull());
    EXPECT_FALSE(q.next());

    platform::Query b("SELECT motivo, tipo, codigo_cliente, usuario, tipo_motivo, "
                      "abs(extract(epoch FROM data - kavro.sysdate())) < 60 AS na_hora "
                      "FROM kavro_fin.historico_bloqueio_cliente");
    b.exec();
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.value("motivo").toString(), "NEGATIVADO - INATIVO NA SEFAZ");
    EXPECT_EQ(b.value("tipo").toString(), "B");
    EXPECT_EQ(b.value("codigo_cliente").toLongLong(), 103);
    EXPECT_EQ(b.value("usuario").toString(), usuario);
    EXPECT_EQ(b.value("tipo_motivo").toInt(), 7);
    EXPECT_TRUE(b.value("na_hora").toBool());
    // SetUp emptied this table and the query has no filter, so a single row also proves that the
    // unanswered query for customer 105 led to no block.
    EXPECT_FALSE(b.next());
}

TEST_F(ConsultaClienteSefazTest, SemPedidoMarcadoQuePecaAConsultaNadaEMostradoNemGravado) {
    abrePedidos({
        {7201, 0, 1, 100, "J", kCnpj100},  // asks for the check, not ticked
        {7202, 1, 0, 103, "J", kCnpj103},  // ticked, its category asks for none
        {7203, 1, 1, 104, "J", kCnpj104},  // ticked and asks, but the grid does not show it
    });
    // Row 2, order 7203, is the one that would qualify, and its index is left out. Rows 0 and 1
    // each miss one of the two conditions, so the screen must not open at all.
    executaConsulta({0, 1});
    EXPECT_TRUE(dialogos.modalShown().isEmpty());
    EXPECT_TRUE(roteiro.consultas.isEmpty());
    EXPECT_EQ(roteiro.criadas, 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_fin.ocorrencia_cliente").toInt(), 0);
    for (qint64 pedido : {7201, 7202, 7203}) EXPECT_EQ(sintegra(pedido), "-");
}

// A ticked row the grid does not show is left alone, even when a shown one runs the check.
TEST_F(ConsultaClienteSefazTest, ALinhaQueAGradeNaoMostraFicaDeFora) {
    // Customer 103 is scripted as not enabled so that a mistake would show: if row 1 were checked
    // too, its order would be marked "B" and lose its tick.
    roteiro.respostas[kCnpj103] = {routing::kContribuinteNaoHabilitado, kXml, ""};
    abrePedidos({{7301, 1, 1, 100, "J", kCnpj100}, {7302, 1, 1, 103, "J", kCnpj103}});
    executaConsulta({0});
    EXPECT_EQ(roteiro.consultas, QStringList({QString("1|%1|SP").arg(kCnpj100)}));
    EXPECT_EQ(resultado.linhas.size(), 1);
    EXPECT_EQ(sintegra(7302), "-");
    EXPECT_EQ(selecionado(7302), 1);
}

// A write that fails leaves nothing of its order (neither its occurrence nor its block), the
// order stays ticked and unblocked, its line tells of the error, and the next orders go on.
TEST_F(ConsultaClienteSefazTest, GravacaoQueFalhaNaoDeixaNadaDoPedido) {
    // The trigger refuses the update of this one order row. The occurrence and the block belong to
    // the same unit of work, so neither may remain when this update fails.
    asOwner(R"(
CREATE FUNCTION public.recusa_pedido_7402() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'pedido 7402 travado'; END $$;
CREATE TRIGGER recusa_pedido_7402 BEFORE UPDATE ON kavro_ven.pedido
  FOR EACH ROW WHEN (NEW.sequencial_pedido = 7402) EXECUTE FUNCTION public.recusa_pedido_7402();)");
    roteiro.respostas[kCnpj103] = {routing::kContribuinteNaoHabilitado, kXml, ""};
    // A second kind of failure, which comes from the query and not from the database. The answer
    // says enabled, but the failure must win: order 7403 gets the error line and stays unmarked.
    roteiro.respostas[kCnpj104] = {routing::kContribuinteHabilitado, kXml, "", /*falha=*/true};
    abrePedidos({{7401, 1, 1, 100, "J", kCnpj100},
                 {7402, 1, 1, 103, "J", kCnpj103},
                 {7403, 1, 1, 104, "J", kCnpj104},
                 {7404, 1, 1, 106, "J", kCnpj106}});
    executaConsulta(todasAsLinhas());
    // The trigger belongs to the database, not to this test's data, so it is dropped as soon as
    // the check has run. Left behind, it would go on refusing updates of order 7402.
    asOwner("DROP TRIGGER recusa_pedido_7402 ON kavro_ven.pedido; DROP FUNCTION public.recusa_pedido_7402();");

    QStringList situacoes;
    for (const LinhaConsultaSefaz& l : resultado.linhas)
        situacoes << QString("%1 %2 %3 %4").arg(qint64(l.PEDIDO)).arg(l.SITUACAO, l.COR, l.BLOQUEADO);
    // Order 7402 shows "NÃO" although the registry refused its customer, because the block was not
    // kept. Order 7404 comes after both failures and has no scripted answer, which counts as
    // enabled.
    EXPECT_EQ(situacoes, QStringList({"7401 HABILITADO Green NÃO", "7402 ***ERRO NA CONSULTA A SEFAZ*** Red NÃO",
                                      "7403 ***ERRO NA CONSULTA A SEFAZ*** Red NÃO", "7404 HABILITADO Green NÃO"}));
    EXPECT_EQ(ocorrencias(103), 0);
    EXPECT_EQ(bloqueios(103), 0);
    EXPECT_EQ(sintegra(7402), "-");
    EXPECT_EQ(selecionado(7402), 1);
    EXPECT_EQ(ocorrencias(104), 0);
    EXPECT_EQ(sintegra(7403), "-");
    EXPECT_EQ(ocorrencias(100), 1);
    EXPECT_EQ(sintegra(7401), "H");
    EXPECT_EQ(ocorrencias(106), 1);
    EXPECT_EQ(sintegra(7404), "H");
    // A customer is listed as blocked only once the writes have succeeded, so 103 is missing here.
    // The next line makes sure that the failed orders left no transaction open.
    EXPECT_TRUE(resultado.sMsg.isEmpty());
    EXPECT_FALSE(platform::Session::inTransaction());
}

// Inside a transaction the caller holds, a failing order is undone alone and the transaction
// stays usable for the next orders.
TEST_F(ConsultaClienteSefazTest, DentroDeUmaTransacaoAbertaSoOPedidoQueFalhaEDesfeito) {
    asOwner(R"(
CREATE FUNCTION public.recusa_pedido_7602() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'pedido 7602 travado'; END $$;
CREATE TRIGGER recusa_pedido_7602 BEFORE UPDATE ON kavro_ven.pedido
  FOR EACH ROW WHEN (NEW.sequencial_pedido = 7602) EXECUTE FUNCTION public.recusa_pedido_7602();)");
    roteiro.respostas[kCnpj103] = {routing::kContribuinteNaoHabilitado, kXml, ""};
    abrePedidos({{7601, 1, 1, 100, "J", kCnpj100}, {7602, 1, 1, 103, "J", kCnpj103}, {7603, 1, 1, 104, "J", kCnpj104}});
    // Opened after the orders are stored and the trigger is in place, so that just the check's own
    // writes fall inside it. PostgreSQL refuses further statements in a transaction after an error
    // unless the work goes back to a savepoint, hence the third order is the real proof.
    platform::Session::begin();
    executaConsulta(todasAsLinhas());
    // These values must be read before the rollback, which takes the check's writes away. The
    // expectations wait until the rollback and the removal of the trigger are done.
    const bool aberta = platform::Session::inTransaction();
    const int ocorrenciasNaTransacao = scalar("SELECT count(*) FROM kavro_fin.ocorrencia_cliente").toInt();
    const int bloqueiosNaTransacao = scalar("SELECT count(*) FROM kavro_fin.historico_bloqueio_cliente").toInt();
    const QString situacoes = sintegra(7601) + sintegra(7602) + sintegra(7603);
    platform::Session::rollback();
    asOwner("DROP TRIGGER recusa_pedido_7602 ON kavro_ven.pedido; DROP FUNCTION public.recusa_pedido_7602();");

    EXPECT_TRUE(aberta);
    // Two occurrences, from 7601 and 7603; the one for 7602 was undone. The joined text "H-H" says
    // the same of the orders: marked, untouched, marked.
    EXPECT_EQ(ocorrenciasNaTransacao, 2);
    EXPECT_EQ(bloqueiosNaTransacao, 0);
    EXPECT_EQ(situacoes, "H-H");
    ASSERT_EQ(resultado.linhas.size(), 3);
    EXPECT_EQ(resultado.linhas[1].SITUACAO, "***ERRO NA CONSULTA A SEFAZ***");
    EXPECT_EQ(selecionado(7602), 1);
}

// The check with the registry query it gets by default, against a fake of the document manager's
// registry API: an enabled and a blocked company, a server error and a CNPJ with wrong check
// digits are never recorded as enabled, and the wrong CNPJ is never sent.
class ConsultaClienteSefazRegistroTest : public ConsultaClienteSefazTest {
protected:
    void SetUp() override {
        ConsultaClienteSefazTest::SetUp();
        // Undoes the scripted factory that the base SetUp has just installed, so it has to come
        // after that call. From here the screen builds its own registry query, which talks to
        // `servidor`.
        routing::defineFabricaConsultaCadastro(nullptr);
        // A cached answer from an earlier test would be used in place of a request to the fake
        // server. The parameters are cleared too, so that the row inserted below is the only one.
        asOwner("DELETE FROM kavro.cache_cadastro; DELETE FROM kavro_nfe.parametros;");
        // Statement logging is off while the INSERT carries the password in its text, and RESET
        // then brings back the configured setting. The order of the three calls matters.
        asOwner("SET log_statement = 'none'");
        asOwner(QString("INSERT INTO kavro_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, "
                        "edoc_usuario, edoc_senha, mensageiro) VALUES (1, 'http://127.0.0.1', '%1', 'G1', 'edoc.teste', "
                        "%2, 'M')")
                    .arg(servidor.porta())
                    .arg(literal(registerSecret("senha EDOC_SENHA (teste da verificação)", "Verif-Edoc-5tQ8"))));
        asOwner("RESET log_statement");
        exec("SELECT pkg_kavro.set_empresa(1)");
    }

    // Builds the registry's answer for one company: `cSit` "1" means enabled and "0" not enabled,
    // both under status 111. With an HTTP status other than 200 the body stays empty, so there is
    // nothing to decide from.
    static simulator::RespostaRoteirizada resposta(const std::string& cnpj, const char* cSit, int status = 200) {
        simulator::RespostaRoteirizada r;
        r.status = status;
        r.tipoConteudo = "application/xml";
        if (status == 200)
            r.corpo = "<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><xMotivo>Consulta cadastro com uma "
                      "ocorrencia</xMotivo><UF>SP</UF><infCad><IE>200</IE><CNPJ>" + cnpj + "</CNPJ><UF>SP</UF><cSit>" +
                      cSit + "</cSit><xNome>CLIENTE</xNome></infCad></infCons></retConsCad>";
        return r;
    }

    // A member, so it is built before SetUp runs and its port is known when the parameters row is
    // written.
    simulator::ServidorFalso servidor;
};

TEST_F(ConsultaClienteSefazRegistroTest, SoAResposta111ComCSit1Habilita) {
    // The CNPJ is compared with its punctuation, because that is how the list holds it and how it
    // is sent. A request without the parameter is not answered here. Any company other than 100
    // and 103 gets a server error, which is the case of order 7503.
    servidor.trata([](const simulator::RequisicaoRecebida& req) -> std::optional<simulator::RespostaRoteirizada> {
        const auto cnpj = req.parametros.find("CNPJConsCad");
        if (cnpj == req.parametros.end()) return std::nullopt;
        if (cnpj->second == kCnpj100) return resposta(cnpj->second, "1");
        if (cnpj->second == kCnpj103) return resposta(cnpj->second, "0");
        return resposta(cnpj->second, "", 500);
    });
    abrePedidos({{7501, 1, 1, 100, "J", kCnpj100},
                 {7502, 1, 1, 103, "J", kCnpj103},
                 {7503, 1, 1, 104, "J", kCnpj104},
                 {7504, 1, 1, 107, "J", "11.222.333/0001-82"}});
    executaConsulta(todasAsLinhas());

    ASSERT_EQ(resultado.linhas.size(), 4);
    QStringList situacoes;
    for (const LinhaConsultaSefaz& l : resultado.linhas) situacoes << l.SITUACAO;
    EXPECT_EQ(situacoes.mid(0, 2).join(" | "), "HABILITADO | BLOQUEADO") << situacoes.join(" | ").toStdString();
    // The server error and the wrong check digits end alike: not queried, with some reason after
    // the prefix. The wording of the reason is left open; the test asks just that it is not empty.
    for (int i : {2, 3}) {
        EXPECT_TRUE(situacoes[i].startsWith("NAO CONSULTADO - ")) << situacoes[i].toStdString();
        EXPECT_GT(situacoes[i].size(), QString("NAO CONSULTADO - ").size()) << "the reason is told";
        EXPECT_EQ(resultado.linhas[i].COR, "clBlack");
    }
    EXPECT_EQ(sintegra(7501), "H");
    EXPECT_EQ(sintegra(7502), "B");
    EXPECT_EQ(sintegra(7503), "N");
    EXPECT_EQ(sintegra(7504), "N");
    EXPECT_EQ(selecionado(7502), 0);
    EXPECT_EQ(selecionado(7503), 1);
    EXPECT_EQ(resultado.qtdeNaoConsultado, 2);
    // The customer's CNPJ as the list holds it; the one with wrong check digits never reached the registry.
    QStringList consultados;
    for (const auto& req : servidor.recebidas())
        consultados << QString::fromStdString(req.parametros.find("CNPJConsCad")->second);
    // The joined text also fixes the order and the number of requests: one each for 100, 103 and
    // 104, none for the order with the wrong digits.
    EXPECT_EQ(consultados.join(" "), QStringList({kCnpj100, kCnpj103, kCnpj104}).join(" "));
    // The enabled customer's occurrence keeps the reply as its file.
    EXPECT_TRUE(scalar("SELECT arquivo FROM kavro_fin.ocorrencia_cliente WHERE codigo_cliente = 100")
                    .toString()
                    .contains("<cSit>1</cSit>"));
}

// A credential may also occur in ordinary text: a one-letter password in the manager's failure
// words or in any word of the answer, "111" as the registry's status. The check decides from the
// answer as it came and keeps it so (the day's cache, the customer's occurrence); only what it
// shows (the line's reason, the query's progress and name) has the credential masked.
TEST_F(ConsultaClienteSefazRegistroTest, OQueSeDecideEGuardaEARespostaComoVeioSoOMostradoMascara) {
    const QString longa = "Verif-Edoc-5tQ8";  // the fixture's password
    registerStoredEcho("senha EDOC_SENHA guardada na resposta (teste da verificação)", longa);
    const auto registro = [](const std::string& cSit, const std::string& motivo, const std::string& nome) {
        return "<retConsCad versao=\"2.00\"><infCons><cStat>111</cStat><xMotivo>" + motivo +
               "</xMotivo><UF>SP</UF><infCad><IE>200</IE><CNPJ>11222333000181</CNPJ><UF>SP</UF><cSit>" + cSit +
               "</cSit><xNome>" + nome + "</xNome></infCad></infCons></retConsCad>";
    };
    const std::string comUmaOcorrencia = "Consulta cadastro com uma ocorrencia";
    // The short passwords are chosen to occur in the words the check relies on. Masking "s" first
    // would break "EspdManNFeException" and tags such as infCons; masking "111" first would turn
    // the status into *** and lose the refusal. The decision must therefore be taken before the
    // masking.
    const struct {
        const char* caso;
        QString senha;
        std::string resposta;
        const char* situacao;  // the line's "Situação Sefaz"
        const char* sintegra;
        // True for the three cases where the registry answered. A failure reported by the manager
        // must not be kept, or it would be served again for the rest of the day.
        bool guardadaNoCache;
        QString progresso;  // the query's last progress text ("": not checked)
        QString nome;       // the query's name label ("": not checked)
    } casos[] = {
        {"senha de uma letra, falha do gerenciador", "s", "EspdManNFeException|Falha; de conexao",
         "NAO CONSULTADO - Falha de conexao", "N", false, "", ""},
        {"senha de uma letra, habilitado", "s", registro("1", comUmaOcorrencia, "ATACADO SANTOS"), "HABILITADO", "H",
         true, "", ""},
        {"senha igual ao status, bloqueado", "111", registro("0", comUmaOcorrencia, "MERCADO 111"), "BLOQUEADO", "B",
         true, "Retorno: *** - Consulta cadastro com uma ocorrencia", "MERCADO ***"},
        {"senha longa ecoada na resposta", longa,
         registro("1", "Consulta de edoc.teste com senha " + longa.toStdString(), "ECO " + longa.toStdString()),
         "HABILITADO", "H", true, "Retorno: 111 - Consulta de edoc.teste com senha ***", "ECO ***"},
        {"senha longa ecoada na falha", longa, "EspdManNFeException|Senha " + longa.toStdString() + " recusada",
         "NAO CONSULTADO - Senha *** recusada", "N", false, "Retorno:  - Senha *** recusada", ""},
    };
    qint64 pedido = 7700;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new number for each case, since the orders of the earlier cases are still stored. Less
        // 7700 it is also the case's number, 1 to 5, in the name under which the password is
        // registered.
        ++pedido;
        registerSecret(QString("senha EDOC_SENHA (teste da verificação, caso %1)").arg(pedido - 7700), c.senha);
        asOwner("SET log_statement = 'none'");
        asOwner("UPDATE kavro_nfe.parametros SET edoc_senha = " + literal(c.senha) + " WHERE codigo_empresa = 1");
        asOwner("RESET log_statement");
        // All cases use the same customer and state. Without this, the answer cached by the second
        // case would serve the third with no request, and the occurrences would add up instead of
        // being exactly one.
        asOwner("DELETE FROM kavro.cache_cadastro; DELETE FROM kavro_fin.ocorrencia_cliente;");
        servidor.limpa();
        simulator::RespostaRoteirizada r;
        r.tipoConteudo = "application/xml";
        r.corpo = c.resposta;
        servidor.responde("GET", "/ManagerAPIWeb/nfe/conscad", r);
        abrePedidos({{pedido, 1, 1, 100, "J", kCnpj100}});
        executaConsulta(todasAsLinhas());

        ASSERT_EQ(resultado.linhas.size(), 1);
        EXPECT_EQ(resultado.linhas[0].SITUACAO.toStdString(), c.situacao);
        EXPECT_EQ(sintegra(pedido).toStdString(), c.sintegra);
        // The day's cache and the customer's occurrence keep the answer as it came (the
        // occurrence as its lines, each ended by CR LF).
        const QVariant guardada =
            scalar("SELECT xml FROM kavro.cache_cadastro WHERE cnpj = :c AND uf = 'SP'", {{"c", kCnpj100}});
        // Says both things at once: a stored answer must be there when the case expects one, and
        // must be missing when it does not.
        EXPECT_EQ(guardada.isNull(), !c.guardadaNoCache);
        if (c.guardadaNoCache) EXPECT_EQ(guardada.toString().toStdString(), c.resposta);
        ASSERT_EQ(ocorrencias(100), 1);
        // The answers here are single lines without a line end, so the stored file is the answer
        // plus one CR LF. This holds for the manager's failure text as well, since a file is left
        // out only for an empty reply.
        EXPECT_EQ(scalar("SELECT arquivo FROM kavro_fin.ocorrencia_cliente WHERE codigo_cliente = 100")
                      .toString()
                      .toStdString(),
                  c.resposta + "\r\n");
        if (!c.progresso.isEmpty()) EXPECT_EQ(resultado.progressoSefaz.toStdString(), c.progresso.toStdString());
        if (!c.nome.isEmpty()) EXPECT_EQ(resultado.nomeSefaz.toStdString(), c.nome.toStdString());
        // Just the long password is searched for in the shown texts. The masking of "111" is
        // already fixed by the exact progress and name that its case expects.
        for (const QString& mostrado : {resultado.linhas[0].SITUACAO, resultado.progressoSefaz, resultado.nomeSefaz})
            if (c.senha == longa) EXPECT_FALSE(mostrado.contains(longa)) << mostrado.toStdString();
    }
}

TEST(DesfechoConsultaSefaz, CadaResultadoTemSuaSituacao) {
    struct Caso {
        int resultado;
        const char* historico;
        bool bloqueia;
        const char* sintegra;
        const char* situacao;
        const char* cor;
        bool naoConsultado;
    };
    const char* automatica = routing::kHistoricoConsultaAutomatica;
    const char* semConexao = routing::kHistoricoNaoConsultado;
    // The table goes through the result codes as plain numbers. Code 3 is expected to end just
    // like 9, so a code without an outcome of its own counts as not queried and is not taken as
    // enabled or blocked.
    for (const Caso& c : std::initializer_list<Caso>{
             {0, automatica, false, "H", "HABILITADO", "Green", false},
             {1, automatica, true, "B", "BLOQUEADO", "Red", false},
             {-1, automatica, false, "H", "ISENTO", "Green", false},
             {2, automatica, false, "H", "UF sem Webservice", "Green", false},
             {9, semConexao, false, "N", "NAO CONSULTADO - motivo", "clBlack", true},
             {3, semConexao, false, "N", "NAO CONSULTADO - motivo", "clBlack", true},
         }) {
        // The reason is passed for all the codes but must appear in the situation only where the
        // query got no answer; for the others the text is fixed.
        const routing::DesfechoConsultaSefaz d = routing::desfechoConsultaSefaz(c.resultado, "motivo");
        EXPECT_EQ(d.historico, c.historico) << c.resultado;
        EXPECT_EQ(d.bloqueia, c.bloqueia) << c.resultado;
        EXPECT_EQ(d.sintegra, c.sintegra) << c.resultado;
        EXPECT_EQ(d.situacao, c.situacao) << c.resultado;
        EXPECT_EQ(d.cor, c.cor) << c.resultado;
        EXPECT_EQ(d.bloqueado, c.bloqueia ? "SIM" : "NÃO") << c.resultado;
        EXPECT_EQ(d.naoConsultado, c.naoConsultado) << c.resultado;
    }
}

TEST(TabelaConsultaSefaz, CoresTextosCortadosELinhasDoArquivo) {
    // Spaces around the colour's name are ignored, but case is not: "green" is not recognised and
    // falls back to black.
    EXPECT_EQ(routing::TabelaConsultaSefaz::corDoTexto(" Green "), QColor(0, 128, 0));
    EXPECT_EQ(routing::TabelaConsultaSefaz::corDoTexto("Red"), QColor(255, 0, 0));
    EXPECT_EQ(routing::TabelaConsultaSefaz::corDoTexto("clBlack"), QColor(0, 0, 0));
    EXPECT_EQ(routing::TabelaConsultaSefaz::corDoTexto("green"), QColor(0, 0, 0));

    routing::TabelaConsultaSefaz tabela;
    // The texts are longer than the table's limits: 250 characters of customer are cut to 200, and
    // 150 of situation to 100.
    tabela.adiciona({7, QString(250, 'c'), QString(150, 's'), "NÃO", "Red"});
    EXPECT_EQ(tabela.linhas().at(0).CLIENTE.size(), 200);
    EXPECT_EQ(tabela.linhas().at(0).SITUACAO.size(), 100);
    EXPECT_EQ(tabela.data(tabela.index(0, routing::TabelaConsultaSefaz::ColunaSituacao), Qt::ForegroundRole)
                  .value<QColor>(),
              QColor(255, 0, 0));
    EXPECT_EQ(tabela.data(tabela.index(0, routing::TabelaConsultaSefaz::ColunaPedido), Qt::DisplayRole).toString(), "7");

    EXPECT_EQ(routing::textoArquivoOcorrencia(""), "");
    EXPECT_EQ(routing::textoArquivoOcorrencia("<a/>"), "<a/>\r\n");
    // LF and a lone CR both count as a line end, and the LF at the very end does not add an empty
    // line. An empty text stays empty and gets no CR LF.
    EXPECT_EQ(routing::textoArquivoOcorrencia("<a>\n<b/>\r</a>\n"), "<a>\r\n<b/>\r\n</a>\r\n");
}

// The main screen's "&Gerar" with a ticked order of a customer the registry reports as not enabled:
// the check runs before the export, the order is left out of the file and listed as inconsistent.
class GerarComConsultaSefazTest : public ConsultaRoteirizadaTest {
protected:
    void SetUp() override {
        ConsultaRoteirizadaTest::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // The export writes to this temporary directory, so the files found later are this test's
        // own. TearDown clears the setting before the directory is removed.
        pastaExportacao(pasta.path());
        exec("SELECT pkg_kavro.set_empresa(1)");
    }
    void TearDown() override {
        // The screen is destroyed first, while the session, the registry factory and the export
        // folder it may use are still in place.
        tela.reset();
        pastaExportacao({});
        ConsultaRoteirizadaTest::TearDown();
    }
    static QList<qint64> pedidosDe(const platform::DataSet* lista) {
        QList<qint64> ids;
        for (int r = 0; r < lista->rowCount(); ++r) ids << lista->value(r, "SEQUENCIAL_PEDIDO").toLongLong();
        return ids;
    }

    QTemporaryDir pasta;
    ScriptedDialogs dialogos;
    std::unique_ptr<routing::TF_IntegracaoPedidosRoteirizacao> tela;
};

TEST_F(GerarComConsultaSefazTest, PedidoDeClienteBloqueadoFicaForaDoArquivoEVaiParaInconsistentes) {
    const QString hoje = hojeServidor();
    // 8001: a company the registry reports as not enabled; 8002: a private person; 8003: an
    // enabled company; all three of a category that asks for the check.
    const QList<std::pair<qint64, qint64>> pedidoCliente = {{8001, 100}, {8002, 101}, {8003, 103}};
    for (const auto& [pedido, cliente] : pedidoCliente) {
        inserePedido({.id = pedido, .emissao = hoje, .cliente = cliente, .categoria = 2});
        // The item reuses the order's number as its own, which keeps the item numbers distinct
        // across the three orders.
        insereItem(pedido, {.id = pedido, .produto = 2, .tipoUnidade = "U", .quantidade = 10, .valorUnitario = 3.5});
    }
    roteiro.respostas[kCnpj100] = {routing::kContribuinteNaoHabilitado, kXml, ""};
    roteiro.respostas[kCnpj103] = {routing::kContribuinteHabilitado, kXml, ""};

    tela = std::make_unique<routing::TF_IntegracaoPedidosRoteirizacao>();
    tela->show();
    const int indice = tela->cmbEmpresa->findData(1);
    tela->cmbEmpresa->setCurrentIndex(indice);
    // setCurrentIndex does not emit activated(), which Qt keeps for a choice made by the user. The
    // test emits it by hand so that the screen reacts as it does to a real choice.
    emit tela->cmbEmpresa->activated(indice);
    tela->B_Localizar->click();
    // An ASSERT, because the loop below ticks rows 0 to 2 and the export makes sense only if all
    // three orders were found.
    ASSERT_EQ(pedidosDe(tela->Q_Pedidos), QList<qint64>({8001, 8002, 8003}));
    platform::DataSetModel* grade = tela->cxGridPendentes->dataModel();
    // Column 0 is the tick. Setting its check state through the grid's model is the same path a
    // click by the user takes.
    for (int r = 0; r < 3; ++r) grade->setData(grade->index(r, 0), Qt::Checked, Qt::CheckStateRole);

    QStringList situacoes;
    dialogos.onModal([&situacoes](QDialog& d) {
        d.show();
        auto* t = qobject_cast<TF_ConsultaClienteSefazMultiSelecao*>(&d);
        EXPECT_TRUE(t && QTest::qWaitFor([t] { return t->consultaConcluida(); }, 30000));
        if (t)
            for (const LinhaConsultaSefaz& l : t->memPedidos->linhas())
                situacoes << QString("%1 %2").arg(qint64(l.PEDIDO)).arg(l.SITUACAO);
        d.close();
        return int(QDialog::Accepted);
    });
    // The answer to the confirmation has to be queued before the click, because the click returns
    // only after the dialogs, the check and the export are done.
    dialogos.answerNext(platform::ButtonYes);
    tela->B_Gerar->click();

    EXPECT_EQ(dialogos.modalShown(), QStringList({"F_ConsultaClienteSefazMultiSelecao"}));
    EXPECT_EQ(situacoes, QStringList({"8001 BLOQUEADO", "8002 HABILITADO", "8003 HABILITADO"}));
    EXPECT_EQ(dialogos.messageTexts(),
              QStringList({"Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?",
                           "Arquivo gerado com sucesso!"}));
    const QStringList arquivos = QDir(pasta.path()).entryList({"PED*.txt"}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    QFile arquivo(QDir(pasta.path()).filePath(arquivos.first()));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    // The numbers are searched for as plain text anywhere in the file. The blocked order must be
    // missing, and the private person's order, which needed no query, must be there with the
    // enabled company's.
    EXPECT_FALSE(conteudo.contains("8001"));
    EXPECT_TRUE(conteudo.contains("8002"));
    EXPECT_TRUE(conteudo.contains("8003"));
    // The record of what was sent must match the file: a row for each exported order and none for
    // 8001, which can thus be picked up again later.
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido::text, ',' ORDER BY sequencial_pedido) "
                     "FROM kavro_ven.pedido_integracao").toString(),
              "8002,8003");

    // The lists searched again: the blocked order is under "Inconsistentes", the others were sent.
    EXPECT_TRUE(pedidosDe(tela->Q_Pedidos).isEmpty());
    tela->pgPedidos->setCurrentWidget(tela->tabPedidosInconsistente);
    EXPECT_EQ(pedidosDe(tela->Q_PedidosInconsistente), QList<qint64>({8001}));
    EXPECT_EQ(tela->Q_PedidosInconsistente->value(0, "SITUACAO_SINTEGRA").toString(), "Bloqueado na SEFAZ");
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_fin.historico_bloqueio_cliente WHERE codigo_cliente = 100").toInt(), 1);
}

// The right to release orders without a registry check: the session's user, then the user who
// confirms with the password, each by their employee row.
class ValidarPedidosSemConsultaTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() {
        // PostgreSQL roles belong to the whole server, not to one database. The process number in
        // the name keeps test runs side by side from sharing a role, and the DROP clears one left
        // by a run that ended early with the same number.
        role() = QString("libera_sefaz_%1").arg(getpid());
        asOwner(QString("DROP ROLE IF EXISTS %1").arg(role()));
        // PostgreSQL accepts a ready SCRAM verifier in place of the password, so the plain text
        // does not appear in the statement while the login still works with it.
        asOwner(QString("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role(), scramSha256Verifier(kSenha)));
    }
    static void TearDownTestSuite() { asOwner(QString("DROP ROLE IF EXISTS %1").arg(role())); }
    // Returns a reference to a static inside the function, so SetUpTestSuite can assign the name
    // once and the static and the ordinary functions of the fixture read the same one.
    static QString& role() {
        static QString nome;
        return nome;
    }
    static inline const QString kSenha = registerSecret("libera sem sefaz: senha", "Libera#Sefaz7Q");

    void SetUp() override {
        DatabaseTest::SetUp();
        // The right to release comes from the employee rows, so each test starts with none and
        // inserts exactly those it needs.
        asOwner("DELETE FROM kavro_rh.funcionario");
        routing::defineFabricaConsultaCadastro([this](QWidget*) { return std::make_unique<ConsultaRoteirizada>(roteiro); });
    }
    void TearDown() override {
        routing::defineFabricaConsultaCadastro(nullptr);
        DatabaseTest::TearDown();
    }

    static void funcionario(int codigo, const QString& usuario, const QVariant& libera) {
        asOwner(QString("INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, username, libera_pedido_sem_sintegra) "
                        "VALUES (%1, 'Funcionário %1', %2, %3)")
                    .arg(codigo)
                    .arg(literal(usuario), literal(libera)));
    }

    // The password dialog answered by `usuario` with `senha` (OK), or cancelled when `senha` is null.
    void confirmaCom(const QString& usuario, const QString& senha) {
        // The user and the password are captured by value because the handler runs later, when the
        // dialog opens, after this function has returned.
        dialogos.onModal([this, usuario, senha](QDialog& d) {
            auto* login = qobject_cast<frame::TF_ExpedicaoLogin*>(&d);
            EXPECT_NE(login, nullptr);
            if (!login) return int(QDialog::Rejected);
            d.show();
            // The test is for null, not for empty: QString() cancels the dialog, whereas an empty
            // text would be typed as a password and confirmed.
            if (senha.isNull()) {
                login->B_Cancela->click();
                return d.result();
            }
            // The role's name is in lower case and is typed here in capitals, so the login has to
            // accept a user name whatever its case.
            login->Usuario->setText(usuario.toUpper());
            login->Senha->setText(senha);
            login->B_OK->click();
            return d.result();
        });
    }

    // The check's outcome: "true", "false" or "aborted".
    QString valida() {
        // The screen is built but not shown, and it is showing that runs the registry check, so
        // just the question of the right is tested. A missing right arrives as an exception, a
        // cancelled confirmation as plain false.
        TF_ConsultaClienteSefazMultiSelecao tela;
        try {
            return tela.validarPedidosSemConsulta() ? "true" : "false";
        } catch (const SilentAbort&) {
            return "aborted";
        }
    }

    ScriptedDialogs dialogos;
    ConsultaRoteirizada::Roteiro roteiro;
};

TEST_F(ValidarPedidosSemConsultaTest, SoComADireitoDeQuemUsaEDeQuemConfirma) {
    const QString sessao = TestDatabase::instance().env().user;
    const QString semDireito = "Usuário sem permissão para Liberar Romaneio";
    struct Caso {
        const char* nome;
        QVariant liberaSessao;    // null: no employee row
        QVariant liberaConfirma;  // the confirming role's right; null: no row
        bool cancela;
        const char* esperado;
        QStringList mensagens;
        int dialogos;             // password dialogs shown
    };
    // The session's right is checked first: in the first two cases the confirming user has the
    // right, yet no password dialog may appear. In the others one dialog appears, and the
    // confirming user's row decides unless the dialog is cancelled.
    const QList<Caso> casos = {
        {"sessão sem funcionário", QVariant(), 1, false, "aborted", {semDireito}, 0},
        {"sessão sem direito", 0, 1, false, "aborted", {semDireito}, 0},
        {"ambos com direito", 1, 1, false, "true", {}, 1},
        {"quem confirma sem direito", 1, 0, false, "aborted", {semDireito}, 1},
        {"quem confirma sem funcionário", 1, QVariant(), false, "aborted", {semDireito}, 1},
        {"confirmação cancelada", 1, 1, true, "false", {}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        asOwner("DELETE FROM kavro_rh.funcionario");
        if (!c.liberaSessao.isNull()) funcionario(1, sessao, c.liberaSessao);
        if (!c.liberaConfirma.isNull()) funcionario(2, role(), c.liberaConfirma);
        // Forgets the messages and dialogs of the previous case, which would otherwise be counted
        // in this one.
        dialogos.clear();
        if (c.dialogos > 0) confirmaCom(role(), c.cancela ? QString() : kSenha);
        EXPECT_EQ(valida(), c.esperado);
        EXPECT_EQ(dialogos.messageTexts(), c.mensagens);
        for (const ShownMessage& m : dialogos.messages()) EXPECT_EQ(m.kind, platform::MessageKind::Warning);
        EXPECT_EQ(dialogos.modalShown().size(), c.dialogos);
    }
}

TEST_F(ValidarPedidosSemConsultaTest, SenhaErradaNaoLibera) {
    funcionario(1, TestDatabase::instance().env().user, 1);
    // Both users have the right, so nothing but the wrong password can stop the release.
    funcionario(2, role(), 1);
    dialogos.onModal([](QDialog& d) {
        auto* login = qobject_cast<frame::TF_ExpedicaoLogin*>(&d);
        EXPECT_NE(login, nullptr);
        if (!login) return int(QDialog::Rejected);
        d.show();
        login->Usuario->setText(role().toUpper());
        login->Senha->setText(registerSecret("libera sem sefaz: senha errada", "nao-e-esta"));
        login->B_OK->click();
        // A refused password leaves the dialog open for another try, so the test has to cancel it
        // to get out. That is why the outcome is "false", as for a cancelled confirmation, and not
        // "aborted".
        login->B_Cancela->click();
        return d.result();
    });
    EXPECT_EQ(valida(), "false");
    EXPECT_EQ(dialogos.messageTexts(), QStringList({"Senha e usuário não combinam !"}));
}

}  // namespace
}  // namespace kavro::test
