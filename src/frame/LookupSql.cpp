/*
 * Produces the SQL of a lookup dialog from two separate parts. LookupSql holds the statement as a
 * list of lines, in which two marker comments show where the WHERE and ORDER BY lines belong, so
 * either can be replaced without parsing the caller's query. The free functions turn a column, an
 * operator and a typed text into one condition and a value to bind: the column's type picks a
 * number, date or text comparison, and the typed text stays out of the SQL. build has to run
 * before setWhere and setOrderBy, which throw when their markers are absent.
 */
#include "frame/LookupSql.h"

#include "platform/Errors.h"
#include "platform/Regional.h"

#include <QRegularExpression>

namespace kavro::frame {

// Starts afresh, so conditions and ordering set earlier are lost.
void LookupSql::build(const QString& head, const QString& callerSql, const QString& tail) {
    m_lines = QStringList{head, callerSql, tail, kMarcadorWhere, kMarcadorOrderBy};
}

int LookupSql::lastLineContaining(const QString& marker) const {
    // Runs backwards so that a marker inside the caller's SQL, which stands earlier, is passed
    // over in favour of the dialog's own.
    for (int i = m_lines.size() - 1; i >= 0; --i)
        if (m_lines[i].contains(marker)) return i;
    return -1;
}

void LookupSql::setWhere(const QStringList& whereLines) {
    int where = lastLineContaining(kMarcadorWhere);
    int order = lastLineContaining(kMarcadorOrderBy);
    // A missing ORDER BY marker gives -1, which is below any valid WHERE position, so the second
    // test covers that case too.
    if (where < 0 || order < where) throw AppError("Texto da pesquisa sem as marcas de WHERE e ORDER BY.");
    m_lines.erase(m_lines.begin() + where, m_lines.begin() + order);
    m_lines.insert(where, kMarcadorWhere);
    for (int i = 0; i < whereLines.size(); ++i) m_lines.insert(where + 1 + i, whereLines[i]);
}

void LookupSql::setOrderBy(const QString& orderLine) {
    int order = lastLineContaining(kMarcadorOrderBy);
    if (order < 0) throw AppError("Texto da pesquisa sem a marca de ORDER BY.");
    // Erasing to the end also drops lines that addLine put after the marker.
    m_lines.erase(m_lines.begin() + order, m_lines.end());
    m_lines << QString(kMarcadorOrderBy) << orderLine;
}

QString quoteIdentifier(const QString& name) {
    QString inner = name;
    // Without the doubling, a quote inside the name would end the identifier early: a"b has to
    // become "a""b".
    inner.replace('"', "\"\"");
    return '"' + inner + '"';
}

bool isNumberColumn(const QMetaType& type) {
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString displayFieldName(const QString& sourceName) {
    // "nome" is shown as "NOME"; "Nome" differs from its lower-case form and stays.
    return sourceName == sourceName.toLower() ? sourceName.toUpper() : sourceName;
}

namespace {
constexpr QLatin1StringView kParametro(":PESQUISA");

// Decides how a column is written as text and whether the comparison operators work on numbers,
// dates or text.
enum class Kind { Text, OtherAsText, Number, Date, DateTime };

Kind kindOf(const QMetaType& type) {
    if (isNumberColumn(type)) return Kind::Number;
    switch (type.id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return Kind::Text;
    case QMetaType::QDate:
        return Kind::Date;
    case QMetaType::QDateTime:
        return Kind::DateTime;
    default:
        return Kind::OtherAsText;
    }
}

bool isLike(const QString& operador) {
    return operador == kContendo || operador == kIniciado || operador == kFinalizado;
}

// The operator is pasted into the SQL as it stands, unlike the value, so nothing outside these
// lists may pass.
void requireOperator(const QString& operador) {
    constexpr const char* comparisons[] = {"=", "<", "<=", ">", ">=", "<>"};
    const bool comparison = std::any_of(std::begin(comparisons), std::end(comparisons),
                                        [&](const char* c) { return operador == QLatin1StringView(c); });
    if (!isLike(operador) && !comparison)
        throw AppError(QString("Operador de pesquisa inválido: \"%1\".").arg(operador));
}

// The column as the text the grid shows, for the LIKE operators.
QString textExpression(const QString& column, Kind kind) {
    switch (kind) {
    case Kind::Text: return column;
    // The decimal point becomes a comma so that a typed "12,5" finds 12.5.
    case Kind::Number: return "replace(CAST(" + column + " AS text), '.', ',')";
    case Kind::Date: return "to_char(" + column + ", 'DD/MM/YYYY')";
    case Kind::DateTime: return "to_char(" + column + ", 'DD/MM/YYYY HH24:MI:SS')";
    case Kind::OtherAsText: return "CAST(" + column + " AS text)";
    }
    return column;
}

QString withCase(const QString& expression, CaseMode mode) {
    switch (mode) {
    case CaseMode::Maiusculas: return "Upper(" + expression + ")";
    case CaseMode::Minusculas: return "Lower(" + expression + ")";
    case CaseMode::Identico: return expression;
    }
    return expression;
}

// Has to fold the value as withCase folds the column. Under Maiusculas "Silva" becomes "SILVA" to
// meet Upper(column); folding one side alone would lose matches.
QString valueWithCase(const QString& value, CaseMode mode) {
    switch (mode) {
    case CaseMode::Maiusculas: return value.toUpper();
    case CaseMode::Minusculas: return value.toLower();
    case CaseMode::Identico: return value;
    }
    return value;
}

// "1.234,56" → "1234.56"; nothing when the text is not a number.
std::optional<QString> canonicalNumber(const QString& typed) {
    QString t = typed;
    // Thousands separators go first: once the decimal comma is a point, this removal would take it
    // as well.
    t.remove(platform::Regional::thousandsSeparator);
    t.replace(platform::Regional::decimalSeparator, '.');
    // Accepts a sign, "5." and ".5", but no exponent and no second decimal point.
    static const QRegularExpression number("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$");
    if (!number.match(t).hasMatch()) return std::nullopt;
    return t;
}

SearchCondition numberComparison(const QString& column, const QString& operador, const QString& valor,
                                 const QString& shownName) {
    // Stays a null string when nothing was typed; comparing with NULL is true for no row, so the
    // search comes back empty.
    QVariant value(QMetaType::fromType<QString>());
    if (!valor.isEmpty()) {
        auto canonical = canonicalNumber(valor);
        if (!canonical)
            throw AppError(QString("\"%1\" não é um número válido para pesquisar em %2.").arg(valor, shownName));
        value = *canonical;
    }
    // The number travels as text and the server casts it, so no digits are lost in a double.
    return {column + " " + operador + " CAST(" + kParametro + " AS numeric)", value};
}

SearchCondition dateComparison(const QString& column, const QString& operador, const QString& valor,
                               const QString& shownName) {
    QVariant value(QMetaType::fromType<QString>());
    if (!valor.isEmpty()) {
        auto date = platform::Regional::parseDate(valor);
        if (!date)
            throw AppError(
                QString("\"%1\" não é uma data válida (dd/mm/aaaa) para pesquisar em %2.").arg(valor, shownName));
        // The ISO form, 2024-12-31 for 31/12/2024, reads the same under any date style of the
        // server.
        value = date->toString(Qt::ISODate);
    }
    // Casting the column drops its time, so a timestamp at 14:30 still equals its day, and ">"
    // starts with the next day.
    return {"CAST(" + column + " AS date) " + operador + " CAST(" + kParametro + " AS date)", value};
}
}  // namespace

void requireSearchableText(const QString& valor) {
    if (valor.contains(QChar(u'\0')))
        throw AppError("O texto da pesquisa contém um caractere nulo, que não pode ser pesquisado. "
                       "Apague-o e digite o texto novamente.");
}

SearchCondition Predicado(const QString& operador, const QString& valor) {
    requireOperator(operador);
    requireSearchableText(valor);
    // Trimmed before the wildcards are added: " ana " under "Contendo" gives "%ana%". An empty
    // text leaves only wildcards, which match every non-null text.
    const QString v = valor.trimmed();
    // No escape character: a backslash typed by the user is a backslash.
    if (operador == kContendo) return {"LIKE " + kParametro + " ESCAPE ''", "%" + v + "%"};
    if (operador == kIniciado) return {"LIKE " + kParametro + " ESCAPE ''", v + "%"};
    if (operador == kFinalizado) return {"LIKE " + kParametro + " ESCAPE ''", "%" + v};
    return {operador + " " + kParametro, v};
}

SearchCondition searchCondition(const SearchColumn& column, CaseMode mode, const QString& operador,
                                const QString& valor) {
    // Checked here as well because the number and date branches never reach Predicado.
    requireOperator(operador);
    requireSearchableText(valor);
    const QString quoted = quoteIdentifier(column.sourceName);
    const QString shownName = displayFieldName(column.sourceName);
    const Kind kind = kindOf(column.type);
    const QString trimmed = valor.trimmed();
    // With a LIKE operator a number skips this branch and is searched as text, so "Contendo" 12
    // finds 3125.
    if (!isLike(operador) && kind == Kind::Number) {
        SearchCondition c = numberComparison(quoted, operador, trimmed, shownName);
        return {"WHERE " + c.sql, c.value};
    }
    if (!isLike(operador) && (kind == Kind::Date || kind == Kind::DateTime)) {
        SearchCondition c = dateComparison(quoted, operador, trimmed, shownName);
        return {"WHERE " + c.sql, c.value};
    }
    // For a text column nome, Maiusculas, "Contendo" and "ana" the result is WHERE Upper("nome")
    // LIKE :PESQUISA ESCAPE '' with "%ANA%" bound.
    SearchCondition c = Predicado(operador, valueWithCase(valor, mode));
    return {"WHERE " + withCase(textExpression(quoted, kind), mode) + " " + c.sql, c.value};
}

}  // namespace kavro::frame
