-- Clean-up of the session-private tables: the rows of sessions that have ended.
--
-- A session's rows are no use once it is gone (no later session has its identity), yet the
-- base tables would keep them for ever. The routines run with their owner's rights: the
-- application role may neither reach the base tables nor read other sessions' start times.
-- The owner must be able to read every session's start time (a superuser, or a member of
-- pg_read_all_stats); where it cannot, a session with the same process id counts as alive,
-- so a live session's rows are never taken for an ended one's.

-- Every session alive now: its process id and its identity as kavro.sessao_atual() builds it
-- (NULL when its start time cannot be read).
CREATE FUNCTION kavro.sessoes_vivas() RETURNS TABLE (pid text, sessao text)
LANGUAGE sql STABLE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
  SELECT a.pid::text,
         a.pid::text || '.' || to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS')
    FROM pg_catalog.pg_stat_get_activity(NULL) a
$$;

COMMENT ON FUNCTION kavro.sessoes_vivas() IS
  'Process id and identity (as kavro.sessao_atual() gives it) of every session alive now.';

-- Deletes the rows of ended sessions from the three session-private base tables; returns how
-- many rows went. A live session's rows (this one's and every other's) stay.
CREATE FUNCTION kavro.limpa_sessoes_encerradas() RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
DECLARE
  n integer;
  total integer := 0;
BEGIN
  DELETE FROM kavro.kavro_session_dados d
   WHERE NOT EXISTS (SELECT 1 FROM kavro.sessoes_vivas() v
                      WHERE v.pid = split_part(d.sessao, '.', 1) AND (v.sessao IS NULL OR v.sessao = d.sessao));
  GET DIAGNOSTICS n = ROW_COUNT;
  total := total + n;
  DELETE FROM kavro.clausula_in_dados d
   WHERE NOT EXISTS (SELECT 1 FROM kavro.sessoes_vivas() v
                      WHERE v.pid = split_part(d.sessao, '.', 1) AND (v.sessao IS NULL OR v.sessao = d.sessao));
  GET DIAGNOSTICS n = ROW_COUNT;
  total := total + n;
  DELETE FROM kavro_fis.inconsistencia_contabilizacao_dados d
   WHERE NOT EXISTS (SELECT 1 FROM kavro.sessoes_vivas() v
                      WHERE v.pid = split_part(d.sessao, '.', 1) AND (v.sessao IS NULL OR v.sessao = d.sessao));
  GET DIAGNOSTICS n = ROW_COUNT;
  total := total + n;
  RETURN total;
END
$$;

COMMENT ON FUNCTION kavro.limpa_sessoes_encerradas() IS
  'Removes the session-private rows of sessions that no longer exist; returns how many.';
