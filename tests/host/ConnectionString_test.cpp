// The host's connection string reaches libpq as written, or is refused before anything opens.
#include "ConnectionString.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Feeds connection strings to qpsqlConnectOptions through two parameterised suites. One expects
// the very same string back, with quotes, escapes and blanks untouched; the other expects
// std::invalid_argument with a text that contains a given piece. Each table row becomes a test of
// its own, so a new form is covered by adding a row to the table that matches its outcome.
struct Kept {
    const char* name;
    const char* conninfo;
};

class ConnectOptionsKeep : public ::testing::TestWithParam<Kept> {};

TEST_P(ConnectOptionsKeep, TheStringAsWritten) {
    const QString conninfo = QString::fromUtf8(GetParam().conninfo);
    EXPECT_EQ(qpsqlConnectOptions(conninfo), conninfo);
}

// The lambda turns the row's name into part of the test's name, so names must be unique within a
// table and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Strings, ConnectOptionsKeep,
    ::testing::Values(
        Kept{"plainPairs", "host=/tmp port=5432 dbname=kavro user=kavro_app"},
        Kept{"quotedPathWithABlank", "host=/tmp dbname=kavro passfile='/srv/my dir/pgpass'"},
        Kept{"escapedQuoteAndBackslash", R"(dbname='o\'brien' password='a\\b' user=x)"},
        Kept{"blanksAroundTheEquals", "host = /tmp   dbname =  kavro"},
        Kept{"equalsInsideAValue", "options='-c search_path=kavro' application_name=a=b"},
        Kept{"accentsInAValue", "application_name='Integração Roteirização'"},
        Kept{"hostList", "host=/tmp,/var/run/postgresql port=5439,5432 target_session_attrs=any"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Refused {
    const char* name;
    const char* conninfo;
    const char* says;
};

class ConnectOptionsRefuse : public ::testing::TestWithParam<Refused> {};

TEST_P(ConnectOptionsRefuse, WithAClearText) {
    try {
        qpsqlConnectOptions(QString::fromUtf8(GetParam().conninfo));
        // Reached only when nothing was thrown. An exception of another type is not caught below
        // and fails the test too.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(GetParam().says))) << e.what();
    }
}

// Qt's PostgreSQL driver treats ";" as a separator between connect options, even inside quotes, so
// a password such as 'a;b' would reach libpq changed.
INSTANTIATE_TEST_SUITE_P(
    Strings, ConnectOptionsRefuse,
    ::testing::Values(
        Refused{"empty", "", "vazia"},
        Refused{"onlyBlanks", "  \t ", "vazia"},
        Refused{"semicolonInAQuotedValue", "dbname=kavro password='a;b'", "\";\""},
        Refused{"semicolonInAPlainValue", "dbname=kavro passfile=/srv/a;b", "\";\""},
        Refused{"semicolonAsSeparator", "host=/tmp;dbname=kavro", "\";\""},
        Refused{"uri", "postgresql://kavro_app@localhost/kavro", "chave=valor"},
        Refused{"shortUriAfterBlanks", "  postgres://localhost/kavro", "chave=valor"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
