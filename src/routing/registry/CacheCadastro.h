#pragma once
#include <QString>
#include <optional>

namespace kavro::routing {

// The one-day cache of registry replies (KAVRO.CACHE_CADASTRO), by CNPJ and state as queried.
// Its times follow the server clock.

// The reply cached in the last 24 hours for this CNPJ and state, if any.
std::optional<QString> leCacheCadastro(const QString& cnpj, const QString& uf);

// Replaces this CNPJ and state's reply and drops the rows older than two days, in one statement
// (nothing of it stays when it fails). The reply must fit the column (4000 characters).
void gravaCacheCadastro(const QString& cnpj, const QString& uf, const QString& xml);

// Most characters a cached reply may have.
inline constexpr int kTamanhoMaximoCache = 4000;

}  // namespace kavro::routing
