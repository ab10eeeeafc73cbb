/*
 * Drives the library through the calls a host makes, in their order: LibraryStartup, DBSync with
 * the host's connection, the opening of the screen, and LibExit. The screen is a plain QDialog
 * from a factory set here, tracked by two globals that show whether one was made and whether it
 * was freed, while scripted dialogs record what a user would have seen. Further tests cover
 * runForHost, which keeps exceptions from reaching the host, and the removal by DBSync of rows
 * whose session has ended.
 */
#include "frame/EntryPoints.h"
#include "frame/TDataModule_Library.h"
#include "frame/TF_Erro.h"
#include "support/DatabaseTest.h"
#include "support/HandOver.h"
#include "support/ScriptedDialogs.h"

#include "platform/Errors.h"
#include "platform/HandlerGuard.h"

#include <QPointer>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

using namespace kavro;
using namespace kavro::frame;

namespace {
// A QPointer turns null when its dialog is deleted, so a test can check that the screen was freed
// without touching a dangling pointer.
QPointer<QDialog> g_lastScreen;
// Not reset between tests, so a test has to compare it with the count it took beforehand.
int g_screensMade = 0;
}  // namespace

// Gives each test a started library, an empty session table, a server clock without offset and a
// factory that makes a bare dialog as the main screen.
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
        // LibExit sets DataModule_Library to null, so a test that already called it does not get a
        // second call here.
        if (DataModule_Library) LibExit();
        // Later tests, in other fixtures too, must not inherit a shifted clock.
        asOwner("SELECT kavro.define_deslocamento_relogio(interval '0')");
        DatabaseTest::TearDown();
    }
    // On the session the host hands over: the shared one.
    void handOver(const QString& name, int order, const QString& value) {
        test::insertHandOver(platform::Data_Base(), name, order, value);
    }
    // Ends modal showings by script and records them together with the messages, so no test waits
    // for a user.
    test::ScriptedDialogs dialogs;
};

TEST_F(EntryPointsTest, DBSyncTakesTheHandedOverParametersAndLanguage) {
    handOver("*BDE*LANGUAGE", 2, "3");
    handOver("*BDE*DEFAULT COMPANY", 1, "4");
    QSqlDatabase host = db;
    DBSync(&host);
    // The company comes first because its order number is 1, although it was written second.
    // LANGUAGE stays in the list and also selects language 3.
    EXPECT_EQ(DataModule_Library->params(), QStringList({"DEFAULT COMPANY=4", "LANGUAGE=3"}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 3);
    EXPECT_TRUE(platform::Session::isAttached());
    // A second call finds nothing left: empty parameter list, Portuguese.
    DBSync(&host);
    EXPECT_TRUE(DataModule_Library->params().isEmpty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
}

TEST_F(EntryPointsTest, NonNumericLanguageGivesPortuguese) {
    // This text is not a number, so the language falls back to 1, just as when the parameter is
    // missing.
    handOver("*BDE*LANGUAGE", 1, "inglês");
    QSqlDatabase host = db;
    DBSync(&host);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
}

TEST_F(EntryPointsTest, ClockLimitIsThreeHoursInclusive) {
    const QDateTime server(QDate(2026, 12, 17), QTime(12, 0, 0));
    struct Case { qint64 localOffsetSecs; bool warn; };
    // Three hours are 10800 seconds: a gap of exactly that, ahead or behind, passes, and 10801
    // warns. Both times are passed in, so the cases do not depend on a running clock.
    const Case cases[] = {{0, false}, {3 * 3600, false}, {-3 * 3600, false}, {3 * 3600 + 1, true},
                          {-3 * 3600 - 1, true}, {86400, true}};
    for (const Case& c : cases)
        EXPECT_EQ(relogiosMuitoDiferentes(server, server.addSecs(c.localOffsetSecs)), c.warn) << c.localOffsetSecs;
}

TEST_F(EntryPointsTest, ModalOpeningShowsTheScreenAndFreesIt) {
    QSqlDatabase host = db;
    DBSync(&host);
    // Has to be set before the screen opens, since it supplies the result that ends the modal
    // showing.
    dialogs.onModal([](QDialog& screen) { return int(QDialog::Accepted); });
    Ex_F_IntegracaoPedidosRoteirizacao(true);
    EXPECT_EQ(dialogs.modalShown(), QList<QString>({"F_IntegracaoPedidosRoteirizacao"}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(g_lastScreen.isNull());  // freed after the modal showing
}

TEST_F(EntryPointsTest, ModalOpeningWithServerClockFarAheadWarnsAndDoesNotShow) {
    QSqlDatabase host = db;
    DBSync(&host);
    // One minute past the three-hour limit, so the seconds that pass between the clock readings do
    // not decide the outcome.
    asOwner("SELECT kavro.define_deslocamento_relogio(interval '3 hours 1 minute')");
    Ex_F_IntegracaoPedidosRoteirizacao(true);
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, QString::fromUtf8(kAvisoRelogio));
    EXPECT_EQ(dialogs.messages()[0].kind, platform::MessageKind::Warning);
    EXPECT_EQ(dialogs.messages()[0].buttons, platform::ButtonOk);
    // Null when no screen was made and also when one was made and freed; either way none is left
    // behind.
    EXPECT_TRUE(g_lastScreen.isNull());
}

TEST_F(EntryPointsTest, ModelessOpeningSkipsTheClockAndLibExitClosesTheScreen) {
    QSqlDatabase host = db;
    DBSync(&host);
    // Far beyond the limit that stops a modal opening, and yet the modeless one gives no warning
    // and shows the screen.
    asOwner("SELECT kavro.define_deslocamento_relogio(interval '2 days')");
    Ex_F_IntegracaoPedidosRoteirizacao(false);
    // Ends the test when there is no screen, because the next check dereferences the pointer.
    ASSERT_FALSE(g_lastScreen.isNull());
    EXPECT_TRUE(g_lastScreen->isVisible());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(openModelessScreens().size(), 1);
    LibExit();
    EXPECT_TRUE(g_lastScreen.isNull());  // does not outlive the library
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_TRUE(openModelessScreens().isEmpty());
}

TEST_F(EntryPointsTest, QtsOwnTextsArePortugueseFromStartUpToLibExit) {
    // Qt looks the text up in the installed translators. Once LibExit has run, the source text
    // comes back, so the library's Portuguese no longer applies to the rest of the process.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Sim");
    LibExit();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes") << "the host's windows speak its language";
}

TEST_F(EntryPointsTest, OpeningBeforeDBSyncFailsBeforeAnyScreenIsShown) {
    platform::Session::detach();
    const int made = g_screensMade;
    EXPECT_THROW(Ex_F_IntegracaoPedidosRoteirizacao(true), std::exception);
    // The factory runs once before the failure, so a screen did exist. It still has to be freed
    // while the exception passes, and must not have been shown.
    EXPECT_EQ(g_screensMade, made + 1);
    EXPECT_TRUE(g_lastScreen.isNull());
    EXPECT_TRUE(dialogs.modalShown().isEmpty());
}

namespace {
// What a call wrote on the process's standard error.
QString stderrOf(const std::function<void()>& call) {
    QTemporaryFile file;
    // This text equals no expected output, so a failed capture fails the case instead of passing
    // as silence.
    if (!file.open()) return "could not capture stderr";
    // Text still buffered from before the call would otherwise land in the capture.
    std::fflush(stderr);
    // Switching the descriptor itself catches output whichever way it is written, through stdio or
    // not. The call must not throw, because the descriptor is put back after it returns;
    // runForHost meets that by letting nothing escape.
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    call();
    // Moves what the call left in the buffer into the file before the descriptor points back to
    // the real standard error.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}
}  // namespace

// The host is a C program: whatever a call into the library throws ends there, shown by the
// installed exception handler, or on the host's standard error when none is installed yet (or
// when the handler itself fails). The silent abort ends the call without a word.
TEST(RunForHost, NothingEscapesAndEveryErrorIsReported) {
    // One thrown thing, the state of the handler, and where the message has to turn up. With a
    // failing handler it is expected in both places: the handler received it first, and standard
    // error then took over.
    struct Case {
        const char* name;
        std::function<void()> call;
        bool handlerInstalled;
        bool handlerFails;
        QStringList shown;   // what the handler received
        QString onStderr;    // the message expected on standard error, empty for none
    };
    // A DbError is printed with its code in parentheses and without its statement text. A thrown
    // value that is not a std::exception, such as 42, gets a fixed message, since it carries none
    // of its own.
    const Case cases[] = {
        {"AppErrorWithoutHandler", [] { throw AppError("Falha ao ler os parâmetros."); }, false, false, {},
         "Falha ao ler os parâmetros."},
        {"DbErrorWithoutHandler", [] { throw DbError("permission denied for view kavro_session", "SELECT", "42501"); },
         false, false, {}, "permission denied for view kavro_session (42501)"},
        {"AppErrorToTheHandler", [] { throw AppError("Falha ao ler os parâmetros."); }, true, false,
         {"Falha ao ler os parâmetros."}, ""},
        {"StdExceptionToTheHandler", [] { throw std::runtime_error("vector::_M_range_check"); }, true, false,
         {"vector::_M_range_check"}, ""},
        {"UnknownThrowToTheHandler", [] { throw 42; }, true, false, {"Erro desconhecido."}, ""},
        {"UnknownThrowWithoutHandler", [] { throw 42; }, false, false, {}, "Erro desconhecido."},
        {"HandlerFailsSoStderr", [] { throw AppError("Primeiro erro."); }, true, true, {"Primeiro erro."},
         "Primeiro erro."},
        {"SilentAbortIsQuiet", [] { Abort(); }, true, false, {}, ""},
        {"SilentAbortWithoutHandler", [] { Abort(); }, false, false, {}, ""},
        {"NoErrorNoReport", [] {}, true, false, {}, ""},
    };
    for (const Case& c : cases) {
        QStringList shown;
        // Clears what the case before, or another test, may have installed, so the cases without a
        // handler really have none.
        platform::setExceptionHandler(nullptr);
        if (c.handlerInstalled)
            platform::setExceptionHandler([&shown, fails = c.handlerFails](const std::exception& e) {
                // Recorded before the throw, so a handler that fails still counts as having
                // received the message.
                shown << rawMessageOf(e);
                if (fails) throw std::runtime_error("o diálogo falhou");
            });
        const QString err = stderrOf([&] { runForHost(c.call); });
        // The handler refers to the local list, which ends with this round, so it must not stay
        // installed.
        platform::setExceptionHandler(nullptr);
        EXPECT_EQ(shown, c.shown) << c.name;
        // Silence means no output at all; a reported error is exactly one line with the library's
        // prefix.
        if (c.onStderr.isEmpty())
            EXPECT_TRUE(err.isEmpty()) << c.name << ": " << err.toStdString();
        else
            EXPECT_EQ(err, "kavro_roteirizacao: " + c.onStderr + "\n") << c.name;
    }
}

// The session-private tables keep a row per writing session; DBSync removes the rows of the
// sessions that have ended. A live session's rows stay, another's and the host's own alike, also
// where the clean-up's owner cannot read other sessions' start times (then a live process id
// is enough to keep them).
class SessionCleanupTest : public EntryPointsTest, public ::testing::WithParamInterface<bool> {
protected:
    // For the hidden case, the function that lists the live sessions is handed to a new role that
    // has been granted nothing. The other case keeps the owner it has.
    void SetUp() override {
        EntryPointsTest::SetUp();
        if (!startTimesHidden()) return;
        asOwner(QString("CREATE ROLE %1 NOLOGIN").arg(m_role));
        asOwner(QString("ALTER FUNCTION kavro.sessoes_vivas() OWNER TO %1").arg(m_role));
    }
    void TearDown() override {
        if (startTimesHidden()) {
            // PostgreSQL refuses to drop a role that still owns an object, so the function goes
            // back to its owner first.
            asOwner(QString("ALTER FUNCTION kavro.sessoes_vivas() OWNER TO %1")
                        .arg(test::TestDatabase::instance().env().owner));
            asOwner(QString("DROP ROLE %1").arg(m_role));
        }
        EntryPointsTest::TearDown();
    }
    static bool startTimesHidden() { return GetParam(); }
    // Roles belong to the whole server, not to one database, so the process id keeps test programs
    // that run side by side from creating the same name.
    const QString m_role = QString("kavro_sem_estatisticas_%1").arg(getpid());
};

INSTANTIATE_TEST_SUITE_P(RoutineOwner, SessionCleanupTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // Names the two runs by what they cover, so a failure tells which
                             // owner the function had.
                             return std::string(info.param ? "StartTimesHidden" : "StartTimesReadable");
                         });

TEST_P(SessionCleanupTest, DBSyncRemovesTheRowsOfEndedSessionsOnly) {
    // Adds one row to each of the three tables under the given mark, which rowsOf then counts as
    // 1/1/1.
    auto writeRows = [](const QSqlDatabase& session, const QString& mark) {
        platform::Query::execute(session, "INSERT INTO kavro.kavro_session (name, n_value, c_value) VALUES (:m, 1, :m)",
                                 {{"m", mark}});
        platform::Query::execute(session, "INSERT INTO kavro.clausula_in (chave, numero, caracter) VALUES (7, 1, :m)",
                                 {{"m", mark}});
        platform::Query::execute(session,
                                 "INSERT INTO kavro_fis.inconsistencia_contabilizacao (descricao_erro) VALUES (:m)",
                                 {{"m", mark}});
    };
    // The names written to show a session its own rows. Counting across sessions therefore needs
    // the owner's connection and the tables ending in _dados.
    QSqlDatabase owner = test::TestDatabase::instance().openOwnerSession("dono_limpeza");
    // Rows of each session, by its mark, in the three base tables.
    auto rowsOf = [&](const QString& mark) {
        return platform::Query::scalar(owner,
                                       "SELECT (SELECT count(*) FROM kavro.kavro_session_dados WHERE c_value = :m) || '/' || "
                                       "(SELECT count(*) FROM kavro.clausula_in_dados WHERE caracter = :m) || '/' || "
                                       "(SELECT count(*) FROM kavro_fis.inconsistencia_contabilizacao_dados "
                                       "  WHERE descricao_erro = :m)",
                                       {{"m", mark}})
            .toString();
    };

    qint64 endedPid = 0;
    {
        QSqlDatabase ended = test::TestDatabase::instance().openSession("sessao_encerrada");
        writeRows(ended, "ENCERRADA");
        // Has to be asked while the session is still open; the wait below looks for this process
        // id.
        endedPid = platform::Query::scalar(ended, "SELECT pg_backend_pid()").toLongLong();
        ended.close();
    }
    QSqlDatabase::removeDatabase("sessao_encerrada");
    // The server lets the backend go just after the client leaves.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // As long as the backend is listed, its session may still count as live and DBSync
            // would keep the rows, so the test waits up to 20 seconds for it to go.
            return platform::Query::scalar(owner, "SELECT count(*) FROM pg_stat_activity WHERE pid = :p", {{"p", endedPid}})
                       .toInt() == 0;
        },
        20000));
    QSqlDatabase other = test::TestDatabase::instance().openSession("outra_sessao_viva");
    writeRows(other, "VIVA");
    writeRows(db, "HOSPEDEIRO");
    // Shows that the rows outlived their session, so the 0/0/0 after DBSync means they were
    // removed and not that they were never written.
    ASSERT_EQ(rowsOf("ENCERRADA"), "1/1/1");

    // A copy of a QSqlDatabase refers to the same connection, so the rows marked HOSPEDEIRO belong
    // to the very session handed to DBSync.
    QSqlDatabase host = db;
    DBSync(&host);
    EXPECT_EQ(rowsOf("ENCERRADA"), "0/0/0");
    EXPECT_EQ(rowsOf("VIVA"), "1/1/1");
    EXPECT_EQ(rowsOf("HOSPEDEIRO"), "1/1/1");
    // Each session still sees its own rows.
    EXPECT_EQ(platform::Query::scalar(other, "SELECT count(*) FROM kavro.clausula_in WHERE chave = 7").toInt(), 1);
    // DBSync spares the rows of live sessions, so these have to be deleted here, each through the
    // session that wrote them.
    platform::Query::execute(other, "DELETE FROM kavro.clausula_in");
    platform::Query::execute(other, "DELETE FROM kavro.kavro_session");
    platform::Query::execute(other, "DELETE FROM kavro_fis.inconsistencia_contabilizacao");
    exec("DELETE FROM kavro.clausula_in");
    exec("DELETE FROM kavro_fis.inconsistencia_contabilizacao");
}
