#include "frame/EntryPoints.h"
#include "frame/TDataModule_Library.h"
#include "support/DatabaseTest.h"
#include "support/HandOver.h"
#include "support/ScriptedDialogs.h"

#include <QPointer>

using namespace kavro;
using namespace kavro::frame;

namespace {
QPointer<QDialog> g_lastScreen;
int g_screensMade = 0;
}  // namespace

class EntryPointsTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        exec("DELETE FROM kavro.kavro_session");
        asOwner("SELECT kavro.define_deslocamento_relogio(interval '0')");
        setMainScreenFactory([] {
            auto* screen = new QDialog;
            screen->setObjectName("F_IntegracaoPedidosRoteirizacao");
            g_lastScreen = screen;
            ++g_screensMade;
            return screen;
        });
        LibraryStartup();
    }
    void TearDown() override {
        if (DataModule_Library) LibExit();
        asOwner("SELECT kavro.define_deslocamento_relogio(interval '0')");
        DatabaseTest::TearDown();
    }
    // On the session the host hands over: the shared one.
    void handOver(const QString& name, int order, const QString& value) {
        test::insertHandOver(platform::Data_Base(), name, order, value);
    }
    test::ScriptedDialogs dialogs;
};

TEST_F(EntryPointsTest, DBSyncTakesTheHandedOverParametersAndLanguage) {
    handOver("*BDE*LANGUAGE", 2, "3");
    handOver("*BDE*DEFAULT COMPANY", 1, "4");
    QSqlDatabase host = db;
    DBSync(&host);
    EXPECT_EQ(DataModule_Library->params(), QStringList({"DEFAULT COMPANY=4", "LANGUAGE=3"}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 3);
    EXPECT_TRUE(platform::Session::isAttached());
    // A second call finds nothing left: empty parameter list, Portuguese.
    DBSync(&host);
    EXPECT_TRUE(DataModule_Library->params().isEmpty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
}

TEST_F(EntryPointsTest, NonNumericLanguageGivesPortuguese) {
    handOver("*BDE*LANGUAGE", 1, "inglês");
    QSqlDatabase host = db;
    DBSync(&host);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
}

TEST_F(EntryPointsTest, ClockLimitIsThreeHoursInclusive) {
    const QDateTime server(QDate(2026, 12, 17), QTime(12, 0, 0));
    struct Case { qint64 localOffsetSecs; bool warn; };
    const Case cases[] = {{0, false}, {3 * 3600, false}, {-3 * 3600, false}, {3 * 3600 + 1, true},
                          {-3 * 3600 - 1, true}, {86400, true}};
    for (const Case& c : cases)
        EXPECT_EQ(relogiosMuitoDiferentes(server, server.addSecs(c.localOffsetSecs)), c.warn) << c.localOffsetSecs;
}

TEST_F(EntryPointsTest, ModalOpeningShowsTheScreenAndFreesIt) {
    QSqlDatabase host = db;
    DBSync(&host);
    dialogs.onModal([](QDialog& screen) { return int(QDialog::Accepted); });
    Ex_F_IntegracaoPedidosRoteirizacao(true);
    EXPECT_EQ(dialogs.modalShown(), QList<QString>({"F_IntegracaoPedidosRoteirizacao"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(g_lastScreen.isNull());  // freed after the modal showing
}

TEST_F(EntryPointsTest, ModalOpeningWithServerClockFarAheadWarnsAndDoesNotShow) {
    QSqlDatabase host = db;
    DBSync(&host);
    asOwner("SELECT kavro.define_deslocamento_relogio(interval '3 hours 1 minute')");
    Ex_F_IntegracaoPedidosRoteirizacao(true);
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(kAvisoRelogio));
    EXPECT_EQ(dialogs.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(dialogs.messages()[0].buttons, platform::ButtonOk);
    EXPECT_TRUE(g_lastScreen.isNull());
}

TEST_F(EntryPointsTest, ModelessOpeningSkipsTheClockAndLibExitClosesTheScreen) {
    QSqlDatabase host = db;
    DBSync(&host);
    asOwner("SELECT kavro.define_deslocamento_relogio(interval '2 days')");
    Ex_F_IntegracaoPedidosRoteirizacao(false);
    ASSERT_FALSE(g_lastScreen.isNull());
    EXPECT_TRUE(g_lastScreen->isVisible());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(openModelessScreens().size(), 1);
    LibExit();
    EXPECT_TRUE(g_lastScreen.isNull());  // does not outlive the library
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_TRUE(openModelessScreens().isEmpty());
}

TEST_F(EntryPointsTest, OpeningBeforeDBSyncFailsBeforeAnyScreenIsShown) {
    platform::Session::detach();
    const int made = g_screensMade;
    EXPECT_THROW(Ex_F_IntegracaoPedidosRoteirizacao(true), std::exception);
    EXPECT_EQ(g_screensMade, made + 1);
    EXPECT_TRUE(g_lastScreen.isNull());
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}
