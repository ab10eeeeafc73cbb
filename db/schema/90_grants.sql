-- Rights of the suite's application role. The login roles of the host and the tests are
-- members of kavro_user and work with these rights.

GRANT USAGE ON SCHEMA kavro, kavro_ven, kavro_fin, kavro_fis, kavro_fro, kavro_mat, kavro_pcp,
                      kavro_rh, kavro_nfe,
                      pkg_erro, pkg_kavro, pkg_entidade, pkg_romaneio, pkg_inconsistencia_contabil
  TO kavro_user;

GRANT SELECT, INSERT, UPDATE, DELETE
  ON ALL TABLES IN SCHEMA kavro, kavro_ven, kavro_fin, kavro_fis, kavro_fro, kavro_mat, kavro_pcp,
                          kavro_rh, kavro_nfe
  TO kavro_user;

-- Session-private rows are reached through their views only; the base tables hold every
-- session's rows.
REVOKE ALL ON kavro.kavro_session_dados, kavro.clausula_in_dados,
              kavro_fis.inconsistencia_contabilizacao_dados
  FROM kavro_user;

-- The role password's verifier and the sessions' open challenges are the owner's alone.
REVOKE ALL ON kavro.senha_role, kavro.desafio_role FROM kavro_user;

-- The server clock and the test switch of the route-plan undo are shared by every session:
-- readable by the application, changed by the owner only.
REVOKE INSERT, UPDATE, DELETE ON kavro.relogio_servidor, kavro_ven.desfazer_roteirizados_teste
  FROM kavro_user;

GRANT USAGE, SELECT
  ON ALL SEQUENCES IN SCHEMA kavro_ven, kavro_fin, kavro_fro, kavro_mat
  TO kavro_user;

REVOKE EXECUTE
  ON ALL FUNCTIONS IN SCHEMA kavro, kavro_ven, kavro_fin, kavro_fis, kavro_fro, kavro_mat, kavro_pcp,
                             kavro_rh, kavro_nfe,
                             pkg_erro, pkg_kavro, pkg_entidade, pkg_romaneio, pkg_inconsistencia_contabil
  FROM PUBLIC;
GRANT EXECUTE
  ON ALL FUNCTIONS IN SCHEMA kavro, kavro_ven, kavro_fin, kavro_fis, kavro_fro, kavro_mat, kavro_pcp,
                             kavro_rh, kavro_nfe,
                             pkg_erro, pkg_kavro, pkg_entidade, pkg_romaneio, pkg_inconsistencia_contabil
  TO kavro_user;

-- Other sessions' identities are read by the clean-up of ended sessions alone.
REVOKE EXECUTE ON FUNCTION kavro.sessoes_vivas() FROM kavro_user;

-- Owner only: setting the role password and moving the shared server clock.
REVOKE EXECUTE ON FUNCTION kavro.define_senha_role(text, integer, text),
                           kavro.define_deslocamento_relogio(interval)
  FROM kavro_user;
