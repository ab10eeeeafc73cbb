-- Schema kavro_fis: companies, accounting inconsistencies, fixed assets, transport documents.
-- Foreign keys are declared in 20_foreign_keys.sql, once every table exists.

CREATE TABLE kavro_fis.empresa (
  codigo_empresa integer PRIMARY KEY,
  razao_social   text,
  nome_fantasia  text,
  cgc            varchar(20),
  endereco       text,
  numero         text,
  bairro         text,
  cidade         text,
  uf             varchar(2),
  cep            varchar(10)
);

-- Accounting inconsistencies of the session that hit an accounting error (session-private,
-- see 03_kavro.sql for the form). No key.
CREATE TABLE kavro_fis.inconsistencia_contabilizacao_dados (
  sessao         text NOT NULL DEFAULT kavro.sessao_atual(),
  codigo_empresa integer,
  data           timestamp(0),
  chave          numeric,
  especie        text,
  documento      text,
  descricao_erro text
);
CREATE INDEX inconsistencia_contabilizacao_dados_sessao
  ON kavro_fis.inconsistencia_contabilizacao_dados (sessao);

CREATE VIEW kavro_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM kavro_fis.inconsistencia_contabilizacao_dados
   WHERE sessao = kavro.sessao_atual();

CREATE TABLE kavro_fis.bem (
  id_bem bigint PRIMARY KEY
);

CREATE TABLE kavro_fis.cte (
  id_cte                        bigint PRIMARY KEY,
  situacao                      varchar(1),
  numero_documento              bigint,
  data_emissao                  timestamp(0),
  valor_total_carga             numeric,
  valor_prestacao_servico_total numeric
);

CREATE TABLE kavro_fis.cte_viagem (
  id_cte_viagem bigint PRIMARY KEY,
  id_cte        bigint
);

CREATE TABLE kavro_fis.cte_viagem_pedido (
  id_cte_viagem         bigint,
  sequencial_nota_saida bigint,
  PRIMARY KEY (id_cte_viagem, sequencial_nota_saida)
);
