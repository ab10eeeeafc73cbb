// The order and vehicle sends run by the screen's "Envia Pedidos" and "Envia Carga": what is
// sent first, what is skipped because Ravex has it already, where a failure stops, and how an
// order is recorded as sent.
#include "DadosPedidosRavex.h"

#include "platform/DataSet.h"

#include <gmock/gmock.h>

using namespace kavro;
using namespace kavro::test::monitoramento;
using monitoring::TF_IntegracaoMonitoramentoViagens;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

constexpr qint64 kPedido = 5001;
// The line of 36 dots closes the block of an order that went through; an order that fails ends
// without it.
const QString kPontos(36, u'.');

LinhaTela preta(const QString& t) { return {t, monitoring::corPreta().name(), false}; }
LinhaTela verdeFluxo(const QString& t) { return {t, monitoring::corVerde().name(), true}; }
LinhaTela destaqueFluxo(const QString& t) { return {t, monitoring::corDestaque().name(), true}; }

// The lines from the first one that starts with `inicio` on.
std::vector<LinhaTela> aPartirDe(const std::vector<LinhaTela>& todas, const QString& inicio) {
    // Drops the lines written before the first match, such as those of the authentication. Without
    // a match the result is empty, which the test without ticked orders relies on.
    auto it = std::find_if(todas.begin(), todas.end(), [&](const LinhaTela& l) { return l.texto.startsWith(inicio); });
    return {it, todas.end()};
}

class EnvioPedidosRavex : public FixturePedidosRavex {
protected:
    // The whole send runs inside this call, so rows, ticked orders and queued answers must be in
    // place before it. The screen is handed back because the tests read its lines afterwards.
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> enviaPedidosMarcados() {
        auto tela = novaTela();
        tela->FormShow();
        tela->btnEnviaPedidosClick();
        return tela;
    }

    // An order whose customer, group, state, city, products, order and items are all at Ravex.
    void pedidoIntegrado(qint64 pedido = kPedido) {
        // With every id filled in, a send has nothing to request. Tests start from here and clear
        // an id, or add a row without one, so that just the step under test has work to do.
        criaTipoCliente({.id = 1, .ravex = "GR-1"});
        criaCliente({.codigo = 100, .tipo = 1, .ravex = "PR-1", .ufRavex = "UF-SP", .cidadeRavex = "CID-SP"});
        criaProduto({.id = 201, .codigo = "A-01", .ravex = "PROD-A"});
        criaPedido({.id = pedido, .cliente = 100, .ravex = "PED-1"});
        criaItem({.id = 7001, .pedido = pedido, .produto = 201, .ravex = "IT-1"});
    }

    // The column text is pasted into the SQL, so a caller can pass an expression that joins
    // several columns. The order number is bound as a parameter.
    QString situacao(const QString& coluna, qint64 pedido = kPedido) {
        return texto("SELECT " + coluna + " FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = :p", {{":p", pedido}});
    }
    // Counts the rows of all orders, so 0 means that nothing at all was recorded as sent.
    qint64 linhasIntegracao() { return scalar("SELECT count(*) FROM kavro_ven.pedido_integracao").toLongLong(); }
    QString idRavex(const QString& tabela, const QString& chave, qint64 valor) {
        return texto("SELECT id_integracao_ravex FROM " + tabela + " WHERE " + chave + " = :v", {{":v", valor}});
    }
};

TEST_F(EnvioPedidosRavex, ClienteNovoComLocalDeEntregaEnviaTudoNaOrdemERegistraOPedido) {
    // Nothing here has a Ravex id, neither the group, place, customer and products nor the order
    // and its items, so each step of the send has to make its request.
    criaTipoCliente({.id = 1, .descricao = "Atacado"});
    criaCliente({.codigo = 100, .tipo = 1});
    criaLocalEntrega({.id = 300, .cliente = 100});
    criaProduto({.id = 201, .codigo = "A-01", .descricao = "Arroz", .pesoLiquido = 5, .pesoBruto = "5.2"});
    criaProduto({.id = 202, .codigo = "B-02", .descricao = "Feijão", .pesoLiquido = 1, .pesoBruto = 1});
    criaPedido({.id = kPedido, .cliente = 100, .localEntrega = 300});
    criaItem({.id = 7001, .pedido = kPedido, .produto = 201, .quantidade = 4, .valorUnitario = "20.00"});
    criaItem({.id = 7002, .pedido = kPedido, .produto = 202, .quantidade = "1.5", .valorUnitario = "7.25"});
    marcaPedidos({kPedido});
    aceita("POST", "/api/grupoReferencia", "GR-9");
    responde("GET", "/api/estado/Brasil/PR", 200, R"({"success":true,"data":{"id":"UF-PR","sigla":"PR"}})");
    responde("GET", "/api/cidade/UF-PR/Curitiba", 200, R"({"success":true,"data":{"id":"CID-CWB"}})");
    aceita("POST", "/api/pontoReferencia", "PR-9");
    // Answers queued for the same method and path are used in the order they were queued: A-01
    // gets PROD-A and B-02 gets PROD-B. The two item answers below work the same way.
    aceita("POST", "/api/produto", "PROD-A");
    aceita("POST", "/api/produto", "PROD-B");
    aceita("POST", "/api/pedido", "PED-9");
    aceita("POST", "/api/pedido/PED-9/itens", "IT-1");
    aceita("POST", "/api/pedido/PED-9/itens", "IT-2");

    auto tela = enviaPedidosMarcados();

    // The order follows from the ids. The city lookup needs the state's id in its path, the
    // reference point carries the ids of group and city, the order carries the reference point's,
    // and an item needs the order's id in its path and the product's in its body.
    EXPECT_THAT(requisicoes(),
                ElementsAre("POST /api/grupoReferencia", "GET /api/estado/Brasil/PR", "GET /api/cidade/UF-PR/Curitiba",
                            "POST /api/pontoReferencia", "POST /api/produto", "POST /api/produto", "POST /api/pedido",
                            "POST /api/pedido/PED-9/itens", "POST /api/pedido/PED-9/itens"));
    EXPECT_EQ(corpoDe("/api/grupoReferencia"), R"({"nome":"Atacado"})");
    // Address, district, postal code and coordinates come from the delivery place, while code,
    // name, e-mail and contact stay the customer's. The postal code loses its hyphen: 80000-100
    // goes out as 80000100.
    EXPECT_EQ(corpoDe("/api/pontoReferencia"),
              R"({"codigo":"100","tipoPessoa":"F","cnPjCpf":"12345678000190","numeroIdentificacao":"ISENTO",)"
              R"("nome":"Mercado Bom Preço","telefone":"","email":"compras@mercado.com","contato":"Ana",)"
              R"("endereco":"Av. Sete, 55","complemento":"","bairro":"Centro","cep":"80000100","latitude":"-25,4",)"
              R"("longitude":"-49,2","grupoReferenciaId":"GR-9","cidadeId":"CID-CWB"})");
    EXPECT_EQ(corpoDe("/api/produto", 0),
              R"({"codigo":"A-01","descricao":"Arroz","unidade":"KG","pesoLiquido":"5","pesoBruto":"5,2"})");
    EXPECT_EQ(corpoDe("/api/produto", 1),
              R"({"codigo":"B-02","descricao":"Feijão","unidade":"KG","pesoLiquido":"1","pesoBruto":"1"})");
    // Both weights are the sum of the item quantities, 4 + 1.5 = 5.50, because these items are not
    // sold by units. The product weights of 5 and 5.2 play no part. Weights and value use a
    // decimal point here, unlike the product weights above.
    EXPECT_EQ(corpoDe("/api/pedido"),
              R"({"numero":"5001","estimativaEntrega":"2025-03-05T00:00:00.000Z","dataPedido":"2025-03-01T08:30:00.000Z",)"
              R"("pesoBruto":"5.50","pesoLiquido":"5.50","valorPedido":"1234.56","observacoes":"Entregar cedo",)"
              R"("unidadeId":"10","pontoReferenciaId":"PR-9"})");
    EXPECT_EQ(corpoDe("/api/pedido/PED-9/itens", 0), R"({"quantidade":"4","valorUnitario":"20","produtoId":"PROD-A"})");
    // Within one body the quantity takes a decimal comma, 1,5, and the unit value a point, 7.25.
    // Trailing zeros are gone as well: the first item's 20.00 was sent as 20.
    EXPECT_EQ(corpoDe("/api/pedido/PED-9/itens", 1), R"({"quantidade":"1,5","valorUnitario":"7.25","produtoId":"PROD-B"})");

    EXPECT_EQ(idRavex("kavro_fin.tipo_cliente", "sequencial_tipo_cliente", 1), "GR-9");
    // The ids of state and city are kept on the delivery place, since its address was the one
    // looked up.
    EXPECT_EQ(texto("SELECT id_uf_ravex || '/' || id_cidade_ravex FROM kavro_fin.local_entrega"), "UF-PR/CID-CWB");
    EXPECT_EQ(idRavex("kavro_fin.cliente", "codigo_cliente", 100), "PR-9");
    EXPECT_EQ(idRavex("kavro_ven.pedido", "sequencial_pedido", kPedido), "PED-9");
    EXPECT_EQ(idRavex("kavro_ven.item_pedido", "sequencial_item_pedido", 7002), "IT-2");
    // Three columns read as one text: F for the order's state, E for the integration's and API as
    // the file name.
    EXPECT_EQ(situacao("situacao_pedido || situacao_integracao || nome_arquivo"), "FEAPI");
    // An id of 100000 or more counts as newly given; rows that the tests insert themselves use
    // small ids such as 10 and 11.
    EXPECT_GE(scalar("SELECT id_pedido_integracao FROM kavro_ven.pedido_integracao").toLongLong(), 100000);

    const auto todas = aPartirDe(linhas(*tela), "Integrando");
    ASSERT_FALSE(todas.empty());
    EXPECT_EQ(todas.front(), preta("Integrando Pedido 5001..."));
    EXPECT_THAT(todas, Not(Contains(preta("Cidade e Estado já parametrizados..."))));
    // Stops the test before the index below, because size() - 2 on an unsigned size would wrap
    // around with a single line.
    ASSERT_GE(todas.size(), 2u);
    EXPECT_EQ(todas[todas.size() - 2], verdeFluxo("Pedido 5001 integrado com sucesso..."));
    EXPECT_EQ(todas.back(), preta(kPontos));
}

// A delivery place in another state is looked up on its own: the customer's Ravex state and
// city (São Paulo) never stand in for the place's (Curitiba), and the place keeps its ids.
TEST_F(EnvioPedidosRavex, LocalDeEntregaEmOutroEstadoNaoHerdaOsIdsDoCliente) {
    pedidoIntegrado();
    criaLocalEntrega({.id = 300, .cliente = 100});
    // No WHERE is needed, as the table holds a single order.
    asOwner("UPDATE kavro_ven.pedido SET sequencial_local_entrega = 300");
    marcaPedidos({kPedido});
    responde("GET", "/api/estado/Brasil/PR", 200, R"({"success":true,"data":{"id":"UF-PR","sigla":"PR"}})");
    responde("GET", "/api/cidade/UF-PR/Curitiba", 200, R"({"success":true,"data":{"id":"CID-CWB"}})");

    auto tela = enviaPedidosMarcados();

    // The customer is not sent again: it already has its reference point, PR-1, so the two lookups
    // are the only requests.
    EXPECT_THAT(requisicoes(), ElementsAre("GET /api/estado/Brasil/PR", "GET /api/cidade/UF-PR/Curitiba"));
    EXPECT_EQ(texto("SELECT id_uf_ravex || '/' || id_cidade_ravex FROM kavro_fin.local_entrega"), "UF-PR/CID-CWB");
    EXPECT_EQ(texto("SELECT id_cidade_ravex FROM kavro_fin.cliente"), "CID-SP");
    EXPECT_EQ(situacao("situacao_integracao"), "E");
}

TEST_F(EnvioPedidosRavex, PedidoJaIntegradoNaoFazRequisicaoSoAsLinhasDoPedido) {
    pedidoIntegrado();
    marcaPedidos({kPedido});

    auto tela = enviaPedidosMarcados();

    // No answer is queued either. The stored token covers the authentication, so even that leaves
    // no request at the fake.
    EXPECT_TRUE(servidor.recebidas().empty());
    // After the authentication's line, only the order's own.
    EXPECT_THAT(aPartirDe(linhas(*tela), "Integrando"),
                ElementsAre(preta("Integrando Pedido 5001..."), preta("Cidade e Estado já parametrizados..."),
                            verdeFluxo("Pedido 5001 integrado com sucesso..."), preta(kPontos)));
    EXPECT_TRUE(logs().empty());
}

TEST_F(EnvioPedidosRavex, CidadeFaltandoComEstadoConhecidoSoBuscaACidade) {
    pedidoIntegrado();
    asOwner("UPDATE kavro_fin.cliente SET id_cidade_ravex = NULL");
    marcaPedidos({kPedido});
    // The known state id, UF-SP, goes straight into the path. The answer differs from the original
    // CID-SP, so the check below can tell a newly stored id from the old one.
    responde("GET", "/api/cidade/UF-SP/São Paulo", 200, R"({"success":true,"data":{"id":"CID-SP2"}})");

    auto tela = enviaPedidosMarcados();

    EXPECT_THAT(requisicoes(), ElementsAre("GET /api/cidade/UF-SP/São Paulo"));
    // Filling in the city does not send the customer again, and it keeps the reference point it
    // had.
    EXPECT_EQ(idRavex("kavro_fin.cliente", "codigo_cliente", 100), "PR-1");
    EXPECT_EQ(texto("SELECT id_cidade_ravex FROM kavro_fin.cliente"), "CID-SP2");
    EXPECT_EQ(situacao("situacao_integracao"), "E");
}

TEST_F(EnvioPedidosRavex, ProdutoRecusadoParaOEnvioEOPrimeiroProdutoGuardaSeuId) {
    criaTipoCliente({.id = 1, .ravex = "GR-1"});
    criaCliente({.codigo = 100, .tipo = 1, .ravex = "PR-1", .ufRavex = "UF-SP", .cidadeRavex = "CID-SP"});
    criaProduto({.id = 201, .codigo = "A-01"});
    criaProduto({.id = 202, .codigo = "B-02"});
    criaPedido({.id = kPedido, .cliente = 100});
    criaItem({.id = 7001, .pedido = kPedido, .produto = 201});
    criaItem({.id = 7002, .pedido = kPedido, .produto = 202});
    marcaPedidos({kPedido});
    // The first product is accepted and the second refused. No answer is queued for the order,
    // because the send must end before it.
    aceita("POST", "/api/produto", "PROD-A");
    recusa("POST", "/api/produto");

    auto tela = enviaPedidosMarcados();

    EXPECT_THAT(requisicoes(), ElementsAre("POST /api/produto", "POST /api/produto"));
    // The first product's id is stored as soon as it is accepted and survives the later failure.
    // The refused product and the order stay without one, and no integration row is written.
    EXPECT_EQ(idRavex("kavro_ven.produto", "sequencial_produto", 201), "PROD-A");
    EXPECT_EQ(idRavex("kavro_ven.produto", "sequencial_produto", 202), "");
    EXPECT_EQ(idRavex("kavro_ven.pedido", "sequencial_pedido", kPedido), "");
    EXPECT_EQ(linhasIntegracao(), 0);
    const auto todas = linhas(*tela);
    EXPECT_EQ(todas.back().cor, monitoring::corVermelha().name());
    EXPECT_TRUE(todas.back().texto.startsWith("Atenção! Falha no Envio do Produto - ")) << todas.back();
    EXPECT_THAT(todas, Not(Contains(preta(kPontos))));
    const auto rows = logs();
    ASSERT_EQ(rows.size(), 2u);  // the first product's, then the refusal's pending row
    EXPECT_EQ(rows[1].resolve, 1);
}

TEST_F(EnvioPedidosRavex, ItemRecusadoParaOEnvioSemMarcarOPedido) {
    pedidoIntegrado();
    criaProduto({.id = 202, .codigo = "B-02", .ravex = "PROD-B"});
    criaItem({.id = 7002, .pedido = kPedido, .produto = 202});
    criaItem({.id = 7003, .pedido = kPedido, .produto = 202});
    marcaPedidos({kPedido});
    // Item 7001 already has IT-1 and is skipped, so the refusal meets item 7002. Item 7003 is
    // there to show that the send stops.
    recusa("POST", "/api/pedido/PED-1/itens");

    auto tela = enviaPedidosMarcados();

    // The first item missing is refused; the one after it is not tried.
    EXPECT_THAT(requisicoes(), ElementsAre("POST /api/pedido/PED-1/itens"));
    EXPECT_EQ(linhasIntegracao(), 0);
    const auto todas = linhas(*tela);
    EXPECT_EQ(todas.back().cor, monitoring::corVermelha().name());
    EXPECT_TRUE(todas.back().texto.startsWith("Atenção! Falha no Envio de Itens do Pedido - ")) << todas.back();
    EXPECT_THAT(todas, Contains(preta("Enviando Item: 7002")));
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(logs()[0].resolve, 1);
}

// What is already in PEDIDO_INTEGRACAO decides: no row gets one, an 'E' row is left as it is,
// any other state becomes 'E' (and only that column).
TEST_F(EnvioPedidosRavex, PedidoIntegradoAtualizaOuCriaSuaLinhaDeIntegracao) {
    struct Caso {
        const char* nome;
        QString linhaAntes;  // "" when none
        QString esperado;    // situacao_pedido|situacao_integracao|nome_arquivo|id
    };
    // The inserted values are id, order, order state, integration state and file name. The X and
    // arquivo.txt differ from the F and API of a new row, so an update that touched more than the
    // integration state would show.
    const Caso casos[] = {
        {"sem linha", "", "F|E|API|novo"},
        {"já enviado", "(10, 5001, 'X', 'E', 'arquivo.txt')", "X|E|arquivo.txt|10"},
        {"a reenviar", "(11, 5001, 'X', 'P', 'arquivo.txt')", "X|E|arquivo.txt|11"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // SetUp runs once for the whole test, not once per case, so the loop clears the tables
        // itself, again with dependent rows first. The key list must be cleared too, or order 5001
        // would be ticked again on top of the previous case.
        asOwner("DELETE FROM kavro_ven.item_pedido");
        asOwner("DELETE FROM kavro_ven.pedido_integracao");
        asOwner("DELETE FROM kavro_ven.pedido");
        asOwner("DELETE FROM kavro_ven.produto");
        asOwner("DELETE FROM kavro_fin.cliente");
        asOwner("DELETE FROM kavro_fin.tipo_cliente");
        frame::LimpaClausulaIn(1);
        pedidoIntegrado();
        if (!c.linhaAntes.isEmpty())
            asOwner("INSERT INTO kavro_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido, "
                    "situacao_integracao, nome_arquivo) VALUES " + c.linhaAntes);
        marcaPedidos({kPedido});

        auto tela = enviaPedidosMarcados();

        // An id that was inserted by the case is compared as it stands, while a newly given one is
        // replaced by "novo". The third case reads X|E|arquivo.txt and then |11.
        const QString id = situacao("id_pedido_integracao");
        EXPECT_EQ(situacao("situacao_pedido || '|' || situacao_integracao || '|' || nome_arquivo") + "|" +
                      (id.toLongLong() >= 100000 ? QString("novo") : id),
                  c.esperado);
        // An existing row must be updated in place, not joined by a second one.
        EXPECT_EQ(linhasIntegracao(), 1);
    }
}

TEST_F(EnvioPedidosRavex, PedidoSemItensEhMarcadoEnviadoDepoisDoProprioPedido) {
    pedidoIntegrado();
    // Order 5002 has no items. Order 5001 also exists but is not ticked, so it must not be sent.
    criaPedido({.id = kPedido + 1, .cliente = 100});
    marcaPedidos({kPedido + 1});
    aceita("POST", "/api/pedido", "PED-2");

    auto tela = enviaPedidosMarcados();

    EXPECT_THAT(requisicoes(), ElementsAre("POST /api/pedido"));
    const QJsonObject corpo = QJsonDocument::fromJson(QByteArray::fromStdString(corpoDe("/api/pedido"))).object();
    // With no items there is no weight to add up, and the field is expected to be empty instead of
    // zero.
    EXPECT_EQ(corpo["pesoBruto"].toString(), "");
    EXPECT_EQ(idRavex("kavro_ven.pedido", "sequencial_pedido", kPedido + 1), "PED-2");
    EXPECT_EQ(situacao("situacao_integracao", kPedido + 1), "E");
    EXPECT_THAT(linhas(*tela), Contains(verdeFluxo("Pedido 5002 integrado com sucesso...")));
}

TEST_F(EnvioPedidosRavex, PedidoAceitoSemIdParaOEnvioENaoMandaItensSobIdVazio) {
    pedidoIntegrado();
    asOwner("UPDATE kavro_ven.pedido SET id_integracao_ravex = NULL");
    // The item loses its id too, so it would be due for sending if the send went on after the
    // order.
    asOwner("UPDATE kavro_ven.item_pedido SET id_integracao_ravex = NULL");
    marcaPedidos({kPedido});
    // The answer reports success but carries no id. The send treats that as a failure: without an
    // order id the path of the items would have an empty part. The order stays unmarked and its
    // log row stays pending.
    aceita("POST", "/api/pedido", "");

    auto tela = enviaPedidosMarcados();

    EXPECT_THAT(requisicoes(), ElementsAre("POST /api/pedido"));
    EXPECT_EQ(idRavex("kavro_ven.pedido", "sequencial_pedido", kPedido), "");
    EXPECT_EQ(linhasIntegracao(), 0);
    ASSERT_EQ(logs().size(), 1u);
    EXPECT_EQ(logs()[0].resolve, 1);
    EXPECT_TRUE(linhas(*tela).back().texto.startsWith("Atenção! Falha no Envio do Pedido - ")) << linhas(*tela).back();
}

TEST_F(EnvioPedidosRavex, SemPedidosMarcadosNadaEhEscritoDepoisDaAutenticacao) {
    pedidoIntegrado();

    auto tela = enviaPedidosMarcados();

    EXPECT_TRUE(servidor.recebidas().empty());
    // The block of an order never starts, so no line begins with "Integrando".
    EXPECT_TRUE(aPartirDe(linhas(*tela), "Integrando").empty());
    EXPECT_TRUE(logs().empty());
}

class EnvioVeiculosRavex : public FixturePedidosRavex {
protected:
    void SetUp() override {
        FixturePedidosRavex::SetUp();
        // The fleet type is already at Ravex as TV-1, so the vehicle tests expect no request for
        // it.
        criaTipoFrota(40, "TV-1");
        veiculos = std::make_unique<platform::DataSet>();
        // The ordering ties row numbers to vehicles: rows 0, 1 and 2 are the vehicles 1, 2 and 3,
        // which the test with three answers depends on.
        veiculos->setSql("SELECT codigo_equipamento AS codigo FROM kavro_fro.equipamento ORDER BY codigo_equipamento");
    }

    // "Envia Carga" once per vehicle of the list, on one screen, each the list's current row.
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> enviaVeiculos() {
        // Opened here and not in SetUp, because the tests insert their vehicles after SetUp has
        // run.
        veiculos->open();
        auto tela = novaTela();
        // The screen gets a plain pointer while the fixture keeps ownership. The screen is a local
        // of the test body, so it is gone before the fixture releases the data set.
        tela->qryVeiculos = veiculos.get();
        tela->FormShow();
        for (int linha = 0; linha < veiculos->rowCount(); ++linha) {
            veiculos->setCurrentRow(linha);
            tela->btnEnviaCargaClick();
        }
        return tela;
    }
    // Without a matching request, or without the field, this also returns an empty text. A test
    // that expects "" therefore checks the list of requests as well.
    std::string transportadoraEnviada(int ocorrencia = 0) const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(corpoDe("/api/veiculo", ocorrencia)))
            .object()["transportadoraId"]
            .toString()
            .toStdString();
    }
    QString idVeiculo(qint64 codigo) {
        return texto("SELECT id_integracao_ravex FROM kavro_fro.equipamento WHERE codigo_equipamento = :c", {{":c", codigo}});
    }

    std::unique_ptr<platform::DataSet> veiculos;
};

TEST_F(EnvioVeiculosRavex, TransportadoraEncontradaVaiNoVeiculo) {
    criaProprietario({.codigo = 900});
    criaVeiculo({.codigo = 1, .proprietario = 900, .tipo = 40});
    // The carrier's id is expected under "id" at the top level, not under "data". The slash in the
    // CNPJ stays in the decoded path, so the document number spans two path segments.
    aceita("GET", "/api/transportadora/12.345.678/0001-90", "TR-9", "id");
    aceita("POST", "/api/veiculo", "VEI-1");

    auto tela = enviaVeiculos();

    EXPECT_THAT(requisicoes(), ElementsAre("GET /api/transportadora/12.345.678/0001-90", "POST /api/veiculo"));
    EXPECT_EQ(transportadoraEnviada(), "TR-9");
    // The carrier's id is kept on the owner as well as sent with the vehicle.
    EXPECT_EQ(texto("SELECT id_integracao_ravex FROM kavro_fro.proprietario"), "TR-9");
    EXPECT_EQ(idVeiculo(1), "VEI-1");
    EXPECT_THAT(linhas(*tela), Not(Contains(destaqueFluxo("Transportadora não localizada"))));
}

TEST_F(EnvioVeiculosRavex, TransportadoraNaoEncontradaAvisaEEnviaOVeiculoSemEla) {
    criaProprietario({.codigo = 900});
    criaVeiculo({.codigo = 1, .proprietario = 900, .tipo = 40});
    // A carrier that is not found does not stop the send: the screen shows a highlighted warning
    // and the vehicle goes out with an empty transportadoraId.
    recusa("GET", "/api/transportadora/12.345.678/0001-90", 404);
    aceita("POST", "/api/veiculo", "VEI-1");

    auto tela = enviaVeiculos();

    EXPECT_THAT(requisicoes(), ElementsAre("GET /api/transportadora/12.345.678/0001-90", "POST /api/veiculo"));
    EXPECT_EQ(transportadoraEnviada(), "");
    EXPECT_EQ(idVeiculo(1), "VEI-1");
    EXPECT_THAT(linhas(*tela), Contains(destaqueFluxo("Transportadora não localizada")));
}

TEST_F(EnvioVeiculosRavex, ProprietarioSemCnpjNaoEhProcuradoNemAvisado) {
    // Without a CNPJ there is nothing to look up, and the id already stored on the owner goes out
    // with the vehicle.
    criaProprietario({.codigo = 900, .cnpj = QVariant(), .ravex = "TR-ANTIGA"});
    criaVeiculo({.codigo = 1, .proprietario = 900, .tipo = 40});
    aceita("POST", "/api/veiculo", "VEI-1");

    auto tela = enviaVeiculos();

    EXPECT_THAT(requisicoes(), ElementsAre("POST /api/veiculo"));
    EXPECT_EQ(transportadoraEnviada(), "TR-ANTIGA");
    EXPECT_THAT(textosLinhas(*tela), Not(Contains("Transportadora não localizada")));
    EXPECT_THAT(textosLinhas(*tela), Not(Contains("Localizando Transportadora...")));
}

TEST_F(EnvioVeiculosRavex, VeiculoJaNaRavexNaoEhEnviadoDeNovo) {
    // The owner has no CNPJ, so no carrier lookup can be due and a request at the fake could come
    // only from the vehicle itself.
    criaProprietario({.codigo = 900, .cnpj = QVariant()});
    criaVeiculo({.codigo = 1, .proprietario = 900, .tipo = 40, .ravex = "VEI-0"});

    enviaVeiculos();

    EXPECT_TRUE(servidor.recebidas().empty());
}

TEST_F(EnvioVeiculosRavex, OSegundoDeTresFalhandoNaoImpedeOTerceiro) {
    criaProprietario({.codigo = 900, .cnpj = QVariant()});
    for (qint64 codigo : {1, 2, 3})
        criaVeiculo({.codigo = codigo, .proprietario = 900, .tipo = 40, .placa = QString("ABC000%1").arg(codigo)});
    // One answer is queued per vehicle, in row order. The status 500 in the middle falls to
    // vehicle 2, which stays without an id while vehicle 3 still gets VEI-3.
    aceita("POST", "/api/veiculo", "VEI-1");
    responde("POST", "/api/veiculo", 500, R"({"erro":"indisponível"})");
    aceita("POST", "/api/veiculo", "VEI-3");

    auto tela = enviaVeiculos();

    EXPECT_THAT(requisicoes(), ElementsAre("POST /api/veiculo", "POST /api/veiculo", "POST /api/veiculo"));
    EXPECT_EQ(idVeiculo(1), "VEI-1");
    EXPECT_EQ(idVeiculo(2), "");
    EXPECT_EQ(idVeiculo(3), "VEI-3");
    const auto rows = logs();
    // Each of the three sends leaves one log row. The second is pending, and the third carries the
    // vehicle's code, 3, as its key.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].resolve, 1);
    EXPECT_EQ(rows[2].chave, "3");
    EXPECT_THAT(textosLinhas(*tela), Contains("Veículo enviado com sucesso..."));
}

}  // namespace
