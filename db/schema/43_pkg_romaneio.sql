-- Package pkg_romaneio: load lists of the imported route plans.

-- Test switch of desfazer_roteirizados: with RECUSAR true every undo is refused with MOTIVO
-- (or a standard text), so tests can drive both outcomes. One row, written by the owner.
CREATE TABLE kavro_ven.desfazer_roteirizados_teste (
  unica   boolean PRIMARY KEY DEFAULT true CHECK (unica),  -- keeps the table at one row
  recusar boolean NOT NULL DEFAULT false,
  motivo  text
);
INSERT INTO kavro_ven.desfazer_roteirizados_teste (recusar) VALUES (false);

-- Numbers the load list's orders 1..n (ORDEM_CARREGAMENTO and ORDEM_ENTREGA) in the loading
-- order of their latest route plan; orders without one follow, in their current order.
CREATE FUNCTION pkg_romaneio.ajusta_sequencia_pedidos(p_sequencial_romaneio numeric) RETURNS void
LANGUAGE sql
AS $$
  WITH ordem AS (
    SELECT p.sequencial_pedido,
           row_number() OVER (ORDER BY plano.ordem_carregamento NULLS LAST,
                                       p.ordem_carregamento NULLS LAST,
                                       p.sequencial_pedido) AS posicao
      FROM kavro_ven.pedido p
      LEFT JOIN LATERAL (SELECT r.ordem_carregamento
                           FROM kavro_ven.retorno_roteirizador_pedido r
                          WHERE r.sequencial_pedido = p.sequencial_pedido
                          ORDER BY r.id_retorno_roteirizador_pedido DESC
                          LIMIT 1) plano ON true
     WHERE p.sequencial_romaneio = p_sequencial_romaneio
  )
  UPDATE kavro_ven.pedido p
     SET ordem_carregamento = o.posicao,
         ordem_entrega      = o.posicao
    FROM ordem o
   WHERE p.sequencial_pedido = o.sequencial_pedido
$$;

-- The load lists a route plan created: those of its orders, and those that name the plan.
CREATE FUNCTION pkg_romaneio.romaneios_do_plano(p_id_retorno_roteirizador bigint) RETURNS bigint[]
LANGUAGE sql STABLE
AS $$
  SELECT COALESCE(array_agg(DISTINCT x.sequencial_romaneio ORDER BY x.sequencial_romaneio), '{}')
    FROM (SELECT p.sequencial_romaneio
            FROM kavro_ven.retorno_roteirizador_pedido r
            JOIN kavro_ven.pedido p ON p.sequencial_pedido = r.sequencial_pedido
           WHERE r.id_retorno_roteirizador = p_id_retorno_roteirizador
             AND p.sequencial_romaneio IS NOT NULL
          UNION
          SELECT ro.sequencial_romaneio
            FROM kavro_ven.romaneio ro
           WHERE ro.id_retorno_roteirizador = p_id_retorno_roteirizador) x
$$;

-- Why the load lists cannot be undone, or NULL when they can: loading has started (the load
-- list is in shipping or shipped, or items of its orders have loading lots) or invoices exist.
CREATE FUNCTION pkg_romaneio.motivo_recusa(p_romaneios bigint[]) RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT COALESCE(
    (SELECT 'Carregamento já iniciado no romaneio '
            || string_agg(ro.sequencial_romaneio::text, ', ' ORDER BY ro.sequencial_romaneio) || '.'
       FROM kavro_ven.romaneio ro
      WHERE ro.sequencial_romaneio = ANY (p_romaneios)
        AND (COALESCE(ro.em_expedicao, 0) <> 0
             OR COALESCE(ro.expedido, 0) <> 0
             OR EXISTS (SELECT 1
                          FROM kavro_ven.pedido p
                          JOIN kavro_ven.item_pedido i ON i.sequencial_pedido = p.sequencial_pedido
                          JOIN kavro_ven.item_pedido_lote l ON l.sequencial_item_pedido = i.sequencial_item_pedido
                         WHERE p.sequencial_romaneio = ro.sequencial_romaneio))
     HAVING count(*) > 0),
    (SELECT 'Romaneio '
            || string_agg(DISTINCT n.sequencial_romaneio::text, ', ') || ' já possui nota fiscal de saída.'
       FROM kavro_mat.nota_saida n
      WHERE n.sequencial_romaneio = ANY (p_romaneios)
     HAVING count(*) > 0))
$$;

-- Removes the plan: its orders leave the load lists, the load lists (with their toll
-- expenses), the plan's order rows and the plan itself are deleted.
CREATE FUNCTION pkg_romaneio.apaga_plano(p_id_retorno_roteirizador bigint, p_romaneios bigint[]) RETURNS void
LANGUAGE plpgsql
AS $$
BEGIN
  UPDATE kavro_ven.pedido
     SET sequencial_romaneio       = NULL,
         usuario_inclusao_romaneio = NULL,
         data_inclusao_romaneio    = NULL,
         ordem_carregamento        = NULL,
         ordem_entrega             = NULL
   WHERE sequencial_romaneio = ANY (p_romaneios);
  DELETE FROM kavro_fro.item_lancamento_despesa i
   USING kavro_fro.lancamento_despesa l
   WHERE i.sequencial_controle = l.sequencial_controle
     AND l.sequencial_romaneio = ANY (p_romaneios);
  DELETE FROM kavro_fro.lancamento_despesa WHERE sequencial_romaneio = ANY (p_romaneios);
  DELETE FROM kavro_ven.retorno_roteirizador_pedido WHERE id_retorno_roteirizador = p_id_retorno_roteirizador;
  DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio = ANY (p_romaneios);
  DELETE FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = p_id_retorno_roteirizador;
END
$$;

-- Undoes an imported route plan. Undone: the plan's row is gone. Refused: the row stays with the
-- reason in INCONSISTENCIAS. A failure while deleting is a refusal too (its reason is the
-- database's message), so the caller, which ignores errors, always finds the plan either gone
-- or explained. An unknown plan is left alone.
CREATE FUNCTION pkg_romaneio.desfazer_roteirizados(p_id_retorno_roteirizador numeric) RETURNS void
LANGUAGE plpgsql
AS $$
DECLARE
  v_id        bigint := p_id_retorno_roteirizador;
  v_romaneios bigint[];
  v_motivo    text;
BEGIN
  PERFORM 1 FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = v_id FOR UPDATE;
  IF NOT FOUND THEN
    RETURN;
  END IF;

  SELECT CASE WHEN t.recusar THEN COALESCE(NULLIF(t.motivo, ''), 'Desfazer rota recusado.') END
    INTO v_motivo
    FROM kavro_ven.desfazer_roteirizados_teste t;

  IF v_motivo IS NULL THEN
    v_romaneios := pkg_romaneio.romaneios_do_plano(v_id);
    v_motivo := pkg_romaneio.motivo_recusa(v_romaneios);
  END IF;

  IF v_motivo IS NULL THEN
    BEGIN
      PERFORM pkg_romaneio.apaga_plano(v_id, v_romaneios);
      RETURN;
    EXCEPTION WHEN OTHERS THEN
      v_motivo := 'Não foi possível desfazer a rota: ' || SQLERRM;
    END;
  END IF;

  UPDATE kavro_ven.retorno_roteirizador
     SET inconsistencias = v_motivo
   WHERE id_retorno_roteirizador = v_id;
END
$$;
