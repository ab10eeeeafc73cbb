#pragma once
#include "platform/Session.h"

#include <QSqlDatabase>
#include <QString>

namespace kavro::platform {

// A claim on a named piece of work, held by one database session and seen by every other one:
// a session-level advisory lock of the server. It is tried, never waited for. It is held until
// the claim goes out of scope, also when an exception unwinds through it, and the server ends it
// with its session, so a workstation whose connection drops leaves nothing claimed. It opens no
// transaction: the work it guards may wait on outside services for as long as it needs.
//
// A session that already holds a name gets it again (each claim gives back its own hold), so
// work of one session that starts another piece of the same work is never refused by itself.
class SessionClaim {
public:
    explicit SessionClaim(const QString& name, const QSqlDatabase& db = Session::dataBase());
    ~SessionClaim();
    SessionClaim(const SessionClaim&) = delete;
    SessionClaim& operator=(const SessionClaim&) = delete;

    // False when another session holds the name.
    bool held() const { return m_held; }

    // The lock key the server knows a name by: the same on every workstation.
    static qint64 key(const QString& name);

private:
    QSqlDatabase m_db;
    qint64 m_key;
    bool m_held = false;
};

}  // namespace kavro::platform
