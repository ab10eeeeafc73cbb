#pragma once
// The built plug-in loaded as the host loads it, on this test program's database: the host's
// hand-over rows, dlopen, DBSync, the main screen opened modelessly, LibExit and dlclose.
#include "support/DatabaseTest.h"
#include "support/QStringPrinter.h"
#include "support/HandOver.h"
#include "support/PluginLibrary.h"
#include "support/PluginWidgets.h"

#include <memory>
#include <ostream>


namespace kavro::test {

class PluginFixture : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        insertHandOver(db, "*BDE*LANGUAGE", 1, "1");
        insertHandOver(db, "*BDE*DEFAULT COMPANY", 2, "1");
        library = std::make_unique<PluginLibrary>(KAVRO_PLUGIN_PATH);
        ASSERT_TRUE(library->loaded());
    }

    void TearDown() override {
        library.reset();
        EXPECT_TRUE(answers.unexpected().isEmpty()) << answers.unexpected().join("\n").toStdString();
        EXPECT_EQ(answers.stepsLeft(), 0);
        DatabaseTest::TearDown();
    }

    // DBSync on the host's session, then the main screen opened modelessly; nullptr when it
    // did not show.
    QWidget* openMainScreen() {
        library->DBSync(db);
        library->Ex_F_IntegracaoPedidosRoteirizacao(false);
        return shownWindow("F_IntegracaoPedidosRoteirizacao");
    }

    std::unique_ptr<PluginLibrary> library;
    ModalAnswers answers;
};

}  // namespace kavro::test
