-- Schema kavro_rh: employees (users, drivers, delivery assistants).
-- Foreign keys are declared in 20_foreign_keys.sql, once every table exists.

CREATE TABLE kavro_rh.funcionario (
  codigo_funcionario         bigint PRIMARY KEY,
  nome                       text,
  id_entidade                bigint,
  username                   varchar(30),  -- database login name, lower case
  libera_pedido_sem_sintegra integer,
  id_motorista_trafegus      text
);
CREATE INDEX funcionario_entidade ON kavro_rh.funcionario (id_entidade);
