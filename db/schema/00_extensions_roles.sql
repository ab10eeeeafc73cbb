-- Extensions, roles and schemas of the suite database stand-in.
-- Loaded first, as the cluster owner, into an empty database.

-- bcrypt hashes of the role password (kavro.senha_role).
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA public;

-- The suite's application role. scripts/db creates it (and makes the login roles members of it)
-- before loading; it is created here too so the schema loads into any cluster.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'kavro_user') THEN
    CREATE ROLE kavro_user NOLOGIN;
  END IF;
END
$$;

-- One schema per suite module, and one per stored package (package.function keeps its
-- two-part name: pkg_kavro.get_empresa()).
CREATE SCHEMA kavro;
CREATE SCHEMA kavro_ven;
CREATE SCHEMA kavro_fin;
CREATE SCHEMA kavro_fis;
CREATE SCHEMA kavro_fro;
CREATE SCHEMA kavro_mat;
CREATE SCHEMA kavro_pcp;
CREATE SCHEMA kavro_rh;
CREATE SCHEMA kavro_nfe;

CREATE SCHEMA pkg_erro;
CREATE SCHEMA pkg_kavro;
CREATE SCHEMA pkg_entidade;
CREATE SCHEMA pkg_romaneio;
CREATE SCHEMA pkg_inconsistencia_contabil;
