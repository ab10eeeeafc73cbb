/*
 * Runs short SQL statements and turns their results into Qt values; values travel as bound
 * parameters, while table and column names, which cannot be bound, are checked before being joined
 * into the text. A lookup that finds no row gives a null or empty result, not an error. The
 * key-list functions share the table KAVRO.CLAUSULA_IN, where chave tells one list from another.
 * Inserting does not clear earlier rows, so a caller that reuses a chave calls LimpaClausulaIn
 * first.
 */
#include "frame/DatabaseProcedures.h"

#include "platform/Errors.h"
#include "platform/Identifiers.h"
#include "platform/Query.h"
#include "platform/Session.h"

#include <QStringList>

#include <cmath>

namespace kavro::frame {

using platform::Query;

QString NomeEmpresa(double codigoEmpresa) {
    if (codigoEmpresa <= 0) return "<Todas>";
    Query q("select RAZAO_SOCIAL NOME from KAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q.bind("empresa", codigoEmpresa);
    q.exec();
    // An unknown company gives an empty name, which stays distinct from "<Todas>".
    return q.next() ? q.value("NOME").toString().toUpper() : QString();
}

QString UsuarioAtual() { return UsuarioAtual(platform::Data_Base()); }

int CodigoUsuarioAtual() { return CodigoUsuarioAtual(platform::Data_Base()); }

QString UsuarioAtual(const QSqlDatabase& db) {
    return Query::scalar(db, "select session_user \"USER\"").toString();
}

int CodigoUsuarioAtual(const QSqlDatabase& db) {
    return Query::scalar(db, "select oid::integer \"CODIGO_USER\" from pg_roles where rolname = session_user").toInt();
}

QVariant BuscaValor(const QString& tabela, const QString& campo, const QString& campoChave,
                    const QString& condicao, const QVariant& chave) {
    platform::requireSqlIdentifier(tabela);
    platform::requireSqlIdentifier(campo);
    platform::requireSqlIdentifier(campoChave);
    // The key is bound as text; the server converts it to the key column's type.
    QString sql = "SELECT " + campo + " FROM " + tabela + " WHERE " + campoChave + " = :1";
    // The parentheses keep an OR inside the condition from escaping the key test: without them,
    // "A=1 OR B=2" would also match rows of other keys.
    if (!condicao.isEmpty()) sql += "\nAND (" + condicao + ")";
    sql += "\nLIMIT 1";
    Query q(sql);
    // A null key is bound as a null of text type. Since "= NULL" is never true in SQL, the search
    // then finds no row and the answer is null.
    q.bind(":1", chave.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(chave.toString()));
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

QVariant LeConfiguracao(const QString& coluna) {
    platform::requireSqlIdentifier(coluna);
    Query q("SELECT " + coluna + " FROM KAVRO.CONFIG_KAVRO LIMIT 1");
    q.exec();
    return q.next() ? q.value(0) : QVariant();
}

QVariant EmpresaAtual() {
    QVariant v = Query::scalar("select PKG_KAVRO.Get_Empresa() EMPRESA");
    // Null is passed on as it is, because toInt would turn it into 0 and hide that no company is
    // set.
    return v.isNull() ? v : QVariant(v.toInt());
}

double ProximoSequencial(const QString& sequencia) {
    const QString nome = sequencia.trimmed();
    const QString message = "Sequence " + nome + " não existe!";
    // A malformed name gets the same message as a missing sequence, without a trip to the
    // database.
    if (!platform::isSqlIdentifier(nome)) throw AppError(message);
    try {
        // The name is bound, never pasted: nextval resolves it as a regclass.
        return Query::scalar("SELECT nextval(:nome) SEQUENCIAL", {{"nome", nome}}).toDouble();
    } catch (const platform::ConexaoPerdida&) {
        // A lost connection says so; it is no missing sequence.
        throw;
    } catch (const DbError& e) {
        // The database's own message follows, so another failure is not taken for a missing sequence.
        throw AppError(message + "\n" + e.message());
    }
}

QDateTime DataHoraServidor() {
    QVariant v = Query::scalar("SELECT kavro.sysdate() \"Data\"");
    return v.toDateTime();
}

void LimpaClausulaIn(int chave) {
    Query::execute("DELETE FROM KAVRO.CLAUSULA_IN WHERE CHAVE = :Chave", {{"Chave", chave}});
}

namespace {
enum class Coluna { Numero, Data, Caracter };

// The column a member goes to follows its type; any type the key list cannot hold is refused.
Coluna colunaDoTipo(const QVariant& dado) {
    // Types outside these cases, such as LongLong, UInt and Bool, end in the error, so a caller
    // holding a 64-bit key must convert it first, for example to double.
    switch (dado.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        return Coluna::Numero;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Coluna::Data;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Coluna::Caracter;
    default:
        throw AppError("Tipo de dado inválido!");
    }
}

// Gives the text form that InsereClausulaIn binds; the cast in its statement turns the text back
// into a number or timestamp on the server.
QVariant textoDoDado(const QVariant& dado, Coluna coluna) {
    if (coluna == Coluna::Data) {
        // A bare date takes the start of its day, so 5 March 2024 normally becomes "2024-03-05
        // 00:00:00". Fractions of a second are lost in the format below.
        QDateTime dt = dado.typeId() == QMetaType::QDate ? dado.toDate().startOfDay() : dado.toDateTime();
        return dt.toString("yyyy-MM-dd HH:mm:ss");
    }
    // 17 significant digits are enough to restore the same double. The default of 6 would turn
    // 12345678 into "1.23457e+07" and change the key.
    if (coluna == Coluna::Numero) return QString::number(dado.toDouble(), 'g', 17);
    return dado.toString();
}
}  // namespace

void InsereClausulaIn(int chave, const QVariant& dado) {
    // Tested before the type, because a null of an accepted type would pass colunaDoTipo and be
    // written as 0 or as empty text.
    if (dado.isNull()) throw AppError("Tipo de dado inválido!");
    const Coluna coluna = colunaDoTipo(dado);
    const QString alvo = coluna == Coluna::Numero ? "NUMERO ) " : coluna == Coluna::Data ? "DATA )" : "CARACTER ) ";
    const QString cast = coluna == Coluna::Numero ? "::numeric" : coluna == Coluna::Data ? "::timestamp" : "";
    // For the integer 7 this fills NUMERO from ":DADOS::numeric" with "7" bound; text goes to
    // CARACTER without a cast.
    Query q("INSERT INTO KAVRO.CLAUSULA_IN ( CHAVE , \n" + alvo + "\nVALUES ( :CHAVE , :DADOS" + cast + " )");
    q.bind("CHAVE", chave);
    q.bind("DADOS", textoDoDado(dado, coluna));
    q.exec();
}

void InsereClausulaInNumeros(int chave, const QList<double>& numeros) {
    if (numeros.isEmpty()) return;
    // The array goes bound as text, built from numbers only.
    QStringList textos;
    textos.reserve(numeros.size());
    for (double numero : numeros) {
        if (!std::isfinite(numero)) throw AppError("Número inválido na lista de chaves!");
        // QString::number ignores the locale, so 2.5 never becomes "2,5", which the array text
        // would read as two elements. The list 1 and 2.5 is sent as "{1,2.5}".
        textos << textoDoDado(numero, Coluna::Numero).toString();
    }
    // Through the routine, which works the session out once, not once per number.
    Query::execute("SELECT KAVRO.INSERE_CLAUSULA_IN_NUMEROS(CAST(:CHAVE AS integer), CAST(:NUMEROS AS numeric[]))",
                   {{"CHAVE", chave}, {"NUMEROS", u'{' + textos.join(u',') + u'}'}});
}

}  // namespace kavro::frame
