// The demo's Ravex company against the demo's simulator, as a user meets it: on a database
// loaded with the demo data, the API's address pointed at the simulator as the run command does,
// "Enviar" on the company's pending orders shows each order integrated and the refused product
// as a red line; the vehicles of "Carga Inicial" meet a carrier Ravex knows and one it does not;
// "&Processar Retorno" then imports the routes the simulator planned from the orders it received.
#include "monitoring/core/LinhasLog.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/DataSet.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorRavex.h"
#include "support/DatabaseTest.h"
#include "support/DemoFiles.h"
#include "support/ScriptedDialogs.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace {

using kavro::monitoring::TF_IntegracaoMonitoramentoViagens;
using kavro::test::DatabaseTest;
using kavro::test::ScriptedDialogs;

std::vector<kavro::test::monitoramento::LinhaTela> linhas(const TF_IntegracaoMonitoramentoViagens& tela) {
    return kavro::test::monitoramento::linhasDoLog(*tela.memoRetorno);
}

QStringList textosDaCor(const TF_IntegracaoMonitoramentoViagens& tela, const QString& cor) {
    QStringList t;
    for (const kavro::test::monitoramento::LinhaTela& l : linhas(tela))
        if (l.cor == cor) t << l.texto;
    return t;
}

const QString kVerdeRavex = kavro::monitoring::corVerde().name();
const QString kVermelhoRavex = kavro::monitoring::corVermelha().name();

class DemoRavexTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() {
        kavro::test::loadDemoFiles({"10_demo.sql", "20_demo_ravex.sql"});
    }

    void SetUp() override {
        DatabaseTest::SetUp();
        ravex.instala(servidor);
        // What the run command does once the simulator has its port.
        asOwner(QString("UPDATE kavro_mat.integracao_api SET url = regexp_replace(url, '^http://127\\.0\\.0\\.1:[0-9]+', "
                        "'%1') WHERE id_integracao_api IN (SELECT id_api_ravex FROM kavro_ven.parametros "
                        "WHERE layout_integracao = 'X')")
                    .arg(QString::fromStdString(servidor.base())));
    }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> telaDaEmpresa4() {
        auto tela = std::make_unique<TF_IntegracaoMonitoramentoViagens>();
        tela->vCodigoEmpresa = 4;
        tela->FormShow();
        return tela;
    }

    static QStringList coluna(const QString& sql) {
        QStringList valores;
        kavro::platform::Query q(sql);
        q.exec();
        while (q.next()) valores << q.value(0).toString();
        return valores;
    }

    ScriptedDialogs dialogos;
    kavro::simulator::SimuladorRavex ravex{kavro::simulator::configuracaoDemonstracao()};
    kavro::simulator::ServidorFalso servidor;
};

TEST_F(DemoRavexTest, EnviarPedidosDaEmpresaRavexEDepoisProcessarAsRotas) {
    // The pending orders of company 4, ticked in the list's order.
    const QStringList pendentes =
        coluna("SELECT sequencial_pedido FROM kavro_ven.pedido p WHERE codigo_empresa = 4 AND NOT EXISTS "
               "(SELECT 1 FROM kavro_ven.pedido_integracao i WHERE i.sequencial_pedido = p.sequencial_pedido) "
               "ORDER BY sequencial_pedido");
    ASSERT_EQ(pendentes, QStringList({"4001", "4002", "4003", "4004", "4006", "4007"}));
    exec("DELETE FROM kavro.clausula_in WHERE chave = 1");
    for (const QString& pedido : pendentes)
        exec("INSERT INTO kavro.clausula_in (chave, numero) VALUES (1, :p)", {{":p", pedido.toLongLong()}});

    auto envio = telaDaEmpresa4();
    envio->btnEnviaPedidosClick();
    EXPECT_EQ(textosDaCor(*envio, kVerdeRavex).filter("integrado com sucesso"),
              QStringList({"Pedido 4001 integrado com sucesso...", "Pedido 4002 integrado com sucesso...",
                           "Pedido 4003 integrado com sucesso...", "Pedido 4004 integrado com sucesso...",
                           "Pedido 4006 integrado com sucesso..."}));
    const QStringList vermelhas = textosDaCor(*envio, kVermelhoRavex);
    ASSERT_EQ(vermelhas.size(), 1) << vermelhas.join(" | ").toStdString();
    EXPECT_TRUE(vermelhas[0].startsWith("Atenção! Falha no Envio do Produto - ")) << vermelhas[0].toStdString();
    EXPECT_TRUE(vermelhas[0].contains("AVE099"));
    EXPECT_EQ(coluna("SELECT sequencial_pedido FROM kavro_ven.pedido_integracao WHERE situacao_integracao = 'E' "
                     "AND nome_arquivo = 'API' AND sequencial_pedido BETWEEN 4001 AND 4007 ORDER BY 1"),
              QStringList({"4001", "4002", "4003", "4004", "4005", "4006"}));
    // The place in another state keeps its own state and city ids; the customer's are Santa Catarina's.
    EXPECT_EQ(coluna("SELECT id_uf_ravex || ' ' || (id_cidade_ravex IS NOT NULL) FROM kavro_fin.local_entrega "
                     "WHERE sequencial_local_entrega = 206"),
              QStringList({"41 true"}));
    EXPECT_EQ(coluna("SELECT COALESCE(id_uf_ravex, '-') || ' ' || (id_integracao_ravex IS NOT NULL) "
                     "FROM kavro_fin.cliente WHERE codigo_cliente = 139"),
              QStringList({"- true"}));
    EXPECT_EQ(coluna("SELECT id_uf_ravex FROM kavro_fin.cliente WHERE codigo_cliente IN (122, 123, 125) ORDER BY 1"),
              QStringList({"42", "42", "42"}));
    EXPECT_EQ(coluna("SELECT count(*) FROM kavro_ven.produto WHERE codigo_produto = 'AVE099' AND id_integracao_ravex IS NULL"),
              QStringList({"1"}));

    // Three routes of two orders, driven by the company's vehicles.
    auto retorno = telaDaEmpresa4();
    retorno->btnProcessaRetornoClick();
    EXPECT_TRUE(textosDaCor(*retorno, kVermelhoRavex).isEmpty()) << textosDaCor(*retorno, kVermelhoRavex).join(" | ").toStdString();
    EXPECT_EQ(coluna("SELECT string_agg(p.sequencial_pedido::text, ',' ORDER BY p.sequencial_pedido) || ' ' || "
                     "e.numero_placa FROM kavro_ven.romaneio r JOIN kavro_ven.pedido p USING (sequencial_romaneio) "
                     "JOIN kavro_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo "
                     "WHERE r.id_integracao_ravex IS NOT NULL GROUP BY r.sequencial_romaneio, e.numero_placa ORDER BY 1"),
              QStringList({"4001,4002 RAX3F21", "4003,4004 SCJ-4B52", "4006 QWE5H19"}));
}

// The vehicles of "Carga Inicial": the known carrier's vehicle is sent under the carrier's id,
// the unknown carrier's and the one without a CNPJ with none.
TEST_F(DemoRavexTest, EnviarVeiculosComTransportadoraConhecidaEDesconhecida) {
    kavro::platform::DataSet veiculos;
    veiculos.setSql("SELECT codigo_equipamento AS \"CODIGO\" FROM kavro_fro.equipamento "
                    "WHERE codigo_equipamento IN (10, 11, 12) ORDER BY 1");
    veiculos.open();
    auto tela = telaDaEmpresa4();
    tela->qryVeiculos = &veiculos;
    for (veiculos.first(); !veiculos.eof(); veiculos.next()) tela->btnEnviaCargaClick();

    EXPECT_TRUE(textosDaCor(*tela, kVermelhoRavex).isEmpty()) << textosDaCor(*tela, kVermelhoRavex).join(" | ").toStdString();
    EXPECT_EQ(coluna("SELECT codigo_proprietario || ':' || COALESCE(id_integracao_ravex, '-') FROM kavro_fro.proprietario "
                     "WHERE codigo_proprietario IN (6, 7, 8) ORDER BY 1"),
              QStringList({"6:" + QString::fromStdString(ravex.idTransportadora("14.725.836/0001-91").value_or("?")),
                           "7:-", "8:-"}));
    EXPECT_EQ(coluna("SELECT count(*) FROM kavro_fro.equipamento WHERE codigo_equipamento IN (10, 11, 12) "
                     "AND id_integracao_ravex IS NOT NULL"),
              QStringList({"3"}));
    for (const auto& r : servidor.recebidas()) {
        if (r.metodo != "POST" || r.caminho != "/ravex/api/veiculos") continue;
        const QString corpo = QString::fromStdString(r.corpo);
        if (corpo.contains("RAX3F21"))
            EXPECT_TRUE(corpo.contains(QString("\"transportadoraId\":\"%1\"")
                                           .arg(QString::fromStdString(*ravex.idTransportadora("14.725.836/0001-91")))))
                << r.corpo;
        else
            EXPECT_TRUE(corpo.contains("\"transportadoraId\":\"\"")) << r.corpo;
    }
    int naoLocalizada = 0;
    for (const kavro::test::monitoramento::LinhaTela& l : linhas(*tela)) naoLocalizada += l.texto == "Transportadora não localizada";
    EXPECT_EQ(naoLocalizada, 1) << "only the unknown carrier; the owner without a CNPJ is not looked up";
}

}  // namespace
