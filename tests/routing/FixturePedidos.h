/*
 * Fills and clears the order tables through SQL text run by `owner`, with each test value turned
 * into a literal first. The base records come first, because orders and items refer to their
 * customers, representatives and products by fixed codes. An order is inserted next, then its
 * items and, if wanted, its sent record, all tied together by the order id the test chooses.
 * Clearing removes those three kinds of row and leaves the base records in place, which suits
 * their being written a single time.
 */
#pragma once
// The fixtures are built with designated initializers; the fields left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
// Small order fixtures for the main screen's lists, written as the cluster's owner.
#include "platform/Query.h"
#include "support/SqlLiteral.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kavro::test::pedidos {

// A value as an SQL literal (fixture values only: written by the tests themselves).
inline QString literal(const QVariant& v) { return kavro::test::literalSql(v); }

// Two companies (1 and 2) the application role may work with, a third it may not, their
// parameters (orders in situation 'L' are routed, the period follows the issue date), states,
// a representative, two order categories, products, two delivery windows and three customers.
// Written once per test program (its database is its own).
inline void criaCadastrosBase() {
    // The function is inline, so this flag is one and the same for every source file of the
    // program that includes the header.
    static bool criados = false;
    if (criados) return;
    criados = true;
    const QString usuario = literal(TestDatabase::instance().env().user);
    // Both %1 are replaced by the one argument, which already carries its own quotes as a literal.
    owner(QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES (%1, 1), (%1, 2)").arg(usuario));
    // Parents are inserted before the rows that name them. The gaps are deliberate cases to test
    // with: customer 101 has no street number, entity or region, 102 has a state missing from the
    // state table, window 9 is inactive, P002 has no weight unit and P003 no net weight. Delivery
    // place 50 belongs to customer 100 but lies in PR instead of SP, so a result shows which
    // address was used.
    owner(R"(
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES
  (1, 'Frigorífico Teste Um'), (2, 'Laticínios Teste Dois'), (3, 'Empresa Sem Permissão');
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro)
  VALUES (1, 1, 'L', 'E'), (2, 3, 'L', 'E'), (3, 1, 'L', 'E');
INSERT INTO kavro_mat.estado (uf, nome) VALUES ('SP', 'São Paulo'), ('MG', 'Minas Gerais'), ('PR', 'Paraná');
INSERT INTO kavro_fin.representante (codigo_representante, razao_social, nome_fantasia)
  VALUES (1, 'Representações Silva Ltda', 'Silva'), (2, 'Souza Vendas ME', 'Souza');
INSERT INTO kavro_ven.categoria_pedido (id_categoria_pedido, consulta_sit_cliente_sefaz) VALUES (1, NULL), (2, 1);
INSERT INTO kavro_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES (7, 'Capital');
INSERT INTO kavro_ven.setor_entrega (id_setor_entrega, descricao) VALUES (4, 'Zona Sul');
INSERT INTO kavro_fin.tipo_cliente (sequencial_tipo_cliente, descricao) VALUES (5, 'Varejo');
INSERT INTO kavro_ven.janela_entrega (id_janela_entrega, descricao, ativo)
  VALUES (2, 'Manhã', 1), (3, 'Tarde', 1), (9, 'Madrugada', 0);
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade, telefone)
  VALUES (1, '11.222.333/0001-81', 'J', '(11) 3456-7890');
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, endereco, numero,
                               bairro, cidade, uf, cep, id_entidade, sequencial_tipo_cliente, id_setor_entrega,
                               sequencial_regiao_venda)
  VALUES (100, 'Mercado Bom Preço Ltda', 'Bom Preço', '11.222.333/0001-81', 'J', 'Rua Augusta', '1500',
          'Consolação', 'São Paulo', 'SP', '01304-001', 1, 5, 4, 7),
         (101, 'Padaria Pão Quente ME', 'Pão Quente', '123.456.789-09', 'F', 'Avenida Afonso Pena', NULL,
          'Centro', 'Belo Horizonte', 'MG', '30130-001', NULL, NULL, NULL, NULL),
         (102, 'Cliente Estado Inexistente', 'Sem Estado', NULL, 'F', 'Rua Um', '1', 'Centro', 'Lugar', 'XX',
          '00000-000', NULL, NULL, NULL, NULL);
INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade, uf, cep)
  VALUES (50, 100, 'Rodovia BR-277', 'km 12', 'Distrito Industrial', 'Curitiba', 'PR', '81460-000');
INSERT INTO kavro_mat.familia (codigo_familia, nome) VALUES (1, 'Carnes');
INSERT INTO kavro_mat.grupo (codigo_familia, codigo_grupo, nome, ativo) VALUES (1, 1, 'Bovinos', 1);
INSERT INTO kavro_mat.material (codigo_material, codigo_familia, codigo_grupo) VALUES (1, 1, 1);
INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, situacao, codigo_material,
                               peso_liquido, codigo_unidade_peso, codigo_unidade_medida)
  VALUES (1, 'P001', 'Picanha kg', 0, 1, 2.5, 'KG', 'UN'),
         (2, 'P002', 'Linguiça pacote', 0, 1, 0.8, NULL, 'UN'),
         (3, 'P003', 'Miúdos', 0, 1, NULL, NULL, 'KG');
)");
}

// Tests fill this with designated initializers, which C++ accepts only in declaration order, so
// moving a field breaks calls such as {.id, .empresa, .emissao, .cliente}. The QVariant fields may
// be left without a value; the plain ones always carry one.
struct PedidoTeste {
    // To be set for each order, as items and the sent record refer to it.
    qint64 id = 0;
    int empresa = 1;
    // Matches the 'L' in the base parameters, so an order left at the default counts as one to be
    // routed.
    QVariant situacao = "L";
    QVariant sintegra;
    QVariant fechado = 1;
    // A fixed day; a test that searches today's orders passes `hojeServidor()` instead.
    QVariant emissao = "2024-05-15";
    QVariant entrega;
    QVariant faturamento;
    QVariant situacaoProducao;
    qint64 cliente = 100;
    QVariant clienteRemessa;
    // The base records offer place 50, which belongs to customer 100.
    QVariant localEntrega;
    QVariant representante = 1;
    QVariant categoria = 1;
    QVariant observacao;
    QVariant horaInicial;
    QVariant horaFinal;
};

inline void inserePedido(const PedidoTeste& p) {
    // Values are matched to columns by position, and the order differs from the struct's
    // (`fechado` comes before `situacao` here), so a new column must be added at the same place in
    // both lists. The literals are joined before the single arg call, so a "%2" inside an
    // observation stays as text.
    owner(QString("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, fechado, situacao, situacao_sintegra, "
                  "data_emissao, data_entrega, data_faturamento, situacao_producao, codigo_cliente, "
                  "codigo_cliente_remessa, sequencial_local_entrega, codigo_representante, id_categoria_pedido, "
                  "observacao, hora_inicial, hora_final) VALUES (%1)")
              .arg(QStringList{literal(p.id), literal(p.empresa), literal(p.fechado), literal(p.situacao),
                               literal(p.sintegra), literal(p.emissao), literal(p.entrega), literal(p.faturamento),
                               literal(p.situacaoProducao), literal(p.cliente), literal(p.clienteRemessa),
                               literal(p.localEntrega), literal(p.representante), literal(p.categoria),
                               literal(p.observacao), literal(p.horaInicial), literal(p.horaFinal)}
                       .join(", ")));
}

// The order is not a field: it is passed to `insereItem` separately. The declaration order matters
// here as well.
struct ItemTeste {
    qint64 id = 0;
    qint64 produto = 1;
    QVariant rotulo;
    QVariant expedido;
    QVariant modoEmbarque;
    QVariant tipoUnidade;
    // A QVariant, so that a test can give whole units such as 10 or a weight such as 12.5.
    QVariant quantidade = 1;
    QVariant quantidadeExpedido;
    QVariant quantidadePeso;
    QVariant pesoMedio;
    QVariant valorUnitario = 1;
};

inline void insereItem(qint64 pedido, const ItemTeste& i) {
    // The order id takes the second position, between the item's own id and the product; the rest
    // follows the column list one for one.
    owner(QString("INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, "
                  "rotulo, expedido, modo_embarque, tipo_unidade_medida, quantidade, quantidade_expedido, "
                  "quantidade_peso, peso_medio_estoque, valor_unitario) VALUES (%1)")
              .arg(QStringList{literal(i.id), literal(pedido), literal(i.produto), literal(i.rotulo),
                               literal(i.expedido), literal(i.modoEmbarque), literal(i.tipoUnidade),
                               literal(i.quantidade), literal(i.quantidadeExpedido), literal(i.quantidadePeso),
                               literal(i.pesoMedio), literal(i.valorUnitario)}
                       .join(", ")));
}

// The order's sent state as the export records it.
inline void insereIntegracao(qint64 pedido, const QString& situacaoIntegracao, const QString& situacaoPedido,
                             const QString& arquivo = "PED20240515.txt") {
    // The order id serves as the record's own id too, giving one sent record per order. The two
    // situations go in the reverse of the parameter order: (8001, "E", "L") writes 'L' as the
    // order's situation and 'E' as the integration's. The last three values are replaced in a
    // single pass, so a "%" in a file name is not taken for a placeholder.
    owner(QString("INSERT INTO kavro_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido, "
                  "situacao_integracao, nome_arquivo) VALUES (%1, %1, %2, %3, %4)")
              .arg(pedido)
              .arg(literal(situacaoPedido), literal(situacaoIntegracao), literal(arquivo)));
}

inline void apagaPedidos() {
    // Rows that refer to an order go before the orders themselves.
    owner("DELETE FROM kavro_ven.pedido_integracao; DELETE FROM kavro_ven.item_pedido; DELETE FROM kavro_ven.pedido;");
}

// Every company's export folder: the test's own folder, or none (an empty path) when the test ends.
inline void pastaExportacao(const QString& pasta) {
    // An UPDATE without a filter reaches only rows that exist, so the base records must be written
    // first; before that it changes nothing and reports no error. QString("NULL") gives both
    // branches of the conditional the same type.
    owner("UPDATE kavro_ven.parametros SET caminho_gravacao_arquivo_exp = " +
          (pasta.isEmpty() ? QString("NULL") : literal(pasta)));
}

// The server's date as ISO text: the issue date of orders made "today".
inline QString hojeServidor() {
    // Asking the server keeps the date right when the test machine's clock or time zone differs.
    // The time of day is dropped, leaving the same form as the default issue date, "2024-05-15".
    return platform::Query::scalar("SELECT kavro.sysdate()").toDateTime().date().toString(Qt::ISODate);
}

}  // namespace kavro::test::pedidos
