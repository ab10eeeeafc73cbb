-- Schema kavro: the suite's shared tables.
--
-- Session-private tables: each is a base table <name>_dados with a SESSAO column filled by
-- kavro.sessao_atual(), and a view of the suite's name that shows only the current session's
-- rows. The view is updatable, so INSERT, UPDATE and DELETE go through it unchanged, and a
-- statement without a session condition (DELETE FROM kavro.clausula_in WHERE chave = 1)
-- still touches only the session's own rows. The views are security barriers, so a caller's
-- own functions in a WHERE clause never see other sessions' rows; the application role gets
-- rights on the views only, never on the base tables.

-- Connection hand-over rows written by the host before it calls DBSync.
CREATE TABLE kavro.kavro_session_dados (
  sessao  text         NOT NULL DEFAULT kavro.sessao_atual(),
  name    varchar(100),
  n_value numeric,
  c_value text
);
CREATE INDEX kavro_session_dados_sessao_name ON kavro.kavro_session_dados (sessao, name);

CREATE VIEW kavro.kavro_session WITH (security_barrier) AS
  SELECT name, n_value, c_value
    FROM kavro.kavro_session_dados
   WHERE sessao = kavro.sessao_atual();

-- Key lists handed to SQL: IN (SELECT numero FROM kavro.clausula_in WHERE chave = n).
CREATE TABLE kavro.clausula_in_dados (
  sessao   text         NOT NULL DEFAULT kavro.sessao_atual(),
  chave    integer,
  numero   numeric,
  data     timestamp(0),
  caracter text
);
CREATE INDEX clausula_in_dados_sessao_chave ON kavro.clausula_in_dados (sessao, chave);

CREATE VIEW kavro.clausula_in WITH (security_barrier) AS
  SELECT chave, numero, data, caracter
    FROM kavro.clausula_in_dados
   WHERE sessao = kavro.sessao_atual();

-- Suite configuration: exactly one row (filled by the installation or the demo data).
CREATE TABLE kavro.config_kavro (
  codigo_pais_empresa integer
);
CREATE UNIQUE INDEX config_kavro_uma_linha ON kavro.config_kavro ((true));

-- Tax-registry reply cache. DATA follows the server clock (kavro.sysdate()), the same clock the
-- readers compare it with, so a moved test clock ages the cache consistently.
CREATE TABLE kavro.cache_cadastro (
  cnpj varchar(20),
  uf   varchar(2),
  xml  varchar(4000),
  data timestamp(0) DEFAULT kavro.sysdate()
);
CREATE INDEX cache_cadastro_cnpj_uf ON kavro.cache_cadastro (cnpj, uf);

-- Companies each database user may work with (kavro.permissao_empresa). USUARIO is the login
-- name as session_user reports it.
CREATE TABLE kavro.usuario_empresa (
  usuario        text    NOT NULL,
  codigo_empresa integer NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);
