// An import stopped by a silent abort after the routes began is reported with the abort's text,
// and nothing of it stays.
#include "platform/Errors.h"
#include "routing/import/ImportacaoFixture.h"

#include <gtest/gtest.h>

namespace kavro::test::importacao {
namespace {

class AbortoNaImportacaoTest : public ImportacaoTest {};

TEST_F(AbortoNaImportacaoTest, OAbortoSilenciosoEncerraComOErroGeralEOTextoDoAborto) {
    routing::ImportacaoRotas importacao(contexto, routing::Roteirizador::Pathfind);
    const double resultado = importacao.executa("retorno.txt", "HEADER", [&] {
        importacao.criaRomaneio("ABC 1D23", 10, 0);
        Abort();
    });
    EXPECT_EQ(resultado, -1);
    EXPECT_EQ(mensagens(), QStringList({QString::fromUtf8(routing::kErroImportacao) + "Operation aborted"}));
    EXPECT_EQ(restos(), 0);
}

}  // namespace
}  // namespace kavro::test::importacao
