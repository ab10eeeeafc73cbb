-- Schema kavro_fro: vehicles, owners, fleet expenses.
-- Foreign keys are declared in 20_foreign_keys.sql, once every table exists.

CREATE TABLE kavro_fro.modelo (
  codigo_modelo bigint PRIMARY KEY,
  descricao     text
);

CREATE TABLE kavro_fro.proprietario (
  codigo_proprietario bigint PRIMARY KEY,
  descricao           text,
  cnpj_cpf            varchar(20),
  id_integracao_ravex text
);

CREATE TABLE kavro_fro.denominacao (
  codigo_denominacao bigint PRIMARY KEY,
  descricao          text
);

CREATE TABLE kavro_fro.tipo_frota (
  codigo_tipo         bigint PRIMARY KEY,
  descricao           text,
  capacidade_kg       numeric,
  capacidade_m3       numeric,
  id_integracao_ravex text
);

CREATE TABLE kavro_fro.equipamento (
  codigo_equipamento     bigint PRIMARY KEY,
  ativo_inativo          varchar(1),
  numero_placa           varchar(20),
  uf_placa               varchar(2),
  capacidade_carga       numeric,
  capacidade_m3          numeric,
  codigo_modelo          bigint,
  codigo_proprietario    bigint,
  codigo_denominacao     bigint,
  id_bem                 bigint,
  codigo_tipo            bigint,
  numero_patrimonio      text,
  tara_kg                numeric,
  tipo_rodado            varchar(2),
  rastreador             text,
  id_fabricante          integer,
  id_tipo_comunicacao    integer,
  id_integracao_ravex    text,
  id_integracao_trafegus text
);

CREATE VIEW kavro_fro.v_equipamento AS
  SELECT * FROM kavro_fro.equipamento;

CREATE TABLE kavro_fro.tipo_despesa (
  sequencial_tipo_despesa bigint PRIMARY KEY,
  id_grupo_despesa        bigint,
  necessita_aprovacao     integer
);

CREATE TABLE kavro_fro.lancamento_despesa (
  sequencial_controle  bigint PRIMARY KEY,
  sequencial_romaneio  bigint UNIQUE,
  codigo_equipamento   bigint,   -- kavro_fro.equipamento, no constraint
  codigo_proprietario  bigint,
  data_viagem          timestamp(0),
  data_final_viagem    timestamp(0),
  quantidade_entrega   integer,
  km_inicial           numeric,
  km_final             numeric,
  id_categoria_viagem  bigint    -- no constraint: 0 when the company has none
);
CREATE SEQUENCE kavro_fro.sq_lancamento_despesa START 100000;

CREATE TABLE kavro_fro.item_lancamento_despesa (
  sequencial_item_lancamento bigint PRIMARY KEY,
  sequencial_controle        bigint,
  sequencial_tipo_despesa    bigint,
  data_ocorrencia            timestamp(0),
  valor_despesa              numeric,
  id_grupo_despesa           bigint,
  origem                     varchar(1),
  codigo_fornecedor          bigint,   -- kavro_mat.fornecedor, no constraint (0 = none)
  situacao_aprovacao         varchar(1),
  data_criacao               timestamp(0),
  usuario_criacao            varchar(30),
  UNIQUE (sequencial_controle, sequencial_tipo_despesa)
);
CREATE SEQUENCE kavro_fro.sq_item_lancamento_despesa START 100000;
