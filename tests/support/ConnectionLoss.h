#pragma once
#include <QSqlDatabase>

namespace kavro::test {

// The server ends the given session, as when it restarts or an administrator kills it; returns
// once the session is gone. The client learns of it at its next statement.
void endServerSession(const QSqlDatabase& db);

// While alive, the test's database takes no new sessions, as a server that is down: a
// reconnection fails. The sessions already open are left alone.
class ServerAway {
public:
    ServerAway();
    ~ServerAway();
    ServerAway(const ServerAway&) = delete;
    ServerAway& operator=(const ServerAway&) = delete;
};

}  // namespace kavro::test
