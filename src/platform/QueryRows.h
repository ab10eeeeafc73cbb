#pragma once
#include "platform/Query.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace kavro::platform {

// The rows of a select read where the database client already holds them, for a large result
// read once (an export): no copy of the rows is made, so the memory is the client library's
// alone, and a value is built only when it is read. Fields by name (case-insensitive, as the
// suite's column names) or by position; the values are those Query::value gives.
class QueryRows {
public:
    // Runs `query` (its text and bound values already set).
    explicit QueryRows(Query query);

    int rowCount() const { return m_rowCount; }
    const QStringList& fieldNames() const { return m_fields; }  // upper case, in the select's order
    int fieldIndex(const QString& name) const;                  // -1 when absent
    // Throws AppError for a row or field that is not there, as DataSet does.
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const;

private:
    void moveTo(int row) const;

    mutable Query m_query;
    QStringList m_fields;
    int m_rowCount = 0;
};

}  // namespace kavro::platform
