#pragma once
// "&Gerar" as the user drives it from the main screen: the order fixtures' registers, no order
// left by an earlier test, the export folder a temporary one of the test's own, company 1 chosen.
#include "routing/FixturePedidos.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <memory>

namespace kavro::test::pedidos {

class TelaGeracaoTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() { criaCadastrosBase(); }

    void SetUp() override {
        DatabaseTest::SetUp();
        apagaPedidos();
        ASSERT_TRUE(pasta.isValid());
        pastaExportacao(pasta.path());
        exec("SELECT pkg_kavro.set_empresa(1)");
    }

    void TearDown() override {
        tela.reset();
        pastaExportacao({});
        DatabaseTest::TearDown();
    }

    QTemporaryDir pasta;
    ScriptedDialogs dialogos;
    std::unique_ptr<routing::TF_IntegracaoPedidosRoteirizacao> tela;
};

}  // namespace kavro::test::pedidos
