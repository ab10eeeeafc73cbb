-- Routines of schema kavro_fro.

-- Description of a vehicle: its denomination (else its model) and its plate, e.g.
-- "TRUCK BAU - ABC1D23". NULL for an unknown vehicle.
CREATE FUNCTION kavro_fro.descricao_equipamento(p_codigo_equipamento numeric) RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT NULLIF(concat_ws(' - ', COALESCE(d.descricao, m.descricao), e.numero_placa), '')
    FROM kavro_fro.equipamento e
    LEFT JOIN kavro_fro.denominacao d ON d.codigo_denominacao = e.codigo_denominacao
    LEFT JOIN kavro_fro.modelo m ON m.codigo_modelo = e.codigo_modelo
   WHERE e.codigo_equipamento = p_codigo_equipamento
$$;
