-- Schema kavro_nfe: electronic-document parameters, electronic invoices and their items.
-- Foreign keys are declared in 20_foreign_keys.sql, once every table exists.

CREATE TABLE kavro_nfe.parametros (
  codigo_empresa     integer PRIMARY KEY,
  edoc_host          text,
  edoc_porta         varchar(10),
  edoc_grupo         text,
  edoc_usuario       text,
  edoc_senha         text,
  mensageiro         varchar(1),
  caminho_certificado text,
  senha_certificado  text
);

CREATE TABLE kavro_nfe.nota_fiscal (
  id_nota_fiscal              bigint PRIMARY KEY,
  situacao                    varchar(1),
  numero_documento            bigint,
  serie                       text,
  peso_bruto                  numeric,
  peso_liquido                numeric,
  valor_total                 numeric,
  quantidade_volumes          numeric,
  id_integracao_monitoramento text
);

CREATE TABLE kavro_nfe.item_nota (
  id_item_nota                bigint PRIMARY KEY,
  id_nota_fiscal              bigint,
  codigo_produto              varchar(20),  -- kavro_ven.produto.codigo_produto
  descricao                   text,
  unidade_medida              text,
  valor_unitario              numeric,
  quantidade                  numeric,
  quantidade_volumes          numeric,
  id_integracao_monitoramento text
);
CREATE INDEX item_nota_nota_fiscal ON kavro_nfe.item_nota (id_nota_fiscal);
