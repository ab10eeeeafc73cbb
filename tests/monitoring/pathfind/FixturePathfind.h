#pragma once
// The Pathfind trip tests' common ground: API 1 at the fake with the authentication and the trip
// resources (ids 31 to 35), and the company on the Pathfind layout.
#include "monitoring/core/FixtureMonitoramento.h"

namespace kavro::test::monitoramento {

class FixturePathfind : public FixtureMonitoramento {
protected:
    void configuraPathfind() {
        criaApi({.id = 1, .nome = "Pathfind"});
        criaRecurso({.id = 1, .nome = "Authenticate", .caminho = "/oauth/token"});
        criaRecurso({.id = 31, .nome = "confirmarCarregamento", .caminho = "/carregamento"});
        criaRecurso({.id = 32, .nome = "consultarliberacaoViagem", .caminho = "/rotas/:idRoute/liberacao"});
        criaRecurso({.id = 33, .nome = "liberarViagem", .caminho = "/rotas/:idRoute/liberar"});
        criaRecurso({.id = 34, .nome = "consultaliberacaoViagem", .caminho = "/rotas/:idRoute/situacao"});
        criaRecurso({.id = 35, .nome = "reverterliberacaoViagem", .caminho = "/rotas/:idRoute/reverter"});
        configuraEmpresa({.layout = "P", .idApiRavex = QVariant(), .idApiPathfind = 1});
    }
};

}  // namespace kavro::test::monitoramento
