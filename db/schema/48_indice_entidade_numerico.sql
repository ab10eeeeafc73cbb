-- Index for the entity's telephone (pkg_entidade.telefone_entidade), read twice for every row of
-- the order lists and of the Ravex customer send: the routine receives the entity as numeric, so
-- without it each call scans every entity, and a list of thousands of orders over some thousands
-- of entities takes seconds.

-- The entity looked up by the numeric the routine receives.
CREATE INDEX entidade_id_entidade_numerico ON kavro_ven.entidade ((id_entidade::numeric));
