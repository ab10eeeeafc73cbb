/*
 * Rows for the send tests start as small structs whose defaults make a plausible record, and the
 * matching creator turns one into an INSERT run as owner. SetUp empties the tables, stores a
 * usable token, registers the resources by name and path, and clears key list 1. A test then
 * creates its rows, ticks orders if it sends any, and queues the fake's answers before it runs the
 * screen. Afterwards it compares the requests the fake received, the ids written back to the
 * tables and the lines on the screen.
 */
#pragma once
// Orders, customers, products and vehicles for the Ravex send tests, written as the cluster's
// owner; a Ravex id left null is "not at Ravex yet". The resources of the sends at the fake.
#include "monitoring/core/FixtureMonitoramento.h"

#include "frame/DatabaseProcedures.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <string>

namespace kavro::test::monitoramento {

// The tests fill these structs with designated initializers, which C++ accepts only in declaration
// order. Moving a field can therefore break the callers. A QVariant left alone is invalid, which
// is how a test leaves a column without a value.
struct TipoClienteTeste {
    qint64 id = 0;
    QString descricao = "Varejo";
    QVariant ravex;
};

struct ClienteTeste {
    qint64 codigo = 0;
    qint64 tipo = 0;
    QString razaoSocial = "Mercado Bom Preço";
    QString cgc = "12345678000190";
    QString uf = "SP";
    QString cidade = "São Paulo";
    QString endereco = "Rua das Flores";
    QVariant numero = "100";
    QVariant ravex;
    QVariant ufRavex;
    QVariant cidadeRavex;
};

// The default place lies in PR, Curitiba, while the default customer lies in SP, São Paulo. A send
// that mixed up the two addresses would show it in the path of the state and city lookups.
struct LocalEntregaTeste {
    qint64 id = 0;
    qint64 cliente = 0;
    QString uf = "PR";
    QString cidade = "Curitiba";
    QString endereco = "Av. Sete";
    QString bairro = "Centro";
    QString cep = "80000-100";
    QVariant ufRavex;
    QVariant cidadeRavex;
};

struct ProdutoTeste {
    qint64 id = 0;
    QString codigo;
    QString descricao = "Produto";
    QVariant pesoLiquido = 1;
    QVariant pesoBruto = 1;
    QVariant ravex;
};

// With localEntrega left null the order goes to the customer's own address. Amounts and dates are
// written as text, so that 1234.56 reaches the INSERT without passing through a double.
struct PedidoTeste {
    qint64 id = 0;
    qint64 cliente = 0;
    QVariant localEntrega;
    QVariant dataEmissao = "2025-03-01 08:30:00";
    QVariant dataEntrega = "2025-03-05 00:00:00";
    QVariant valor = "1234.56";
    QVariant observacao = "Entregar cedo";
    QVariant ravex;
    int empresa = 4;
};

// An item: unshipped and not sold by units unless said, so it weighs its quantity.
struct ItemTeste {
    qint64 id = 0;
    qint64 pedido = 0;
    qint64 produto = 0;
    QVariant quantidade = 1;
    QVariant valorUnitario = "10.50";
    QVariant expedido = 0;
    QVariant modoEmbarque;
    QVariant tipoUnidade;
    QVariant quantidadePeso;
    QVariant pesoMedio;
    QVariant ravex;
};

// The default cnpj contains a slash, which ends up inside the path of the carrier lookup. It is a
// QVariant so that a test can also create an owner without one.
struct ProprietarioTeste {
    qint64 codigo = 0;
    QString descricao = "Transportes Rápidos";
    QVariant cnpj = "12.345.678/0001-90";
    QVariant ravex;
};

struct VeiculoTeste {
    qint64 codigo = 0;
    qint64 proprietario = 0;
    qint64 tipo = 0;
    QString placa = "ABC1D23";
    QString frota = "F-01";
    QVariant tara = 7000;
    QVariant tipoRodado = "02";
    QVariant ravex;
};

class FixturePedidosRavex : public FixtureMonitoramento {
protected:
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        // Rows that point to others go first: items before orders, orders before products and
        // customers, vehicles before owners and fleet types. The loop therefore also works where
        // foreign keys are enforced. A new table belongs before the ones it refers to.
        for (const char* tabela : {"kavro_ven.item_pedido", "kavro_ven.pedido_integracao", "kavro_ven.pedido",
                                   "kavro_ven.produto", "kavro_fin.local_entrega", "kavro_fin.cliente",
                                   "kavro_fin.tipo_cliente", "kavro_fro.equipamento", "kavro_fro.proprietario",
                                   "kavro_fro.tipo_frota"})
            asOwner(QString("DELETE FROM %1").arg(tabela));
        // The token stored ten minutes ago is reused: no authentication request.
        configuraRavex(kTokenGuardado, textoData(agora().addSecs(-600)));
        // Parts that begin with a colon are placeholders: the state resource is requested as
        // /api/estado/Brasil/PR, and the items resource with the Ravex id of the order. The
        // carrier path has no placeholder and ends in a slash, with the CNPJ following it.
        const std::pair<const char*, const char*> recursos[] = {
            {"enviarGrupoReferencia", "/api/grupoReferencia"},
            {"obterEstado", "/api/estado/:pais/:sigla"},
            {"obterCidade", "/api/cidade/:estadoId/:nome"},
            {"enviarPontoReferencia", "/api/pontoReferencia"},
            {"enviarProdutos", "/api/produto"},
            {"enviarPedido", "/api/pedido"},
            {"enviarItensPedido", "/api/pedido/:id_pedido/itens"},
            {"enviarTipoVeiculo", "/api/tipoVeiculo"},
            {"localizarTransportadora", "/api/transportadora/"},
            {"enviarVeiculo", "/api/veiculo"},
        };
        // The ten resources get ids 11 to 20 in list order, all under api 1.
        qint64 id = 11;
        for (const auto& [nome, caminho] : recursos) criaRecurso({.id = id++, .api = 1, .nome = nome, .caminho = caminho});
        // Order keys left in list 1 by an earlier test would be sent along with this test's own.
        frame::LimpaClausulaIn(1);
    }

    // The id goes in first and takes the lowest marker. The texts then go in through one arg call,
    // which replaces them in a single pass, so a percent sign followed by a digit inside a value
    // is not taken for a marker. The other creators end the same way.
    static void criaTipoCliente(const TipoClienteTeste& t) {
        asOwner(QString("INSERT INTO kavro_fin.tipo_cliente (sequencial_tipo_cliente, descricao, id_integracao_ravex) "
                        "VALUES (%1, %2, %3)")
                    .arg(t.id)
                    .arg(literalSql(t.descricao), literalSql(t.ravex)));
    }
    // The texts must follow the marker numbers, not the order of the struct: cidade fills %7 and
    // uf %8, although the struct declares uf first. District, postal code, coordinates, e-mail and
    // contact are fixed.
    static void criaCliente(const ClienteTeste& c) {
        asOwner(QString("INSERT INTO kavro_fin.cliente (codigo_cliente, sequencial_tipo_cliente, razao_social, cgc, "
                        "inscricao_estadual, e_mail, contato, endereco, numero, bairro, cidade, uf, cep, latitude, "
                        "longitude, id_integracao_ravex, id_uf_ravex, id_cidade_ravex) VALUES (%1, %2, %3, %4, 'ISENTO', "
                        "'compras@mercado.com', 'Ana', %5, %6, 'Jardins', %7, %8, '01000-000', '-23,5', '-46,6', %9, "
                        "%10, %11)")
                    .arg(c.codigo)
                    .arg(c.tipo)
                    .arg(literalSql(c.razaoSocial), literalSql(c.cgc), literalSql(c.endereco), literalSql(c.numero),
                         literalSql(c.cidade), literalSql(c.uf), literalSql(c.ravex), literalSql(c.ufRavex),
                         literalSql(c.cidadeRavex)));
    }
    // The number 55 and the coordinates are fixed here, so a request for this place carries "Av.
    // Sete, 55" and "-25,4".
    static void criaLocalEntrega(const LocalEntregaTeste& l) {
        asOwner(QString("INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, "
                        "bairro, cidade, uf, cep, latitude, longitude, id_uf_ravex, id_cidade_ravex) VALUES (%1, %2, %3, "
                        "'55', %4, %5, %6, %7, '-25,4', '-49,2', %8, %9)")
                    .arg(l.id)
                    .arg(l.cliente)
                    .arg(literalSql(l.endereco), literalSql(l.bairro), literalSql(l.cidade), literalSql(l.uf),
                         literalSql(l.cep), literalSql(l.ufRavex), literalSql(l.cidadeRavex)));
    }
    static void criaProduto(const ProdutoTeste& p) {
        asOwner(QString("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, unidade_medida_indea, "
                        "peso_liquido, peso_bruto, id_integracao_ravex) VALUES (%1, %2, %3, 'KG', %4, %5, %6)")
                    .arg(p.id)
                    .arg(literalSql(p.codigo), literalSql(p.descricao), literalSql(p.pesoLiquido), literalSql(p.pesoBruto),
                         literalSql(p.ravex)));
    }
    // The marker %1 appears twice and one arg call fills both places, so an order's number equals
    // its key: order 5001 is also number 5001 in the request and on the screen.
    static void criaPedido(const PedidoTeste& p) {
        asOwner(QString("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, codigo_cliente, "
                        "sequencial_local_entrega, data_emissao, data_entrega, valor, observacao, id_integracao_ravex) "
                        "VALUES (%1, %2, %1, %3, %4, %5, %6, %7, %8, %9)")
                    .arg(p.id)
                    .arg(p.empresa)
                    .arg(p.cliente)
                    .arg(literalSql(p.localEntrega), literalSql(p.dataEmissao), literalSql(p.dataEntrega),
                         literalSql(p.valor), literalSql(p.observacao), literalSql(p.ravex)));
    }
    static void criaItem(const ItemTeste& i) {
        asOwner(QString("INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, "
                        "quantidade, valor_unitario, expedido, modo_embarque, tipo_unidade_medida, quantidade_peso, "
                        "peso_medio_estoque, id_integracao_ravex) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9, %10, %11)")
                    .arg(i.id)
                    .arg(i.pedido)
                    .arg(i.produto)
                    .arg(literalSql(i.quantidade), literalSql(i.valorUnitario), literalSql(i.expedido),
                         literalSql(i.modoEmbarque), literalSql(i.tipoUnidade), literalSql(i.quantidadePeso),
                         literalSql(i.pesoMedio), literalSql(i.ravex)));
    }
    static void criaProprietario(const ProprietarioTeste& p) {
        asOwner(QString("INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao, cnpj_cpf, id_integracao_ravex) "
                        "VALUES (%1, %2, %3, %4)")
                    .arg(p.codigo)
                    .arg(literalSql(p.descricao), literalSql(p.cnpj), literalSql(p.ravex)));
    }
    static void criaTipoFrota(qint64 codigo, const QVariant& ravex) {
        asOwner(QString("INSERT INTO kavro_fro.tipo_frota (codigo_tipo, descricao, capacidade_kg, capacidade_m3, "
                        "id_integracao_ravex) VALUES (%1, 'Truck', 5000, 30, %2)")
                    .arg(codigo)
                    .arg(literalSql(ravex)));
    }
    // The plate has its own arg call because its marker, %2, comes between those of the numbers.
    // Grouping it with the later texts would shift the values into the wrong columns.
    static void criaVeiculo(const VeiculoTeste& v) {
        asOwner(QString("INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, "
                        "codigo_proprietario, codigo_tipo, numero_patrimonio, tara_kg, tipo_rodado, id_integracao_ravex) "
                        "VALUES (%1, 'A', %2, %3, %4, %5, %6, %7, %8)")
                    .arg(v.codigo)
                    .arg(literalSql(v.placa))
                    .arg(v.proprietario)
                    .arg(v.tipo)
                    .arg(literalSql(v.frota), literalSql(v.tara), literalSql(v.tipoRodado), literalSql(v.ravex)));
    }

    // The orders ticked on the main screen (key list 1 of this session).
    static void marcaPedidos(std::initializer_list<qint64> pedidos) {
        for (qint64 p : pedidos) frame::InsereClausulaIn(1, double(p));  // a number, as the main screen writes it
    }

    // A NULL column reads as an empty text, so the tests check for a missing Ravex id by comparing
    // with "".
    static QString texto(const QString& sql, platform::Params params = {}) { return scalar(sql, params).toString(); }

    // A Ravex answer: accepted with "data" (or without it when empty), or refused.
    void aceita(const std::string& metodo, const std::string& caminho, const std::string& dado, const char* chave = "data") {
        // The JSON is joined by hand without escaping, so dado and chave must not contain quotes
        // or backslashes. With "TR-9" and the key "id" the body is {"success":true,"id":"TR-9"}.
        // An empty dado leaves the key out altogether, which stands for an acceptance that returns
        // no id.
        responde(metodo, caminho, 200,
                 dado.empty() ? R"({"success":true})" : "{\"success\":true,\"" + std::string(chave) + "\":\"" + dado + "\"}");
    }
    void recusa(const std::string& metodo, const std::string& caminho, int status = 400) {
        responde(metodo, caminho, status, R"({"success":false,"message":"recusado"})");
    }

    // "METHOD decoded-path" of every request the fake received.
    QStringList requisicoes() const {
        QStringList r;
        for (const auto& q : servidor.recebidas())
            r << QString::fromStdString(q.metodo + " " + q.caminhoDecodificado);
        return r;
    }
    // Finds the body by decoded path alone, whatever the method. The count goes down only on a
    // matching path, because && skips the decrement otherwise: with ocorrencia 1 the first match
    // lowers it to 0 and the second is returned.
    std::string corpoDe(const std::string& caminho, int ocorrencia = 0) const {
        for (const auto& q : servidor.recebidas())
            if (q.caminhoDecodificado == caminho && ocorrencia-- == 0) return q.corpo;
        // The text makes a failed comparison readable. It is not JSON, so a caller that parses it
        // gets an empty object and empty fields.
        return "<nenhuma requisição a " + caminho + ">";
    }
};

}  // namespace kavro::test::monitoramento
