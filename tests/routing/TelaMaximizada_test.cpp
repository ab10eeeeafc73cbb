// The main screen opens maximised also where no window manager honours the request (the run
// command under Xvfb): its own geometry already fills the screen's available area.
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include "routing/FixturePedidos.h"
#include "support/DatabaseTest.h"
#include "support/ScreenArea.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>

namespace kavro::test {
namespace {

class TelaMaximizadaTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() { pedidos::criaCadastrosBase(); }
    ScriptedDialogs dialogos;
};

TEST_F(TelaMaximizadaTest, ATelaPrincipalOcupaAAreaDisponivelAntesEDepoisDaRespostaDaPlataforma) {
    routing::TF_IntegracaoPedidosRoteirizacao tela;
    tela.show();
    // Nothing processed yet: what a platform that ignores the maximised state shows.
    EXPECT_TRUE(fillsAvailableArea(tela));
    QApplication::processEvents();
    EXPECT_TRUE(fillsAvailableArea(tela));
    EXPECT_TRUE(tela.windowState().testFlag(Qt::WindowMaximized));
}

}  // namespace
}  // namespace kavro::test
