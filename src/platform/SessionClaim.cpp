#include "platform/SessionClaim.h"

#include "platform/Query.h"

#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QtEndian>

namespace kavro::platform {

namespace {

// Holds a session could not give back when their claim ended (its transaction had failed, so
// the server ran nothing until it ends), by connection: the session's next claim gives them
// back first. A session that was lost took them with it.
QHash<QString, QList<qint64>>& holdsLeftOver() {
    static QHash<QString, QList<qint64>> left;
    return left;
}

void giveBack(const QSqlDatabase& db, qint64 key) {
    Query::scalar(db, QStringLiteral("SELECT pg_advisory_unlock(:chave)"), {{QStringLiteral(":chave"), key}});
}

void giveBackLeftOver(const QSqlDatabase& db) {
    QList<qint64>& left = holdsLeftOver()[db.connectionName()];
    while (!left.isEmpty()) {
        giveBack(db, left.constLast());
        left.removeLast();
    }
}

}  // namespace

qint64 SessionClaim::key(const QString& name) {
    const QByteArray digest = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256);
    return qFromBigEndian<qint64>(digest.constData());
}

SessionClaim::SessionClaim(const QString& name, const QSqlDatabase& db) : m_db(db), m_key(key(name)) {
    giveBackLeftOver(m_db);
    m_held = Query::scalar(m_db, QStringLiteral("SELECT pg_try_advisory_lock(:chave)"),
                           {{QStringLiteral(":chave"), m_key}})
                 .toBool();
}

SessionClaim::~SessionClaim() {
    if (!m_held) return;
    try {
        giveBack(m_db, m_key);
    } catch (...) {
        if (!Session::connectionLost(m_db)) holdsLeftOver()[m_db.connectionName()].append(m_key);
    }
}

}  // namespace kavro::platform
