#include "platform/QueryRows.h"

#include "platform/Errors.h"

namespace kavro::platform {

QueryRows::QueryRows(Query query) : m_query(std::move(query)) {
    m_query.exec();
    for (int c = 0; c < m_query.columnCount(); ++c) m_fields << m_query.columnName(c).toUpper();
    m_rowCount = qMax(0, m_query.size());
}

int QueryRows::fieldIndex(const QString& name) const { return int(m_fields.indexOf(name.toUpper())); }

void QueryRows::moveTo(int row) const {
    if (row < 0 || row >= m_rowCount) throw AppError("Nenhum registro selecionado.");
    if (m_query.at() != row && !m_query.seek(row)) throw AppError("Nenhum registro selecionado.");
}

QVariant QueryRows::value(int row, int column) const {
    if (column < 0 || column >= m_fields.size()) throw AppError(QString("Campo %1 não encontrado.").arg(column));
    moveTo(row);
    return m_query.value(column);
}

QVariant QueryRows::value(int row, const QString& field) const {
    const int column = fieldIndex(field);
    if (column < 0) throw AppError(QString("Campo %1 não encontrado.").arg(field));
    moveTo(row);
    return m_query.value(column);
}

}  // namespace kavro::platform
