-- NF-e parameters of every demo company: the registry query goes through the document manager's
-- API (MENSAGEIRO 'M') of the demo's simulator on the loopback interface. EDOC_PORTA '0' is a
-- placeholder: the run command writes the simulator's port into it. The group, user and password
-- are fictitious.
INSERT INTO kavro_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha,
    mensageiro, caminho_certificado, senha_certificado)
SELECT e.codigo_empresa, 'http://127.0.0.1', '0', 'DEMO' || lpad(e.codigo_empresa::text, 2, '0'),
       'edoc.demo', 'Demo-Edoc-' || e.codigo_empresa || '-Ficticia', 'M', NULL, NULL
  FROM kavro_fis.empresa e
 WHERE NOT EXISTS (SELECT 1 FROM kavro_nfe.parametros p WHERE p.codigo_empresa = e.codigo_empresa);

-- The simulator's reply files (db/demo/sefaz/<CNPJ digits>.xml) answer for these customers:
--   101 (company 1) 17.111.357/0001-40: one registration, enabled
--   104 (company 1) 38.120.444/0001-33: one registration, not enabled
--   113 (company 2) 01.147.705/0001-07: several registrations; the customer's own is enabled
--   114 (company 2) 08.150.734/0001-69: the manager's error text (no usable answer)
-- any other CNPJ: the registry's "not registered" rejection.
