/*
 * Sets a named savepoint on construction and ends it at most once, keeping or undoing the work;
 * the destructor undoes it if neither was asked. A failed statement becomes an exception through
 * Session::fail.
 */
#include "platform/Savepoint.h"

#include "platform/Identifiers.h"
#include "platform/Session.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kavro::platform {

Savepoint::Savepoint(const QString& nome, QSqlDatabase db)
    : m_nome(requireSqlIdentifier(nome)), m_db(db.isValid() ? db : Session::dataBase()) {
    executa("SAVEPOINT " + m_nome);
    m_aberto = true;
}

Savepoint::~Savepoint() {
    if (!m_aberto) return;
    try {
        desfaz();
    } catch (...) {
    }
}

void Savepoint::libera() {
    if (!m_aberto) return;
    m_aberto = false;
    executa("RELEASE SAVEPOINT " + m_nome);
}

void Savepoint::desfaz() {
    if (!m_aberto) return;
    // Cleared before the statements run, so the destructor does not repeat a rollback that threw.
    m_aberto = false;
    executa("ROLLBACK TO SAVEPOINT " + m_nome);
    // ROLLBACK TO leaves the savepoint itself defined; the release removes it.
    executa("RELEASE SAVEPOINT " + m_nome);
}

void Savepoint::executa(const QString& sql) {
    QSqlQuery comando(m_db);
    if (comando.exec(sql)) return;
    const QSqlError erro = comando.lastError();
    Session::fail(m_db, DbError(erro.databaseText().isEmpty() ? erro.text() : erro.databaseText(), sql,
                                erro.nativeErrorCode()));
}

}  // namespace kavro::platform
