#pragma once
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kavro::frame {

// The SQL text of the lookup dialogs, kept as lines: the caller's query wrapped in an outer
// select, then two marker lines by which a dialog finds its own WHERE and ORDER BY lines again.
class LookupSql {
public:
    static constexpr const char* kMarcadorWhere = "/* Clausula WHERE */";
    static constexpr const char* kMarcadorOrderBy = "/* Clausula ORDER BY */";

    // head, the caller's SQL, tail, the WHERE marker, the ORDER BY marker.
    void build(const QString& head, const QString& callerSql, const QString& tail);
    // Replaces whatever stands between the last WHERE marker and the last ORDER BY marker by
    // `whereLines` (the WHERE marker stays).
    void setWhere(const QStringList& whereLines);
    // Replaces everything from the last ORDER BY marker on by the marker and `orderLine`.
    void setOrderBy(const QString& orderLine);
    void addLine(const QString& line) { m_lines << line; }

    const QStringList& lines() const { return m_lines; }
    QString text() const { return m_lines.join('\n'); }

private:
    int lastLineContaining(const QString& marker) const;
    QStringList m_lines;
};

// A number column: shown aligned to the right, searched as a number.
bool isNumberColumn(const QMetaType& type);

// A column name between double quotes, inner double quotes doubled.
QString quoteIdentifier(const QString& name);

// How a column is named to the user: names the server folded to lower case (unquoted in the
// query) are shown in upper case, as the suite writes them; quoted aliases keep their case.
QString displayFieldName(const QString& sourceName);

// The search operators of the lookup dialogs. Literals, not QString objects: the lookup
// dialogs are built while the library loads, before any other file's globals would be.
inline constexpr const char* kIniciado = "Iniciado";
inline constexpr const char* kFinalizado = "Finalizado";
inline constexpr const char* kContendo = "Contendo";

// The three case modes of a search.
enum class CaseMode { Maiusculas, Minusculas, Identico };

// The searched column: its name as the server returned it and its type.
struct SearchColumn {
    QString sourceName;
    QMetaType type;
};

// One search condition: the SQL text (with the parameter :PESQUISA) and the value to bind.
struct SearchCondition {
    QString sql;
    QVariant value;
};

// Refuses a search text the database cannot take: a NUL character ends a text on its way to
// the server, so it is turned down here, before any SQL runs, with a message for the user.
void requireSearchableText(const QString& valor);

// The comparison part of a search for an operator and a typed value (trimmed first): LIKE with
// the wildcards in the value for "Contendo", "Iniciado" and "Finalizado", otherwise the operator
// itself. The value is always bound, never part of the text; a backslash or a quote typed by
// the user is matched as itself. `kind` tells how the value is bound (see searchCondition).
SearchCondition Predicado(const QString& operador, const QString& valor);

// The WHERE line of a search: "WHERE " + the column expression by case mode + " " + the
// comparison. Number and date columns are compared as numbers and dates with the comparison
// operators (the value typed as "1.234,56" or "dd/mm/aaaa"), and as the text the grid shows
// with the LIKE operators. Throws AppError when a value cannot be read as the column's type.
SearchCondition searchCondition(const SearchColumn& column, CaseMode mode, const QString& operador,
                                const QString& valor);

}  // namespace kavro::frame
