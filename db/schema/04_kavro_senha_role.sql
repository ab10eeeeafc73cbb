-- Password-protected enabling of the application role.
--
-- PostgreSQL has no SET ROLE ... IDENTIFIED BY. The role's password is kept here as a bcrypt
-- hash that only the owner can read; kavro.habilita_role checks a password against it and only
-- then enables the role for the session. A wrong password fails, and the password is never
-- written into a message or a table.

CREATE TABLE kavro.senha_role (
  role text PRIMARY KEY,
  hash text NOT NULL
);
REVOKE ALL ON kavro.senha_role FROM PUBLIC;

-- Stores the installation's role password for kavro_user (run by the owner after loading).
CREATE FUNCTION kavro.define_senha_role(p_senha text) RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF p_senha IS NULL OR p_senha = '' THEN
    RAISE EXCEPTION 'senha do papel KAVRO_USER não informada';
  END IF;
  INSERT INTO kavro.senha_role (role, hash)
  VALUES ('kavro_user', public.crypt(p_senha, public.gen_salt('bf')))
  ON CONFLICT (role) DO UPDATE SET hash = EXCLUDED.hash;
END
$$;
REVOKE ALL ON FUNCTION kavro.define_senha_role(text) FROM PUBLIC;

-- True when the password matches the stored hash of the role. Runs with the owner's rights,
-- so callers can check a password without reading the hashes.
CREATE FUNCTION kavro.confere_senha_role(p_role text, p_senha text) RETURNS boolean
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT COALESCE((SELECT s.hash = public.crypt(p_senha, s.hash)
                     FROM kavro.senha_role s
                    WHERE s.role = p_role), false)
$$;

-- Stands for SET ROLE <role> IDENTIFIED BY <password>. The role is switched here and not in the
-- checking function, because PostgreSQL refuses to set the role inside a security-definer
-- function. Bind the password as a parameter, never paste it into the statement text.
CREATE FUNCTION kavro.habilita_role(p_role text, p_senha text) RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_role text := lower(btrim(COALESCE(p_role, '')));
BEGIN
  IF p_senha IS NULL OR NOT kavro.confere_senha_role(v_role, p_senha) THEN
    RAISE EXCEPTION 'senha inválida para o papel %', upper(v_role)
      USING ERRCODE = 'invalid_password';
  END IF;
  PERFORM set_config('role', v_role, false);
END
$$;
