-- The tax-registry check on the demo: a category that asks for it, given to the pending orders of
-- companies 1 and 2 whose customers the simulator's registry answers for (an enabled, a blocked,
-- a several-registration and a not-consulted company customer), to another company customer it
-- does not know and to a private person (enabled without a query). Ticking any of them and
-- pressing "&Gerar" opens "Consulta Cliente Sefaz" before the export.
INSERT INTO kavro_ven.categoria_pedido (id_categoria_pedido, consulta_sit_cliente_sefaz) VALUES (4, 1);

UPDATE kavro_ven.pedido
   SET id_categoria_pedido = 4
 WHERE codigo_empresa IN (1, 2)
   AND fechado = 1
   AND situacao = 'L'
   AND situacao_sintegra IS NULL
   AND codigo_cliente IN (101, 104, 113, 114, 105, 111);
