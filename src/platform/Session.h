#pragma once
#include <QSqlDatabase>

namespace kavro::platform {

// The library's shared database `Data_Base`: a copy of the host's open QSqlDatabase. A copy
// shares the host's session (same transactions, same session-private rows); a clone would not.
class Session {
public:
    static QSqlDatabase& dataBase();
    static void attach(const QSqlDatabase& hostDatabase);
    static void detach();
    static bool isAttached();

    // True while the session has an open transaction block (asked of libpq, so transactions
    // started by the host or by plain SQL count too).
    static bool inTransaction(const QSqlDatabase& db = dataBase());
    static void begin(QSqlDatabase db = dataBase());
    static void commit(QSqlDatabase db = dataBase());
    static void rollback(QSqlDatabase db = dataBase());
};

// The name every query of the library runs on.
inline QSqlDatabase& Data_Base() { return Session::dataBase(); }

}  // namespace kavro::platform
