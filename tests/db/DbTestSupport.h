#pragma once
// Small helpers of the database stand-in tests: run a statement on a given session and read one
// value, or run it expecting the server to refuse it and read the error text.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

#include "support/TestDatabase.h"

namespace kavro::test::db {

// Statements with values to bind are prepared; the others (utility statements such as SET or
// CREATE, which the driver cannot prepare) run as they are.
inline bool execute(QSqlQuery& q, const QString& sql, const QVariantList& binds) {
    if (binds.isEmpty()) return q.exec(sql);
    if (!q.prepare(sql)) return false;
    for (const QVariant& v : binds) q.addBindValue(v);
    return q.exec();
}

inline QSqlQuery run(QSqlDatabase session, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(session);
    if (!execute(q, sql, binds))
        throw std::runtime_error(sql.toStdString() + ": " + q.lastError().text().toStdString());
    return q;
}

// First column of the first row; an invalid QVariant when there is no row.
inline QVariant scalar(QSqlDatabase session, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q = run(session, sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

inline QStringList column(QSqlDatabase session, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q = run(session, sql, binds);
    QStringList values;
    while (q.next()) values << q.value(0).toString();
    return values;
}

// The full error text (as the driver reports it) of a statement that must fail.
inline QString errorOf(QSqlDatabase session, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(session);
    if (execute(q, sql, binds)) throw std::runtime_error("statement unexpectedly succeeded: " + sql.toStdString());
    return q.lastError().text();
}

inline QSqlDatabase owner() { return TestDatabase::instance().openOwnerSession("kavro_test_owner"); }
inline QSqlDatabase app(const QString& name) { return TestDatabase::instance().openSession(name); }

// Closes and forgets a named connection, so the next openSession with that name is a new session.
inline void closeSession(const QString& name) {
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace kavro::test::db
