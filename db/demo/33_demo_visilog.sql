-- Visilog (company 2) routes from the route simulator (db/demo/visilog/rotas.json): orders
-- already sent to Visilog and not yet on a load list, one of them cancelled since; the carrier
-- that owns vehicle RVT4C27 (owner 2, Transportes Rodofrio), so its route's load list names the
-- carrier. The route reply also holds a route without plate, an unregistered plate (XYZ-9Z99)
-- and a route of the company's own fleet (BRA2E19, whose owner is no carrier).
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade, telefone) VALUES
  (330, '77.889.900/0001-66', 'J', '(11) 3301-4400');
INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, cgc) VALUES
  (33, 330, 'Transportes Rodofrio Ltda', '77.889.900/0001-66');

INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, situacao_producao,
    situacao_sintegra, data_emissao, data_entrega, data_faturamento, hora_inicial, hora_final, observacao,
    codigo_cliente, codigo_cliente_remessa, sequencial_local_entrega, codigo_representante, id_categoria_pedido) VALUES
  (2201, 2, 2201, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 113, NULL, NULL, 3, 1),
  (2202, 2, 2202, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 114, NULL, NULL, 3, 1),
  (2203, 2, 2203, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 115, NULL, NULL, 3, 1),
  (2204, 2, 2204, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 116, NULL, NULL, 3, 1),
  (2205, 2, 2205, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 113, NULL, NULL, 3, 1),
  (2206, 2, 2206, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 114, NULL, NULL, 3, 1),
  (2207, 2, 2207, 1, 'C', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '5 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, 'Cancelado pelo cliente depois do envio', 115, NULL, NULL, 3, 1);

INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, rotulo, expedido,
    modo_embarque, tipo_unidade_medida, quantidade, quantidade_expedido, quantidade_peso, peso_medio_estoque,
    valor_unitario) VALUES
  (22011, 2201, 16, NULL, 0, NULL, 'K', 40.0, NULL, NULL, 4.875, 39.9),
  (22021, 2202, 8, NULL, 0, NULL, 'K', 31.5, NULL, NULL, 1.704, 39.9),
  (22031, 2203, 10, NULL, 0, NULL, 'U', 12, NULL, NULL, NULL, 17.9),
  (22041, 2204, 13, NULL, 0, NULL, 'U', 6, NULL, NULL, NULL, 54.9),
  (22051, 2205, 4, NULL, 0, NULL, 'K', 22.4, NULL, NULL, 2.197, 29.9),
  (22061, 2206, 5, NULL, 0, NULL, 'K', 18.9, NULL, NULL, 2.346, 14.9),
  (22071, 2207, 17, NULL, 0, NULL, 'U', 15, NULL, NULL, NULL, 9.9);

UPDATE kavro_ven.pedido p SET valor = (SELECT round(sum(i.quantidade * i.valor_unitario), 2)
  FROM kavro_ven.item_pedido i WHERE i.sequencial_pedido = p.sequencial_pedido)
 WHERE p.sequencial_pedido BETWEEN 2201 AND 2207;

-- Sent in the Visilog workbook of two days ago.
INSERT INTO kavro_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido, situacao_integracao, nome_arquivo)
  SELECT 2200 + n, 2200 + n, 'L', 'E', 'PED' || to_char(kavro.sysdate() - interval '2 days', 'DDMMYYYY_HH24MISS') || '.xls'
    FROM generate_series(1, 7) AS n;
