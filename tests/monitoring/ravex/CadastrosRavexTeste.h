#pragma once
// The customers, delivery places, orders and product the Ravex master-data tests send, written
// as the cluster's owner. Customer 100 has an address with a number, coordinates, a type known
// to Ravex (G-7), a city known to Ravex (C-51) and two delivery places: 500 in another state,
// 501 without a state. Customer 101, of a type Ravex does not know, has neither number,
// district, postal code nor coordinates. Orders of company 4: 9001 at customer 100's own
// address, 9002 at delivery place 500, 9003 at 501, 9004 of customer 101. Product 1234.
#include "support/TestDatabase.h"

namespace kavro::test::monitoramento {

inline void apagaCadastrosRavex() {
    auto& banco = TestDatabase::instance();
    banco.ownerExec("DELETE FROM kavro_ven.pedido_integracao WHERE sequencial_pedido BETWEEN 9001 AND 9009");
    banco.ownerExec("DELETE FROM kavro_ven.pedido WHERE sequencial_pedido BETWEEN 9001 AND 9009");
    banco.ownerExec("DELETE FROM kavro_fin.local_entrega WHERE sequencial_local_entrega IN (500, 501)");
    banco.ownerExec("DELETE FROM kavro_fin.cliente WHERE codigo_cliente IN (100, 101)");
    banco.ownerExec("DELETE FROM kavro_fin.tipo_cliente WHERE sequencial_tipo_cliente IN (7, 8)");
    banco.ownerExec("DELETE FROM kavro_ven.entidade WHERE id_entidade = 800");
    banco.ownerExec("DELETE FROM kavro_ven.produto WHERE sequencial_produto = 1234");
}

inline void criaCadastrosRavex() {
    auto& banco = TestDatabase::instance();
    banco.ownerExec("INSERT INTO kavro_ven.entidade (id_entidade, telefone) VALUES (800, '+55 (65) 99999-8888 / (65) 3321-4455')");
    banco.ownerExec("INSERT INTO kavro_fin.tipo_cliente (sequencial_tipo_cliente, descricao, id_integracao_ravex) VALUES "
                    "(7, 'Supermercado', 'G-7'), (8, 'Atacado', NULL)");
    banco.ownerExec(
        "INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, cgc, inscricao_estadual, e_mail, contato, "
        "endereco, numero, bairro, cidade, uf, cep, latitude, longitude, id_entidade, sequencial_tipo_cliente, "
        "id_uf_ravex, id_cidade_ravex) VALUES "
        "(100, 'Mercado Bom Preço Ltda', '12.345.678/0001-90', '13.123.456-7', 'compras@bompreco.com.br', 'Ana', "
        "'Rua das Flores', '120', 'Centro', 'Cuiabá', 'MT', '78.005-100', '-15,6', '-56,1', 800, 7, NULL, 'C-51'), "
        "(101, 'Atacadão Várzea', '98765432100', NULL, NULL, NULL, 'Avenida Brasil', NULL, NULL, 'Várzea Grande', "
        "'MT', NULL, NULL, NULL, NULL, 8, 'UF-51', 'C-52')");
    banco.ownerExec("INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, "
                    "cidade, uf, cep, latitude, longitude) VALUES "
                    "(500, 100, 'Av. Paulista', '1000', 'Bela Vista', 'São Paulo', 'SP', '01310-100', '-23,56', NULL), "
                    "(501, 100, 'Estrada Velha', NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    banco.ownerExec("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_local_entrega) "
                    "VALUES (9001, 4, 100, NULL), (9002, 4, 100, 500), (9003, 4, 100, 501), (9004, 4, 101, NULL)");
    banco.ownerExec("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, unidade_medida_indea, "
                    "peso_liquido, peso_bruto) VALUES (1234, 'P-1234', 'Arroz tipo 1 5kg', 'FD', 12.5, 13)");
}

}  // namespace kavro::test::monitoramento
