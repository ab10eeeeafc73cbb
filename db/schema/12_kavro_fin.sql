-- Schema kavro_fin: customers, delivery places, cities, postal codes, customer history.
-- Foreign keys are declared in 20_foreign_keys.sql, once every table exists.

CREATE TABLE kavro_fin.regiao_venda (
  sequencial_regiao_venda bigint PRIMARY KEY,
  nome                    text
);

CREATE TABLE kavro_fin.representante (
  codigo_representante bigint PRIMARY KEY,
  razao_social         text,
  nome_fantasia        text
);

CREATE TABLE kavro_fin.tipo_cliente (
  sequencial_tipo_cliente bigint PRIMARY KEY,
  descricao               text,
  id_integracao_ravex     text
);

CREATE TABLE kavro_fin.tipo_cadastro (
  id_tipo_cadastro bigint PRIMARY KEY,
  codigo           text
);

CREATE TABLE kavro_fin.cidade (
  id_cidade             bigint PRIMARY KEY,
  codigo                bigint,
  descricao             text,
  uf                    varchar(2),
  codigo_municipio_ibge bigint
);
CREATE INDEX cidade_uf_descricao ON kavro_fin.cidade (uf, descricao);
CREATE INDEX cidade_ibge_uf ON kavro_fin.cidade (codigo_municipio_ibge, uf);
CREATE SEQUENCE kavro_fin.sq_cidade START 100000;

CREATE TABLE kavro_fin.cep (
  cep           varchar(9) PRIMARY KEY,
  logradouro    text,
  codigo_cidade bigint,
  bairro        text
);

CREATE TABLE kavro_fin.cliente (
  codigo_cliente          bigint PRIMARY KEY,
  razao_social            text,
  nome_fantazia           text,
  cgc                     varchar(20),
  tipo_pessoa             varchar(1),
  inscricao_estadual      text,
  e_mail                  text,
  contato                 text,
  situacao                varchar(1),
  endereco                text,
  numero                  text,
  bairro                  text,
  cidade                  text,
  uf                      varchar(2),   -- kavro_mat.estado, no constraint ('EX' = abroad)
  cep                     varchar(10),
  codigo_cidade           bigint,
  latitude                varchar(20),
  longitude               varchar(20),
  id_entidade             bigint,
  sequencial_tipo_cliente bigint,
  id_tipo_cadastro        bigint,
  id_setor_entrega        bigint,
  id_janela_entrega       bigint,
  sequencial_regiao_venda bigint,
  id_integracao_ravex     text,
  id_uf_ravex             text,
  id_cidade_ravex         text
);

CREATE TABLE kavro_fin.local_entrega (
  sequencial_local_entrega bigint PRIMARY KEY,
  codigo_cliente           bigint,
  endereco                 text,
  numero                   text,
  bairro                   text,
  cidade                   text,
  uf                       varchar(2),
  cep                      varchar(10),
  codigo_cidade            bigint,
  latitude                 varchar(20),
  longitude                varchar(20),
  id_uf_ravex              text,
  id_cidade_ravex          text
);
CREATE INDEX local_entrega_cliente ON kavro_fin.local_entrega (codigo_cliente);

CREATE TABLE kavro_fin.ocorrencia_cliente (
  sequencial_ocorrencia_cliente bigint PRIMARY KEY,
  codigo_cliente                bigint,
  data                          timestamp(0),
  tipo_consulta                 varchar(1),
  tipo_ocorrencia               integer,
  historico                     text,
  data_criacao                  timestamp(0),
  usuario                       varchar(30),
  nome_arquivo                  text,
  arquivo                       text
);
CREATE SEQUENCE kavro_fin.sq_ocorrencia_cliente START 100000;

CREATE TABLE kavro_fin.historico_bloqueio_cliente (
  id_historico_bloqueio bigint PRIMARY KEY,
  data                  timestamp(0),
  motivo                text,
  tipo                  varchar(1),
  codigo_cliente        bigint,
  usuario               varchar(30),
  tipo_motivo           integer
);
CREATE SEQUENCE kavro_fin.sq_historico_bloqueio_cliente START 100000;
