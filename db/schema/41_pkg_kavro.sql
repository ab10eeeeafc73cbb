-- Package pkg_kavro: the session's current company.
--
-- Kept as a session setting (kavro.empresa), so each session has its own value for as long as
-- it lives. Like every setting, a value set inside a transaction that is rolled back goes back
-- to the previous one.

CREATE FUNCTION pkg_kavro.set_empresa(p_empresa numeric) RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  -- The caller binds the code as a floating-point number: keep the whole company code.
  PERFORM set_config('kavro.empresa', COALESCE(round(p_empresa)::integer::text, ''), false);
END
$$;

-- The code last set in this session; NULL when none was set.
CREATE FUNCTION pkg_kavro.get_empresa() RETURNS integer
LANGUAGE sql STABLE
AS $$
  SELECT NULLIF(current_setting('kavro.empresa', true), '')::integer
$$;
