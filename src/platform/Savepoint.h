#pragma once
#include <QSqlDatabase>
#include <QString>

namespace kavro::platform {

// A savepoint inside the open transaction of a session: the work done after it is kept
// (`libera`) or undone (`desfaz`) without ending the transaction. Left open when it goes out of
// scope (an exception unwinding), it undoes quietly. Its statements run on the connection itself,
// not through `Query`, whose own per-statement savepoint would end this one with it.
class Savepoint {
public:
    // `nome` is an SQL identifier chosen by the code, never by the user.
    explicit Savepoint(const QString& nome, QSqlDatabase db = QSqlDatabase());
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    bool aberto() const { return m_aberto; }
    void libera();
    void desfaz();

private:
    void executa(const QString& sql);

    QString m_nome;
    QSqlDatabase m_db;
    bool m_aberto = false;
};

}  // namespace kavro::platform
