// The company of a session the library reopened after the connection was lost.
#include "frame/DatabaseProcedures.h"
#include "frame/RestauracaoSessao.h"
#include "frame/TDataModule_Library.h"
#include "platform/HandlerGuard.h"
#include "support/ConnectionLoss.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

using namespace kavro;

namespace {

class RestauracaoSessao : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        frame::DataModule_Library = &dm;
        frame::instalaRestauracaoSessao();
    }
    void TearDown() override {
        platform::Session::setReconnectSetup(nullptr);
        frame::DataModule_Library = nullptr;
        DatabaseTest::TearDown();
    }

    // The company the library reads after the session was ended: one action meets the loss, the
    // next one reopens the session.
    QVariant empresaAposReconexao() {
        test::endServerSession(db);
        QVariant empresa;
        for (int acao = 0; acao < 2; ++acao) platform::runGuarded([&] { empresa = frame::EmpresaAtual(); });
        EXPECT_EQ(dialogos.messageTexts(), QStringList{platform::kMensagemConexaoPerdida});
        dialogos.clear();
        return empresa;
    }

    frame::TDataModule_Library dm;
    test::ScriptedDialogs dialogos;
};

TEST_F(RestauracaoSessao, EmpresaDaSessaoReaberta) {
    struct Caso {
        QStringList parametros;
        QVariant empresa;
    };
    const QList<Caso> casos = {
        {{"DEFAULT COMPANY=4", "LANGUAGE=1"}, 4},
        {{"DEFAULT COMPANY= 12 "}, 12},
        {{"LANGUAGE=1"}, 1},            // without the parameter
        {{"DEFAULT COMPANY=abc"}, 1},   // not a number
    };
    for (const Caso& caso : casos) {
        dm.setParams(caso.parametros);
        exec("SELECT pkg_kavro.set_empresa(99)");
        EXPECT_EQ(empresaAposReconexao(), caso.empresa) << caso.parametros.join(",").toStdString();
    }
}

}  // namespace
