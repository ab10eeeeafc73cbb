#pragma once
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace kavro::frame {

// Small database questions every screen asks, each one statement on Data_Base.

QString NomeEmpresa(double codigoEmpresa);  // upper-cased company name; "<Todas>" for 0 or less
QString UsuarioAtual();                     // the session's database user name
int CodigoUsuarioAtual();                   // the session's database user id
// The same two on another connection: its login user (session_user, not a role enabled since)
// and that login role's id.
QString UsuarioAtual(const QSqlDatabase& db);
int CodigoUsuarioAtual(const QSqlDatabase& db);
// Value of `campo` in the first row of `tabela` whose `campoChave` equals `chave` (and, when
// given, `condicao` holds); null when none. Table, column and condition come from code only.
QVariant BuscaValor(const QString& tabela, const QString& campo, const QString& campoChave,
                    const QString& condicao, const QVariant& chave);
QVariant LeConfiguracao(const QString& coluna);  // column of the suite's configuration row
QVariant EmpresaAtual();                         // the session's current company (integer)
double ProximoSequencial(const QString& sequencia);
QDateTime DataHoraServidor();                    // the server's date and time, to the second

// Key lists handed to SQL through KAVRO.CLAUSULA_IN (private to this session).
void LimpaClausulaIn(int chave);
void InsereClausulaIn(int chave, const QVariant& dado);
// Every number of `numeros` into key list `chave` (column NUMERO, as InsereClausulaIn writes a
// number) in one statement: a list of thousands costs one round trip. An empty list writes
// nothing; a number that is not finite is refused before anything is written.
void InsereClausulaInNumeros(int chave, const QList<double>& numeros);

}  // namespace kavro::frame
