-- Identity of the current database session, for the session-private tables.
--
-- A backend's process id alone is reused by later sessions, so it is paired with the backend's
-- start time (to the microsecond): the pair is unique for the life of the session and never
-- given to another one. pg_stat_get_activity(pid) reads only this backend's entry, which every
-- role may see.
CREATE FUNCTION kavro.sessao_atual() RETURNS text
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT pg_backend_pid()::text || '.' ||
         to_char(a.backend_start AT TIME ZONE 'UTC', 'YYYYMMDDHH24MISSUS')
    FROM pg_catalog.pg_stat_get_activity(pg_backend_pid()) a
$$;

COMMENT ON FUNCTION kavro.sessao_atual() IS
  'Identity of the current session (process id and start time); unique and never reused.';
