#pragma once

namespace kavro::monitoring {

// The load list's monitoring status and its risk-management request "number/year", split the
// way the suite's database splits it: the number is the text before the first "/" (none without
// one), the year the text after it (the whole text without one); an empty text is no value.
// Read by the validation and by the ApisulLog handlers, which run without it.
inline constexpr const char* kSqlStatusRomaneio =
    "SELECT COALESCE(r.status_monitoramento, 0) AS status_monitoramento, "
    "CASE WHEN strpos(s.smp, '/') > 0 THEN NULLIF(substr(s.smp, 1, strpos(s.smp, '/') - 1), '') END AS numerosmp, "
    "CASE WHEN strpos(s.smp, '/') > 0 THEN NULLIF(substr(s.smp, strpos(s.smp, '/') + 1), '') ELSE s.smp END "
    "AS anosmp "
    "FROM kavro_ven.romaneio r CROSS JOIN LATERAL (SELECT NULLIF(r.id_integracao_apisul, '') AS smp) s "
    "WHERE r.codigo_empresa = :codigo_empresa AND r.sequencial_romaneio = :sequencial_romaneio";

}  // namespace kavro::monitoring
