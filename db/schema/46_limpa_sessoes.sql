-- Clean-up of the session-private tables: the rows of sessions that have ended.
--
-- A session's rows are no use once it is gone (no later session has its identity), yet the
-- base tables would keep them for ever. The routine runs with its owner's rights: the
-- application role may neither reach the base tables nor read other sessions' start times.

-- The identities of every session alive now, built as kavro.sessao_atual() builds its own.
CREATE FUNCTION kavro.sessoes_vivas() RETURNS SETOF text
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT a.pid::text || '.' ||
         to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS')
    FROM pg_catalog.pg_stat_get_activity(NULL) a
   WHERE a.backend_start IS NOT NULL
$$;

COMMENT ON FUNCTION kavro.sessoes_vivas() IS
  'Identities (as kavro.sessao_atual() gives them) of every session alive now.';

-- Deletes the rows of ended sessions from the three session-private base tables; returns how
-- many rows went. A live session's rows (this one's and every other's) stay.
CREATE FUNCTION kavro.limpa_sessoes_encerradas() RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  vivas text[];
  n integer;
  total integer := 0;
BEGIN
  vivas := ARRAY(SELECT kavro.sessoes_vivas());
  DELETE FROM kavro.kavro_session_dados WHERE sessao <> ALL (vivas);
  GET DIAGNOSTICS n = ROW_COUNT;
  total := total + n;
  DELETE FROM kavro.clausula_in_dados WHERE sessao <> ALL (vivas);
  GET DIAGNOSTICS n = ROW_COUNT;
  total := total + n;
  DELETE FROM kavro_fis.inconsistencia_contabilizacao_dados WHERE sessao <> ALL (vivas);
  GET DIAGNOSTICS n = ROW_COUNT;
  total := total + n;
  RETURN total;
END
$$;

COMMENT ON FUNCTION kavro.limpa_sessoes_encerradas() IS
  'Removes the session-private rows of sessions that no longer exist; returns how many.';
