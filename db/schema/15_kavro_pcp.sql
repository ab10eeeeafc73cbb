-- Schema kavro_pcp: production parameters.
-- Foreign keys are declared in 20_foreign_keys.sql, once every table exists.

CREATE TABLE kavro_pcp.parametros (
  codigo_empresa             integer PRIMARY KEY,
  utiliza_producao_encomenda integer
);
