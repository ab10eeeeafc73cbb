/*
 * Opens a database through Qt's PostgreSQL driver and runs statements on it, turning driver errors
 * into exceptions. writeHandOver also asks the libpq connection beneath the driver, so the
 * database must already be open when it is called.
 */
#include "HostSession.h"

#include "ConnectionString.h"

#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>
#include <stdexcept>

namespace {

PGconn* libpqConnection(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // The handle arrives as an untyped QVariant, so its type name is checked before the cast;
    // constData() points at the stored pointer, hence the extra dereference.
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        throw std::runtime_error("o driver do banco de dados não é o do libpq");
    return *static_cast<PGconn* const*>(handle.constData());
}

}  // namespace

QSqlDatabase openDatabase(const QString& connectionString, const QString& connectionName) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connectionName);
    db.setConnectOptions(qpsqlConnectOptions(connectionString));
    if (!db.open())
        throw std::runtime_error("não foi possível abrir o banco de dados: " + db.lastError().text().toStdString());
    return db;
}

QSqlQuery exec(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q(db);
    q.prepare(sql);
    // Values bind by position, so their order must follow the question marks.
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

void writeHandOver(QSqlDatabase& db, const QString& language, const QString& company) {
    PGconn* connection = libpqConnection(db);
    const QList<QPair<QString, QString>> rows = {
        {"LANGUAGE", language},
        {"DEFAULT COMPANY", company},
        {"SERVER NAME", QString::fromUtf8(PQhost(connection))},
        {"DATABASE NAME", QString::fromUtf8(PQdb(connection))},
        {"USER NAME", QString::fromUtf8(PQuser(connection))},
    };
    // n_value numbers the rows in list order: *BDE*LANGUAGE gets 1 and *BDE*USER NAME gets 5.
    int order = 1;
    for (const auto& [name, value] : rows)
        exec(db, "INSERT INTO kavro.kavro_session (name, n_value, c_value) VALUES (?, ?, ?)",
             {"*BDE*" + name, order++, value});
    exec(db, "SELECT pkg_kavro.set_empresa(?)", {company.toDouble()});
}
