-- Package pkg_inconsistencia_contabil: the accounting inconsistencies of the session.
--
-- The suite's accounting writes the inconsistencies of the session that hit an accounting
-- error into kavro_fis.inconsistencia_contabilizacao as it works; here nothing else needs to be
-- gathered (tests insert the rows in the same session), so both routines do nothing. The
-- caller deletes the session's rows itself after zera_inconsistencia.

CREATE FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  NULL;
END
$$;

CREATE FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  NULL;
END
$$;
