-- Routines of schema kavro used by the plug-in.

-- Session formats. Nothing to do here: the database driver needs the ISO date style it sets
-- itself, and the plug-in formats dates and numbers on its side with fixed Brazilian rules.
CREATE FUNCTION kavro.set_nls_parameters() RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  NULL;
END
$$;

-- Only the digits 0-9 of the text, in order; NULL for NULL.
CREATE FUNCTION kavro.so_numero(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
  SELECT regexp_replace(p_texto, '[^0-9]', '', 'g')
$$;

-- 1 when the session's login user may work with the company, else 0. Keyed on session_user,
-- so enabling the application role (which changes current_user) keeps the user's companies.
CREATE FUNCTION kavro.permissao_empresa(p_codigo_empresa numeric) RETURNS integer
LANGUAGE sql STABLE
AS $$
  SELECT CASE WHEN EXISTS (SELECT 1
                             FROM kavro.usuario_empresa u
                            WHERE lower(u.usuario) = lower(session_user)
                              AND u.codigo_empresa = p_codigo_empresa)
              THEN 1 ELSE 0 END
$$;
