-- Password-protected enabling of the application role.
--
-- PostgreSQL has no SET ROLE ... IDENTIFIED BY. The role password itself never reaches the
-- server: not in a statement's text, not as a bound value (the client library pastes bound values
-- into the EXECUTE text, which the server log may keep). Instead a challenge and response:
--   * the owner stores, readable by the owner only, a random salt, an iteration count and the
--     verifier H = PBKDF2-HMAC-SHA256(password, salt, iterations, 32 bytes), computed by the
--     client that sets the password;
--   * kavro.desafio_role hands a session a random one-time challenge (with the salt and the
--     iteration count), kept for that backend session only and for a short while;
--   * the client answers HMAC-SHA256(key H, challenge) to kavro.habilita_role, which checks it
--     against the stored verifier, consumes the challenge (right or wrong answer) and only then
--     enables the role. A replayed answer finds no challenge and fails.
-- A refusal rolls its statement back, so a challenge cannot be marked as used by a row alone:
-- each challenge has a counter of its own, a temporary sequence under a random name owned by
-- the owner (callers can neither read nor move it), and a sequence never goes back. The first
-- answer draws 1 from it; every later answer to the same challenge draws more and fails.
-- Every refusal is the same error, naming the role and nothing else.

CREATE TABLE kavro.senha_role (
  role        text PRIMARY KEY,
  sal         bytea   NOT NULL,
  iteracoes   integer NOT NULL,
  verificador bytea   NOT NULL
);
REVOKE ALL ON kavro.senha_role FROM PUBLIC;

-- The open challenge of each backend session (a process id is reused, its start time is not).
CREATE TABLE kavro.desafio_role (
  pid      integer     NOT NULL,
  inicio   timestamptz NOT NULL,
  role     text        NOT NULL,
  desafio  bytea       NOT NULL,
  expira   timestamptz NOT NULL,
  contador text        NOT NULL,  -- the session's temporary sequence counting the answers
  PRIMARY KEY (pid, inicio)
);
REVOKE ALL ON kavro.desafio_role FROM PUBLIC;

-- Iterations handed out for a role without a stored password, so that the answer to an unknown
-- role looks like any other.
CREATE FUNCTION kavro.iteracoes_senha_role_padrao() RETURNS integer
LANGUAGE sql IMMUTABLE
AS $$ SELECT 100000 $$;

-- Stores the installation's role password for kavro_user as its salt and verifier, both given
-- in hexadecimal (run by the owner after loading; the password stays with the client).
CREATE FUNCTION kavro.define_senha_role(p_sal text, p_iteracoes integer, p_verificador text) RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, pg_temp
AS $$
BEGIN
  IF COALESCE(p_verificador, '') = '' THEN
    RAISE EXCEPTION 'senha do papel KAVRO_USER não informada';
  END IF;
  IF p_verificador !~ '^[0-9a-fA-F]{64}$' OR COALESCE(p_sal, '') !~ '^([0-9a-fA-F]{2}){16,}$'
     OR COALESCE(p_iteracoes, 0) < 1000 THEN
    RAISE EXCEPTION 'verificador da senha do papel KAVRO_USER inválido';
  END IF;
  INSERT INTO kavro.senha_role (role, sal, iteracoes, verificador)
  VALUES ('kavro_user', decode(p_sal, 'hex'), p_iteracoes, decode(p_verificador, 'hex'))
  ON CONFLICT (role) DO UPDATE
    SET sal = EXCLUDED.sal, iteracoes = EXCLUDED.iteracoes, verificador = EXCLUDED.verificador;
END
$$;
REVOKE ALL ON FUNCTION kavro.define_senha_role(text, integer, text) FROM PUBLIC;

-- The start time of the calling backend: with its process id, the session's identity.
CREATE FUNCTION kavro.inicio_sessao_role() RETURNS timestamptz
LANGUAGE sql STABLE
SET search_path = pg_catalog, pg_temp
AS $$ SELECT backend_start FROM pg_stat_get_activity(pg_backend_pid()) $$;

-- A new one-time challenge for this session and the given role (any earlier one of the session
-- is dropped), valid for one minute, with the role's salt and iteration count, all in
-- hexadecimal. Runs with the owner's rights: callers never read the stored verifiers.
CREATE FUNCTION kavro.desafio_role(p_role text, OUT sal text, OUT iteracoes integer, OUT desafio text)
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_role     text := lower(btrim(COALESCE(p_role, '')));
  v_desafio  bytea := public.gen_random_bytes(32);
  v_inicio   timestamptz := kavro.inicio_sessao_role();
  v_contador text := 'kavro_desafio_' || encode(public.gen_random_bytes(12), 'hex');
  v_antigo   text;
BEGIN
  SELECT d.contador INTO v_antigo
    FROM kavro.desafio_role d WHERE d.pid = pg_backend_pid() AND d.inicio = v_inicio;
  IF v_antigo IS NOT NULL THEN
    EXECUTE format('DROP SEQUENCE IF EXISTS pg_temp.%I', v_antigo);
  END IF;
  -- Challenges of ended sessions go once expired (their counters went with the sessions).
  DELETE FROM kavro.desafio_role d
   WHERE (d.pid = pg_backend_pid() AND d.inicio = v_inicio) OR d.expira < clock_timestamp();
  EXECUTE format('CREATE TEMPORARY SEQUENCE pg_temp.%I', v_contador);
  INSERT INTO kavro.desafio_role (pid, inicio, role, desafio, expira, contador)
  VALUES (pg_backend_pid(), v_inicio, v_role, v_desafio, clock_timestamp() + interval '1 minute', v_contador);
  SELECT encode(s.sal, 'hex'), s.iteracoes INTO sal, iteracoes
    FROM kavro.senha_role s WHERE s.role = v_role;
  IF NOT FOUND THEN
    sal := encode(public.gen_random_bytes(16), 'hex');
    iteracoes := kavro.iteracoes_senha_role_padrao();
  END IF;
  desafio := encode(v_desafio, 'hex');
END
$$;

-- Equal byte strings, compared over their whole length whatever byte differs first.
CREATE FUNCTION kavro.iguais_tempo_constante(a bytea, b bytea) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_diferenca integer := 0;
BEGIN
  IF a IS NULL OR b IS NULL OR length(a) <> length(b) THEN
    RETURN false;
  END IF;
  FOR i IN 0 .. length(a) - 1 LOOP
    v_diferenca := v_diferenca | (get_byte(a, i) # get_byte(b, i));
  END LOOP;
  RETURN v_diferenca = 0;
END
$$;

-- True when the answer (hexadecimal) is HMAC-SHA256(stored verifier, this session's open
-- challenge for the role) and the challenge has not expired. The challenge is consumed whatever
-- the outcome. Runs with the owner's rights, so callers check an answer without reading the
-- verifiers or the challenges.
CREATE FUNCTION kavro.confere_resposta_role(p_role text, p_resposta text) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  v_desafio     kavro.desafio_role;
  v_contador    regclass;
  v_verificador bytea;
BEGIN
  DELETE FROM kavro.desafio_role d
   WHERE d.pid = pg_backend_pid() AND d.inicio = kavro.inicio_sessao_role()
  RETURNING * INTO v_desafio;
  IF NOT FOUND THEN
    RETURN false;
  END IF;
  v_contador := to_regclass(format('pg_temp.%I', v_desafio.contador));
  -- Drawn before anything else can fail: this answer counts even when its statement is undone.
  IF v_contador IS NULL OR nextval(v_contador) <> 1 THEN
    RETURN false;
  END IF;
  -- Gone with the challenge; when a refusal undoes this, the counter comes back already drawn.
  EXECUTE format('DROP SEQUENCE %s', v_contador);
  IF v_desafio.role <> p_role OR v_desafio.expira < clock_timestamp()
     OR COALESCE(p_resposta, '') !~ '^[0-9a-fA-F]{64}$' THEN
    RETURN false;
  END IF;
  SELECT s.verificador INTO v_verificador FROM kavro.senha_role s WHERE s.role = p_role;
  IF v_verificador IS NULL THEN
    RETURN false;
  END IF;
  RETURN kavro.iguais_tempo_constante(public.hmac(v_desafio.desafio, v_verificador, 'sha256'),
                                      decode(p_resposta, 'hex'));
END
$$;

-- Stands for SET ROLE <role> IDENTIFIED BY <password>, the password proven by the answer to
-- this session's challenge (kavro.desafio_role). The role is switched here and not in the
-- checking function, because PostgreSQL refuses to set the role inside a security-definer
-- function.
CREATE FUNCTION kavro.habilita_role(p_role text, p_resposta text) RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_role text := lower(btrim(COALESCE(p_role, '')));
BEGIN
  IF NOT kavro.confere_resposta_role(v_role, p_resposta) THEN
    RAISE EXCEPTION 'senha inválida para o papel %', upper(v_role)
      USING ERRCODE = 'invalid_password';
  END IF;
  PERFORM set_config('role', v_role, false);
END
$$;
