// The Ravex reply readers on replies as large as the client hands over: a long list read whole,
// one cut before its end refused with its clear error.
#include "monitoring/core/CorposPertoDoLimite.h"
#include "monitoring/ravex/RespostasRavex.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace kavro::test::monitoramento {
namespace {

TEST(RespostasPertoDoLimite, Ravex) {
    for (const CorpoPertoDoLimite* corpo : corposDoLeitor("lista_longa")) {
        const CorpoPertoDoLimite& c = *corpo;
        SCOPED_TRACE(c.nome);
        EXPECT_GT(c.texto.size(), platform::HttpRequest{}.maxReplyBytes - 2048);
        // The forgiving look-up reads a whole document only.
        EXPECT_EQ(monitoring::chaveDaResposta(c.texto), c.completo ? "R1" : "");
        if (!c.completo) {
            EXPECT_THROW(monitoring::dadosDaResposta(c.texto), AppError);
            continue;
        }
        const auto dados = monitoring::dadosDaResposta(c.texto);
        ASSERT_EQ(dados.size(), c.itensEmData);
        EXPECT_EQ(monitoring::leRotaRavex(dados[0]).id, "R1");
    }
}

}  // namespace
}  // namespace kavro::test::monitoramento
