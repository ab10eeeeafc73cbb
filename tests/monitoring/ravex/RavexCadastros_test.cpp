// The Ravex master data an order needs: the customer group, the state and city look-ups, the
// reference point and its update, the products. Each against the loopback fake: the exact
// request, the id stored where it belongs, the lines and the log row.
#include "monitoring/ravex/CadastrosRavexTeste.h"
#include "monitoring/core/FixtureMonitoramento.h"
#include "monitoring/ravex/OperacoesRavexCadastros.h"
#include "platform/DataSet.h"
#include "platform/Errors.h"

#include <functional>

namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;
using Json = nlohmann::ordered_json;

// The expected lines hold their colour as text beside preto(), verde() and vermelho(), so the
// highlight colour is reduced to its name before it is compared.
QString destaque() { return monitoring::corDestaque().name(); }

// Shared ground for the cases below: a form opened directly on an order or a product, one
// configured resource per operation, and the loopback fake. The operations are called one by one
// on the form, without its buttons, so each test must first leave in the form's queries and fields
// the rows that its operation reads.
class RavexCadastros : public FixtureMonitoramento {
protected:
    // Order matters here: the base comes first, the register rows are cleared before they are
    // created again so that ids stored by an earlier test cannot satisfy this one, and the form is
    // made last, over finished data.
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        apagaCadastrosRavex();
        configuraRavex();
        // These ids come back as idRecurso in the log rows (11 for the group, 13 for the city),
        // and a test that needs an operation unconfigured deletes its row by the same number.
        // Changing one here means changing those expectations too.
        criaRecurso({.id = 11, .nome = "enviarGrupoReferencia", .caminho = "/grupoReferencia"});
        // The :name parts are placeholders filled in order: with state MT this becomes
        // "/estado/MT/Brasil", and the city path then takes the state id and the city name.
        criaRecurso({.id = 12, .nome = "obterEstado", .caminho = "/estado/:sigla/:pais"});
        criaRecurso({.id = 13, .nome = "obterCidade", .caminho = "/cidade/:estadoId/:nome"});
        criaRecurso({.id = 14, .nome = "enviarPontoReferencia", .caminho = "/pontoReferencia"});
        // The trailing slash matters: the update puts the customer's stored id right after it, so
        // 'PR-1' gives "/pontoReferencia/PR-1". The create above has no id to add and so no slash.
        criaRecurso({.id = 15, .nome = "alterarPontoReferencia", .caminho = "/pontoReferencia/"});
        criaRecurso({.id = 16, .nome = "enviarProdutos", .caminho = "/produto"});
        criaCadastrosRavex();
        tela = novaTela();
    }
    // The form goes first, while what the base set up still exists; the base's tear-down must not
    // run under a live form.
    void TearDown() override {
        tela.reset();
        FixtureMonitoramento::TearDown();
    }

    // The order's rows as the send flow leaves them for the operations.
    void abrePedido(qint64 pedido) {
        // Closed first because a test may call this twice, as the address look-ups do to read back
        // an id that the previous operation has just stored.
        tela->Q_Pedido->close();
        tela->Q_Pedido->setSql(monitoring::sqlPedidoRavex());
        tela->Q_Pedido->setParam("codigo_empresa", 4);
        tela->Q_Pedido->setParam("sequencial_pedido", pedido);
        tela->Q_Pedido->open();
        // A failed ASSERT leaves this helper but not the test that called it, so the test would
        // run on with the customer query unopened. The order number passed in must match exactly
        // one row of company 4.
        ASSERT_EQ(tela->Q_Pedido->rowCount(), 1);
        tela->Q_ValidaClienteRavex->close();
        tela->Q_ValidaClienteRavex->setSql(monitoring::sqlValidaClienteRavex());
        // The customer comes from the order row just read, so the order number alone decides which
        // customer, type and address the operations work on: 9001 leads to customer 100, 9004 to
        // customer 101.
        tela->Q_ValidaClienteRavex->setParam("codigo_cliente", tela->Q_Pedido->field("codigo_cliente"));
        tela->Q_ValidaClienteRavex->open();
        // The look-ups write this number as the key of their log rows, so it has to agree with the
        // order opened above.
        tela->vSequencialPedido = pedido;
        tela->vCodigoCliente = tela->Q_ValidaClienteRavex->field("codigo_cliente").toDouble();
        tela->vSequencialTipoCliente = tela->Q_ValidaClienteRavex->field("sequencial_tipo_cliente").toDouble();
    }
    // Reads the product straight from its own table, so a product can be sent without an order
    // that contains it. The columns chosen are the ones the request body needs, and the product
    // number is left in the form's field as well as in the query.
    void abreItemProduto(qint64 produto) {
        tela->Q_ItemPedido->close();
        tela->Q_ItemPedido->setSql("SELECT sequencial_produto, codigo_produto, descricao, unidade_medida_indea, peso_liquido, "
                                   "peso_bruto FROM kavro_ven.produto WHERE sequencial_produto = :produto");
        tela->Q_ItemPedido->setParam("produto", produto);
        tela->Q_ItemPedido->open();
        tela->vSequencialProduto = produto;
    }

    // The statement must name its key :k. The raw QVariant is returned so that a test can tell
    // NULL, meaning no id was ever stored, from an empty string.
    static QVariant coluna(const QString& sql, qint64 chave) { return scalar(sql, {{":k", chave}}); }
    // A column name cannot be bound as a parameter, so it is joined into the statement; the tests
    // pass it as a literal. Only the key is bound.
    static QVariant idCliente(qint64 c, const QString& col) {
        return coluna("SELECT " + col + " FROM kavro_fin.cliente WHERE codigo_cliente = :k", c);
    }
    static QVariant idLocal(qint64 l, const QString& col) {
        return coluna("SELECT " + col + " FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = :k", l);
    }

    // The one request the fake received: method, decoded path and the body's text as sent.
    struct Pedida {
        std::string metodo, caminho, corpo;
    };
    // Keeps the decoded path so that expectations can be written as readable text, such as
    // "/cidade/UF-35/São Paulo". A test about the encoding itself has to read
    // servidor.recebidas(), whose caminho is the path as sent.
    std::vector<Pedida> pedidas() const {
        std::vector<Pedida> r;
        for (const auto& q : servidor.recebidas()) r.push_back({q.metodo, q.caminhoDecodificado, q.corpo});
        return r;
    }
    // The ordered variant of the JSON type keeps the fields as they were inserted, so comparing
    // this text with the body checks the field order as well as the values.
    static std::string texto(const Json& j) { return j.dump(); }

    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> tela;
};

// --- customer group ---

TEST_F(RavexCadastros, GrupoNomeadoPeloTipoDoProprioClienteEGuardadoNesseTipo) {
    // Order 9004 belongs to a customer of type 8, "Atacado", which has no Ravex id yet, while type
    // 7 already holds "G-7". Having both in the table shows whether the new id lands on the right
    // type.
    abrePedido(9004);
    responde("POST", "/grupoReferencia", 200, R"({"success":true,"data":"G-8"})");
    EXPECT_TRUE(monitoring::enviarGrupoReferencia(*tela, 1, "enviarGrupoReferencia"));

    const auto r = pedidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].metodo, "POST");
    EXPECT_EQ(r[0].caminho, "/grupoReferencia");
    EXPECT_EQ(r[0].corpo, R"({"nome":"Atacado"})");
    // The reply's "data" goes to type 8, and type 7 must still read "G-7": an update without the
    // right key would overwrite both.
    EXPECT_EQ(coluna("SELECT id_integracao_ravex FROM kavro_fin.tipo_cliente WHERE sequencial_tipo_cliente = :k", 8)
                  .toString(),
              "G-8");
    EXPECT_EQ(coluna("SELECT id_integracao_ravex FROM kavro_fin.tipo_cliente WHERE sequencial_tipo_cliente = :k", 7)
                  .toString(),
              "G-7");
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Enviando Tipo de Cliente...", preto(), false},
                                                     {"Tipo de Cliente enviado com sucesso...", verde(), true}}));
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].idRecurso, 11);
    EXPECT_EQ(l[0].identificador, "Confirmação de Envio do Grupo de Referência Concluído INCLUSÃO");
    EXPECT_EQ(l[0].chave, "");  // the type had no id: that is why it was sent
    EXPECT_EQ(l[0].jsonEnvio, R"({"nome":"Atacado"})");
    EXPECT_EQ(l[0].situacao, monitoring::classificaStatus(200).situacao);
    // Zero marks a row with nothing left to resolve; the failure cases further down expect 1 in
    // the same column.
    EXPECT_EQ(l[0].resolve, 0);
}

// The HTTP status is 200 here, so the refusal shows only in "success":false. An operation that
// looked at the status alone would take this reply as accepted.
TEST_F(RavexCadastros, GrupoRecusadoEhFalhaQueEncerraAAcao) {
    abrePedido(9004);
    const std::string recusa = R"({"success":false,"message":"Grupo duplicado"})";
    responde("POST", "/grupoReferencia", 200, recusa);
    EXPECT_THROW(monitoring::enviarGrupoReferencia(*tela, 1, "enviarGrupoReferencia"), SilentAbort);

    EXPECT_TRUE(coluna("SELECT id_integracao_ravex FROM kavro_fin.tipo_cliente WHERE sequencial_tipo_cliente = :k", 8)
                    .isNull());
    // The abort carries no details of its own to the caller, so the operation must leave them in
    // these fields before it throws: the resource, the pending identifier, the body sent and the
    // status received.
    EXPECT_EQ(tela->vRecurso, "enviarGrupoReferencia");
    EXPECT_EQ(tela->vIdentificador, "Envio de Grupo de Referência Pendente");
    EXPECT_EQ(tela->vJsonEnvio, R"({"nome":"Atacado"})");
    EXPECT_EQ(tela->vStatusCode, 200);
    EXPECT_EQ(linhas(*tela).back(),
              (LinhaTela{"Atenção! Falha no Envio do Grupo de Referência - " + QString::fromStdString(recusa) +
                             ", verifique no console de integração",
                         vermelho(), true}));
}

// --- state and city look-ups ---

struct CasoLocalizacao {
    // The order decides the address: it selects the customer and, where there is one, the delivery
    // place.
    qint64 pedido;
    const char* caminhoEstado;  // the state looked up
    bool noLocalEntrega;        // where the ids go
    // A key of local_entrega when noLocalEntrega is true, otherwise a key of cliente.
    qint64 chaveDestino;
};

// Inherits the whole fixture and adds the parameter, so each case starts from freshly created
// registers and its own form.
class LocalizacaoDoEndereco : public RavexCadastros, public ::testing::WithParamInterface<CasoLocalizacao> {};

// The ids stay with the address that was looked up: the delivery place when it has a state, the
// customer otherwise (no delivery place, or one without a state).
TEST_P(LocalizacaoDoEndereco, EstadoECidadeGuardadosOndeOEnderecoEsta) {
    const CasoLocalizacao c = GetParam();
    abrePedido(c.pedido);
    // The city path contains the state id that the first reply returns, not the state's initials.
    // For order 9002 the state look-up asks for SP, gets "UF-35", and the city must then be asked
    // for under "/cidade/UF-35/São Paulo".
    const std::string caminhoCidade = c.noLocalEntrega ? "/cidade/UF-35/São Paulo" : "/cidade/UF-51/Cuiabá";
    responde("GET", c.caminhoEstado, 200, c.noLocalEntrega ? R"({"success":true,"data":{"id":"UF-35","sigla":"SP"}})"
                                                          : R"({"success":true,"data":{"id":"UF-51","sigla":"MT"}})");
    // Here "data" is a list, while the state's reply carries a single object. The city id has to
    // be taken from the list's element, giving "C-99".
    responde("GET", caminhoCidade, 200, R"({"success":true,"data":[{"id":"C-99","nome":"x"}]})");

    EXPECT_TRUE(monitoring::ObterEstado(*tela, 1, "obterEstado"));
    abrePedido(c.pedido);  // the flow reads the state id just stored
    EXPECT_TRUE(monitoring::ObterCidade(*tela, 1, "obterCidade"));

    const auto r = pedidas();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].metodo, "GET");
    EXPECT_EQ(r[0].caminho, c.caminhoEstado);
    EXPECT_EQ(r[1].metodo, "GET");
    EXPECT_EQ(r[1].caminho, caminhoCidade);
    const QString uf = c.noLocalEntrega ? "UF-35" : "UF-51";
    if (c.noLocalEntrega) {
        EXPECT_EQ(idLocal(c.chaveDestino, "id_uf_ravex").toString(), uf);
        EXPECT_EQ(idLocal(c.chaveDestino, "id_cidade_ravex").toString(), "C-99");
        // The address that was not looked up must stay as it was: the customer's state id is still
        // NULL and its city still "C-51", the value it began with.
        EXPECT_TRUE(idCliente(100, "id_uf_ravex").isNull());
        EXPECT_EQ(idCliente(100, "id_cidade_ravex").toString(), "C-51");
    } else {
        EXPECT_EQ(idCliente(c.chaveDestino, "id_uf_ravex").toString(), uf);
        EXPECT_EQ(idCliente(c.chaveDestino, "id_cidade_ravex").toString(), "C-99");
        // The delivery places are checked even when the customer is the target, because an order
        // may have one that was passed over for lack of a state.
        EXPECT_TRUE(idLocal(500, "id_uf_ravex").isNull());
        EXPECT_TRUE(idLocal(501, "id_uf_ravex").isNull());
    }
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Buscando Estado...", preto(), false},
                                                     {"Estado encontrado com sucesso...", verde(), true},
                                                     {"Buscando Cidade...", preto(), false},
                                                     {"Cidade encontrado com sucesso...", verde(), true}}));
    const auto l = logs();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].identificador, "ObterEstado INCLUSÃO");
    EXPECT_EQ(l[0].chave, QString::number(c.pedido));
    // A look-up sends no body, and its log row records an empty object instead of an empty text.
    EXPECT_EQ(l[0].jsonEnvio, "{}");
    EXPECT_EQ(l[1].identificador, "ObterCidade INCLUSÃO");
    EXPECT_EQ(l[1].idRecurso, 13);
}

// Orders 9001 and 9003 both end at customer 100 and state MT, one for each way of having no usable
// delivery place. Order 9002 ends at delivery place 500 and state SP.
INSTANTIATE_TEST_SUITE_P(Enderecos, LocalizacaoDoEndereco,
                         ::testing::Values(CasoLocalizacao{9001, "/estado/MT/Brasil", false, 100},
                                           CasoLocalizacao{9002, "/estado/SP/Brasil", true, 500},
                                           CasoLocalizacao{9003, "/estado/MT/Brasil", false, 100}));

// Each value must be encoded on its own before it joins the path. Otherwise the slash inside the
// state id would split it into two segments and the server would read a different resource.
TEST_F(RavexCadastros, NomeDaCidadeComEspacoEAcentoVaiCodificadoNoCaminho) {
    // The state id is written directly, so the city can be looked up without a state look-up
    // before it.
    asOwner("UPDATE kavro_fin.local_entrega SET id_uf_ravex = 'UF/35 &x' WHERE sequencial_local_entrega = 500");
    abrePedido(9002);
    // The fake is given the decoded path, and the id sits at the top level of this reply, with no
    // "data" around it; the city look-up accepts that shape as well.
    responde("GET", "/cidade/UF/35 &x/São Paulo", 200, R"({"success":true,"id":"C-1"})");
    EXPECT_TRUE(monitoring::ObterCidade(*tela, 1, "obterCidade"));
    const auto r = servidor.recebidas();
    ASSERT_EQ(r.size(), 1u);
    // In 'UF/35 &x' the slash becomes %2F, the space %20 and the ampersand %26. The "ã" of São
    // becomes its two UTF-8 bytes, %C3%A3.
    EXPECT_EQ(r[0].caminho, "/cidade/UF%2F35%20%26x/S%C3%A3o%20Paulo");
    EXPECT_EQ(idLocal(500, "id_cidade_ravex").toString(), "C-1");
}

// "Not found" is an answer, not a failure: the look-up returns true, leaves vErro unset and writes
// no log row, so the flow can go on to the city.
TEST_F(RavexCadastros, EstadoNaoEncontradoEhAvisoSemGravarNada) {
    abrePedido(9001);
    responde("GET", "/estado/MT/Brasil", 200, R"({"success":false,"message":"Estado inexistente"})");
    EXPECT_TRUE(monitoring::ObterEstado(*tela, 1, "obterEstado"));
    EXPECT_FALSE(tela->vErro);
    EXPECT_TRUE(idCliente(100, "id_uf_ravex").isNull());
    EXPECT_TRUE(logs().empty());
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Buscando Estado...", preto(), false},
                                                     {"Estado não encontrada", destaque(), true}}));

    // The city is then looked up with the state id the order holds (none here).
    responde("GET", "/cidade//Cuiabá", 200, R"({"success":false})");
    EXPECT_TRUE(monitoring::ObterCidade(*tela, 1, "obterCidade"));
    EXPECT_EQ(linhas(*tela).back(), (LinhaTela{"Cidade não encontrada", destaque(), true}));
    EXPECT_EQ(servidor.recebidas().size(), 2u);
    // The city that the customer already had survives a look-up that found nothing.
    EXPECT_EQ(idCliente(100, "id_cidade_ravex").toString(), "C-51");
}

// With its resource row gone the look-up fails before any request. The status 999 is set locally,
// since no server answered, and the screen gets two red lines: a fixed one that speaks of login,
// then one naming the resource and the API.
TEST_F(RavexCadastros, EstadoSemConfiguracaoMostraDuasLinhasEDepoisCidadeNaoEnvia) {
    asOwner("DELETE FROM kavro_mat.integracao_recurso WHERE id_integracao_recurso = 12");
    abrePedido(9001);
    EXPECT_FALSE(monitoring::ObterEstado(*tela, 1, "obterEstado"));
    EXPECT_TRUE(tela->vErro);
    EXPECT_EQ(tela->vStatusCode, 999);
    EXPECT_EQ(tela->vIdentificador, "Recurso Pendente");
    EXPECT_EQ(tela->vRecurso, "ObterEstado");
    EXPECT_EQ(linhas(*tela),
              (std::vector<LinhaTela>{
                  {"Buscando Estado...", preto(), false},
                  {"Atenção, recurso login não parametrizado no Console de Integração", vermelho(), true},
                  {"Atenção, recurso obterEstado não parametrizado na API 1, verifique no console de Integração.",
                   vermelho(), true}}));

    // The city's own resource is still configured, so what stops it is the state that the failed
    // look-up left on the form, vErro included. It returns false without a request and without
    // even its opening line.
    const std::size_t antes = linhas(*tela).size();
    EXPECT_FALSE(monitoring::ObterCidade(*tela, 1, "obterCidade"));
    EXPECT_EQ(linhas(*tela).size(), antes);
    EXPECT_TRUE(servidor.recebidas().empty());
}

struct CasoFalhaConsulta {
    // Becomes the suffix of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* nome;
    std::function<bool(TF_IntegracaoMonitoramentoViagens&, double, const QString&)> operacao;
    const char* recurso;
    const char* caminho;
    // Kept apart from recurso because the two may differ in case: the state is configured as
    // "obterEstado" but reported as "ObterEstado".
    const char* vRecurso;
    const char* identificador;
    const char* inicioLinha;
};

class FalhaDaConsulta : public RavexCadastros, public ::testing::WithParamInterface<CasoFalhaConsulta> {};

// A failed look-up does not end the action: it reports, keeps a pending row and sets vErro.
TEST_P(FalhaDaConsulta, DevolveFalsoComLinhaVermelhaELinhaPendente) {
    const CasoFalhaConsulta c = GetParam();
    // The city case runs without a state look-up before it, so the state id is stored beforehand;
    // its path then reads "/cidade/UF-51/Cuiabá". The state case does not need it.
    asOwner("UPDATE kavro_fin.cliente SET id_uf_ravex = 'UF-51' WHERE codigo_cliente = 100");
    abrePedido(9001);
    responde("GET", c.caminho, 503, "Serviço em manutenção");
    // Starts as true so that the false expected below can only come from the operation's return
    // value.
    bool resultado = true;
    EXPECT_NO_THROW(resultado = c.operacao(*tela, 1, c.recurso));
    EXPECT_FALSE(resultado);
    EXPECT_TRUE(tela->vErro);
    EXPECT_EQ(tela->vRecurso, c.vRecurso);
    EXPECT_EQ(tela->vIdentificador, c.identificador);
    EXPECT_EQ(tela->vJsonEnvio, "{}");
    EXPECT_EQ(linhas(*tela).back(),
              (LinhaTela{QString(c.inicioLinha) + "Serviço em manutenção, verifique no console de integração", vermelho(),
                         true}));
    const auto l = logs();
    // Nothing is thrown, so no handler further up would record the failure: the look-up has to
    // write its own row, marked 1 as still to be resolved.
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].resolve, 1);
    // Only the beginning is compared, since the stored identifier may carry a suffix after the
    // text held in vIdentificador.
    EXPECT_TRUE(l[0].identificador.startsWith(c.identificador)) << l[0].identificador.toStdString();
    EXPECT_EQ(idCliente(100, "id_cidade_ravex").toString(), "C-51");
}

INSTANTIATE_TEST_SUITE_P(
    Consultas, FalhaDaConsulta,
    ::testing::Values(CasoFalhaConsulta{"Estado", monitoring::ObterEstado, "obterEstado", "/estado/MT/Brasil", "ObterEstado",
                                        "Localiza ObterEstado Pendente", "Atenção! Falha no ObterEstado - "},
                      CasoFalhaConsulta{"Cidade", monitoring::ObterCidade, "obterCidade", "/cidade/UF-51/Cuiabá",
                                        "obterCidade", "Localiza ObterCidade Pendente", "Atenção! Falha no ObterCidade - "}),
    [](const auto& info) { return std::string(info.param.nome); });

// --- reference point ---

TEST_F(RavexCadastros, PontoDeReferenciaComEnderecoDoClienteENumero) {
    abrePedido(9001);
    responde("POST", "/pontoReferencia", 200, R"({"success":true,"data":"PR-100"})");
    EXPECT_TRUE(monitoring::enviarPontoReferencia(*tela, 1, "enviarPontoReferencia"));

    // Every value travels as text, the customer number and the coordinates included, and the
    // coordinates use a decimal comma. Street and number are joined as "Rua das Flores, 120", and
    // a missing complement is sent as an empty string, not left out.
    const Json esperado = {{"codigo", "100"},
                           {"tipoPessoa", "F"},
                           {"cnPjCpf", "12.345.678/0001-90"},
                           {"numeroIdentificacao", "13.123.456-7"},
                           {"nome", "Mercado Bom Preço Ltda"},
                           {"telefone", "55659999988886533214"},
                           {"email", "compras@bompreco.com.br"},
                           {"contato", "Ana"},
                           {"endereco", "Rua das Flores, 120"},
                           {"complemento", ""},
                           {"bairro", "Centro"},
                           {"cep", "78005100"},
                           {"latitude", "-15,6"},
                           {"longitude", "-56,1"},
                           {"grupoReferenciaId", "G-7"},
                           {"cidadeId", "C-51"}};
    const auto r = pedidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].metodo, "POST");
    EXPECT_EQ(r[0].caminho, "/pontoReferencia");
    EXPECT_EQ(r[0].corpo, texto(esperado));
    EXPECT_EQ(idCliente(100, "id_integracao_ravex").toString(), "PR-100");
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Enviando Ponto de Referencia...", preto(), false},
                                                     {"Ponto de Referência enviado com sucesso...", verde(), true}}));
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].identificador, "Envio de Ponto de Referência Concluído INCLUSÃO");
    // The key of this row is the id just received, whereas the look-ups use the order number.
    EXPECT_EQ(l[0].chave, "PR-100");
    EXPECT_EQ(l[0].jsonEnvio, QString::fromStdString(texto(esperado)));
}

TEST_F(RavexCadastros, PontoDeReferenciaComOLocalDeEntrega) {
    // The city id must belong to the same address as the street, so the delivery place is given
    // its own; the body must then show "C-3550" and not the customer's "C-51".
    asOwner("UPDATE kavro_fin.local_entrega SET id_cidade_ravex = 'C-3550' WHERE sequencial_local_entrega = 500");
    abrePedido(9002);
    responde("POST", "/pontoReferencia", 200, R"({"success":true,"data":"PR-100"})");
    EXPECT_TRUE(monitoring::enviarPontoReferencia(*tela, 1, "enviarPontoReferencia"));
    const auto r = pedidas();
    ASSERT_EQ(r.size(), 1u);
    const Json corpo = Json::parse(r[0].corpo);
    EXPECT_EQ(corpo["endereco"], "Av. Paulista, 1000");
    EXPECT_EQ(corpo["bairro"], "Bela Vista");
    EXPECT_EQ(corpo["cep"], "01310100");
    EXPECT_EQ(corpo["latitude"], "-23,56");
    EXPECT_EQ(corpo["longitude"], "-56,1");  // the delivery place has none: the customer's
    EXPECT_EQ(corpo["cidadeId"], "C-3550");
}

// Gaps in the customer's data do not stop the sending, but each has its own filler: no number
// leaves the street without a comma, the district becomes a single space, the coordinates become
// "0" and the remaining texts are empty. The missing group id is tolerated too, unlike a missing
// city id.
TEST_F(RavexCadastros, PontoDeReferenciaSemNumeroSemBairroESemCoordenadas) {
    abrePedido(9004);
    responde("POST", "/pontoReferencia", 200, R"({"success":true,"data":"PR-101"})");
    EXPECT_TRUE(monitoring::enviarPontoReferencia(*tela, 1, "enviarPontoReferencia"));
    const auto r = pedidas();
    ASSERT_EQ(r.size(), 1u);
    const Json corpo = Json::parse(r[0].corpo);
    EXPECT_EQ(corpo["tipoPessoa"], "F");
    EXPECT_EQ(corpo["endereco"], "Avenida Brasil");
    EXPECT_EQ(corpo["bairro"], " ");
    EXPECT_EQ(corpo["numeroIdentificacao"], "");
    EXPECT_EQ(corpo["telefone"], "");
    EXPECT_EQ(corpo["cep"], "");
    EXPECT_EQ(corpo["latitude"], "0");
    EXPECT_EQ(corpo["longitude"], "0");
    EXPECT_EQ(corpo["grupoReferenciaId"], "");
    EXPECT_EQ(idCliente(101, "id_integracao_ravex").toString(), "PR-101");
    EXPECT_TRUE(idCliente(100, "id_integracao_ravex").isNull());
}

TEST_F(RavexCadastros, ClienteSemCidadeRavexNaoEhEnviado) {
    asOwner("UPDATE kavro_fin.cliente SET id_cidade_ravex = NULL WHERE codigo_cliente = 100");
    abrePedido(9001);
    // Marker values: the operation gives up before there is any request to describe, so it must
    // leave both fields exactly as it found them.
    tela->vIdentificador = "anterior";
    tela->vStatusCode = 777;
    EXPECT_THROW(monitoring::enviarPontoReferencia(*tela, 1, "enviarPontoReferencia"), SilentAbort);
    EXPECT_TRUE(servidor.recebidas().empty());
    EXPECT_EQ(linhas(*tela),
              (std::vector<LinhaTela>{{"Enviando Ponto de Referencia...", preto(), false},
                                      {"cidadeId não encontrada, verifique se a cidade informada do cliente possui "
                                       "cadastro na plataforma Ravex e envie novamente.",
                                       vermelho(), true}}));
    EXPECT_EQ(tela->vIdentificador, "anterior");
    EXPECT_EQ(tela->vStatusCode, 777);
    EXPECT_TRUE(logs().empty());
}

// The update identifies the reference point by the path, so the stored id is encoded there: 'PR
// 1/a' is sent as "PR%201%2Fa".
TEST_F(RavexCadastros, AlteracaoDoPontoVaiAoIdDoClienteSemCidade) {
    asOwner("UPDATE kavro_fin.cliente SET id_integracao_ravex = 'PR 1/a' WHERE codigo_cliente = 100");
    abrePedido(9001);
    // The reply has both fields with different values to show which one counts: the update stores
    // "id", "PR-2", and ignores "data", whereas the create stores "data".
    responde("PUT", "/pontoReferencia/PR 1/a", 200, R"({"success":true,"id":"PR-2","data":"outro"})");
    EXPECT_TRUE(monitoring::alterarPontoReferencia(*tela, 1, "alterarPontoReferencia"));
    const auto r = servidor.recebidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].metodo, "PUT");
    EXPECT_EQ(r[0].caminho, "/pontoReferencia/PR%201%2Fa");
    const Json corpo = Json::parse(r[0].corpo);
    EXPECT_FALSE(corpo.contains("cidadeId"));
    EXPECT_EQ(corpo.back(), "G-7");  // grupoReferenciaId closes the body
    EXPECT_EQ(idCliente(100, "id_integracao_ravex").toString(), "PR-2");
    EXPECT_EQ(linhas(*tela).front(), (LinhaTela{"Alterando Ponto de Referência...", preto(), false}));
    EXPECT_EQ(linhas(*tela).back(), (LinhaTela{"Ponto de Referência alterado com sucesso...", verde(), true}));
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].identificador, "Update de Ponto de Referência Concluído INCLUSÃO");
    EXPECT_EQ(l[0].chave, "PR-2");
}

TEST_F(RavexCadastros, AlteracaoRecusadaNomeiaORomaneioESemSufixo) {
    asOwner("UPDATE kavro_fin.cliente SET id_integracao_ravex = 'PR-1' WHERE codigo_cliente = 100");
    abrePedido(9001);
    responde("PUT", "/pontoReferencia/PR-1", 400, R"({"success":false})");
    EXPECT_THROW(monitoring::alterarPontoReferencia(*tela, 1, "alterarPontoReferencia"), SilentAbort);
    // Unlike the create, the update puts the romaneio number in the identifier, 0 here because the
    // test sets none. Its red line also ends at the server's reply, without the hint about the
    // console.
    EXPECT_EQ(tela->vIdentificador, "0");
    EXPECT_EQ(tela->vRecurso, "AlterarPontoReferencia");
    EXPECT_EQ(linhas(*tela).back(),
              (LinhaTela{R"(Atenção! Falha na Alteração do Ponto de Referência - {"success":false})", vermelho(), true}));
    EXPECT_EQ(idCliente(100, "id_integracao_ravex").toString(), "PR-1");
}

// --- products ---

TEST_F(RavexCadastros, ProdutoComNumeroCurtoNasLinhasENaChave) {
    abreItemProduto(1234);
    responde("POST", "/produto", 200, R"({"success":true,"data":"PRD-9"})");
    EXPECT_TRUE(monitoring::enviarProdutos(*tela, 1, "enviarProdutos"));
    const auto r = pedidas();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].metodo, "POST");
    EXPECT_EQ(r[0].caminho, "/produto");
    // The code sent is the product's own "P-1234", while the lines and the log use its number,
    // 1234. Weights are texts with a decimal comma, and a whole one has no decimals: "12,5" and
    // "13".
    EXPECT_EQ(r[0].corpo, R"({"codigo":"P-1234","descricao":"Arroz tipo 1 5kg","unidade":"FD","pesoLiquido":"12,5",)"
                          R"("pesoBruto":"13"})");
    EXPECT_EQ(coluna("SELECT id_integracao_ravex FROM kavro_ven.produto WHERE sequencial_produto = :k", 1234).toString(),
              "PRD-9");
    EXPECT_EQ(linhas(*tela), (std::vector<LinhaTela>{{"Enviando Produto: 1234", preto(), false},
                                                     {"Produto: 1234 enviado com sucesso!", verde(), true}}));
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].identificador, "Envio de Produto Concluído INCLUSÃO");
    EXPECT_EQ(l[0].chave, "1234");
}

// A refused product returns false where a refused group or reference point throws, so the caller
// keeps control after one bad item.
TEST_F(RavexCadastros, ProdutoRecusadoDevolveFalsoSemEncerrarAAcao) {
    abreItemProduto(1234);
    responde("POST", "/produto", 400, R"({"success":false,"message":"Unidade inválida"})");
    bool resultado = true;
    EXPECT_NO_THROW(resultado = monitoring::enviarProdutos(*tela, 1, "enviarProdutos"));
    EXPECT_FALSE(resultado);
    EXPECT_EQ(linhas(*tela).back(),
              (LinhaTela{R"(Atenção! Falha no Envio do Produto - {"success":false,"message":"Unidade inválida"}, )"
                         "verifique no console de integração",
                         vermelho(), true}));
    EXPECT_EQ(tela->vIdentificador, "Envio de Produto Pendente");
    EXPECT_EQ(tela->vStatusCode, 400);
    const auto l = logs();
    ASSERT_EQ(l.size(), 1u);  // no handler will write it
    EXPECT_EQ(l[0].resolve, 1);
    EXPECT_TRUE(coluna("SELECT id_integracao_ravex FROM kavro_ven.produto WHERE sequencial_produto = :k", 1234).isNull());
}

// --- an accepted reply without the id ---

struct CasoSemId {
    const char* nome;
    std::function<bool(TF_IntegracaoMonitoramentoViagens&, double, const QString&)> operacao;
    const char* recurso;
    const char* metodo;
    const char* caminho;
    const char* resposta;  // accepted, but the id the operation stores is missing
    // Says how the operation reports the failure: true for those that throw SilentAbort, false for
    // those that return false.
    bool aborta;
    // The COALESCE in these statements turns NULL into '-', so a NULL replaced by an empty string
    // still shows up as a change.
    const char* consultaId;
};

class RespostaSemId : public RavexCadastros, public ::testing::WithParamInterface<CasoSemId> {};

// Nothing is stored under an empty id, so nothing is sent later under one either.
TEST_P(RespostaSemId, EhFalhaENadaEhGuardado) {
    const CasoSemId c = GetParam();
    // One preparation serves the six cases: the city's path needs the state id and the update's
    // path needs "PR-1". It has to precede the reading of the old value, which for the reference
    // point is then "PR-1".
    asOwner("UPDATE kavro_fin.cliente SET id_uf_ravex = 'UF-51', id_integracao_ravex = 'PR-1' WHERE codigo_cliente = 100");
    abrePedido(9001);
    abreItemProduto(1234);
    const QString antes = scalar(c.consultaId).toString();
    responde(c.metodo, c.caminho, 200, c.resposta);
    if (c.aborta)
        EXPECT_THROW(c.operacao(*tela, 1, c.recurso), SilentAbort);
    else
        EXPECT_FALSE(c.operacao(*tela, 1, c.recurso));
    EXPECT_EQ(scalar(c.consultaId).toString(), antes);
    EXPECT_EQ(linhas(*tela).back().cor, vermelho());
    EXPECT_EQ(tela->vStatusCode, 200);
    // The loop accepts an empty log, since an operation that throws may leave the row to its
    // caller; a row that does exist must be marked as pending.
    for (const LogGravado& l : logs()) EXPECT_EQ(l.resolve, 1) << l.identificador.toStdString();
}

// The id is missing in different ways: no "data", an object without "id", an empty list, an empty
// string, or the id under the other field's name. The update reads "id", so "data":"PR-9" does not
// count; the product reads "data", so "id":"x" does not count either.
INSTANTIATE_TEST_SUITE_P(
    Operacoes, RespostaSemId,
    ::testing::Values(
        CasoSemId{"Grupo", monitoring::enviarGrupoReferencia, "enviarGrupoReferencia", "POST", "/grupoReferencia",
                  R"({"success":true})", true,
                  "SELECT COALESCE(id_integracao_ravex, '-') FROM kavro_fin.tipo_cliente WHERE sequencial_tipo_cliente = 7"},
        CasoSemId{"Estado", monitoring::ObterEstado, "obterEstado", "GET", "/estado/MT/Brasil",
                  R"({"success":true,"data":{"sigla":"MT"}})", false,
                  "SELECT COALESCE(id_uf_ravex, '-') FROM kavro_fin.cliente WHERE codigo_cliente = 100"},
        CasoSemId{"Cidade", monitoring::ObterCidade, "obterCidade", "GET", "/cidade/UF-51/Cuiabá",
                  R"({"success":true,"data":[]})", false,
                  "SELECT COALESCE(id_cidade_ravex, '-') FROM kavro_fin.cliente WHERE codigo_cliente = 100"},
        CasoSemId{"Ponto", monitoring::enviarPontoReferencia, "enviarPontoReferencia", "POST", "/pontoReferencia",
                  R"({"success":true,"data":""})", true,
                  "SELECT COALESCE(id_integracao_ravex, '-') FROM kavro_fin.cliente WHERE codigo_cliente = 100"},
        CasoSemId{"Alteracao", monitoring::alterarPontoReferencia, "alterarPontoReferencia", "PUT", "/pontoReferencia/PR-1",
                  R"({"success":true,"data":"PR-9"})", true,
                  "SELECT COALESCE(id_integracao_ravex, '-') FROM kavro_fin.cliente WHERE codigo_cliente = 100"},
        CasoSemId{"Produto", monitoring::enviarProdutos, "enviarProdutos", "POST", "/produto", R"({"success":true,"id":"x"})",
                  false, "SELECT COALESCE(id_integracao_ravex, '-') FROM kavro_ven.produto WHERE sequencial_produto = 1234"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace kavro::test::monitoramento
