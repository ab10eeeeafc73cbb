-- Schema kavro_mat: product families and groups, materials, states, suppliers, outgoing
-- invoices, outside API configuration and the integration log.
-- Foreign keys are declared in 20_foreign_keys.sql, once every table exists.

CREATE TABLE kavro_mat.familia (
  codigo_familia bigint PRIMARY KEY,
  nome           text
);

CREATE TABLE kavro_mat.grupo (
  codigo_familia bigint,
  codigo_grupo   bigint,
  nome           text,
  ativo          integer,
  PRIMARY KEY (codigo_familia, codigo_grupo)
);

CREATE TABLE kavro_mat.material (
  codigo_material bigint PRIMARY KEY,
  codigo_familia  bigint,
  codigo_grupo    bigint
);

CREATE TABLE kavro_mat.estado (
  uf   varchar(2) PRIMARY KEY,
  nome text
);

CREATE TABLE kavro_mat.fornecedor (
  codigo_fornecedor bigint PRIMARY KEY,
  id_entidade       bigint
);

CREATE TABLE kavro_mat.nota_saida (
  sequencial_nota_saida bigint PRIMARY KEY,
  sequencial_romaneio   bigint,
  sequencial_pedido     bigint,
  id_nota_fiscal        bigint,
  peso_bruto            numeric,
  peso_liquido          numeric,
  valor_total           numeric,
  quantidade_volumes    numeric,
  uf                    varchar(2),
  uf_dest               varchar(2)
);
CREATE INDEX nota_saida_romaneio ON kavro_mat.nota_saida (sequencial_romaneio);

CREATE TABLE kavro_mat.nota_devolucao (
  id_nota_devolucao     bigint PRIMARY KEY,
  sequencial_nota_saida bigint
);

CREATE TABLE kavro_mat.integracao_api (
  id_integracao_api bigint PRIMARY KEY,
  nome              text,
  dominio           text,
  usuario           text,
  senha             text,
  token             text,
  url               text
);

CREATE TABLE kavro_mat.integracao_recurso (
  id_integracao_recurso bigint PRIMARY KEY,
  id_integracao_api     bigint,
  nome_recurso          text,
  stored_procedure      text,
  ponteiro_integracao   varchar(19),
  frequencia            numeric
);
-- Resources are looked up by name ignoring case.
CREATE UNIQUE INDEX integracao_recurso_api_nome
  ON kavro_mat.integracao_recurso (id_integracao_api, upper(nome_recurso));

CREATE TABLE kavro_mat.integracao_log (
  id_integracao_log     bigint PRIMARY KEY,
  id_integracao_recurso bigint,
  timestamp_log         varchar(19),
  identificador         text,
  chave                 text,
  situacao              text,
  json_envio            text,
  json_retorno          varchar(2000),
  mensagem_retorno      varchar(2000),
  resolve_integracao    integer
);
CREATE SEQUENCE kavro_mat.sq_integracao_log START 100000;
