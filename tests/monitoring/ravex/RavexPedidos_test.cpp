// The order and its items at Ravex: the request each sends, what each stores, and what a
// refusal or an accepted reply without the id leaves behind.
#include "DadosPedidosRavex.h"

#include "monitoring/ravex/OperacoesRavexPedidos.h"
#include "monitoring/ravex/PesoPedido.h"
#include "platform/DataSet.h"

#include <gmock/gmock.h>

using namespace kavro;
using namespace kavro::test::monitoramento;
using monitoring::TF_IntegracaoMonitoramentoViagens;
using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// Order number used by the operation tests; it goes out as the text "5001" in the request body.
constexpr qint64 kPedidoOperacao = 5001;

class OperacoesPedidoRavex : public FixturePedidosRavex {
protected:
    // The customer and both products already have their Ravex ids, so an order or item can be sent
    // directly. "PR-1" returns as pontoReferenciaId in the order's body and "PROD-A" as produtoId
    // in the item's.
    void SetUp() override {
        FixturePedidosRavex::SetUp();
        criaTipoCliente({.id = 1, .ravex = "GR-1"});
        criaCliente({.codigo = 100, .tipo = 1, .ravex = "PR-1", .ufRavex = "UF-SP", .cidadeRavex = "CID-SP"});
        criaProduto({.id = 201, .codigo = "A-01", .ravex = "PROD-A"});
        criaProduto({.id = 202, .codigo = "B-02", .ravex = "PROD-B"});
    }

    // The screen as the order send leaves it before the operation: parameters shown, the
    // stored token on the client, the order's rows open.
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> telaNoPedido(qint64 pedido) {
        // The order must be in the database before this is called, and its number must be on the
        // screen before openQuerys opens its rows. The authentication uses the stored token
        // without a request, which is why the item test can expect exactly one. Its check does not
        // stop the test, since a function that returns a value cannot use the asserting form.
        auto tela = novaTela();
        tela->FormShow();
        EXPECT_TRUE(tela->Autenticacao(1, "Authenticate"));
        tela->vSequencialPedido = double(pedido);
        tela->openQuerys("EnviaPedidoRavex");
        return tela;
    }

    static void abreItens(TF_IntegracaoMonitoramentoViagens& tela) {
        // The query is closed before its text and parameters change, then opened again. Company
        // and order are read from the screen, so both must be set there first. The screen holds
        // the order number as a double, turned back into an integer for the parameter.
        tela.Q_ItemPedido->close();
        tela.Q_ItemPedido->setSql(monitoring::sqlItemPedido());
        tela.Q_ItemPedido->setParam("codigo_empresa", tela.vCodigoEmpresa);
        tela.Q_ItemPedido->setParam("sequencial_pedido", qint64(tela.vSequencialPedido));
        tela.Q_ItemPedido->open();
    }

    // The tests read an empty text as no id stored.
    QString idPedido(qint64 pedido = kPedidoOperacao) {
        return texto("SELECT id_integracao_ravex FROM kavro_ven.pedido WHERE sequencial_pedido = :p", {{":p", pedido}});
    }
    QString idItem(qint64 item) {
        return texto("SELECT id_integracao_ravex FROM kavro_ven.item_pedido WHERE sequencial_item_pedido = :i",
                     {{":i", item}});
    }
};

// The order weighs what all its products weigh together; the database writes each product's
// weight with two decimals and no leading zero below 1.
TEST(PesoDoPedido, SomaOsPesosDeTodosOsProdutosNaFormaDoBanco) {
    struct Caso {
        QStringList pesos;
        QString esperado;
    };
    // An empty list gives an empty text, not a zero, while an empty weight among others adds
    // nothing. The cents must carry: .99 + .01 gives 1.00, and 9999999999999.99 + .01 grows by a
    // digit to 10000000000000.00. The missing leading zero holds for negative sums too: -2.00 +
    // 1.50 gives -.50.
    const Caso casos[] = {
        {{}, ""},
        {{"12.50"}, "12.50"},
        {{".50"}, ".50"},
        {{"12.50", ".50"}, "13.00"},
        {{".25", ".25"}, ".50"},
        {{".99", ".01"}, "1.00"},
        {{"9999999999999.99", ".01"}, "10000000000000.00"},
        {{"", "3.00"}, "3.00"},
        {{"-.50", "1.00"}, ".50"},
        {{"-2.00", "1.50"}, "-.50"},
    };
    for (const Caso& c : casos) EXPECT_EQ(monitoring::somaPesosPedido(c.pesos), c.esperado) << c.pesos.join(" + ").toStdString();
}

TEST(PesoDoPedido, UmPesoQueOBancoNaoEscreveuComoNumeroEhRecusado) {
    // Each bad weight follows a valid 1.00, so the sum must throw rather than return what it has
    // so far. Unlike an empty weight, none of these may count as zero.
    for (const char* peso : {"##############.##", "12,5,0", "abc", "."})
        EXPECT_THROW(monitoring::somaPesosPedido({"1.00", peso}), AppError) << peso;
}

TEST_F(OperacoesPedidoRavex, PedidoEnviaDatasIsoSemEntregaPesoSomadoEValorComPonto) {
    // The null delivery date is what makes estimativaEntrega go out as 1899-12-30, the zero day of
    // Delphi dates.
    criaPedido({.id = kPedidoOperacao, .cliente = 100, .dataEntrega = QVariant()});
    // A-01: 10 + 2.5 unshipped; a shipped item weighed 0.75 counts its weighed quantity.
    criaItem({.id = 7001, .pedido = kPedidoOperacao, .produto = 201, .quantidade = 10});
    criaItem({.id = 7002, .pedido = kPedidoOperacao, .produto = 201, .quantidade = "2.5"});
    criaItem({.id = 7003, .pedido = kPedidoOperacao, .produto = 201, .quantidade = 3, .expedido = 1, .quantidadePeso = "0.75"});
    // B-02 sold by units: 2 units of 0.25 each.
    criaItem({.id = 7004, .pedido = kPedidoOperacao, .produto = 202, .quantidade = 2, .tipoUnidade = "U", .pesoMedio = "0.25"});
    aceita("POST", "/api/pedido", "PED-77");
    auto tela = telaNoPedido(kPedidoOperacao);

    EXPECT_TRUE(monitoring::enviarPedido(*tela, 1, "enviarPedido"));

    // The weight is 10 + 2.5 + 0.75 = 13.25 for A-01 plus 2 × 0.25 = 0.50 for B-02, so 13.75, sent
    // as both gross and net. The comparison is on the whole text, so field order and the quotes
    // around the numbers matter as well.
    EXPECT_EQ(corpoDe("/api/pedido"),
              R"({"numero":"5001","estimativaEntrega":"1899-12-30T00:00:00.000Z","dataPedido":"2025-03-01T08:30:00.000Z",)"
              R"("pesoBruto":"13.75","pesoLiquido":"13.75","valorPedido":"1234.56","observacoes":"Entregar cedo",)"
              R"("unidadeId":"10","pontoReferenciaId":"PR-1"})");
    EXPECT_EQ(idPedido(), "PED-77");
    const auto rows = logs();
    // The row count is asserted before the row is read. The log key is the id Ravex returned, the
    // same one stored in the order.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].identificador, "Confirmação de Envio do Pedido Concluído INCLUSÃO");
    EXPECT_EQ(rows[0].chave, "PED-77");
    EXPECT_EQ(rows[0].idRecurso, 16);
    EXPECT_THAT(textosLinhas(*tela), Contains("Enviando Pedido"));
}

TEST_F(OperacoesPedidoRavex, PesoDeUmProdutoSoAbaixoDeUmSaiSemZeroAEsquerda) {
    criaPedido({.id = kPedidoOperacao, .cliente = 100});
    // Half a unit of weight in a single product: the database writes it as ".50" and the sum must
    // leave that form alone.
    criaItem({.id = 7001, .pedido = kPedidoOperacao, .produto = 202, .quantidade = "0.5"});
    aceita("POST", "/api/pedido", "PED-1");
    auto tela = telaNoPedido(kPedidoOperacao);

    EXPECT_TRUE(monitoring::enviarPedido(*tela, 1, "enviarPedido"));

    // The body is parsed because just three fields matter here. The delivery date is the one
    // criaPedido gives by default, in contrast to the null date of the previous test.
    const QJsonObject corpo = QJsonDocument::fromJson(QByteArray::fromStdString(corpoDe("/api/pedido"))).object();
    EXPECT_EQ(corpo["pesoBruto"].toString(), ".50");
    EXPECT_EQ(corpo["pesoLiquido"].toString(), ".50");
    EXPECT_EQ(corpo["estimativaEntrega"].toString(), "2025-03-05T00:00:00.000Z");
}

// A refused order and an accepted one without its id alike: a red line with the reply, one
// pending row, nothing stored, false without unwinding the action.
TEST_F(OperacoesPedidoRavex, PedidoRecusadoOuAceitoSemIdNaoGravaEDeixaLinhaVermelhaEPendencia) {
    struct Caso {
        int status;
        std::string resposta;
    };
    // One refusal by status and two replies with status 200 and a true success that bring no
    // usable id. All three must end the same way.
    const Caso casos[] = {
        {400, R"({"success":false,"message":"unidade inválida"})"},
        {200, R"({"success":true})"},
        {200, R"({"success":true,"data":""})"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.resposta);
        // Each round starts clean: old log rows would spoil the count of one, and the order is
        // created again under the same number, without an id.
        asOwner("DELETE FROM kavro_mat.integracao_log");
        asOwner("DELETE FROM kavro_ven.pedido");
        servidor.limpa();
        criaPedido({.id = kPedidoOperacao, .cliente = 100});
        responde("POST", "/api/pedido", c.status, c.resposta);
        auto tela = telaNoPedido(kPedidoOperacao);

        EXPECT_FALSE(monitoring::enviarPedido(*tela, 1, "enviarPedido"));

        EXPECT_EQ(idPedido(), "");
        const QString linha = "Atenção! Falha no Envio do Pedido - " + QString::fromStdString(c.resposta) +
                              ", verique no console de integração";
        EXPECT_THAT(linhas(*tela), Contains(LinhaTela{linha, monitoring::corVermelha().name(), true}));
        EXPECT_EQ(tela->vIdentificador, "Envio de Pedido Pendente");
        // The real status is kept, so an accepted reply without an id still shows 200 even though
        // the operation failed.
        EXPECT_EQ(tela->vStatusCode, c.status);
        const auto rows = logs();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].resolve, 1);
        // The pending class is left open, because the cases differ in status; it just may not say
        // the integration was concluded.
        EXPECT_NE(rows[0].situacao, "Integração Concluída");
    }
}

TEST_F(OperacoesPedidoRavex, ItemVaiSobOIdDoPedidoComQuantidadeDaEstacaoEValorComPonto) {
    // The id has a blank and a slash on purpose, to show that it cannot split the path or break
    // it.
    criaPedido({.id = kPedidoOperacao, .cliente = 100, .ravex = "PED 7/A"});
    criaItem({.id = 7001, .pedido = kPedidoOperacao, .produto = 201, .quantidade = "2.5", .valorUnitario = "1234.56"});
    // The reply is scripted under the decoded path, while the check below looks at the path as it
    // was sent.
    aceita("POST", "/api/pedido/PED 7/A/itens", "IT-1");
    auto tela = telaNoPedido(kPedidoOperacao);
    abreItens(*tela);
    // The operation takes no item number, so the screen has to carry it, and the item rows must
    // already be open.
    tela->vSequencialItemPedido = 7001;

    EXPECT_TRUE(monitoring::enviarItensPedido(*tela, 1, "enviarItensPedido"));

    ASSERT_EQ(servidor.recebidas().size(), 1u);
    // The id is one component of the path: its blank and slash are encoded.
    EXPECT_EQ(servidor.recebidas()[0].caminho, "/api/pedido/PED%207%2FA/itens");
    // The two numbers follow different rules: the quantity uses the decimal comma of the station,
    // "2,5", and the unit value a point, "1234.56".
    EXPECT_EQ(servidor.recebidas()[0].corpo, R"({"quantidade":"2,5","valorUnitario":"1234.56","produtoId":"PROD-A"})");
    EXPECT_EQ(idItem(7001), "IT-1");
    EXPECT_THAT(linhas(*tela), Contains(LinhaTela{"Enviando Item: 7001", monitoring::corPreta().name(), false}));
    EXPECT_THAT(linhas(*tela),
                Contains(LinhaTela{"Itens do Pedido: 7001 enviado com sucesso...", monitoring::corVerde().name(), true}));
    const auto rows = logs();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].identificador, "Confirmação de Envio de Itens do Pedido Concluído INCLUSÃO");
    // The key is the item's own number, not the "IT-1" from Ravex; for an order it is the Ravex
    // id.
    EXPECT_EQ(rows[0].chave, "7001");
}

TEST_F(OperacoesPedidoRavex, ItemRecusadoOuAceitoSemIdNaoGravaEDeixaLinhaVermelhaEPendencia) {
    for (const std::string& resposta : {std::string(R"({"success":false})"), std::string(R"({"success":true})")}) {
        SCOPED_TRACE(resposta);
        // Both rounds use the same order and item numbers, so the rows of the first are removed,
        // items before the order they belong to.
        asOwner("DELETE FROM kavro_mat.integracao_log");
        asOwner("DELETE FROM kavro_ven.item_pedido");
        asOwner("DELETE FROM kavro_ven.pedido");
        servidor.limpa();
        criaPedido({.id = kPedidoOperacao, .cliente = 100, .ravex = "PED-1"});
        criaItem({.id = 7001, .pedido = kPedidoOperacao, .produto = 201});
        // The status follows from the reply: the false success goes out with 400, the success
        // without an id with 200.
        responde("POST", "/api/pedido/PED-1/itens", resposta == R"({"success":false})" ? 400 : 200, resposta);
        auto tela = telaNoPedido(kPedidoOperacao);
        abreItens(*tela);
        tela->vSequencialItemPedido = 7001;

        EXPECT_FALSE(monitoring::enviarItensPedido(*tela, 1, "enviarItensPedido"));

        // Even the reply with a true success stores nothing in the item, since it brought no id.
        EXPECT_EQ(idItem(7001), "");
        const QString linha = "Atenção! Falha no Envio de Itens do Pedido - " + QString::fromStdString(resposta) +
                              ", verifique no console de integração";
        EXPECT_THAT(linhas(*tela), Contains(LinhaTela{linha, monitoring::corVermelha().name(), true}));
        EXPECT_EQ(tela->vIdentificador, "Envio de Itens do Pedido Pendente");
        const auto rows = logs();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].resolve, 1);
    }
}

TEST_F(OperacoesPedidoRavex, ItensDoPedidoContamTodasAsLinhasEmCadaLinha) {
    criaPedido({.id = kPedidoOperacao, .cliente = 100});
    criaPedido({.id = kPedidoOperacao + 1, .cliente = 100});
    // The items are created in reverse, 7002 before 7001, so reading A-01 first shows that the
    // query sorts them. Item 7003 belongs to the next order and must be neither listed nor
    // counted.
    criaItem({.id = 7002, .pedido = kPedidoOperacao, .produto = 202});
    criaItem({.id = 7001, .pedido = kPedidoOperacao, .produto = 201});
    criaItem({.id = 7003, .pedido = kPedidoOperacao + 1, .produto = 201});
    auto tela = novaTela();
    // The query needs no shown form or token, so the order number is set by hand, before abreItens
    // reads it.
    tela->vSequencialPedido = kPedidoOperacao;
    abreItens(*tela);

    std::vector<std::pair<QString, int>> lidos;
    // Reads the rows from first to last, pairing each product code with the total on that same
    // row.
    for (tela->Q_ItemPedido->first(); !tela->Q_ItemPedido->eof(); tela->Q_ItemPedido->next())
        lidos.push_back({tela->Q_ItemPedido->field("codigo_produto").toString(),
                         tela->Q_ItemPedido->field("total_registro").toInt()});
    // The total is 2 on both rows: it counts the whole order, not the rows read so far, and would
    // be 3 if the other order's item were included.
    EXPECT_THAT(lidos, ElementsAre(std::pair<QString, int>{"A-01", 2}, std::pair<QString, int>{"B-02", 2}));
}

}  // namespace
