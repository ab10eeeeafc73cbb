#pragma once
#include "platform/Query.h"
#include "platform/Session.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace kavro::test {

// Tests that run library code on Data_Base: the program's own database, attached as the host's
// session, with no transaction left open by an earlier test.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = TestDatabase::instance().hostSession();
        platform::Session::attach(db);
        if (platform::Session::inTransaction(db)) db.rollback();
    }
    void TearDown() override {
        if (platform::Session::inTransaction(db)) db.rollback();
    }
    // Runs SQL as the cluster's owner (fixtures the application role may not write).
    static void asOwner(const QString& sql) { TestDatabase::instance().ownerExec(sql); }
    static QVariant scalar(const QString& sql, platform::Params params = {}) { return platform::Query::scalar(sql, params); }
    static void exec(const QString& sql, platform::Params params = {}) { platform::Query::execute(sql, params); }

    QSqlDatabase db;
};

}  // namespace kavro::test
