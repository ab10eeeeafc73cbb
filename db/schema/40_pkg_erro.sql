-- Package pkg_erro: the user-facing text of a raw error message.
--
-- The exception dialog passes whatever text the error carried: a server message as libpq
-- formats it ("ERROR:  ...\nDETAIL:  ..."), the same with the database driver's additions
-- (the SQLSTATE in parentheses and "QPSQL: ..." driver text), a lost-connection text from the
-- client library, or a message of the plug-in itself. Errors a user meets in daily work become
-- short Portuguese texts; any other message (web-service errors included, so only the client
-- library's own wording counts as a lost database connection) comes back without the driver's prefixes and the
-- detail lines. The server may speak English or Portuguese, so both wordings are recognised,
-- and the SQLSTATE is used when the driver appended it.

-- SQLSTATE appended by the driver at the end of the message ("... (23505) QPSQL: ..."), or NULL.
CREATE FUNCTION pkg_erro.codigo_sqlstate(p_mensagem text) RETURNS text
LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$
  SELECT (regexp_match(p_mensagem, '\(([0-9A-Z]{5})\)(\s+QPSQL:[^\n]*)?\s*$'))[1]
$$;

-- The message without the driver's prefixes, its SQLSTATE and driver text, and without the
-- DETAIL/HINT/CONTEXT/... lines that follow the primary message.
CREATE FUNCTION pkg_erro.mensagem_principal(p_mensagem text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
  v_texto  text;
  v_linha  text;
  v_linhas text[] := '{}';
BEGIN
  v_texto := regexp_replace(p_mensagem, '\s*\([0-9A-Z]{5}\)(\s+QPSQL:[^\n]*)?\s*$', '');
  v_texto := regexp_replace(v_texto, '\s*QPSQL:[^\n]*$', '');
  FOREACH v_linha IN ARRAY regexp_split_to_array(v_texto, '\r?\n') LOOP
    EXIT WHEN v_linha ~* '^\s*(DETAIL|HINT|CONTEXT|QUERY|STATEMENT|LOCATION|LINE [0-9]+|DETALHE|DICA|CONTEXTO|CONSULTA|COMANDO|LOCAL|LINHA [0-9]+)\s*:';
    v_linhas := v_linhas || regexp_replace(v_linha, '^\s*(ERROR|ERRO|FATAL|PANIC)\s*:\s*', '');
  END LOOP;
  RETURN btrim(array_to_string(v_linhas, E'\n'), E' \t\r\n');
END
$$;

CREATE FUNCTION pkg_erro.mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE plpgsql IMMUTABLE PARALLEL SAFE
AS $$
DECLARE
  v_bruta     text := COALESCE(p_mensagem, '');
  v_minuscula text := lower(COALESCE(p_mensagem, ''));
  v_codigo    text := pkg_erro.codigo_sqlstate(COALESCE(p_mensagem, ''));
  v_nome      text;
  v_principal text;
BEGIN
  IF btrim(v_bruta, E' \t\r\n') = '' THEN
    RETURN 'Erro sem descrição.';
  END IF;

  IF v_codigo LIKE '08%' OR v_codigo IN ('57P01', '57P02', '57P03')
     OR v_minuscula ~ ('server closed the connection|no connection to the server|terminating connection'
                       '|connection to server (on socket|at) [^\n]*failed|could not connect to server'
                       '|could not send data to server|could not receive data from server'
                       '|lost synchronization with server|servidor fechou a conex|sem conex(ã|a)o com o servidor'
                       '|terminando conex|n(ã|a)o p(ô|o)de conectar ao servidor') THEN
    RETURN 'Conexão com o banco de dados perdida ou indisponível.';
  END IF;

  IF v_codigo = '23505'
     OR v_minuscula ~ ('duplicate key value violates unique constraint|viola (a )?restri(ç|c)(ã|a)o de unicidade') THEN
    RETURN 'Registro já existe (chave duplicada).';
  END IF;

  IF v_codigo = '23503'
     OR v_minuscula ~ ('violates foreign key constraint|viola (a )?restri(ç|c)(ã|a)o de chave estrangeira') THEN
    IF v_minuscula ~ ('update or delete on table|is still referenced'
                      '|atualiza(ç|c)(ã|a)o ou exclus(ã|a)o em tabela|ainda (é|e) referenciad') THEN
      RETURN 'Registro não pode ser excluído ou alterado: existem registros que dependem dele.';
    END IF;
    RETURN 'Registro referenciado não existe.';
  END IF;

  IF v_codigo = '23502'
     OR v_minuscula ~ ('violates not-null constraint|viola (a )?restri(ç|c)(ã|a)o de n(ã|a)o-nulo') THEN
    v_nome := (regexp_match(v_bruta, '(?:null value in column|valor nulo na coluna) "([^"]+)"', 'i'))[1];
    IF v_nome IS NULL THEN
      RETURN 'Campo obrigatório não preenchido.';
    END IF;
    RETURN 'Campo obrigatório não preenchido: ' || upper(v_nome) || '.';
  END IF;

  IF v_codigo = '23514'
     OR v_minuscula ~ ('violates check constraint|viola (a )?restri(ç|c)(ã|a)o de verifica(ç|c)(ã|a)o') THEN
    v_nome := (regexp_match(v_bruta, '(?:check constraint|restri[çc][ãa]o de verifica[çc][ãa]o) "([^"]+)"', 'i'))[1];
    IF v_nome IS NULL THEN
      RETURN 'Valor não permitido para o campo.';
    END IF;
    RETURN 'Valor não permitido para o campo (regra ' || upper(v_nome) || ').';
  END IF;

  IF v_codigo = '22001'
     OR v_minuscula ~ ('value too long for type|valor (é|e) muito longo para tipo') THEN
    v_nome := (regexp_match(v_bruta, '(?:value too long for type|muito longo para tipo)[^\n(]*\((\d+)\)', 'i'))[1];
    IF v_nome IS NULL THEN
      RETURN 'Texto maior que o tamanho do campo.';
    END IF;
    RETURN 'Texto maior que o tamanho do campo (máximo de ' || v_nome || ' caracteres).';
  END IF;

  IF v_codigo = '42501'
     OR v_minuscula ~ ('permission denied|must be owner of|permiss(ã|a)o negada|deve ser (o )?dono') THEN
    RETURN 'Sem permissão para esta operação no banco de dados.';
  END IF;

  v_principal := pkg_erro.mensagem_principal(v_bruta);
  IF v_principal = '' THEN
    RETURN btrim(v_bruta, E' \t\r\n');
  END IF;
  IF v_principal = btrim(v_bruta, E' \t\r\n') THEN
    RETURN v_bruta;  -- nothing to strip: the message as it came
  END IF;
  RETURN v_principal;
END
$$;

COMMENT ON FUNCTION pkg_erro.mensagem_erro(text) IS
  'User-facing Portuguese text of a raw error message; never NULL.';
