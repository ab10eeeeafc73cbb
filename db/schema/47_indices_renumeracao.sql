-- Indexes for the renumbering that ends a route import (pkg_romaneio.ajusta_sequencia_pedidos),
-- run once for each of the import's load lists: without them each run scans every order (its
-- load-list number arrives as numeric) and walks the plan orders of every import, so an import
-- of many routes grows with the square of its orders.

-- The orders of a load list, looked up by the numeric the routine receives.
CREATE INDEX pedido_sequencial_romaneio_numerico ON kavro_ven.pedido ((sequencial_romaneio::numeric));

-- An order's latest plan-order row, read newest first straight from the index.
CREATE INDEX retorno_roteirizador_pedido_pedido_recente
  ON kavro_ven.retorno_roteirizador_pedido (sequencial_pedido, id_retorno_roteirizador_pedido);
