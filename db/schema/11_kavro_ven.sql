-- Schema kavro_ven: sales orders, products, load lists, route plans, carriers.
-- Foreign keys are declared in 20_foreign_keys.sql, once every table exists.

CREATE TABLE kavro_ven.parametros (
  codigo_empresa                integer PRIMARY KEY,
  layout_exportacao_dados       integer,
  caminho_gravacao_arquivo_exp  text,
  roteirizar_pedidos            text,
  roteirizar_pedidos_filtro     varchar(1),
  frete_padrao                  varchar(2),
  roteirizacao_crossdocking     integer,
  atualizar_coordenadas_cliente integer,
  id_tipo_despesa_pedagio       bigint,   -- kavro_fro.tipo_despesa, no constraint (0 = none)
  id_categoria_viagem           bigint,
  utiliza_monitoramento_viagem  integer,
  layout_integracao             varchar(1),
  id_api_carga_pathfind         bigint,
  id_api_carga_trafegus         bigint,
  id_api_ravex                  bigint,
  id_api_apisul                 bigint,
  id_empresa_ravex              text,
  id_embarcador_ravex           text,
  codigo_pgr_padrao             text,
  cnpj_embarcador_apisullog     varchar(20),
  usuario_ws_visilog            text,
  senha_ws_visilog              text
);

CREATE TABLE kavro_ven.categoria_pedido (
  id_categoria_pedido        bigint PRIMARY KEY,
  consulta_sit_cliente_sefaz integer
);

CREATE TABLE kavro_ven.setor_entrega (
  id_setor_entrega bigint PRIMARY KEY,
  descricao        text
);

CREATE TABLE kavro_ven.janela_entrega (
  id_janela_entrega bigint PRIMARY KEY,
  descricao         text,
  ativo             integer
);

CREATE TABLE kavro_ven.entidade (
  id_entidade   bigint PRIMARY KEY,
  cpf_cnpj      varchar(20),
  tipo_entidade varchar(1),
  telefone      text
);

CREATE TABLE kavro_ven.transportadora (
  sequencial_transportadora bigint PRIMARY KEY,
  id_entidade               bigint,
  razao_social              text,
  cgc                       varchar(20)
);

CREATE TABLE kavro_ven.tipo_operacao_transp (
  id_tipo_operacao_transp     bigint PRIMARY KEY,
  codigo_integracao_apisullog integer
);

CREATE TABLE kavro_ven.produto (
  sequencial_produto    bigint PRIMARY KEY,
  codigo_produto        varchar(20) UNIQUE,
  descricao             text,
  situacao              integer,
  sequencial_linha      bigint,
  codigo_material       bigint,
  quantidade_caixa      numeric,
  peso_bruto            numeric,
  peso_liquido          numeric,
  volume                numeric,
  preco_venda           numeric,
  codigo_unidade_peso   text,
  codigo_unidade_medida text,
  tipo_classificacao    text,
  unidade_medida_indea  text,
  id_integracao_ravex   text
);

CREATE TABLE kavro_ven.retorno_roteirizador (
  id_retorno_roteirizador bigint PRIMARY KEY,
  codigo_empresa          integer,
  data_importacao         timestamp(0),
  nome_arquivo            text,
  situacao                varchar(1),
  arquivo                 bytea,
  inconsistencias         text
);
CREATE SEQUENCE kavro_ven.sq_retorno_roteirizador START 100000;

CREATE TABLE kavro_ven.romaneio (
  sequencial_romaneio          bigint PRIMARY KEY,
  codigo_empresa               integer,
  data                         timestamp(0),
  data_saida                   timestamp(0),
  horario_saida                timestamp(0),
  tipo_transporte              varchar(2),
  local_expedicao              varchar(1),
  frete                        varchar(1),
  codigo_modalidade_frete      varchar(2),
  liberado                     integer,
  exportacao                   integer,
  expedido                     integer,
  possui_romaneio_transbordo   integer,
  em_expedicao                 integer,
  impresso_faturamento         integer,
  impresso_estoque             integer,
  nao_possui_bo                integer,
  nao_possui_cheque            integer,
  pagar_descarga               integer,
  pagar_entrega                integer,
  expedicao_palm               integer,
  valor_frete                  numeric,
  vale                         numeric,
  sobra                        numeric,
  despesa_adicional_frete      numeric,
  km_inicial                   numeric,
  km_final                     numeric,
  km_total_viagem_roteirizacao numeric,
  valor_pedagio                numeric,
  usuario_visto                varchar(30),
  codigo_veiculo               bigint,   -- kavro_fro.equipamento, no constraint (< 1 = no vehicle)
  placa_veiculo                varchar(20),
  placa_carreta                varchar(20),
  placa_carreta2               varchar(20),
  sequencial_transportadora    bigint,
  codigo_motorista             bigint,
  codigo_entregador            bigint,
  codigo_entregador2           bigint,
  polyline_roteirizador        text,
  cross_docking                integer,
  situacao                     varchar(1),
  transbordo_carga             integer,
  observacoes                  text,
  id_tipo_operacao_transp      bigint,
  status_monitoramento         integer,
  id_integracao_ravex          text,
  id_retorno_roteirizador      bigint,
  id_viagem_monitoramento      text,
  id_viagem_trafegus           text,
  id_integracao_apisul         varchar(20)
);
CREATE INDEX romaneio_id_retorno_roteirizador ON kavro_ven.romaneio (id_retorno_roteirizador);
CREATE SEQUENCE kavro_ven.sq_romaneio START 100000;

CREATE TABLE kavro_ven.pedido (
  sequencial_pedido          bigint PRIMARY KEY,
  codigo_empresa             integer,
  numero_pedido              bigint,
  fechado                    integer,
  situacao                   text,
  situacao_producao          varchar(2),
  situacao_sintegra          varchar(1),
  data_emissao               timestamp(0),
  data_entrega               timestamp(0),
  data_faturamento           timestamp(0),
  hora_inicial               timestamp(0),
  hora_final                 timestamp(0),
  observacao                 text,
  valor                      numeric,
  codigo_cliente             bigint,
  codigo_cliente_remessa     bigint,
  sequencial_local_entrega   bigint,
  codigo_representante       bigint,
  id_categoria_pedido        bigint,
  sequencial_romaneio        bigint,
  usuario_inclusao_romaneio  varchar(30),
  data_inclusao_romaneio     timestamp(0),
  ordem_carregamento         integer,
  ordem_entrega              integer,
  rota_monitoramento_id      varchar(25),
  rota_monitoramento_codigo  varchar(9),
  rota_monitoramento_poi     varchar(15),
  id_integracao_ravex        text,
  id_entrega_monitoramento   text,
  -- The Ravex trip under which a delivery create for the order went out and no answer was read
  -- (the reply lost): the delivery may exist there. NULL once an answer is read.
  envio_entrega_sem_resposta text
);
CREATE INDEX pedido_sequencial_romaneio ON kavro_ven.pedido (sequencial_romaneio);
CREATE INDEX pedido_empresa ON kavro_ven.pedido (codigo_empresa);

CREATE TABLE kavro_ven.item_pedido (
  sequencial_item_pedido bigint PRIMARY KEY,
  sequencial_pedido      bigint,
  sequencial_produto     bigint,
  rotulo                 text,
  expedido               integer,
  modo_embarque          varchar(1),
  tipo_unidade_medida    varchar(1),
  quantidade             numeric,
  quantidade_expedido    numeric,
  quantidade_peso        numeric,
  peso_medio_estoque     numeric,
  valor_unitario         numeric,
  id_integracao_ravex    text
);
CREATE INDEX item_pedido_sequencial_pedido ON kavro_ven.item_pedido (sequencial_pedido);

CREATE TABLE kavro_ven.item_pedido_lote (
  id_item_pedido_lote    bigint PRIMARY KEY,
  sequencial_item_pedido bigint
);
CREATE INDEX item_pedido_lote_item ON kavro_ven.item_pedido_lote (sequencial_item_pedido);

CREATE TABLE kavro_ven.pedido_integracao (
  id_pedido_integracao bigint PRIMARY KEY,
  sequencial_pedido    bigint UNIQUE,
  situacao_pedido      text,
  situacao_integracao  varchar(1),
  nome_arquivo         varchar(100)
);
CREATE SEQUENCE kavro_ven.sq_pedido_integracao START 100000;

CREATE TABLE kavro_ven.cliente_integracao (
  id_cliente_integracao bigint PRIMARY KEY,
  codigo_cliente        bigint UNIQUE,
  situacao_integracao   varchar(1),
  nome_arquivo          text
);
CREATE SEQUENCE kavro_ven.sq_cliente_integracao START 100000;

CREATE TABLE kavro_ven.retorno_roteirizador_pedido (
  id_retorno_roteirizador_pedido bigint PRIMARY KEY,
  id_retorno_roteirizador        bigint,
  codigo_empresa                 integer,
  sequencial_pedido              bigint,
  placa                          varchar(20),
  ordem_carregamento             integer,
  codigo_rota_visilog            numeric
);
CREATE INDEX retorno_roteirizador_pedido_retorno
  ON kavro_ven.retorno_roteirizador_pedido (id_retorno_roteirizador);
CREATE INDEX retorno_roteirizador_pedido_pedido
  ON kavro_ven.retorno_roteirizador_pedido (sequencial_pedido);
CREATE SEQUENCE kavro_ven.sq_retorno_roteirizador_pedido START 100000;

CREATE TABLE kavro_ven.retorno_roteirizador_inconsis (
  id_inconsistencia        bigint PRIMARY KEY,
  sequencial_romaneio      bigint,   -- kavro_ven.romaneio, no constraint (may never exist)
  sequencial_pedido        bigint,   -- kavro_ven.pedido, no constraint (0 = the route itself)
  descricao_inconsistencia text,
  codigo_empresa           integer,
  data_importacao          timestamp(0),
  placa                    varchar(20)
);
CREATE INDEX retorno_roteirizador_inconsis_pedido
  ON kavro_ven.retorno_roteirizador_inconsis (sequencial_pedido);
CREATE SEQUENCE kavro_ven.sq_retorno_roteirizador_incon START 100000;
