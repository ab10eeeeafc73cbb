// kavro.sysdate(): the server's time to the second, shifted by the offset that tests set.
#include <gtest/gtest.h>

#include "db/DbTestSupport.h"

using namespace kavro::test::db;

namespace {

// The offset is seen by every session, so one left behind would shift the time for later tests.
// TearDown sets it back to zero, also after a failed assertion, and does so as the owner because
// the application's login is refused.
class ServerClock : public ::testing::Test {
protected:
    void TearDown() override { run(owner(), "SELECT kavro.define_deslocamento_relogio(interval '0')"); }

    // Seconds between kavro.sysdate() and the server's own unshifted clock.
    static double shiftSeen(QSqlDatabase s) {
        // localtimestamp(0) rounds to the nearest second, so it can be one second ahead of a clock
        // that drops the fraction; the callers therefore allow a difference of -1.
        return scalar(s, "SELECT extract(epoch FROM kavro.sysdate() - localtimestamp(0))").toDouble();
    }
};

TEST_F(ServerClock, WholeSecondsOfTheServerTime) {
    QSqlDatabase s = app("relogio");
    // The microseconds field includes the whole seconds: 12.345678 s reads as 12345678, and the
    // remainder 345678 is the fraction that must be 0.
    EXPECT_EQ(scalar(s, "SELECT extract(microseconds FROM kavro.sysdate())::bigint % 1000000").toLongLong(), 0);
    double shift = shiftSeen(s);
    EXPECT_GE(shift, -1);
    EXPECT_LE(shift, 5);
}

TEST_F(ServerClock, OffsetIsSeenByEverySession) {
    QSqlDatabase s = app("relogio");
    run(owner(), "SELECT kavro.define_deslocamento_relogio(interval '2 days 3 hours')");
    // 51 hours, which is 183600 seconds.
    const double expected = (2 * 24 + 3) * 3600.0;
    // Session s was obtained before the offset was set, the other is asked for afterwards; both
    // must see it.
    for (QSqlDatabase session : {s, app("relogio_outra")}) {
        double shift = shiftSeen(session);
        EXPECT_GE(shift, expected - 1);
        EXPECT_LE(shift, expected + 5);
    }
    run(owner(), "SELECT kavro.define_deslocamento_relogio(interval '-1 day')");
    // The new offset replaces the old one. Added to it, the shift would be 183600 - 86400 = 97200
    // and fail this bound.
    EXPECT_LE(shiftSeen(s), -86400 + 5);
}

TEST_F(ServerClock, RegistryCacheRowsAreStampedWithTheServerClock) {
    QSqlDatabase s = app("relogio");
    run(owner(), "SELECT kavro.define_deslocamento_relogio(interval '-3 days')");
    run(s, "INSERT INTO kavro.cache_cadastro (cnpj, uf, xml) VALUES ('1', 'SP', '<cStat>1</cStat>')");
    // The INSERT gives no value for data, so the stamp comes from the database. Three days back
    // makes the age about 259200 seconds against the unshifted clock.
    double age = scalar(s, "SELECT extract(epoch FROM localtimestamp(0) - data) FROM kavro.cache_cadastro").toDouble();
    EXPECT_GE(age, 3 * 86400 - 5);
    EXPECT_LE(age, 3 * 86400 + 1);
}

TEST_F(ServerClock, OnlyTheOwnerMovesTheClock) {
    // Both ways are tried, the routine and a direct UPDATE of the table behind it.
    QString error = errorOf(app("relogio"), "SELECT kavro.define_deslocamento_relogio(interval '1 day')");
    EXPECT_TRUE(error.contains("permission denied")) << error.toStdString();
    EXPECT_TRUE(errorOf(app("relogio"), "UPDATE kavro.relogio_servidor SET deslocamento = interval '1 day'")
                    .contains("permission denied"));
}

}  // namespace
