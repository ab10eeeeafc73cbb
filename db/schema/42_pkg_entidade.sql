-- Package pkg_entidade: entity data used by the order lists.

-- A telephone text of the entity (the second argument, a telephone kind, is always NULL and
-- not used). NULL when the entity or its telephone is unknown.
CREATE FUNCTION pkg_entidade.telefone_entidade(p_id_entidade numeric, p_tipo text) RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT e.telefone FROM kavro_ven.entidade e WHERE e.id_entidade = p_id_entidade
$$;
