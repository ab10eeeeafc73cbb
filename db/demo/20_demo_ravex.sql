-- Company 4 (Bom Sabor, planner Ravex) talks to the demo's Ravex simulator (kavro_simulator
-- --ravex). The run command starts the simulator and writes its real address into the API's URL;
-- the credentials are fictitious. What the demo shows when the user ticks the company's orders
-- and presses "Enviar":
--   4001  customer and city already at Ravex, two of its three products too: product, order, items
--   4002  customer type, state, city and customer all new: everything is sent first
--   4003  the same for a supermarket
--   4004  customer type and state at Ravex, the city not yet: the city is looked up, the customer sent
--   4006  a new customer's order for its branch in another state (Curitiba, PR): the state and
--         city of that place are looked up and kept on it
--   4007  its second product is refused by Ravex: a red line, and the send stops there
-- On "Carga Inicial", "Veículos": RAX3F21's owner is a carrier Ravex knows, SCJ-4B52's owner is
-- not, QWE5H19's owner has no CNPJ; the Truck type is already at Ravex.
-- The simulator plans the orders it received into routes of two, for "&Processar Retorno".

INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, dominio, usuario, senha, token, url) VALUES
  (40, 'Ravex Roteirização (simulador da demonstração)', NULL, 'bomsabor.integracao', 'Demo-Ravex-Ficticia-2026', NULL,
   'http://127.0.0.1:8089');

-- The paths the simulator answers; placeholders are replaced by the operations, and the paths
-- ending in "=" or "?" get the carrier's CNPJ or the route window appended.
INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure,
    ponteiro_integracao, frequencia) VALUES
  (401, 40, 'Authenticate', '/ravex/token', NULL, 120),
  (402, 40, 'obterEstado', '/ravex/api/estados?sigla=:sigla&pais=:pais', NULL, NULL),
  (403, 40, 'obterCidade', '/ravex/api/cidades?estadoId=:estadoId&nome=:nome', NULL, NULL),
  (404, 40, 'enviarGrupoReferencia', '/ravex/api/grupos-referencia', NULL, NULL),
  (405, 40, 'enviarPontoReferencia', '/ravex/api/pontos-referencia', NULL, NULL),
  (406, 40, 'enviarProdutos', '/ravex/api/produtos', NULL, NULL),
  (407, 40, 'enviarPedido', '/ravex/api/pedidos', NULL, NULL),
  (408, 40, 'enviarItensPedido', '/ravex/api/pedidos/:id_pedido/itens', NULL, NULL),
  (409, 40, 'enviarTipoVeiculo', '/ravex/api/tipos-veiculo', NULL, NULL),
  (410, 40, 'localizarTransportadora', '/ravex/api/transportadoras?cnpj=', NULL, NULL),
  (411, 40, 'enviarVeiculo', '/ravex/api/veiculos', NULL, NULL),
  -- The route window starts a day before the demo was loaded.
  (412, 40, 'obterRotas', '/ravex/api/rotas?', to_char(kavro.sysdate() - interval '1 day', 'DD/MM/YYYY HH24:MI:SS'), NULL),
  (413, 40, 'obterItensRota', '/ravex/api/rotas/:id_rota/itens', NULL, NULL),
  (414, 40, 'localizarViagemFaturadaIdentificador', '/ravex/api/viagens-faturadas?identificador=', NULL, NULL),
  (415, 40, 'enviarViagemFaturada', '/ravex/api/viagens-faturadas', NULL, NULL),
  (416, 40, 'localizarEntrega',
   '/ravex/api/viagens-faturadas/:id_viagem_monitoramento/entregas?pontoReferenciaId=:id_integracao_ravex_pedido', NULL, NULL),
  (417, 40, 'enviarEntregas', '/ravex/api/viagens-faturadas/:id_viagem_monitoramento/entregas', NULL, NULL),
  (418, 40, 'enviarNotasFiscais',
   '/ravex/api/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas', NULL, NULL),
  (419, 40, 'enviarItensNotasFiscais',
   '/ravex/api/viagens-faturadas/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas/:id_integracao_monitoramento_nota/itens',
   NULL, NULL),
  (420, 40, 'cancelarViagemFaturada', '/ravex/api/viagens-faturadas/:id_viagem_monitoramento/cancelar', NULL, NULL),
  (421, 40, 'cancelarRota', '/ravex/api/roteiros/:roteiro_integracao_ravex/cancelar', NULL, NULL),
  (422, 40, 'cancelarPedido', '/ravex/api/roteiros/:roteiro_integracao_ravex/pedidos/cancelar', NULL, NULL);

UPDATE kavro_ven.parametros
   SET layout_integracao = 'X', id_api_ravex = 40, id_empresa_ravex = '3104', id_embarcador_ravex = '877'
 WHERE codigo_empresa = 4;

-- What Ravex already holds from earlier sends: the butchers' customer type, one customer with its
-- state and city, another customer's state, three products, and order 4005 (recorded as sent).
UPDATE kavro_fin.tipo_cliente SET id_integracao_ravex = '60002' WHERE sequencial_tipo_cliente = 2;
UPDATE kavro_fin.cliente SET id_integracao_ravex = '61124', id_uf_ravex = '42', id_cidade_ravex = '62011'
 WHERE codigo_cliente = 124;
UPDATE kavro_fin.cliente SET id_uf_ravex = '42' WHERE codigo_cliente = 122;

-- Ravex takes each product's unit; the products of the suite carry their unit of sale.
UPDATE kavro_ven.produto SET unidade_medida_indea = codigo_unidade_medida;
INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, situacao, codigo_material, quantidade_caixa,
    peso_bruto, peso_liquido, codigo_unidade_peso, codigo_unidade_medida, unidade_medida_indea, preco_venda,
    sequencial_linha, volume) VALUES
  (21, 'AVE099', 'Frango temperado congelado kg (cadastro incompleto)', 0, 32, 1, 1.1, 1.0, 'KG', 'KG', NULL, 16.9, 3, 0.02);
UPDATE kavro_ven.produto SET id_integracao_ravex = '650' || sequencial_produto WHERE sequencial_produto IN (10, 12, 13);
UPDATE kavro_ven.pedido SET id_integracao_ravex = '634005' WHERE sequencial_pedido = 4005;
UPDATE kavro_ven.item_pedido SET id_integracao_ravex = '6440051' WHERE sequencial_item_pedido = 40051;

-- A supermarket chain of Joinville whose order goes to its branch in another state.
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade, telefone) VALUES
  (139, '83.225.459/0001-90', 'J', '(47) 34021-7788');
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, inscricao_estadual, e_mail,
    contato, situacao, endereco, numero, bairro, cidade, uf, cep, codigo_cidade, id_entidade, sequencial_tipo_cliente,
    id_tipo_cadastro, id_setor_entrega, id_janela_entrega, sequencial_regiao_venda) VALUES
  (139, 'Rede de Supermercados Litoral Ltda', 'Litoral', '83.225.459/0001-90', 'J', '100301922', 'compras@redelitoral.com.br',
   'Juliana', 'A', 'Rua Otto Boehm', '640', 'América', 'Joinville', 'SC', '89201-700', 11, 139, 1, 1, 1, 1, 4);
INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade, uf, cep, codigo_cidade) VALUES
  (206, 139, 'Rua Brigadeiro Franco', '2300', 'Centro', 'Curitiba', 'PR', '80250-030', 6);

INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, situacao_producao,
    situacao_sintegra, data_emissao, data_entrega, data_faturamento, hora_inicial, hora_final, observacao,
    codigo_cliente, codigo_cliente_remessa, sequencial_local_entrega, codigo_representante, id_categoria_pedido) VALUES
  (4006, 4, 4006, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days'), (date_trunc('day', kavro.sysdate()) + interval '2 days'), NULL, NULL, NULL, 'Entregar na filial de Curitiba', 139, NULL, 206, 4, 1),
  (4007, 4, 4007, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 125, NULL, NULL, 4, 1);

INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, rotulo, expedido,
    modo_embarque, tipo_unidade_medida, quantidade, quantidade_expedido, quantidade_peso, peso_medio_estoque,
    valor_unitario) VALUES
  (40061, 4006, 9, NULL, 0, NULL, 'K', 32.5, NULL, NULL, 2.2, 11.9),
  (40062, 4006, 12, NULL, 0, NULL, 'U', 10, NULL, NULL, NULL, 119.0),
  (40071, 4007, 9, NULL, 0, NULL, 'K', 18.0, NULL, NULL, 2.2, 11.9),
  (40072, 4007, 21, NULL, 0, NULL, 'K', 25.0, NULL, NULL, 1.0, 16.9);

UPDATE kavro_ven.pedido p SET valor = (SELECT round(sum(i.quantidade * i.valor_unitario), 2)
  FROM kavro_ven.item_pedido i WHERE i.sequencial_pedido = p.sequencial_pedido)
 WHERE p.sequencial_pedido IN (4006, 4007);

-- The company's vehicles for Ravex: owners Ravex knows and does not know, one without a CNPJ.
UPDATE kavro_fro.tipo_frota SET id_integracao_ravex = '66002' WHERE codigo_tipo = 2;
INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao, cnpj_cpf) VALUES
  (6, 'Transportadora Litoral Norte Ltda', '14.725.836/0001-91'),
  (7, 'Frio Norte Transportes Ltda', '36.925.814/0001-07'),
  (8, 'Pedro Henrique Schmitt (agregado)', NULL);
INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, uf_placa, capacidade_carga, capacidade_m3,
    codigo_modelo, codigo_proprietario, codigo_denominacao, codigo_tipo, numero_patrimonio, tipo_rodado, tara_kg) VALUES
  (10, 'A', 'RAX3F21', 'SC', 6000, 30, 2, 6, 1, 1, 'BS-010', '02', 3600),
  (11, 'A', 'SCJ-4B52', 'SC', 12000, 45, 3, 7, 1, 2, 'BS-011', '01', 5200),
  (12, 'A', 'QWE5H19', 'SC', 3000, 16, 4, 8, 2, 3, 'BS-012', '04', 2100);
