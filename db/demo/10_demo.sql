-- Demo data of the route-planning integration: companies, their sales parameters, customers,
-- products, vehicles and orders in every situation the main screen's lists distinguish. Dates
-- follow the server clock (kavro.sysdate()), so the default period of the screen shows them.
-- Export folders are written here relative to the checkout (export/empresa_<n>); loading the demo
-- makes them absolute, so the host exports into the checkout whatever folder it starts in.

INSERT INTO kavro.config_kavro (codigo_pais_empresa) SELECT 1058 WHERE NOT EXISTS (SELECT 1 FROM kavro.config_kavro);

INSERT INTO kavro_mat.estado (uf, nome) VALUES
  ('AC', 'Acre'),
  ('AL', 'Alagoas'),
  ('AP', 'Amapá'),
  ('AM', 'Amazonas'),
  ('BA', 'Bahia'),
  ('CE', 'Ceará'),
  ('DF', 'Distrito Federal'),
  ('ES', 'Espírito Santo'),
  ('GO', 'Goiás'),
  ('MA', 'Maranhão'),
  ('MT', 'Mato Grosso'),
  ('MS', 'Mato Grosso do Sul'),
  ('MG', 'Minas Gerais'),
  ('PA', 'Pará'),
  ('PB', 'Paraíba'),
  ('PR', 'Paraná'),
  ('PE', 'Pernambuco'),
  ('PI', 'Piauí'),
  ('RJ', 'Rio de Janeiro'),
  ('RN', 'Rio Grande do Norte'),
  ('RS', 'Rio Grande do Sul'),
  ('RO', 'Rondônia'),
  ('RR', 'Roraima'),
  ('SC', 'Santa Catarina'),
  ('SP', 'São Paulo'),
  ('SE', 'Sergipe'),
  ('TO', 'Tocantins');

INSERT INTO kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) VALUES
  (1, 1, 'São Paulo', 'SP', 3550308),
  (2, 2, 'Campinas', 'SP', 3509502),
  (3, 3, 'Ribeirão Preto', 'SP', 3543402),
  (4, 4, 'Belo Horizonte', 'MG', 3106200),
  (5, 5, 'Uberlândia', 'MG', 3170206),
  (6, 6, 'Curitiba', 'PR', 4106902),
  (7, 7, 'Londrina', 'PR', 4113700),
  (8, 8, 'Porto Alegre', 'RS', 4314902),
  (9, 9, 'Caxias do Sul', 'RS', 4305108),
  (10, 10, 'Florianópolis', 'SC', 4205407),
  (11, 11, 'Joinville', 'SC', 4209102),
  (12, 12, 'Rio de Janeiro', 'RJ', 3304557),
  (13, 13, 'Niterói', 'RJ', 3303302),
  (14, 14, 'Goiânia', 'GO', 5208707),
  (15, 15, 'Campo Grande', 'MS', 5002704),
  (16, 16, 'Cuiabá', 'MT', 5103403),
  (17, 17, 'Salvador', 'BA', 2927408),
  (18, 18, 'Recife', 'PE', 2611606),
  (19, 19, 'Fortaleza', 'CE', 2304400),
  (20, 20, 'Brasília', 'DF', 5300108);

INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cgc, endereco, numero, bairro, cidade, uf, cep) VALUES
  (1, 'Frigorífico Vale Verde Ltda', 'Vale Verde', '45.923.178/0001-42', 'Rodovia Anhanguera', 'km 312', 'Distrito Industrial', 'Ribeirão Preto', 'SP', '14101-737'),
  (2, 'Laticínios Serra Azul S.A.', 'Serra Azul', '12.098.765/0001-95', 'Avenida Rondon Pacheco', '4200', 'Tibery', 'Uberlândia', 'MG', '38102-774'),
  (3, 'Distribuidora de Carnes Pampa Ltda', 'Carnes Pampa', '87.340.215/0001-30', 'Rua Sinimbu', '1850', 'Centro', 'Caxias do Sul', 'RS', '95103-811'),
  (4, 'Aves Bom Sabor Alimentos Ltda', 'Bom Sabor', '33.445.566/0001-86', 'Rua Dona Francisca', '8300', 'Zona Industrial Norte', 'Joinville', 'SC', '89104-848'),
  (5, 'Embutidos Primavera Indústria e Comércio Ltda', 'Primavera', '56.123.890/0001-83', 'Avenida Tiradentes', '1430', 'Jardim Shangri-lá', 'Londrina', 'PR', '86105-885'),
  (6, 'Frigorífico Vale Verde Ltda - Filial Goiânia', 'Vale Verde GO', '45.923.178/0002-23', 'Avenida Anhanguera', '5110', 'Setor Central', 'Goiânia', 'GO', '74106-922');

INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES
  ('kavro_app', 1),
  ('kavro_app', 2),
  ('kavro_app', 3),
  ('kavro_app', 4),
  ('kavro_app', 5);

-- Planner credentials are fictitious demo values. The Pathfind distributor (3) books its routes'
-- tolls: expense type 7 ("Pedágio", below) on trips of category 1 ("Entrega de rota"); the
-- suite's registers of trip categories and expense groups are not part of this stand-in, so only
-- their codes appear here.
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, caminho_gravacao_arquivo_exp,
    roteirizar_pedidos, roteirizar_pedidos_filtro, frete_padrao, roteirizacao_crossdocking,
    atualizar_coordenadas_cliente, layout_integracao, utiliza_monitoramento_viagem, usuario_ws_visilog, senha_ws_visilog,
    id_tipo_despesa_pedagio, id_categoria_viagem) VALUES
  (1, 1, 'export/empresa_1', 'L', 'E', '0', 0, 0, NULL, 0, NULL, NULL, NULL, NULL),
  (2, 2, 'export/empresa_2', 'L', 'E', '0', 0, 0, NULL, 0, 'roteirizacao.demo', 'senha-ficticia-demo', NULL, NULL),
  (3, 3, 'export/empresa_3', 'L', 'E', '0', 1, 1, 'P', 0, NULL, NULL, 7, 1),
  (4, 4, 'export/empresa_4', 'L', 'E', '0', 0, 0, 'X', 0, NULL, NULL, NULL, NULL),
  (5, 5, 'export/empresa_5', 'L', 'T', '0', 0, 0, NULL, 0, NULL, NULL, NULL, NULL),
  (6, 1, 'export/empresa_6', 'L', 'E', '0', 0, 0, NULL, 0, NULL, NULL, NULL, NULL);

-- The Pathfind distributor produces to order: only orders planned ('ES') or finished ('FI') are routed.
INSERT INTO kavro_pcp.parametros (codigo_empresa, utiliza_producao_encomenda) VALUES (1, 0), (3, 1);

INSERT INTO kavro_ven.janela_entrega (id_janela_entrega, descricao, ativo) VALUES
  (1, 'Manhã (06h às 12h)', 1),
  (2, 'Tarde (12h às 18h)', 1),
  (3, 'Noite (18h às 22h)', 1),
  (4, 'Madrugada (desativada)', 0);

INSERT INTO kavro_ven.setor_entrega (id_setor_entrega, descricao) VALUES
  (1, 'Centro'),
  (2, 'Zona Norte'),
  (3, 'Zona Sul'),
  (4, 'Zona Leste'),
  (5, 'Zona Oeste'),
  (6, 'Interior');

INSERT INTO kavro_fin.regiao_venda (sequencial_regiao_venda, nome) VALUES
  (1, 'Capital'),
  (2, 'Região Metropolitana'),
  (3, 'Interior Paulista'),
  (4, 'Sul'),
  (5, 'Centro-Oeste'),
  (6, 'Nordeste');

INSERT INTO kavro_fin.tipo_cliente (sequencial_tipo_cliente, descricao) VALUES
  (1, 'Supermercado'),
  (2, 'Açougue'),
  (3, 'Restaurante'),
  (4, 'Atacadista'),
  (5, 'Padaria e Confeitaria');

INSERT INTO kavro_fin.tipo_cadastro (id_tipo_cadastro, codigo) VALUES
  (1, 'VAREJO'),
  (2, 'ATACADO'),
  (3, 'FOOD SERVICE');

INSERT INTO kavro_fin.representante (codigo_representante, razao_social, nome_fantasia) VALUES
  (1, 'Marcos Antônio Ribeiro Representações Ltda', 'Marcos Ribeiro'),
  (2, 'Silveira & Costa Representações Comerciais Ltda', 'Silveira'),
  (3, 'Patrícia Gomes Vendas ME', 'Patrícia'),
  (4, 'Rota Sul Representações Ltda', 'Rota Sul'),
  (5, 'Carlos Eduardo Nunes ME', 'Carlos Nunes'),
  (6, 'Venda Direta (empresa)', 'Venda Direta');

-- Categories: regular sale, wholesale and bonus; none asks for the tax-registry check yet.
INSERT INTO kavro_ven.categoria_pedido (id_categoria_pedido, consulta_sit_cliente_sefaz) VALUES (1, 0), (2, 0), (3, 0);

INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade, telefone) VALUES
  (101, '17.111.357/0001-40', 'J', '(16) 32000-1000'),
  (102, '24.114.386/0001-20', 'J', '(16) 32913-1577'),
  (103, '31.117.415/0001-73', 'J', '(16) 33826-2154'),
  (104, '38.120.444/0001-33', 'J', '(16) 34739-2731'),
  (105, '45.123.473/0001-14', 'J', '(16) 35652-3308'),
  (106, '52.126.502/0001-67', 'J', '(11) 36565-3885'),
  (107, '59.129.531/0001-21', 'J', '(11) 37478-4462'),
  (108, '66.132.560/0001-08', 'J', '(11) 38391-5039'),
  (109, '73.135.589/0001-09', 'J', '(19) 39304-5616'),
  (110, '80.138.618/0001-51', 'J', '(19) 30217-6193'),
  (111, '433.626.919-00', 'F', '(16) 31130-6770'),
  (112, '464.643.932-86', 'F', '(16) 32043-7347'),
  (113, '01.147.705/0001-07', 'J', '(31) 32956-7924'),
  (114, '08.150.734/0001-69', 'J', '(31) 33869-8501'),
  (115, '15.153.763/0001-40', 'J', '(34) 34782-9078'),
  (116, '22.156.792/0001-20', 'J', '(34) 35695-9655'),
  (117, '29.159.821/0001-57', 'J', '(54) 36608-0232'),
  (118, '36.162.850/0001-33', 'J', '(54) 37521-0809'),
  (119, '43.165.879/0001-34', 'J', '(54) 38434-1386'),
  (120, '50.168.908/0001-87', 'J', '(51) 39347-1963'),
  (121, '57.171.937/0001-47', 'J', '(51) 30260-2540'),
  (122, '64.174.966/0001-28', 'J', '(48) 31173-3117'),
  (123, '71.177.995/0001-09', 'J', '(47) 32086-3694'),
  (124, '78.180.024/0001-67', 'J', '(47) 32999-4271'),
  (125, '85.183.053/0001-48', 'J', '(47) 33912-4848'),
  (126, '92.186.082/0001-29', 'J', '(43) 34825-5425'),
  (127, '99.189.111/0001-55', 'J', '(43) 35738-6002'),
  (128, '06.192.140/0001-95', 'J', '(41) 36651-6579'),
  (129, '13.195.169/0001-96', 'J', '(41) 37564-7156'),
  (130, '20.198.198/0001-77', 'J', '(21) 38477-7733'),
  (131, '27.201.227/0001-51', 'J', '(21) 39390-8310'),
  (132, '34.204.256/0001-32', 'J', '(62) 30303-8887'),
  (133, '41.207.285/0001-13', 'J', '(67) 31216-9464'),
  (134, '146.017.218-30', 'F', '(65) 32129-0041'),
  (135, '55.213.343/0001-26', 'J', '(71) 33042-0618'),
  (136, '62.216.372/0001-07', 'J', '(81) 33955-1195'),
  (137, '69.219.401/0001-33', 'J', '(85) 34868-1772'),
  (138, '76.222.430/0001-10', 'J', '(61) 35781-2349');

INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, inscricao_estadual, e_mail,
    contato, situacao, endereco, numero, bairro, cidade, uf, cep, codigo_cidade, id_entidade, sequencial_tipo_cliente,
    id_tipo_cadastro, id_setor_entrega, id_janela_entrega, sequencial_regiao_venda) VALUES
  (101, 'Supermercado Bom Jesus Ltda', 'Bom Jesus', '17.111.357/0001-40', 'J', '100000000', 'compras@bomjesus.com.br', 'Roberto', 'A', 'Avenida Independência', '1250', 'Jardim Sumaré', 'Ribeirão Preto', 'SP', '14200-400', 3, 101, 1, 1, 1, 1, 3),
  (102, 'Açougue e Mercearia São José Ltda', 'Açougue São José', '24.114.386/0001-20', 'J', '100007919', 'compras@acouguesaojose.com.br', 'Fernanda', 'A', 'Rua Barão do Amazonas', '874', 'Centro', 'Ribeirão Preto', 'SP', '14211-807', 3, 102, 2, 1, 1, NULL, 3),
  (103, 'Restaurante Sabor da Terra Ltda', 'Sabor da Terra', '31.117.415/0001-73', 'J', '100015838', 'compras@sabordaterra.com.br', 'Luiz', 'A', 'Rua Álvares Cabral', '1120', 'Centro', 'Ribeirão Preto', 'SP', '14222-214', 3, 103, 3, 3, 1, 2, 3),
  (104, 'Comercial de Alimentos Irmãos Tavares Ltda', 'Irmãos Tavares', '38.120.444/0001-33', 'J', '100023757', 'compras@irmaostavares.com.br', 'Juliana', 'A', 'Avenida Francisco Junqueira', '2800', 'Jardim Paulista', 'Ribeirão Preto', 'SP', '14233-621', 3, 104, 4, 2, 6, 1, 3),
  (105, 'Padaria e Confeitaria Pão Dourado Ltda', 'Pão Dourado', '45.123.473/0001-14', 'J', '100031676', 'compras@paodourado.com.br', 'Sérgio', 'A', 'Rua Duque de Caxias', '455', 'Vila Seixas', 'Ribeirão Preto', 'SP', '14244-028', 3, 105, 5, 1, 6, NULL, 3),
  (106, 'Supermercados Paulistão Ltda', 'Paulistão', '52.126.502/0001-67', 'J', '100039595', 'compras@paulistao.com.br', 'Camila', 'A', 'Avenida Paulista', '1578', 'Bela Vista', 'São Paulo', 'SP', '01255-435', 1, 106, 1, 1, 1, 1, 1),
  (107, 'Churrascaria Estância Gaúcha Ltda', 'Estância Gaúcha', '59.129.531/0001-21', 'J', '100047514', 'compras@estanciagaucha.com.br', 'Roberto', 'A', 'Rua Augusta', '2690', 'Jardins', 'São Paulo', 'SP', '01266-842', 1, 107, 3, 3, 3, 3, 1),
  (108, 'Mercado Vila Mariana Ltda', 'Mercado Vila Mariana', '66.132.560/0001-08', 'J', '100055433', 'compras@mercadovilamariana.com.br', 'Fernanda', 'A', 'Rua Domingos de Morais', '1845', 'Vila Mariana', 'São Paulo', 'SP', '01277-249', 1, 108, 1, 1, 3, 2, 1),
  (109, 'Atacadão Campineiro de Alimentos Ltda', 'Atacadão Campineiro', '73.135.589/0001-09', 'J', '100063352', 'compras@atacadaocampineiro.com.br', 'Luiz', 'A', 'Avenida John Boyd Dunlop', '3900', 'Jardim Ipaussurama', 'Campinas', 'SP', '13288-656', 2, 109, 4, 2, 6, NULL, 2),
  (110, 'Açougue Boi Nobre Ltda', 'Boi Nobre', '80.138.618/0001-51', 'J', '100071271', 'compras@boinobre.com.br', 'Juliana', 'A', 'Rua Barão de Jaguara', '1300', 'Centro', 'Campinas', 'SP', '13299-063', 2, 110, 2, 1, 1, 1, 2),
  (111, 'João Batista Ferreira', 'Mercearia do João', '433.626.919-00', 'F', 'ISENTO', 'compras@merceariadojoao.com.br', 'Sérgio', 'A', 'Rua Sete de Setembro', '88', 'Centro', 'Ribeirão Preto', 'SP', '14310-470', 3, 111, 2, 1, 1, NULL, 3),
  (112, 'Maria Aparecida dos Santos', 'Lanchonete da Cida', '464.643.932-86', 'F', 'ISENTO', 'compras@lanchonetedacida.com.br', 'Camila', 'A', 'Rua Saldanha Marinho', '412', 'Centro', 'Ribeirão Preto', 'SP', '14321-877', 3, 112, 3, 3, 1, 2, 3),
  (113, 'Supermercado Mineirão Ltda', 'Mineirão', '01.147.705/0001-07', 'J', '100095028', 'compras@mineirao.com.br', 'Roberto', 'A', 'Avenida Amazonas', '3050', 'Prado', 'Belo Horizonte', 'MG', '30332-284', 4, 113, 1, 1, 1, 1, 5),
  (114, 'Restaurante Fogão a Lenha Ltda', 'Fogão a Lenha', '08.150.734/0001-69', 'J', '100102947', 'compras@fogaoalenha.com.br', 'Fernanda', 'A', 'Rua da Bahia', '1148', 'Lourdes', 'Belo Horizonte', 'MG', '30343-691', 4, 114, 3, 3, 1, 2, 5),
  (115, 'Laticínios e Frios Triângulo Ltda', 'Frios Triângulo', '15.153.763/0001-40', 'J', '100110866', 'compras@friostriangulo.com.br', 'Luiz', 'A', 'Avenida João Naves de Ávila', '1331', 'Santa Mônica', 'Uberlândia', 'MG', '38354-098', 5, 115, 4, 2, 6, NULL, 5),
  (116, 'Padaria Pão de Queijo Uberlândia Ltda', 'Pão de Queijo', '22.156.792/0001-20', 'J', '100118785', 'compras@paodequeijo.com.br', 'Juliana', 'A', 'Avenida Floriano Peixoto', '2100', 'Centro', 'Uberlândia', 'MG', '38365-505', 5, 116, 5, 1, 1, 1, 5),
  (117, 'Supermercado Gaúcho Ltda', 'Gaúcho', '29.159.821/0001-57', 'J', '100126704', 'compras@gaucho.com.br', 'Sérgio', 'A', 'Avenida Júlio de Castilhos', '2510', 'Centro', 'Caxias do Sul', 'RS', '95376-912', 9, 117, 1, 1, 1, 1, 4),
  (118, 'Churrascaria Querência Ltda', 'Querência', '36.162.850/0001-33', 'J', '100134623', 'compras@querencia.com.br', 'Camila', 'A', 'Rua Os Dezoito do Forte', '1620', 'São Pelegrino', 'Caxias do Sul', 'RS', '95387-319', 9, 118, 3, 3, 1, 3, 4),
  (119, 'Mercado Serra Gaúcha Ltda', 'Serra Gaúcha', '43.165.879/0001-34', 'J', '100142542', 'compras@serragaucha.com.br', 'Roberto', 'A', 'Rua Pinheiro Machado', '2075', 'Centro', 'Caxias do Sul', 'RS', '95398-726', 9, 119, 1, 1, 6, NULL, 4),
  (120, 'Atacado Porto dos Casais Ltda', 'Porto dos Casais', '50.168.908/0001-87', 'J', '100150461', 'compras@portodoscasais.com.br', 'Fernanda', 'A', 'Avenida Farrapos', '3500', 'Navegantes', 'Porto Alegre', 'RS', '90409-133', 8, 120, 4, 2, 2, 2, 4),
  (121, 'Restaurante Mercado Público Ltda', 'Mercado Público', '57.171.937/0001-47', 'J', '100158380', 'compras@mercadopublico.com.br', 'Luiz', 'A', 'Largo Glênio Peres', '75', 'Centro Histórico', 'Porto Alegre', 'RS', '90420-540', 8, 121, 3, 3, 1, 1, 4),
  (122, 'Açougue Ilha da Magia Ltda', 'Ilha da Magia', '64.174.966/0001-28', 'J', '100166299', 'compras@ilhadamagia.com.br', 'Juliana', 'A', 'Rua Felipe Schmidt', '515', 'Centro', 'Florianópolis', 'SC', '88431-947', 10, 122, 2, 1, 1, NULL, 4),
  (123, 'Supermercado Catarinense Ltda', 'Catarinense', '71.177.995/0001-09', 'J', '100174218', 'compras@catarinense.com.br', 'Sérgio', 'A', 'Rua XV de Novembro', '3800', 'Glória', 'Joinville', 'SC', '89442-354', 11, 123, 1, 1, 2, 1, 4),
  (124, 'Frigorífico e Açougue Joinvilense Ltda', 'Joinvilense', '78.180.024/0001-67', 'J', '100182137', 'compras@joinvilense.com.br', 'Camila', 'A', 'Rua Blumenau', '1010', 'América', 'Joinville', 'SC', '89453-761', 11, 124, 2, 1, 1, 2, 4),
  (125, 'Restaurante Colonial Alemão Ltda', 'Colonial Alemão', '85.183.053/0001-48', 'J', '100190056', 'compras@colonialalemao.com.br', 'Roberto', 'A', 'Rua Visconde de Taunay', '427', 'Centro', 'Joinville', 'SC', '89464-168', 11, 125, 3, 3, 1, NULL, 4),
  (126, 'Supermercado Norte do Paraná Ltda', 'Norte do Paraná', '92.186.082/0001-29', 'J', '100197975', 'compras@nortedoparaná.com.br', 'Fernanda', 'A', 'Avenida Higienópolis', '1601', 'Centro', 'Londrina', 'PR', '86475-575', 7, 126, 1, 1, 1, 1, 4),
  (127, 'Empório Pé Vermelho Ltda', 'Pé Vermelho', '99.189.111/0001-55', 'J', '100205894', 'compras@pevermelho.com.br', 'Luiz', 'A', 'Rua Sergipe', '980', 'Centro', 'Londrina', 'PR', '86486-982', 7, 127, 5, 1, 1, 2, 4),
  (128, 'Atacadista Curitibano de Alimentos Ltda', 'Atacadista Curitibano', '06.192.140/0001-95', 'J', '100213813', 'compras@atacadistacuritibano.com.br', 'Juliana', 'A', 'Avenida Marechal Floriano Peixoto', '5500', 'Hauer', 'Curitiba', 'PR', '80497-389', 6, 128, 4, 2, 3, NULL, 4),
  (129, 'Restaurante Madalosso Colonial Ltda', 'Colonial Santa Felicidade', '13.195.169/0001-96', 'J', '100221732', 'compras@colonialsantafelicidade.com.br', 'Sérgio', 'A', 'Avenida Manoel Ribas', '5875', 'Santa Felicidade', 'Curitiba', 'PR', '80508-796', 6, 129, 3, 3, 5, 3, 4),
  (130, 'Supermercado Carioca Ltda', 'Carioca', '20.198.198/0001-77', 'J', '100229651', 'compras@carioca.com.br', 'Camila', 'A', 'Rua Voluntários da Pátria', '330', 'Botafogo', 'Rio de Janeiro', 'RJ', '20519-203', 12, 130, 1, 1, 3, 1, 1),
  (131, 'Açougue Icaraí Ltda', 'Açougue Icaraí', '27.201.227/0001-51', 'J', '100237570', 'compras@acougueicarai.com.br', 'Roberto', 'A', 'Rua Gavião Peixoto', '182', 'Icaraí', 'Niterói', 'RJ', '24530-610', 13, 131, 2, 1, 1, 2, 2),
  (132, 'Distribuidora Goiana de Alimentos Ltda', 'Goiana Alimentos', '34.204.256/0001-32', 'J', '100245489', 'compras@goianaalimentos.com.br', 'Fernanda', 'A', 'Avenida T-63', '1296', 'Setor Bueno', 'Goiânia', 'GO', '74541-017', 14, 132, 4, 2, 3, NULL, 5),
  (133, 'Restaurante Pantanal Ltda', 'Pantanal', '41.207.285/0001-13', 'J', '100253408', 'compras@pantanal.com.br', 'Luiz', 'A', 'Avenida Afonso Pena', '4909', 'Chácara Cachoeira', 'Campo Grande', 'MS', '79552-424', 15, 133, 3, 3, 1, 1, 5),
  (134, 'Ana Paula Oliveira Lima', 'Quitanda da Ana', '146.017.218-30', 'F', 'ISENTO', 'compras@quitandadaana.com.br', 'Juliana', 'A', 'Rua Barão de Melgaço', '2754', 'Centro Norte', 'Cuiabá', 'MT', '78563-831', 16, 134, 5, 1, 1, NULL, 5),
  (135, 'Supermercado Baiano Ltda', 'Baiano', '55.213.343/0001-26', 'J', '100269246', 'compras@baiano.com.br', 'Sérgio', 'A', 'Avenida Sete de Setembro', '1330', 'Dois de Julho', 'Salvador', 'BA', '40574-238', 17, 135, 1, 1, 1, 1, 6),
  (136, 'Restaurante Sabores do Recife Ltda', 'Sabores do Recife', '62.216.372/0001-07', 'J', '100277165', 'compras@saboresdorecife.com.br', 'Camila', 'A', 'Rua da Aurora', '1015', 'Santo Amaro', 'Recife', 'PE', '50585-645', 18, 136, 3, 3, 1, 2, 6),
  (137, 'Atacado Fortaleza de Alimentos Ltda', 'Fortaleza Alimentos', '69.219.401/0001-33', 'J', '100285084', 'compras@fortalezaalimentos.com.br', 'Roberto', 'A', 'Avenida Bezerra de Menezes', '2200', 'São Gerardo', 'Fortaleza', 'CE', '60596-052', 19, 137, 4, 2, 4, NULL, 6),
  (138, 'Supermercado Planalto Central Ltda', 'Planalto Central', '76.222.430/0001-10', 'J', '100293003', 'compras@planaltocentral.com.br', 'Fernanda', 'A', 'SCLN 214 Bloco B', '45', 'Asa Norte', 'Brasília', 'DF', '70607-459', 20, 138, 1, 1, 2, 3, 5);

INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade, uf, cep, codigo_cidade) VALUES
  (201, 106, 'Avenida Giovanni Gronchi', '5930', 'Vila Andrade', 'São Paulo', 'SP', '01901-337', 1),
  (202, 106, 'Rua Voluntários da Pátria', '2100', 'Santana', 'São Paulo', 'SP', '01902-374', 1),
  (203, 109, 'Rodovia Santos Dumont', 'km 68', 'Aeroporto', 'Campinas', 'SP', '13903-411', 2),
  (204, 117, 'Rua Ernesto Alves', '1440', 'Nossa Senhora de Lourdes', 'Caxias do Sul', 'RS', '95904-448', 9),
  (205, 128, 'Rua João Bettega', '3380', 'Portão', 'Curitiba', 'PR', '80905-485', 6);

INSERT INTO kavro_mat.familia (codigo_familia, nome) VALUES
  (1, 'Bovinos'),
  (2, 'Suínos'),
  (3, 'Aves'),
  (4, 'Embutidos'),
  (5, 'Laticínios');

INSERT INTO kavro_mat.grupo (codigo_familia, codigo_grupo, nome, ativo) VALUES
  (1, 1, 'Cortes Nobres', 1),
  (1, 2, 'Cortes Dianteiro', 1),
  (1, 3, 'Miúdos Bovinos', 1),
  (2, 1, 'Cortes Suínos', 1),
  (2, 2, 'Defumados', 1),
  (3, 1, 'Frango Inteiro', 1),
  (3, 2, 'Cortes de Frango', 1),
  (4, 1, 'Linguiças', 1),
  (4, 2, 'Frios Fatiados', 1),
  (4, 3, 'Salsichas', 0),
  (5, 1, 'Queijos', 1),
  (5, 2, 'Manteiga e Creme', 1);

INSERT INTO kavro_mat.material (codigo_material, codigo_familia, codigo_grupo) VALUES
  (11, 1, 1),
  (12, 1, 2),
  (13, 1, 3),
  (21, 2, 1),
  (22, 2, 2),
  (31, 3, 1),
  (32, 3, 2),
  (41, 4, 1),
  (42, 4, 2),
  (43, 4, 3),
  (51, 5, 1),
  (52, 5, 2);

INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, situacao, codigo_material, quantidade_caixa,
    peso_bruto, peso_liquido, codigo_unidade_peso, codigo_unidade_medida, preco_venda, sequencial_linha, volume) VALUES
  (1, 'BOV001', 'Picanha bovina resfriada kg', 0, 11, 1, 1.3, 1.2, 'KG', 'KG', 69.9, 1, 0.02),
  (2, 'BOV002', 'Contrafilé bovino resfriado kg', 0, 11, 1, 3.6, 3.5, 'KG', 'KG', 49.9, 1, 0.02),
  (3, 'BOV003', 'Alcatra bovina resfriada kg', 0, 11, 1, 4.1, 4.0, 'KG', 'KG', 44.9, 1, 0.02),
  (4, 'BOV010', 'Acém bovino resfriado kg', 0, 12, 1, 5.1, 5.0, 'KG', 'KG', 29.9, 1, 0.02),
  (5, 'BOV020', 'Fígado bovino congelado kg', 0, 13, 1, 3.1, 3.0, 'KG', 'KG', 14.9, 1, 0.02),
  (6, 'SUI001', 'Lombo suíno resfriado kg', 0, 21, 1, 2.6, 2.5, 'KG', 'KG', 24.9, 2, 0.02),
  (7, 'SUI002', 'Costela suína congelada kg', 0, 21, 1, 2.1, 2.0, 'KG', 'KG', 22.9, 2, 0.02),
  (8, 'SUI010', 'Bacon defumado manta kg', 0, 22, 1, 2.1, 2.0, 'KG', 'KG', 39.9, 2, 0.02),
  (9, 'AVE001', 'Frango inteiro congelado kg', 0, 31, 1, 2.3, 2.2, 'KG', 'KG', 11.9, 3, 0.02),
  (10, 'AVE002', 'Peito de frango sem osso 1 kg', 0, 32, 12, 1.05, 1.0, 'KG', 'UN', 17.9, 3, 0.02),
  (11, 'AVE003', 'Coxa e sobrecoxa de frango 1 kg', 0, 32, 12, 1.05, 1.0, 'KG', 'UN', 12.9, 3, 0.02),
  (12, 'EMB001', 'Linguiça toscana 5 kg', 0, 41, 4, 5.1, 5.0, 'KG', 'CX', 119.0, 4, 0.02),
  (13, 'EMB002', 'Linguiça calabresa defumada 2,5 kg', 0, 41, 6, 2.55, 2.5, NULL, 'PC', 54.9, 4, 0.02),
  (14, 'EMB010', 'Presunto cozido fatiado 200 g', 0, 42, 20, 0.22, 0.2, NULL, 'UN', 8.9, 4, 0.02),
  (15, 'EMB011', 'Mortadela fatiada 200 g', 0, 42, 20, 0.22, 0.2, NULL, 'UN', 5.9, 4, 0.02),
  (16, 'LAT001', 'Queijo muçarela peça kg', 0, 51, 1, 3.1, 3.0, 'KG', 'KG', 39.9, 5, 0.02),
  (17, 'LAT002', 'Queijo prato fatiado 150 g', 0, 51, 24, 0.16, 0.15, NULL, 'UN', 9.9, 5, 0.02),
  (18, 'LAT010', 'Manteiga com sal 200 g', 0, 52, 24, 0.21, 0.2, NULL, 'UN', 12.5, 5, 0.02),
  (19, 'LAT011', 'Creme de leite fresco 1 l', 0, 52, 12, 1.05, 1.0, NULL, 'UN', 18.9, 5, 0.02),
  (20, 'BOV099', 'Cupim bovino (fora de linha)', 1, 11, 1, 3.1, NULL, 'KG', 'KG', 0, 1, 0.02);

INSERT INTO kavro_fro.modelo (codigo_modelo, descricao) VALUES
  (1, 'Volkswagen Delivery 11.180'),
  (2, 'Mercedes-Benz Accelo 1016'),
  (3, 'Volvo VM 270'),
  (4, 'Fiat Fiorino Refrigerada'),
  (5, 'Scania R 450');

INSERT INTO kavro_fro.denominacao (codigo_denominacao, descricao) VALUES
  (1, 'Caminhão baú refrigerado'),
  (2, 'Utilitário refrigerado'),
  (3, 'Carreta frigorífica');

INSERT INTO kavro_fro.tipo_frota (codigo_tipo, descricao, capacidade_kg, capacidade_m3) VALUES
  (1, 'Toco', 6000, 30),
  (2, 'Truck', 12000, 45),
  (3, 'VUC', 3000, 16),
  (4, 'Carreta', 27000, 90);

INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao, cnpj_cpf) VALUES
  (1, 'Frigorífico Vale Verde Ltda (frota própria)', '45.923.178/0001-42'),
  (2, 'Transportes Rodofrio Ltda', '77.889.900/0001-66'),
  (3, 'Gelo Sul Logística Ltda', '66.554.433/0001-05'),
  (4, 'José Carlos Pereira (agregado)', '321.654.987-91'),
  (5, 'Distribuidora de Carnes Pampa Ltda (frota própria)', '87.340.215/0001-30');

INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, uf_placa, capacidade_carga, capacidade_m3,
    codigo_modelo, codigo_proprietario, codigo_denominacao, codigo_tipo, tipo_rodado, tara_kg) VALUES
  (1, 'A', 'BRA2E19', 'SP', 6000, 30, 1, 1, 1, 1, '01', 3500),
  (2, 'A', 'RVT4C27', 'SP', 12000, 45, 3, 2, 1, 2, '01', 3500),
  (3, 'A', 'QOP7H55', 'MG', 3000, 16, 4, 1, 2, 3, '04', 3500),
  (4, 'A', 'IZK3A81', 'RS', 27000, 90, 5, 3, 3, 4, '00', 3500),
  (5, 'A', 'MMX5B02', 'SC', 6000, 30, 2, 3, 1, 1, '02', 3500),
  (6, 'A', 'AYR9F14', 'PR', 12000, 45, 3, 4, 1, 2, '01', 3500),
  (7, 'A', 'FGH-1234', 'SP', 6000, 30, 2, 2, 1, 1, '02', 3500),
  (8, 'I', 'KLM6J70', 'SP', 6000, 30, 1, 1, 1, 1, '01', 3500),
  (9, 'A', 'IXP-2G64', 'RS', 3000, 16, 4, 5, 2, 3, '04', 2100);

-- The toll of a Pathfind route is booked as a fleet expense of its load list: the expense type
-- (group 2, "Despesas de viagem"; booked approved) and the supplier standing for the company
-- itself, found through the entity that carries the company's CNPJ.
INSERT INTO kavro_fro.tipo_despesa (sequencial_tipo_despesa, id_grupo_despesa, necessita_aprovacao) VALUES (7, 2, 0);
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade, telefone) VALUES
  (301, '87.340.215/0001-30', 'J', '(54) 3025-1850');
INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (31, 301);

INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, situacao_producao,
    situacao_sintegra, data_emissao, data_entrega, data_faturamento, hora_inicial, hora_final, observacao,
    codigo_cliente, codigo_cliente_remessa, sequencial_local_entrega, codigo_representante, id_categoria_pedido) VALUES
  (1001, 1, 1001, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 101, NULL, NULL, 1, 2),
  (1002, 1, 1002, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), NULL, NULL, NULL, NULL, 102, NULL, NULL, 1, 1),
  (1003, 1, 1003, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days' + interval '8 hours'), (date_trunc('day', kavro.sysdate()) - interval '1 days' + interval '11 hours'), 'Receber na doca 2, câmara fria', 103, NULL, NULL, 2, 1),
  (1004, 1, 1004, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) - interval '1 days'), NULL, NULL, NULL, NULL, 104, NULL, NULL, 2, 2),
  (1005, 1, 1005, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) - interval '1 days'), NULL, NULL, NULL, NULL, 105, NULL, NULL, 3, 1),
  (1006, 1, 1006, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) - interval '2 days'), NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days' + interval '6 hours'), (date_trunc('day', kavro.sysdate()) - interval '3 days' + interval '9 hours'), NULL, 106, NULL, NULL, 1, 1),
  (1007, 1, 1007, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '5 days'), (date_trunc('day', kavro.sysdate()) - interval '3 days'), NULL, NULL, NULL, NULL, 107, NULL, NULL, 2, 2),
  (1008, 1, 1008, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '6 days'), (date_trunc('day', kavro.sysdate()) - interval '4 days'), NULL, (date_trunc('day', kavro.sysdate()) - interval '5 days' + interval '13 hours'), (date_trunc('day', kavro.sysdate()) - interval '5 days' + interval '17 hours'), NULL, 108, NULL, NULL, 3, 1),
  (1009, 1, 1009, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '8 days'), (date_trunc('day', kavro.sysdate()) - interval '6 days'), NULL, NULL, NULL, NULL, 109, NULL, NULL, 4, 1),
  (1010, 1, 1010, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '10 days'), (date_trunc('day', kavro.sysdate()) - interval '8 days'), NULL, NULL, NULL, NULL, 110, NULL, NULL, 4, 2),
  (1011, 1, 1011, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '12 days'), (date_trunc('day', kavro.sysdate()) - interval '10 days'), NULL, NULL, NULL, NULL, 111, NULL, NULL, 5, 1),
  (1012, 1, 1012, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '15 days'), (date_trunc('day', kavro.sysdate()) - interval '13 days'), NULL, NULL, NULL, NULL, 112, NULL, NULL, 5, 1),
  (1013, 1, 1013, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, 'Entregar no centro de distribuição', 106, NULL, 201, 1, 1),
  (1014, 1, 1014, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 101, 102, NULL, 1, 1),
  (1015, 1, 1015, 1, 'L', NULL, 'H', (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 103, NULL, NULL, 1, 1),
  (1016, 1, 1016, 1, 'L', NULL, 'B', (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 107, NULL, NULL, 1, 1),
  (1017, 1, 1017, 1, 'L', NULL, 'B', (date_trunc('day', kavro.sysdate()) - interval '9 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 110, NULL, NULL, 1, 1),
  (1018, 1, 1018, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '6 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 104, NULL, NULL, 1, 1),
  (1019, 1, 1019, 1, 'C', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '7 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 105, NULL, NULL, 1, 1),
  (1020, 1, 1020, 1, 'R', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '8 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 108, NULL, NULL, 1, 1),
  (1021, 1, 1021, 1, 'C', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 109, NULL, NULL, 1, 1),
  (1022, 1, 1022, 0, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 111, NULL, NULL, 1, 1),
  (1023, 1, 1023, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 112, NULL, NULL, 1, 1),
  (1024, 1, 1024, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '45 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 101, NULL, NULL, 1, 1),
  (1025, 1, 1025, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 102, NULL, NULL, 1, 1),
  (1026, 1, 1026, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 104, NULL, NULL, 1, 1),
  (2001, 2, 2001, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 113, NULL, NULL, 3, 1),
  (2002, 2, 2002, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 114, NULL, NULL, 3, 1),
  (2003, 2, 2003, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 115, NULL, NULL, 3, 1),
  (2004, 2, 2004, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 116, NULL, NULL, 3, 1),
  (2005, 2, 2005, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '5 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 113, NULL, NULL, 3, 1),
  (2006, 2, 2006, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 114, NULL, NULL, 3, 1),
  (3001, 3, 3001, 1, 'L', 'ES', NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days'), (date_trunc('day', kavro.sysdate()) + interval '2 days'), NULL, NULL, NULL, NULL, 117, NULL, NULL, 4, 1),
  (3002, 3, 3002, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '2 days'), NULL, NULL, NULL, NULL, 118, NULL, NULL, 4, 1),
  (3003, 3, 3003, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '2 days'), NULL, NULL, NULL, NULL, 119, NULL, NULL, 4, 1),
  (3004, 3, 3004, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) + interval '2 days'), NULL, NULL, NULL, NULL, 120, NULL, NULL, 4, 1),
  (3005, 3, 3005, 1, 'L', 'ES', NULL, (date_trunc('day', kavro.sysdate()) - interval '5 days'), (date_trunc('day', kavro.sysdate()) + interval '2 days'), NULL, NULL, NULL, NULL, 121, NULL, NULL, 4, 1),
  (3006, 3, 3006, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '6 days'), (date_trunc('day', kavro.sysdate()) + interval '2 days'), NULL, NULL, NULL, NULL, 122, NULL, NULL, 4, 1),
  (3007, 3, 3007, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '7 days'), (date_trunc('day', kavro.sysdate()) + interval '2 days'), NULL, NULL, NULL, NULL, 123, NULL, NULL, 4, 1),
  (3008, 3, 3008, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '6 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 117, NULL, 204, 4, 1),
  (3009, 3, 3009, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '6 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 119, NULL, NULL, 4, 1),
  (3010, 3, 3010, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '7 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 121, NULL, NULL, 4, 1),
  (3011, 3, 3011, 1, 'L', 'PR', NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 118, NULL, NULL, 4, 1),
  (3012, 3, 3012, 1, 'L', 'ES', 'B', (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 120, NULL, NULL, 4, 1),
  (3013, 3, 3013, 1, 'C', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 119, NULL, NULL, 4, 1),
  (3014, 3, 3014, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), NULL, NULL, NULL, NULL, 117, NULL, NULL, 4, 1),
  (3015, 3, 3015, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), NULL, NULL, NULL, NULL, 119, NULL, NULL, 4, 1),
  (3016, 3, 3016, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), NULL, NULL, NULL, NULL, 118, NULL, NULL, 4, 1),
  (3017, 3, 3017, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), NULL, NULL, NULL, NULL, 120, NULL, NULL, 4, 1),
  (3018, 3, 3018, 1, 'L', 'FI', NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), NULL, NULL, NULL, NULL, 121, NULL, NULL, 4, 1),
  (4001, 4, 4001, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 124, NULL, NULL, 4, 1),
  (4002, 4, 4002, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 125, NULL, NULL, 4, 1),
  (4003, 4, 4003, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 123, NULL, NULL, 4, 1),
  (4004, 4, 4004, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 122, NULL, NULL, 4, 1),
  (4005, 4, 4005, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '5 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 124, NULL, NULL, 4, 1),
  (5001, 5, 5001, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '3 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), NULL, NULL, NULL, NULL, 126, NULL, NULL, 6, 1),
  (5002, 5, 5002, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) - interval '1 days'), NULL, NULL, NULL, NULL, 127, NULL, NULL, 6, 1),
  (5003, 5, 5003, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '5 days'), (date_trunc('day', kavro.sysdate()) - interval '2 days'), NULL, NULL, NULL, NULL, 128, NULL, NULL, 6, 1),
  (5004, 5, 5004, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '6 days'), (date_trunc('day', kavro.sysdate()) - interval '3 days'), NULL, NULL, NULL, NULL, 129, NULL, NULL, 6, 1),
  (5005, 5, 5005, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '7 days'), (date_trunc('day', kavro.sysdate()) - interval '4 days'), NULL, NULL, NULL, NULL, 126, NULL, NULL, 6, 1),
  (5006, 5, 5006, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '4 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), NULL, NULL, NULL, NULL, 128, NULL, 205, 6, 1),
  (5007, 5, 5007, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '6 days'), (date_trunc('day', kavro.sysdate()) - interval '1 days'), NULL, NULL, NULL, NULL, 127, NULL, NULL, 6, 1),
  (6001, 6, 6001, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '1 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 132, NULL, NULL, 6, 1),
  (6002, 6, 6002, 1, 'L', NULL, NULL, (date_trunc('day', kavro.sysdate()) - interval '2 days'), (date_trunc('day', kavro.sysdate()) + interval '1 days'), NULL, NULL, NULL, NULL, 133, NULL, NULL, 6, 1);

INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, rotulo, expedido,
    modo_embarque, tipo_unidade_medida, quantidade, quantidade_expedido, quantidade_peso, peso_medio_estoque,
    valor_unitario) VALUES
  (10011, 1001, 3, NULL, 0, NULL, 'K', 8.7, NULL, NULL, 2.392, 44.9),
  (10012, 1001, 4, NULL, 0, NULL, 'K', 26.8, NULL, NULL, 4.778, 29.9),
  (10021, 1002, 16, NULL, 0, NULL, 'K', 20.1, NULL, NULL, 1.835, 39.9),
  (10022, 1002, 4, NULL, 0, NULL, 'K', 17.5, NULL, NULL, 5.585, 29.9),
  (10031, 1003, 1, NULL, 0, NULL, 'K', 49.9, NULL, NULL, 3.622, 69.9),
  (10032, 1003, 13, NULL, 0, NULL, 'U', 12, NULL, NULL, NULL, 54.9),
  (10041, 1004, 19, NULL, 0, NULL, 'U', 29, NULL, NULL, NULL, 18.9),
  (10042, 1004, 11, NULL, 0, NULL, 'U', 40, NULL, NULL, NULL, 12.9),
  (10043, 1004, 4, NULL, 0, NULL, 'K', 32.3, NULL, NULL, 3.013, 29.9),
  (10051, 1005, 15, NULL, 0, NULL, 'U', 17, NULL, NULL, NULL, 5.9),
  (10061, 1006, 10, NULL, 0, NULL, 'U', 4, NULL, NULL, NULL, 17.9),
  (10062, 1006, 18, NULL, 0, NULL, 'U', 24, NULL, NULL, NULL, 12.5),
  (10071, 1007, 8, NULL, 0, NULL, 'K', 20.3, NULL, NULL, 3.826, 39.9),
  (10081, 1008, 13, NULL, 0, NULL, 'U', 39, NULL, NULL, NULL, 54.9),
  (10082, 1008, 18, NULL, 0, NULL, 'U', 19, NULL, NULL, NULL, 12.5),
  (10083, 1008, 1, NULL, 0, NULL, 'K', 10.8, NULL, NULL, 1.786, 69.9),
  (10091, 1009, 10, NULL, 0, NULL, 'U', 14, NULL, NULL, NULL, 17.9),
  (10092, 1009, 7, NULL, 0, NULL, 'K', 29.1, NULL, NULL, 2.476, 22.9),
  (10093, 1009, 2, NULL, 0, NULL, 'K', 25.7, NULL, NULL, 3.05, 49.9),
  (10094, 1009, 14, NULL, 0, NULL, 'U', 32, NULL, NULL, NULL, 8.9),
  (10101, 1010, 13, NULL, 0, NULL, 'U', 29, NULL, NULL, NULL, 54.9),
  (10102, 1010, 18, NULL, 0, NULL, 'U', 22, NULL, NULL, NULL, 12.5),
  (10111, 1011, 5, NULL, 0, NULL, 'K', 41.7, NULL, NULL, 3.674, 14.9),
  (10112, 1011, 7, NULL, 0, NULL, 'K', 23.0, NULL, NULL, 2.896, 22.9),
  (10121, 1012, 14, NULL, 0, NULL, 'U', 26, NULL, NULL, NULL, 8.9),
  (10122, 1012, 18, NULL, 0, NULL, 'U', 36, NULL, NULL, NULL, 12.5),
  (10131, 1013, 12, NULL, 0, NULL, 'U', 4, NULL, NULL, NULL, 119.0),
  (10132, 1013, 9, NULL, 0, NULL, 'K', 10.8, NULL, NULL, 4.364, 11.9),
  (10133, 1013, 1, NULL, 0, NULL, 'K', 23.3, NULL, NULL, 3.582, 69.9),
  (10134, 1013, 16, NULL, 0, NULL, 'K', 24.2, NULL, NULL, 3.93, 39.9),
  (10141, 1014, 1, NULL, 0, NULL, 'K', 31.8, NULL, NULL, 0.951, 69.9),
  (10142, 1014, 16, NULL, 0, NULL, 'K', 45.1, NULL, NULL, 1.921, 39.9),
  (10151, 1015, 17, NULL, 0, NULL, 'U', 36, NULL, NULL, NULL, 9.9),
  (10152, 1015, 12, NULL, 0, NULL, 'U', 7, NULL, NULL, NULL, 119.0),
  (10161, 1016, 5, NULL, 0, NULL, 'K', 24.4, NULL, NULL, 1.173, 14.9),
  (10162, 1016, 1, NULL, 0, NULL, 'K', 12.6, NULL, NULL, 3.303, 69.9),
  (10163, 1016, 17, NULL, 0, NULL, 'U', 26, NULL, NULL, NULL, 9.9),
  (10171, 1017, 1, NULL, 0, NULL, 'K', 35.3, NULL, NULL, 1.464, 69.9),
  (10172, 1017, 17, NULL, 0, NULL, 'U', 9, NULL, NULL, NULL, 9.9),
  (10173, 1017, 8, NULL, 0, NULL, 'K', 51.6, NULL, NULL, 2.732, 39.9),
  (10181, 1018, 1, NULL, 0, NULL, 'K', 24.2, NULL, NULL, 3.77, 69.9),
  (10182, 1018, 4, NULL, 0, NULL, 'K', 10.8, NULL, NULL, 4.669, 29.9),
  (10183, 1018, 8, NULL, 0, NULL, 'K', 26.2, NULL, NULL, 3.53, 39.9),
  (10191, 1019, 19, NULL, 0, NULL, 'U', 15, NULL, NULL, NULL, 18.9),
  (10201, 1020, 19, NULL, 0, NULL, 'U', 7, NULL, NULL, NULL, 18.9),
  (10202, 1020, 7, NULL, 0, NULL, 'K', 4.0, NULL, NULL, 2.287, 22.9),
  (10211, 1021, 18, NULL, 0, NULL, 'U', 14, NULL, NULL, NULL, 12.5),
  (10212, 1021, 4, NULL, 0, NULL, 'K', 22.3, NULL, NULL, 4.8, 29.9),
  (10213, 1021, 10, NULL, 0, NULL, 'U', 18, NULL, NULL, NULL, 17.9),
  (10221, 1022, 16, NULL, 0, NULL, 'K', 37.1, NULL, NULL, 1.246, 39.9),
  (10231, 1023, 9, 'ETQ-000981', 0, NULL, 'K', 30, NULL, NULL, 2.2, 11.9),
  (10232, 1023, 14, 'ETQ-000982', 0, NULL, 'U', 20, NULL, NULL, NULL, 8.9),
  (10241, 1024, 6, NULL, 0, NULL, 'K', 49.7, NULL, NULL, 5.613, 24.9),
  (10251, 1025, 1, NULL, 1, 'A', 'K', 18.4, 16, 18.62, 1.15, 69.9),
  (10252, 1025, 14, NULL, 1, 'A', 'U', 24, 24, NULL, NULL, 8.9),
  (10253, 1025, 5, NULL, 0, NULL, 'K', 12, NULL, NULL, NULL, 14.9),
  (10261, 1026, 20, NULL, 0, NULL, 'K', 8, NULL, NULL, NULL, 35.0),
  (10262, 1026, 2, 'ETQ-001002', 0, NULL, 'K', 22, NULL, NULL, 3.4, 49.9),
  (20011, 2001, 16, NULL, 0, NULL, 'K', 50.6, NULL, NULL, 4.875, 39.9),
  (20021, 2002, 8, NULL, 0, NULL, 'K', 46.7, NULL, NULL, 1.704, 39.9),
  (20031, 2003, 10, NULL, 0, NULL, 'U', 20, NULL, NULL, NULL, 17.9),
  (20032, 2003, 13, NULL, 0, NULL, 'U', 7, NULL, NULL, NULL, 54.9),
  (20041, 2004, 16, NULL, 0, NULL, 'K', 50.0, NULL, NULL, 1.878, 39.9),
  (20042, 2004, 6, NULL, 0, NULL, 'K', 33.3, NULL, NULL, 1.432, 24.9),
  (20043, 2004, 4, NULL, 0, NULL, 'K', 9.3, NULL, NULL, 2.054, 29.9),
  (20051, 2005, 4, NULL, 0, NULL, 'K', 57.8, NULL, NULL, 2.197, 29.9),
  (20052, 2005, 5, NULL, 0, NULL, 'K', 37.9, NULL, NULL, 2.346, 14.9),
  (20053, 2005, 19, NULL, 0, NULL, 'U', 26, NULL, NULL, NULL, 18.9),
  (20054, 2005, 17, NULL, 0, NULL, 'U', 30, NULL, NULL, NULL, 9.9),
  (20061, 2006, 3, NULL, 0, NULL, 'K', 27.8, NULL, NULL, 1.71, 44.9),
  (20062, 2006, 12, NULL, 0, NULL, 'U', 24, NULL, NULL, NULL, 119.0),
  (20063, 2006, 16, NULL, 0, NULL, 'K', 12.5, NULL, NULL, 4.233, 39.9),
  (30011, 3001, 8, NULL, 0, NULL, 'K', 22.3, NULL, NULL, 3.474, 39.9),
  (30012, 3001, 17, NULL, 0, NULL, 'U', 23, NULL, NULL, NULL, 9.9),
  (30021, 3002, 19, NULL, 0, NULL, 'U', 10, NULL, NULL, NULL, 18.9),
  (30022, 3002, 13, NULL, 0, NULL, 'U', 8, NULL, NULL, NULL, 54.9),
  (30023, 3002, 18, NULL, 0, NULL, 'U', 2, NULL, NULL, NULL, 12.5),
  (30031, 3003, 7, NULL, 0, NULL, 'K', 14.8, NULL, NULL, 2.932, 22.9),
  (30032, 3003, 9, NULL, 0, NULL, 'K', 30.1, NULL, NULL, 3.717, 11.9),
  (30041, 3004, 3, NULL, 0, NULL, 'K', 12.2, NULL, NULL, 5.706, 44.9),
  (30042, 3004, 18, NULL, 0, NULL, 'U', 8, NULL, NULL, NULL, 12.5),
  (30051, 3005, 1, NULL, 0, NULL, 'K', 32.5, NULL, NULL, 3.571, 69.9),
  (30052, 3005, 18, NULL, 0, NULL, 'U', 14, NULL, NULL, NULL, 12.5),
  (30053, 3005, 10, NULL, 0, NULL, 'U', 20, NULL, NULL, NULL, 17.9),
  (30061, 3006, 2, NULL, 0, NULL, 'K', 17.7, NULL, NULL, 4.572, 49.9),
  (30062, 3006, 10, NULL, 0, NULL, 'U', 27, NULL, NULL, NULL, 17.9),
  (30063, 3006, 9, NULL, 0, NULL, 'K', 30.8, NULL, NULL, 5.589, 11.9),
  (30064, 3006, 11, NULL, 0, NULL, 'U', 14, NULL, NULL, NULL, 12.9),
  (30071, 3007, 6, NULL, 0, NULL, 'K', 52.0, NULL, NULL, 5.368, 24.9),
  (30081, 3008, 10, NULL, 0, NULL, 'U', 21, NULL, NULL, NULL, 17.9),
  (30082, 3008, 8, NULL, 0, NULL, 'K', 31.5, NULL, NULL, 1.489, 39.9),
  (30083, 3008, 6, NULL, 0, NULL, 'K', 51.2, NULL, NULL, 4.546, 24.9),
  (30091, 3009, 7, NULL, 0, NULL, 'K', 54.1, NULL, NULL, 1.229, 22.9),
  (30092, 3009, 14, NULL, 0, NULL, 'U', 37, NULL, NULL, NULL, 8.9),
  (30093, 3009, 19, NULL, 0, NULL, 'U', 23, NULL, NULL, NULL, 18.9),
  (30094, 3009, 5, NULL, 0, NULL, 'K', 4.5, NULL, NULL, 2.15, 14.9),
  (30101, 3010, 2, NULL, 0, NULL, 'K', 54.3, NULL, NULL, 4.679, 49.9),
  (30111, 3011, 5, NULL, 0, NULL, 'K', 43.6, NULL, NULL, 4.939, 14.9),
  (30121, 3012, 10, NULL, 0, NULL, 'U', 38, NULL, NULL, NULL, 17.9),
  (30122, 3012, 7, NULL, 0, NULL, 'K', 13.5, NULL, NULL, 3.326, 22.9),
  (30123, 3012, 15, NULL, 0, NULL, 'U', 2, NULL, NULL, NULL, 5.9),
  (30124, 3012, 9, NULL, 0, NULL, 'K', 46.6, NULL, NULL, 5.532, 11.9),
  (30131, 3013, 1, NULL, 0, NULL, 'K', 18.5, NULL, NULL, 2.31, 69.9),
  (30132, 3013, 18, NULL, 0, NULL, 'U', 12, NULL, NULL, NULL, 12.5),
  (30141, 3014, 2, NULL, 0, NULL, 'K', 21.4, NULL, NULL, 3.1, 49.9),
  (30142, 3014, 17, NULL, 0, NULL, 'U', 24, NULL, NULL, NULL, 9.9),
  (30151, 3015, 8, NULL, 0, NULL, 'K', 12.7, NULL, NULL, 2.54, 39.9),
  (30161, 3016, 6, NULL, 0, NULL, 'K', 25.3, NULL, NULL, 2.53, 24.9),
  (30162, 3016, 19, NULL, 0, NULL, 'U', 10, NULL, NULL, NULL, 18.9),
  (30171, 3017, 4, NULL, 0, NULL, 'K', 40.2, NULL, NULL, 5.02, 29.9),
  (30172, 3017, 12, NULL, 0, NULL, 'U', 6, NULL, NULL, NULL, 119.0),
  (30181, 3018, 3, NULL, 0, NULL, 'K', 15.9, NULL, NULL, 3.97, 44.9),
  (40011, 4001, 10, NULL, 0, NULL, 'U', 26, NULL, NULL, NULL, 17.9),
  (40012, 4001, 12, NULL, 0, NULL, 'U', 26, NULL, NULL, NULL, 119.0),
  (40013, 4001, 4, NULL, 0, NULL, 'K', 12.6, NULL, NULL, 4.189, 29.9),
  (40021, 4002, 17, NULL, 0, NULL, 'U', 4, NULL, NULL, NULL, 9.9),
  (40031, 4003, 5, NULL, 0, NULL, 'K', 51.9, NULL, NULL, 3.017, 14.9),
  (40032, 4003, 1, NULL, 0, NULL, 'K', 12.9, NULL, NULL, 3.84, 69.9),
  (40033, 4003, 10, NULL, 0, NULL, 'U', 39, NULL, NULL, NULL, 17.9),
  (40041, 4004, 15, NULL, 0, NULL, 'U', 35, NULL, NULL, NULL, 5.9),
  (40042, 4004, 16, NULL, 0, NULL, 'K', 52.9, NULL, NULL, 5.321, 39.9),
  (40043, 4004, 14, NULL, 0, NULL, 'U', 7, NULL, NULL, NULL, 8.9),
  (40051, 4005, 13, NULL, 0, NULL, 'U', 39, NULL, NULL, NULL, 54.9),
  (50011, 5001, 2, NULL, 0, NULL, 'K', 42.0, NULL, NULL, 1.461, 49.9),
  (50012, 5001, 8, NULL, 0, NULL, 'K', 23.0, NULL, NULL, 5.213, 39.9),
  (50013, 5001, 3, NULL, 0, NULL, 'K', 25.4, NULL, NULL, 3.182, 44.9),
  (50014, 5001, 9, NULL, 0, NULL, 'K', 28.6, NULL, NULL, 3.792, 11.9),
  (50021, 5002, 18, NULL, 0, NULL, 'U', 36, NULL, NULL, NULL, 12.5),
  (50022, 5002, 7, NULL, 0, NULL, 'K', 19.9, NULL, NULL, 4.586, 22.9),
  (50023, 5002, 16, NULL, 0, NULL, 'K', 36.1, NULL, NULL, 5.892, 39.9),
  (50024, 5002, 3, NULL, 0, NULL, 'K', 27.4, NULL, NULL, 5.952, 44.9),
  (50031, 5003, 18, NULL, 0, NULL, 'U', 30, NULL, NULL, NULL, 12.5),
  (50032, 5003, 16, NULL, 0, NULL, 'K', 5.0, NULL, NULL, 1.928, 39.9),
  (50033, 5003, 17, NULL, 0, NULL, 'U', 2, NULL, NULL, NULL, 9.9),
  (50041, 5004, 19, NULL, 0, NULL, 'U', 3, NULL, NULL, NULL, 18.9),
  (50051, 5005, 2, NULL, 0, NULL, 'K', 39.0, NULL, NULL, 3.856, 49.9),
  (50052, 5005, 18, NULL, 0, NULL, 'U', 2, NULL, NULL, NULL, 12.5),
  (50053, 5005, 9, NULL, 0, NULL, 'K', 45.6, NULL, NULL, 3.659, 11.9),
  (50061, 5006, 6, NULL, 0, NULL, 'K', 54.2, NULL, NULL, 5.193, 24.9),
  (50062, 5006, 10, NULL, 0, NULL, 'U', 2, NULL, NULL, NULL, 17.9),
  (50063, 5006, 2, NULL, 0, NULL, 'K', 50.5, NULL, NULL, 3.8, 49.9),
  (50071, 5007, 15, NULL, 0, NULL, 'U', 28, NULL, NULL, NULL, 5.9),
  (50072, 5007, 3, NULL, 0, NULL, 'K', 23.0, NULL, NULL, 4.659, 44.9),
  (50073, 5007, 7, NULL, 0, NULL, 'K', 20.0, NULL, NULL, 0.956, 22.9),
  (60011, 6001, 3, NULL, 0, NULL, 'K', 32.3, NULL, NULL, 2.067, 44.9),
  (60012, 6001, 17, NULL, 0, NULL, 'U', 35, NULL, NULL, NULL, 9.9),
  (60021, 6002, 14, NULL, 0, NULL, 'U', 20, NULL, NULL, NULL, 8.9),
  (60022, 6002, 2, NULL, 0, NULL, 'K', 34.1, NULL, NULL, 2.908, 49.9),
  (60023, 6002, 15, NULL, 0, NULL, 'U', 9, NULL, NULL, NULL, 5.9),
  (60024, 6002, 7, NULL, 0, NULL, 'K', 18.5, NULL, NULL, 2.568, 22.9);

UPDATE kavro_ven.pedido p SET valor = (SELECT round(sum(i.quantidade * i.valor_unitario), 2)
  FROM kavro_ven.item_pedido i WHERE i.sequencial_pedido = p.sequencial_pedido);

-- Orders already sent to the planner, under the names the writers give their files: the generic
-- planner's "PED" + the server's date and time (ddmmyyyy_hhmmss, the date alone at midnight) +
-- ".txt", Visilog's the same with ".xls" (its customers "CLI"), Pathfind's and Roadnet's the
-- file's path in the export folder with the server's date (dd-mm-yyyy) and, for a second export
-- on the same day, "_1".
CREATE FUNCTION pg_temp.carimbo(momento timestamp) RETURNS text LANGUAGE sql AS $$
  SELECT CASE WHEN momento = date_trunc('day', momento) THEN to_char(momento, 'DDMMYYYY')
              ELSE to_char(momento, 'DDMMYYYY_HH24MISS') END
$$;

INSERT INTO kavro_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, situacao_pedido, situacao_integracao, nome_arquivo) VALUES
  (1, 1018, 'L', 'E', 'PED' || pg_temp.carimbo(kavro.sysdate() - interval '5 days') || '.txt'),
  (2, 1019, 'L', 'E', 'PED' || pg_temp.carimbo(kavro.sysdate() - interval '6 days') || '.txt'),
  (3, 1020, 'L', 'E', 'PED' || pg_temp.carimbo(kavro.sysdate() - interval '6 days') || '.txt'),
  (4, 2006, 'L', 'E', 'PED' || pg_temp.carimbo(kavro.sysdate() - interval '3 days') || '.xls'),
  (5, 3008, 'L', 'E', 'export/empresa_3/REMESSA_PEDIDO-' || to_char(kavro.sysdate() - interval '2 days', 'DD-MM-YYYY') || '.txt'),
  (6, 3009, 'L', 'E', 'export/empresa_3/REMESSA_PEDIDO-' || to_char(kavro.sysdate() - interval '2 days', 'DD-MM-YYYY') || '_1.txt'),
  (7, 3010, 'L', 'E', 'export/empresa_3/REMESSA_PEDIDO-' || to_char(kavro.sysdate() - interval '4 days', 'DD-MM-YYYY') || '.txt'),
  (8, 4005, 'F', 'E', 'API'),
  (9, 5007, 'L', 'E', 'export/empresa_5/Pedido-' || to_char(kavro.sysdate() - interval '2 days', 'DD-MM-YYYY') || '.txt'),
  (10, 3014, 'L', 'E', 'export/empresa_3/REMESSA_PEDIDO-' || to_char(kavro.sysdate() - interval '1 day', 'DD-MM-YYYY') || '.txt'),
  (11, 3015, 'L', 'E', 'export/empresa_3/REMESSA_PEDIDO-' || to_char(kavro.sysdate() - interval '1 day', 'DD-MM-YYYY') || '.txt'),
  (12, 3016, 'L', 'E', 'export/empresa_3/REMESSA_PEDIDO-' || to_char(kavro.sysdate() - interval '1 day', 'DD-MM-YYYY') || '.txt'),
  (13, 3017, 'L', 'E', 'export/empresa_3/REMESSA_PEDIDO-' || to_char(kavro.sysdate() - interval '1 day', 'DD-MM-YYYY') || '.txt'),
  (14, 3018, 'L', 'E', 'export/empresa_3/REMESSA_PEDIDO-' || to_char(kavro.sysdate() - interval '1 day', 'DD-MM-YYYY') || '.txt');

INSERT INTO kavro_ven.cliente_integracao (id_cliente_integracao, codigo_cliente, situacao_integracao, nome_arquivo) VALUES
  (1, 114, 'E', 'CLI' || pg_temp.carimbo(kavro.sysdate() - interval '3 days') || '.xls'),
  (2, 115, 'P', 'CLI' || pg_temp.carimbo(kavro.sysdate() - interval '3 days') || '.xls');

-- Imported route plans, each with the file it was imported from, in the planner's own layout
-- (Windows-1252, lines ended by CR LF):
-- 1. Pathfind, two routes with their drawings, one with a toll;
-- 2. Pathfind, an older plan without its file, whose loading has started (its undo is refused);
-- 3. Roadnet, one route ("," in the distance, the route's date in field 4);
-- 4. Pathfind, two routes of several orders each, later switched off cross-docking: each order is
--    loaded in the reverse of its delivery order, so switching cross-docking on in the plan's
--    details brings the loading order back to the delivery order.
-- The hand-written returns beside this file (retorno_*.txt) are copied by the run command into
-- the export folders, for the user to import.
INSERT INTO kavro_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, data_importacao, nome_arquivo, situacao, arquivo) VALUES
  (1, 3, kavro.sysdate() - interval '1 hour', 'RETORNO_PAMPA_ROTAS.txt', 'F', convert_to(
    'HEADER IZK3A81  R01 060001CAXIAS DO SUL - NOSSA SENHORA DE LOURDES         00042.700018.60' || E'\r\n' ||
    'POLY            ~z_qDv{jwHbe@zaFmn@ibF' || E'\r\n' ||
    'PEDIDO IZK3A81  001000000000000117 08:00   000000000003008   -29.170210 -51.181940' || E'\r\n' ||
    'HEADER BRA2E19  R02 063001CAXIAS DO SUL - CENTRO                           00012.300000.00' || E'\r\n' ||
    'POLY            ~z_qDv{jwHgP{[' || E'\r\n' ||
    'PEDIDO BRA2E19  001000000000000119 08:30   000000000003009   -29.165240 -51.174380' || E'\r\n', 'WIN1252')),
  (2, 3, kavro.sysdate() - interval '3 days', 'RETORNO_PAMPA_ANTERIOR.txt', 'F', NULL),
  (3, 5, kavro.sysdate() - interval '1 day', 'ROADNET_RETORNO.txt', 'F', convert_to(
    'AYR9F14;18,4;1;' || to_char(kavro.sysdate() - interval '1 day', 'YYYY-MM-DD') || ';5007;1' || E'\r\n', 'WIN1252')),
  (4, 3, kavro.sysdate() - interval '30 minutes', 'RETORNO_PAMPA_CROSSDOCKING.txt', 'F', convert_to(
    'HEADER IXP-2G64 R01 060003CAXIAS DO SUL - CENTRO E SÃO PELEGRINO           00035.400000.00' || E'\r\n' ||
    'POLY            ~z_qDv{jwHyk@hh@nb@wh@}Fm[' || E'\r\n' ||
    'PEDIDO IXP-2G64 001000000000000117 08:00   000000000003014   -29.166512 -51.178925' || E'\r\n' ||
    'PEDIDO IXP-2G64 002000000000000119 08:40   000000000003015   -29.165240 -51.174380' || E'\r\n' ||
    'PEDIDO IXP-2G64 003000000000000118 09:20   000000000003016   -29.160833 -51.185610' || E'\r\n' ||
    'HEADER MMX5B02  R02 053002PORTO ALEGRE - NAVEGANTES E CENTRO HISTÓRICO     00129.800019.40' || E'\r\n' ||
    'POLY            ~z_qDv{jwHv{cB{fFl|{@dqJl~DrgD' || E'\r\n' ||
    'PEDIDO MMX5B02  001000000000000120 08:00   000000000003017   -29.996510 -51.201130' || E'\r\n' ||
    'PEDIDO MMX5B02  002000000000000121 09:30   000000000003018   -30.027140 -51.228110' || E'\r\n', 'WIN1252'));

INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, horario_saida, tipo_transporte,
    local_expedicao, frete, codigo_modalidade_frete, liberado, expedido, em_expedicao, km_inicial, km_final,
    km_total_viagem_roteirizacao, valor_pedagio, usuario_visto, codigo_veiculo, placa_veiculo, cross_docking,
    polyline_roteirizador, id_retorno_roteirizador) VALUES
  (1, 3, (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days' + interval '6 hours'), 'PR', 'L', 'E', '0', 1, 0, 0, 0, 42.7, 42.7, 18.6, 'kavro_app', 4, 'IZK3A81', 0, '~z_qDv{jwHbe@zaFmn@ibF', 1),
  (2, 3, (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days' + interval '6 hours'), 'PR', 'L', 'E', '0', 1, 0, 0, 0, 12.3, 12.3, 0, 'kavro_app', 1, 'BRA2E19', 0, '~z_qDv{jwHgP{[', 1),
  (3, 3, (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days' + interval '6 hours'), 'PR', 'L', 'E', '0', 1, 0, 0, 0, 55.0, 55.0, 9.3, 'kavro_app', 2, 'RVT4C27', 0, NULL, 2),
  (4, 5, (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days' + interval '6 hours'), 'PR', 'L', 'E', '0', 1, 0, 0, 0, 18.4, 18.4, 0, 'kavro_app', 6, 'AYR9F14', 0, NULL, 3),
  (5, 3, (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days' + interval '6 hours'), 'PR', 'L', 'E', '0', 1, 0, 0, 0, 35.4, 35.4, 0, 'kavro_app', 9, 'IXP-2G64', 0, '~z_qDv{jwHyk@hh@nb@wh@}Fm[', 4),
  (6, 3, (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days'), (date_trunc('day', kavro.sysdate()) + interval '0 days' + interval '5 hours' + interval '30 minutes'), 'PR', 'L', 'E', '0', 1, 0, 0, 0, 129.8, 129.8, 19.4, 'kavro_app', 5, 'MMX5B02', 0, '~z_qDv{jwHv{cB{fFl|{@dqJl~DrgD', 4);

-- Orders on the load lists: loading order (ORDEM_CARREGAMENTO) and delivery order (ORDEM_ENTREGA).
CREATE FUNCTION pg_temp.no_romaneio(p_pedido bigint, p_romaneio bigint, p_carregamento integer, p_entrega integer)
RETURNS void LANGUAGE sql AS $$
  UPDATE kavro_ven.pedido
     SET sequencial_romaneio = p_romaneio, ordem_carregamento = p_carregamento, ordem_entrega = p_entrega,
         usuario_inclusao_romaneio = 'kavro_app', data_inclusao_romaneio = kavro.sysdate()
   WHERE sequencial_pedido = p_pedido
$$;
SELECT pg_temp.no_romaneio(3008, 1, 1, 1);
SELECT pg_temp.no_romaneio(3009, 2, 1, 1);
SELECT pg_temp.no_romaneio(3010, 3, 1, 1);
SELECT pg_temp.no_romaneio(5007, 4, 1, 1);
SELECT pg_temp.no_romaneio(3014, 5, 3, 1);
SELECT pg_temp.no_romaneio(3015, 5, 2, 2);
SELECT pg_temp.no_romaneio(3016, 5, 1, 3);
SELECT pg_temp.no_romaneio(3017, 6, 2, 1);
SELECT pg_temp.no_romaneio(3018, 6, 1, 2);

INSERT INTO kavro_ven.retorno_roteirizador_pedido (id_retorno_roteirizador_pedido, id_retorno_roteirizador, codigo_empresa,
    sequencial_pedido, placa, ordem_carregamento) VALUES
  (1, 1, 3, 3008, 'IZK3A81', 1),
  (2, 1, 3, 3009, 'BRA2E19', 1),
  (3, 2, 3, 3010, 'RVT4C27', 1),
  (4, 3, 5, 5007, 'AYR9F14', 1),
  (5, 4, 3, 3014, 'IXP-2G64', 1),
  (6, 4, 3, 3015, 'IXP-2G64', 2),
  (7, 4, 3, 3016, 'IXP-2G64', 3),
  (8, 4, 3, 3017, 'MMX5B02', 1),
  (9, 4, 3, 3018, 'MMX5B02', 2);

-- The tolls of the Pathfind load lists, booked as fleet expenses on the day of the trip.
INSERT INTO kavro_fro.lancamento_despesa (sequencial_controle, sequencial_romaneio, codigo_equipamento, codigo_proprietario,
    data_viagem, data_final_viagem, quantidade_entrega, km_inicial, km_final, id_categoria_viagem) VALUES
  (1, 1, 4, 3, date_trunc('day', kavro.sysdate()), date_trunc('day', kavro.sysdate()), 1, 0, 42.7, 1),
  (2, 3, 2, 2, date_trunc('day', kavro.sysdate()), date_trunc('day', kavro.sysdate()), 1, 0, 55.0, 1),
  (3, 6, 5, 3, date_trunc('day', kavro.sysdate()), date_trunc('day', kavro.sysdate()), 2, 0, 129.8, 1);

INSERT INTO kavro_fro.item_lancamento_despesa (sequencial_item_lancamento, sequencial_controle, sequencial_tipo_despesa,
    data_ocorrencia, valor_despesa, id_grupo_despesa, origem, codigo_fornecedor, situacao_aprovacao, data_criacao, usuario_criacao) VALUES
  (1, 1, 7, date_trunc('day', kavro.sysdate()), 18.6, 2, 'A', 31, 'A', kavro.sysdate() - interval '1 hour', 'kavro_app'),
  (2, 2, 7, date_trunc('day', kavro.sysdate()), 9.3, 2, 'A', 31, 'A', kavro.sysdate() - interval '3 days', 'kavro_app'),
  (3, 3, 7, date_trunc('day', kavro.sysdate()), 19.4, 2, 'A', 31, 'A', kavro.sysdate() - interval '30 minutes', 'kavro_app');

-- Loading of load list 3 has started: its plan cannot be undone.
INSERT INTO kavro_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido) VALUES (1, 30101);
