-- A list of numbers put into the session's key list in one statement. Inserted through the view,
-- each row gets its session from the base table's default, kavro.sessao_atual(), worked out once
-- per row (a look-up in the server's activity table): an export of ten thousand orders spent most
-- of its key list's time there. Here the session is worked out once for the statement. Runs with
-- the owner's rights, since the application reaches the base table only through the view; it
-- writes the calling session's rows only.
CREATE FUNCTION kavro.insere_clausula_in_numeros(p_chave integer, p_numeros numeric[]) RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER
SET search_path = pg_catalog, pg_temp
AS $$
  INSERT INTO kavro.clausula_in_dados (sessao, chave, numero)
  SELECT (SELECT kavro.sessao_atual()), p_chave, n
    FROM unnest(p_numeros) AS n
$$;

COMMENT ON FUNCTION kavro.insere_clausula_in_numeros(integer, numeric[]) IS
  'Adds the numbers, in their order, to the key list p_chave of the calling session.';
