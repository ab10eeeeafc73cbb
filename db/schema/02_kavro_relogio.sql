-- The server clock.
--
-- Every SYSDATE of the suite's SQL maps to kavro.sysdate(): the server's wall-clock time to the
-- second, local time without a zone (like an Oracle DATE), shifted by a settable offset so that
-- tests can move the server's day without touching the machine's clock. The offset is global
-- (a table, not a session setting), so every session and the library see the same time.

CREATE TABLE kavro.relogio_servidor (
  unica        boolean  PRIMARY KEY DEFAULT true CHECK (unica),  -- keeps the table at one row
  deslocamento interval NOT NULL DEFAULT interval '0'
);
INSERT INTO kavro.relogio_servidor (deslocamento) VALUES (interval '0');

-- STABLE rather than VOLATILE, so that conditions such as DATA >= kavro.sysdate() - 1 can use
-- an index (the value is then taken once for the scan).
CREATE FUNCTION kavro.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE PARALLEL SAFE
AS $$
  SELECT date_trunc('second', clock_timestamp()::timestamp
           + COALESCE((SELECT r.deslocamento FROM kavro.relogio_servidor r), interval '0'))::timestamp(0)
$$;

COMMENT ON FUNCTION kavro.sysdate() IS
  'Server date and time to the second plus the offset of kavro.relogio_servidor; stands for SYSDATE.';

-- Moves the server clock by the given offset (0 puts it back). Owner only: the clock is shared.
CREATE FUNCTION kavro.define_deslocamento_relogio(p_deslocamento interval) RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  IF p_deslocamento IS NULL THEN
    RAISE EXCEPTION 'deslocamento do relógio não informado';
  END IF;
  UPDATE kavro.relogio_servidor SET deslocamento = p_deslocamento;
END
$$;
