// The Trafegus reply readers on replies as large as the client hands over: a long text read
// whole, one cut before its end refused, never hanging nor crashing.
#include "monitoring/core/CorposPertoDoLimite.h"
#include "monitoring/core/JsonCampos.h"
#include "monitoring/trafegus/RespostasTrafegus.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace kavro::test::monitoramento {
namespace {

TEST(RespostasPertoDoLimite, Trafegus) {
    for (const CorpoPertoDoLimite* corpo : corposDoLeitor("texto_longo")) {
        const CorpoPertoDoLimite& c = *corpo;
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(monitoring::getCamposJsonString(c.texto, "codigo"), c.completo ? "V-1" : "");
        const auto objeto = monitoring::objetoTrafegus(c.texto);
        ASSERT_EQ(objeto.has_value(), c.completo);
        if (!objeto) continue;
        EXPECT_EQ(monitoring::membroDoTopo(*objeto, "codigo").value_or(""), "V-1");
        const auto data = monitoring::textoDoMembro(*objeto, "data", true);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->size(), c.texto.size() - c.texto.indexOf("[{") - 1);
    }
}

}  // namespace
}  // namespace kavro::test::monitoramento
