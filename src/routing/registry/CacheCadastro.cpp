#include "routing/registry/CacheCadastro.h"

#include "platform/Query.h"

namespace kavro::routing {

std::optional<QString> leCacheCadastro(const QString& cnpj, const QString& uf) {
    platform::Query q(
        "SELECT xml FROM kavro.cache_cadastro "
        " WHERE cnpj = :cnpj AND uf = :uf AND data >= kavro.sysdate() - interval '1 day' "
        " ORDER BY data DESC LIMIT 1");
    q.bind({{":cnpj", cnpj}, {":uf", uf}});
    q.exec();
    if (!q.next()) return std::nullopt;
    return q.value(0).toString();
}

void gravaCacheCadastro(const QString& cnpj, const QString& uf, const QString& xml) {
    // One statement: the clean-up, the old row's removal and the insert stand or fall together.
    // DATA is left to the column's default (the server clock).
    platform::Query::execute(
        "WITH antigos AS ("
        "  DELETE FROM kavro.cache_cadastro WHERE data <= date_trunc('day', kavro.sysdate() - interval '2 days')),"
        " anterior AS ("
        "  DELETE FROM kavro.cache_cadastro WHERE cnpj = :cnpj AND uf = :uf) "
        "INSERT INTO kavro.cache_cadastro (cnpj, uf, xml) VALUES (:cnpj, :uf, :xml)",
        {{":cnpj", cnpj}, {":uf", uf}, {":xml", xml}});
}

}  // namespace kavro::routing
