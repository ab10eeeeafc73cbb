// The Pathfind trip reply reader on replies as large as the client hands over: a long text read
// whole, one cut before its end refused with its clear error.
#include "monitoring/core/CorposPertoDoLimite.h"
#include "monitoring/pathfind/RespostasPathfind.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace kavro::test::monitoramento {
namespace {

TEST(RespostasPertoDoLimite, Pathfind) {
    for (const CorpoPertoDoLimite* corpo : corposDoLeitor("texto_longo")) {
        const CorpoPertoDoLimite& c = *corpo;
        SCOPED_TRACE(c.nome);
        const monitoring::RespostaRest resposta = respostaPertoDoLimite(c.texto);
        if (c.completo) EXPECT_EQ(monitoring::statusDaRespostaPathfind(resposta), "DONE");
        else EXPECT_THROW(monitoring::statusDaRespostaPathfind(resposta), AppError);
    }
}

}  // namespace
}  // namespace kavro::test::monitoramento
