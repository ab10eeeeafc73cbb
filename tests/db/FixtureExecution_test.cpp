// Fixtures written as one text of several statements: a failure of any of them stops the test
// set-up instead of passing unseen while the server quietly undoes the whole text.
#include <gtest/gtest.h>

#include "db/DbTestSupport.h"

using namespace kavro::test;
using namespace kavro::test::db;

TEST(FixtureExecution, AFailureInALaterStatementOfTheTextIsReported) {
    QSqlDatabase s = owner();
    execOrThrow(s, "CREATE TEMP TABLE fixture_t (n integer PRIMARY KEY)");
    EXPECT_THROW(execOrThrow(s, "INSERT INTO fixture_t VALUES (1); INSERT INTO fixture_t VALUES (1)"),
                 std::runtime_error);
    // The text ran as one unit: its first insert went with the failing one.
    EXPECT_EQ(scalar(s, "SELECT count(*) FROM fixture_t").toInt(), 0);
    execOrThrow(s, "INSERT INTO fixture_t VALUES (1); INSERT INTO fixture_t VALUES (2)");
    EXPECT_EQ(scalar(s, "SELECT count(*) FROM fixture_t").toInt(), 2);
}
