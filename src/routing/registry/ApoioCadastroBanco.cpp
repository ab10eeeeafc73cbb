/*
 * Supplies the two database look-ups as callables, so the reply rules can use them without holding
 * a query themselves. Each call runs its own statement, and the fixed ORDER BY makes repeated
 * calls pick the same row when several match.
 */
#include "routing/registry/ApoioCadastroBanco.h"

#include "platform/Query.h"

namespace kavro::routing {

ConsultasApoioCadastro apoioCadastroBanco() {
    ConsultasApoioCadastro apoio;
    // The code is bound as a number; text that is not a number becomes 0.
    apoio.cidadePorCodigoIbge = [](const QString& codigo, const QString& uf) {
        return platform::Query::scalar(
                   "SELECT descricao FROM kavro_fin.cidade "
                   " WHERE codigo_municipio_ibge = :codigo AND uf = :uf ORDER BY id_cidade LIMIT 1",
                   {{":codigo", codigo.toLongLong()}, {":uf", uf}})
            .toString();
    };
    apoio.inscricaoEstadualCliente = [](const QString& cnpj) {
        return platform::Query::scalar(
                   "SELECT kavro.so_numero(inscricao_estadual) FROM kavro_fin.cliente "
                   " WHERE kavro.so_numero(cgc) = kavro.so_numero(:cnpj) ORDER BY codigo_cliente LIMIT 1",
                   {{":cnpj", cnpj}})
            .toString();
    };
    return apoio;
}

}  // namespace kavro::routing
