// A lost database connection: one clear message, and the next action works again once the
// server is back, on the same connection object and with the session as it was.
#include "platform/HandlerGuard.h"
#include "platform/PgConnection.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "support/ConnectionLoss.h"
#include "support/DatabaseTest.h"

#include <QSqlQuery>

using namespace kavro;
using namespace kavro::platform;

namespace {

class ConnectionLoss : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        setExceptionHandler([this](const std::exception& e) {
            const auto* app = dynamic_cast<const AppError*>(&e);
            reported << (app ? app->message() : QString::fromUtf8(e.what()));
        });
        Session::setReconnectSetup(nullptr);
    }
    void TearDown() override {
        setExceptionHandler(nullptr);
        Session::setReconnectSetup(nullptr);
        Session::reconnectIfLost();
        DatabaseTest::TearDown();
    }

    // A user action that reads from the database; returns what it read (empty when it failed).
    QString action(const QString& sql = "SELECT 'lido'") {
        QString read;
        runGuarded([&] { read = Query::scalar(sql).toString(); });
        return read;
    }

    int backendPid() { return PQbackendPID(pgConnection(Session::dataBase())); }

    QStringList reported;
};

TEST_F(ConnectionLoss, EveryStatementOnABrokenConnectionGivesTheOneMessage) {
    test::endServerSession(db);
    for (const QString sql : {"SELECT 1", "SELECT 2"}) {
        try {
            Query::scalar(sql);
            FAIL() << "a statement ran on an ended session";
        } catch (const ConexaoPerdida& e) {
            EXPECT_EQ(e.message(), kMensagemConexaoPerdida);
            EXPECT_EQ(e.statement(), sql);
        }
    }
    EXPECT_THROW(Session::begin(), ConexaoPerdida);
    EXPECT_EQ(QString::fromUtf8(kMensagemConexaoPerdida),
              "A conexão com o banco de dados foi perdida. Verifique a rede e o servidor e tente novamente.");
}

TEST_F(ConnectionLoss, TheNextActionReopensTheSameConnectionObject) {
    const int before = backendPid();
    PGconn* const connection = pgConnection(db);
    test::endServerSession(db);

    EXPECT_EQ(action(), "") << "the action that meets the loss cannot read";
    EXPECT_EQ(reported, QStringList{kMensagemConexaoPerdida});

    EXPECT_EQ(action(), "lido");
    EXPECT_EQ(reported.size(), 1) << reported.join(" | ").toStdString();
    EXPECT_NE(backendPid(), before) << "a new server session";
    // The host's handle is the same object and works again as well.
    EXPECT_EQ(pgConnection(db), connection);
    QSqlQuery host(db);
    ASSERT_TRUE(host.exec("SELECT 5") && host.next());
    EXPECT_EQ(host.value(0).toInt(), 5);
}

TEST_F(ConnectionLoss, WhileTheServerIsAwayEveryActionSaysSoAndNoneBlamesAnythingElse) {
    test::endServerSession(db);
    {
        test::ServerAway away;
        EXPECT_EQ(action(), "");
        EXPECT_EQ(action("SELECT 'outra'"), "");
        bool ranWithoutDatabase = false;
        runGuarded([&] { ranWithoutDatabase = true; });
        EXPECT_TRUE(ranWithoutDatabase) << "an action that needs no database (closing a screen) still runs";
        EXPECT_EQ(reported, QStringList({kMensagemConexaoPerdida, kMensagemConexaoPerdida}));
    }
    EXPECT_EQ(action(), "lido") << "the server is back";
    EXPECT_EQ(reported.size(), 2);
}

TEST_F(ConnectionLoss, TheReopenedSessionHasTheSettingsItHadWhenAttached) {
    const QString settingsSql =
        "SELECT string_agg(name || '=' || setting, ';' ORDER BY name) FROM pg_settings WHERE source = 'session'";
    exec("SET IntervalStyle = 'iso_8601'");
    exec("SET search_path = kavro, public");
    Session::attach(db);  // as the host hands its session over
    const QString before = scalar(settingsSql).toString();
    ASSERT_TRUE(before.contains("IntervalStyle=iso_8601")) << before.toStdString();
    ASSERT_TRUE(before.contains("DateStyle=ISO")) << "the driver's own date style: " << before.toStdString();

    test::endServerSession(db);
    action();
    EXPECT_EQ(action(settingsSql), before);
}

TEST_F(ConnectionLoss, TheSetUpRunsOnceOnTheReopenedSession) {
    int runs = 0;
    Session::setReconnectSetup([&](QSqlDatabase& reopened) {
        ++runs;
        Query::execute(reopened, "SELECT set_config('kavro.empresa', '7', false)");
    });
    EXPECT_EQ(action(), "lido");
    EXPECT_EQ(runs, 0) << "nothing to set up on a working connection";

    test::endServerSession(db);
    action();
    EXPECT_EQ(action("SELECT current_setting('kavro.empresa', true)"), "7");
    EXPECT_EQ(action(), "lido");
    EXPECT_EQ(runs, 1);
}

TEST_F(ConnectionLoss, AFailedSetUpIsReportedAndTriedAgainBeforeTheSessionIsUsed) {
    int runs = 0;
    Session::setReconnectSetup([&](QSqlDatabase& reopened) {
        if (++runs == 1) throw AppError("empresa não definida");
        Query::execute(reopened, "SELECT set_config('kavro.empresa', '3', false)");
    });
    test::endServerSession(db);
    action();  // meets the loss
    EXPECT_EQ(action(), "");
    EXPECT_EQ(reported, QStringList({kMensagemConexaoPerdida, "empresa não definida"}));
    // A statement outside a user action does not run on the half set-up session.
    EXPECT_THROW(Query::scalar("SELECT 1"), ConexaoPerdida);

    EXPECT_EQ(action("SELECT current_setting('kavro.empresa', true)"), "3");
    EXPECT_EQ(runs, 2);
}

TEST_F(ConnectionLoss, AnActionInsideAnotherNeverReconnects) {
    // The outer action's transaction died with its session: the rest of its work must fail,
    // not go on in a new session where it would be written by halves.
    QString inner;
    runGuarded([&] {
        Session::begin();
        Query::execute("CREATE TEMP TABLE meio (id integer)");
        test::endServerSession(db);
        runGuarded([&] { inner = Query::scalar("SELECT 'dentro'").toString(); });
        Query::execute("INSERT INTO meio VALUES (1)");
    });
    EXPECT_EQ(inner, "");
    EXPECT_EQ(reported, QStringList({kMensagemConexaoPerdida, kMensagemConexaoPerdida}));
    EXPECT_EQ(action("SELECT to_regclass('pg_temp.meio') IS NULL"), "true");
}

}  // namespace
