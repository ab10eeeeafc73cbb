-- Trips followed by the monitoring services, one company per service, each with two invoiced
-- load lists ready for the monitoring screen's "Envia", "Resolve" and "Cancela" (the run command
-- opens it with `scripts/run --monitoramento EMPRESA ROMANEIO`). The services are the demo's
-- simulator (kavro_simulator); the run command writes its real address into the API rows and the
-- ApisulLog setting. Every credential and token here is a fictitious demo value.
--
--   company  service          load lists  what the simulator does
--   3        Pathfind ('P')    9101        confirms the loading, releases the trip, reverts it
--                              9102        refuses the loading confirmation (route PF-310462)
--   5        Trafegus ('T')    9103        vehicle already known; driver, assistant and carrier
--                                          registered, trip created, started, cancelled
--                              9104        registers everything, then refuses the trip
--   4        Ravex ('X')       9105        takes the billed trip, deliveries, invoices and items,
--                                          then cancels it
--                              9106        refuses the billed trip (vehicle SBS5E32)
--   6        ApisulLog ('A')   9107        registers the SMP, finds it approved, cancels it
--                              9108        refuses the SMP (tractor APL7D93)
--
-- Companies 5 and 6 had no monitoring layout: the route-planning main screen reads the layout
-- only for Pathfind's monitored returns ('P'), so it behaves for them as before.

-- The APIs. Their addresses point at 127.0.0.1 with a placeholder port that the run command
-- replaces by the simulator's.
INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, dominio, usuario, senha, token, url) VALUES
  (50, 'Pathfind Monitoramento (simulador da demonstração)', 'PAMPA-DEMO', 'pampa.monitoramento',
   'uuid-ficticio-demo-0001', NULL, 'http://127.0.0.1:8089'),
  (51, 'Trafegus (simulador da demonstração)', NULL, 'primavera.trafegus', 'Demo-Trafegus-Ficticia-2026', NULL,
   'http://127.0.0.1:8089'),
  -- ApisulLog takes the token stored here (a whole number) on every call.
  (52, 'ApisulLog SMP (simulador da demonstração)', NULL, 'valeverde.apisul', 'Demo-Apisul-Ficticia-2026', '739140528',
   'http://127.0.0.1:8089');

INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure,
    ponteiro_integracao, frequencia) VALUES
  (501, 50, 'Authenticate', '/pathfind/auth/token', NULL, 120),
  (502, 50, 'confirmarCarregamento', '/pathfind/api/carregamentos', NULL, NULL),
  (503, 50, 'consultarliberacaoViagem', '/pathfind/api/rotas/:idRoute/liberacao', NULL, NULL),
  (504, 50, 'liberarViagem', '/pathfind/api/rotas/:idRoute/liberacao', NULL, NULL),
  (505, 50, 'consultaliberacaoViagem', '/pathfind/api/rotas/:idRoute/liberacao', NULL, NULL),
  (506, 50, 'reverterliberacaoViagem', '/pathfind/api/rotas/:idRoute/liberacao/reverter', NULL, NULL),
  -- The look-ups get the item's key appended.
  (511, 51, 'Authenticate', '/trafegus/ws/autenticacao', NULL, NULL),
  (512, 51, 'BuscarVeiculo', '/trafegus/ws/veiculo/', NULL, NULL),
  (513, 51, 'BuscarMotorista', '/trafegus/ws/motorista/', NULL, NULL),
  (514, 51, 'BuscarAjudante', '/trafegus/ws/ajudante/', NULL, NULL),
  (515, 51, 'BuscarTransportador', '/trafegus/ws/transportador/', NULL, NULL),
  (516, 51, 'EnviarVeiculo', '/trafegus/ws/veiculo', NULL, NULL),
  (517, 51, 'EnviarMotorista', '/trafegus/ws/motorista', NULL, NULL),
  (518, 51, 'EnviarAjudante', '/trafegus/ws/ajudante', NULL, NULL),
  (519, 51, 'EnviarTransportador', '/trafegus/ws/transportador', NULL, NULL),
  (520, 51, 'InserirViagem', '/trafegus/ws/viagem', NULL, NULL),
  (521, 51, 'AtualizarViagem', '/trafegus/ws/viagem/:id_viagem/status', NULL, NULL),
  (522, 51, 'cancelarViagem', '/trafegus/ws/viagem/:id_viagem/status', NULL, NULL),
  -- The SOAP service's address is a setting (KAVRO_APISUL_URL); the row holds the credentials.
  (531, 52, 'SMP', '/ApisulLog.Integracao.SMP.svc', NULL, NULL);

UPDATE kavro_ven.parametros SET id_api_carga_pathfind = 50 WHERE codigo_empresa = 3;
UPDATE kavro_ven.parametros SET layout_integracao = 'T', id_api_carga_trafegus = 51, codigo_pgr_padrao = '1187'
 WHERE codigo_empresa = 5;
UPDATE kavro_ven.parametros SET layout_integracao = 'A', id_api_apisul = 52, cnpj_embarcador_apisullog = '45923178000223'
 WHERE codigo_empresa = 6;

-- Drivers, assistants and carriers.
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade, telefone) VALUES
  (9101, '318.472.950-06', 'F', '(54) 99131-2040'),
  (9102, '702.135.648-19', 'F', '(54) 99182-3311'),
  (9103, '245.816.730-41', 'F', '(43) 99204-7781'),
  (9104, '563.209.184-70', 'F', '(43) 99251-0926'),
  (9105, '874.031.526-90', 'F', '(47) 99310-4457'),
  (9106, '139.568.207-33', 'F', '(47) 99366-8102'),
  (9107, '467.920.318-52', 'F', '(62) 99417-5530'),
  (9108, '690.254.731-08', 'F', '(62) 99458-2269'),
  (9111, '28.417.653/0001-90', 'J', '(54) 3221-4700'),
  (9112, '39.528.764/0001-09', 'J', '(43) 3342-1180'),
  (9113, '14.725.836/0001-91', 'J', '(47) 3433-9025'),
  (9114, '50.639.875/0001-27', 'J', '(62) 3544-6610');

INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES
  (9101, 'Anderson Luís Bortolini', 9101),
  (9102, 'Cleiton Rossi', 9102),
  (9103, 'Marcelo Augusto Vieira', 9103),
  (9104, 'Rafael Moreira Lima', 9104),
  (9105, 'Gustavo Henrique Kuhn', 9105),
  (9106, 'Diego Schroeder', 9106),
  (9107, 'Wellington Souza Prado', 9107),
  (9108, 'Fábio Rezende Costa', 9108);

INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, cgc) VALUES
  (91, 9111, 'Transportes Serra Gaúcha Ltda', '28.417.653/0001-90'),
  (92, 9112, 'Rodofrio Paraná Transportes Ltda', '39.528.764/0001-09'),
  (93, 9113, 'Transportadora Litoral Norte Ltda', '14.725.836/0001-91'),
  (94, 9114, 'Cerrado Cargas Refrigeradas Ltda', '50.639.875/0001-27');

-- The transport operation of ApisulLog's trips ("distribuição").
INSERT INTO kavro_ven.tipo_operacao_transp (id_tipo_operacao_transp, codigo_integracao_apisullog) VALUES (91, 3);

-- The tractors, each with its tracker. Trafegus already knows PRM3C41; Ravex knows its company's
-- two vehicles.
INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, uf_placa, capacidade_carga, capacidade_m3,
    codigo_modelo, codigo_proprietario, codigo_denominacao, codigo_tipo, numero_patrimonio, tipo_rodado, tara_kg,
    rastreador, id_fabricante, id_tipo_comunicacao, id_integracao_ravex) VALUES
  (91, 'A', 'PFD2A31', 'RS', 12000, 45, 3, 5, 1, 2, 'CP-091', '01', 5200, '3318201', 7, 1, NULL),
  (92, 'A', 'PFD4B62', 'RS', 12000, 45, 3, 5, 1, 2, 'CP-092', '01', 5200, '3318202', 7, 1, NULL),
  (93, 'A', 'PRM3C41', 'PR', 6000, 30, 2, 4, 1, 1, 'PR-093', '02', 3600, '5520931', 9, 2, NULL),
  (94, 'A', 'PRN5D72', 'PR', 12000, 45, 3, 4, 1, 2, 'PR-094', '01', 5200, '5520942', 9, 2, NULL),
  (95, 'A', 'SBR1E21', 'SC', 12000, 45, 3, 6, 1, 2, 'BS-095', '01', 5200, '6610951', 12, 1, '66095'),
  (96, 'A', 'SBS5E32', 'SC', 6000, 30, 2, 6, 1, 1, 'BS-096', '02', 3600, NULL, NULL, NULL, '66096'),
  (97, 'A', 'APK2C81', 'GO', 27000, 90, 5, 1, 3, 4, 'VG-097', '00', 8900, '4471203', 12, 1, NULL),
  (98, 'A', 'APL7D93', 'GO', 27000, 90, 5, 1, 3, 4, 'VG-098', '00', 8900, '4471204', 12, 1, NULL);

-- Two customers of Joinville and Blumenau that Ravex knows as reference points (the billed
-- trip's deliveries go to them).
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade, telefone) VALUES
  (141, '19.283.746/0001-50', 'J', '(47) 34550-1201'),
  (142, '28.374.659/0001-06', 'J', '(47) 33261-0880');
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, inscricao_estadual, e_mail,
    contato, situacao, endereco, numero, bairro, cidade, uf, cep, codigo_cidade, latitude, longitude, id_entidade,
    sequencial_tipo_cliente, id_tipo_cadastro, id_setor_entrega, id_janela_entrega, sequencial_regiao_venda,
    id_integracao_ravex) VALUES
  (141, 'Supermercado Boa Vista Joinville Ltda', 'Boa Vista', '19.283.746/0001-50', 'J', '100310455', 'compras@boavista.com.br',
   'Sérgio', 'A', 'Rua Tuiuti', '1270', 'Aventureiro', 'Joinville', 'SC', '89226-001', 11, '-26.2631', '-48.8113', 141, 1, 1,
   1, 1, 4, '61141'),
  (142, 'Açougue Vale do Itajaí Ltda', 'Vale do Itajaí', '28.374.659/0001-06', 'J', '100318901', 'compras@valedoitajai.com.br',
   'Camila', 'A', 'Rua XV de Novembro', '845', 'Centro', 'Joinville', 'SC', '89201-600', 11, '-26.3032', '-48.8466', 142, 2, 1,
   1, 2, 4, '61142');

-- The load lists: invoiced ('A', active), departure today at 06:00, with tractor, trailers,
-- driver, assistant, carrier and transport operation.
INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, horario_saida, tipo_transporte,
    local_expedicao, frete, codigo_modalidade_frete, liberado, expedido, em_expedicao, km_inicial, km_final,
    km_total_viagem_roteirizacao, valor_pedagio, usuario_visto, codigo_veiculo, placa_veiculo, placa_carreta, placa_carreta2,
    sequencial_transportadora, codigo_motorista, codigo_entregador, polyline_roteirizador, situacao, transbordo_carga,
    observacoes, id_tipo_operacao_transp, status_monitoramento)
SELECT r.seq, r.empresa, date_trunc('day', kavro.sysdate()), date_trunc('day', kavro.sysdate()),
       date_trunc('day', kavro.sysdate()) + interval '6 hours', 'PR', 'L', 'E', '0', 1, 1, 0, 0, r.km, r.km, 0, 'kavro_app',
       r.veiculo, r.placa, r.carreta, r.carreta2, r.transportadora, r.motorista, r.ajudante, r.polyline, 'A', 0, r.obs, 91, 0
  FROM (VALUES
    (9101, 3, 48.2, 91, 'PFD2A31', 'PFC-1A11', NULL, 91, 9101, 9102, '~z_qDv{jwHbe@zaFmn@ibF', 'Entregas de Caxias do Sul'),
    (9102, 3, 131.5, 92, 'PFD4B62', 'PFC-2A22', NULL, 91, 9101, 9102, '~z_qDv{jwHv{cB{fFl|{@dqJ', 'Entregas de Porto Alegre'),
    (9103, 5, 24.7, 93, 'PRM3C41', 'PRC-3B33', NULL, 92, 9103, 9104, '~fsnCpzvsHbCsE', 'Londrina e Curitiba'),
    (9104, 5, 388.0, 94, 'PRN5D72', 'PRC-4B44', NULL, 92, 9103, 9104, '~fsnCpzvsHrnAciC', 'Londrina e Curitiba (carga alta)'),
    (9105, 4, 18.9, 95, 'SBR1E21', 'SBC-5C55', NULL, 93, 9105, 9106, NULL, 'Joinville'),
    (9106, 4, 22.4, 96, 'SBS5E32', 'SBC-6C66', NULL, 93, 9105, 9106, NULL, 'Joinville (veículo sem rastreador)'),
    (9107, 6, 905.3, 97, 'APK2C81', 'APC-1R47', 'APC-2R58', 94, 9107, 9108, NULL, 'Goiânia - Campo Grande, carga refrigerada'),
    (9108, 6, 934.1, 98, 'APL7D93', 'APC-3R69', NULL, 94, 9107, 9108, NULL, 'Goiânia - Cuiabá, carga refrigerada')
  ) AS r(seq, empresa, km, veiculo, placa, carreta, carreta2, transportadora, motorista, ajudante, polyline, obs);

-- Two invoiced orders per load list (situation 'F', no items to route: the main screen's lists
-- do not show them), in loading order; Pathfind's with their monitoring route and points.
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
    data_entrega, data_faturamento, codigo_cliente, codigo_representante, id_categoria_pedido, sequencial_romaneio,
    usuario_inclusao_romaneio, data_inclusao_romaneio, ordem_carregamento, ordem_entrega, rota_monitoramento_id,
    rota_monitoramento_codigo, rota_monitoramento_poi, valor)
SELECT p.seq, r.codigo_empresa, p.seq, 1, 'F', date_trunc('day', kavro.sysdate()) - interval '2 days',
       date_trunc('day', kavro.sysdate()), date_trunc('day', kavro.sysdate()) - interval '1 day', p.cliente, 4, 1, p.romaneio,
       'kavro_app', kavro.sysdate() - interval '1 day', p.carregamento, 3 - p.carregamento, p.rota, p.codigo_rota, p.poi, 0
  FROM (VALUES
    (910101, 9101, 117, 2, 'PF-310451', 'R01', 'POI-117'),
    (910102, 9101, 118, 1, 'PF-310451', 'R01', 'POI-118'),
    (910201, 9102, 120, 2, 'PF-310462', 'R02', 'POI-120'),
    (910202, 9102, 121, 1, 'PF-310462', 'R02', 'POI-121'),
    (910301, 9103, 126, 2, NULL, NULL, NULL),
    (910302, 9103, 128, 1, NULL, NULL, NULL),
    (910401, 9104, 127, 2, NULL, NULL, NULL),
    (910402, 9104, 129, 1, NULL, NULL, NULL),
    (910501, 9105, 141, 2, NULL, NULL, NULL),
    (910502, 9105, 142, 1, NULL, NULL, NULL),
    (910601, 9106, 124, 2, NULL, NULL, NULL),
    (910602, 9106, 141, 1, NULL, NULL, NULL),
    (910701, 9107, 132, 2, NULL, NULL, NULL),
    (910702, 9107, 133, 1, NULL, NULL, NULL),
    (910801, 9108, 132, 2, NULL, NULL, NULL),
    (910802, 9108, 134, 1, NULL, NULL, NULL)
  ) AS p(seq, romaneio, cliente, carregamento, rota, codigo_rota, poi)
  JOIN kavro_ven.romaneio r ON r.sequencial_romaneio = p.romaneio;

-- One active electronic invoice per order (key: the order's number and a digit) with its items.
-- Values follow the items; the invoice leaves the company's state for the customer's.
INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, situacao, numero_documento, serie, peso_bruto, peso_liquido, valor_total,
    quantidade_volumes)
SELECT p.sequencial_pedido * 10 + 1, 'A', 50000 + (p.sequencial_pedido % 10000), '1', 0, 0, 0, 0
  FROM kavro_ven.pedido p WHERE p.sequencial_romaneio BETWEEN 9101 AND 9108;

INSERT INTO kavro_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, descricao, unidade_medida, valor_unitario,
    quantidade, quantidade_volumes)
SELECT n.id_nota_fiscal * 10 + i.ordem, n.id_nota_fiscal, pr.codigo_produto, pr.descricao, pr.codigo_unidade_medida,
       pr.preco_venda, i.quantidade, i.volumes
  FROM kavro_nfe.nota_fiscal n
  CROSS JOIN (VALUES (1, 'BOV001', 42.5, 4), (2, 'AVE001', 120.0, 10), (3, 'EMB001', 8, 8)) AS i(ordem, codigo, quantidade, volumes)
  JOIN kavro_ven.produto pr ON pr.codigo_produto = i.codigo
 WHERE n.id_nota_fiscal BETWEEN 9101000 AND 9108999
   AND (i.ordem < 3 OR n.id_nota_fiscal % 100 = 11);

UPDATE kavro_nfe.nota_fiscal n
   SET valor_total = t.valor, peso_liquido = t.peso, peso_bruto = round(t.peso * 1.04, 3), quantidade_volumes = t.volumes
  FROM (SELECT id_nota_fiscal, round(sum(quantidade * valor_unitario), 2) AS valor, sum(quantidade) AS peso,
               sum(quantidade_volumes) AS volumes
          FROM kavro_nfe.item_nota GROUP BY id_nota_fiscal) t
 WHERE t.id_nota_fiscal = n.id_nota_fiscal AND n.id_nota_fiscal BETWEEN 9101000 AND 9108999;

INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, sequencial_romaneio, sequencial_pedido, id_nota_fiscal, peso_bruto,
    peso_liquido, valor_total, quantidade_volumes, uf, uf_dest)
SELECT n.id_nota_fiscal, p.sequencial_romaneio, p.sequencial_pedido, n.id_nota_fiscal, n.peso_bruto, n.peso_liquido,
       n.valor_total, n.quantidade_volumes, e.uf, c.uf
  FROM kavro_nfe.nota_fiscal n
  JOIN kavro_ven.pedido p ON p.sequencial_pedido * 10 + 1 = n.id_nota_fiscal
  JOIN kavro_fis.empresa e ON e.codigo_empresa = p.codigo_empresa
  JOIN kavro_fin.cliente c ON c.codigo_cliente = p.codigo_cliente
 WHERE p.sequencial_romaneio BETWEEN 9101 AND 9108;

UPDATE kavro_ven.pedido p SET valor = n.valor_total
  FROM kavro_mat.nota_saida n WHERE n.sequencial_pedido = p.sequencial_pedido AND p.sequencial_romaneio BETWEEN 9101 AND 9108;

-- One active CT-e per load list, covering the invoice of the order loaded first.
INSERT INTO kavro_fis.cte (id_cte, situacao, numero_documento, data_emissao, valor_total_carga, valor_prestacao_servico_total)
SELECT r.sequencial_romaneio, 'A', 700000 + r.sequencial_romaneio % 1000, date_trunc('minute', kavro.sysdate()) - interval '3 hours',
       n.valor_total, round(n.valor_total * 0.045, 2)
  FROM kavro_ven.romaneio r
  JOIN kavro_ven.pedido p ON p.sequencial_romaneio = r.sequencial_romaneio AND p.ordem_carregamento = 1
  JOIN kavro_mat.nota_saida n ON n.sequencial_pedido = p.sequencial_pedido
 WHERE r.sequencial_romaneio BETWEEN 9101 AND 9108;
INSERT INTO kavro_fis.cte_viagem (id_cte_viagem, id_cte)
SELECT id_cte, id_cte FROM kavro_fis.cte WHERE id_cte BETWEEN 9101 AND 9108;
INSERT INTO kavro_fis.cte_viagem_pedido (id_cte_viagem, sequencial_nota_saida)
SELECT r.sequencial_romaneio, n.sequencial_nota_saida
  FROM kavro_ven.romaneio r
  JOIN kavro_ven.pedido p ON p.sequencial_romaneio = r.sequencial_romaneio AND p.ordem_carregamento = 1
  JOIN kavro_mat.nota_saida n ON n.sequencial_pedido = p.sequencial_pedido
 WHERE r.sequencial_romaneio BETWEEN 9101 AND 9108;
