/*
 * Runs a parameterised select and keeps its whole result in memory as one flat list of cells, row
 * after row. Fields, types, cells and row count live together in m_contents, so they can be copied
 * out and put back as a unit. open(), restore() and close() replace the state first and emit
 * signals afterwards, so listeners read the new rows. Edits through setValue() change the cached
 * cells and announce it, without running any SQL.
 */
#include "platform/DataSet.h"

#include "platform/Errors.h"
#include "platform/PgText.h"
#include "platform/Session.h"

#include <QSqlField>
#include <QSqlRecord>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kavro::platform {

namespace {
// A list of thousands of rows fills megabytes at once: asked for in large pages, the system maps
// them a few at a time instead of one small page after another (each a costly fault). Only
// advice: where large pages are off, nothing changes.
void aconselhaPaginasGrandes(void* inicio, qsizetype bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr quintptr kPaginaGrande = 2 * 1024 * 1024;
    // The start is rounded up and the end down, so that only whole large pages inside the buffer
    // are advised. A 5 MB buffer starting at the 3 MB mark gives the range from 4 MB to 8 MB; one
    // holding no whole page gives none.
    const quintptr de = (quintptr(inicio) + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
    const quintptr ate = (quintptr(inicio) + quintptr(bytes)) & ~(kPaginaGrande - 1);
    if (ate > de) madvise(reinterpret_cast<void*>(de), ate - de, MADV_HUGEPAGE);
#else
    Q_UNUSED(inicio);
    Q_UNUSED(bytes);
#endif
}
}  // namespace

// Replaces the value in place when the name exists, so a parameter keeps its position and appears
// once. The new value reaches the query at the next open().
void DataSet::setParam(const QString& name, const QVariant& value) {
    for (auto& p : m_contents.params) {
        if (p.first == name) {
            p.second = value;
            return;
        }
    }
    m_contents.params.push_back({name, value});
}

// Ignores the case of the name, and gives an invalid QVariant when there is no such parameter.
QVariant DataSet::param(const QString& name) const {
    for (const auto& p : m_contents.params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) return p.second;
    return {};
}

// Takes effect at the next open(); the rows already loaded are not widened.
void DataSet::addExtraField(const QString& name, const QVariant& defaultValue) {
    m_extra.push_back({name, defaultValue});
}

QSqlDatabase DataSet::database() const { return m_ownDb ? m_db : Session::dataBase(); }

Query DataSet::selectQuery() const {
    Query q(m_contents.sql, database());
    for (const auto& [name, value] : m_contents.params) q.bind(name, value);
    return q;
}

// The result is gathered in local variables and moved into m_contents at the end, so an exception
// along the way leaves the previous rows in place.
void DataSet::open() {
    Query q = selectQuery();
    q.exec();
    QStringList fields, sourceFields;
    QVector<QMetaType> types;
    const QSqlRecord record = q.raw().record();
    for (int c = 0; c < record.count(); ++c) {
        // Upper case is what fieldIndex() searches for; the name as the database gave it is kept
        // beside it.
        fields << record.fieldName(c).toUpper();
        sourceFields << record.fieldName(c);
        types << record.field(c).metaType();
    }
    const int selected = record.count();
    // The extra fields the select does not return, with the value each row starts with.
    QVariantList extraValues;
    // A column the select returns wins over an extra field of the same name, whatever its case.
    // Extra fields come after the selected ones, and each row's cells must follow that same order.
    for (const auto& extra : m_extra)
        if (!fields.contains(extra.first.toUpper())) {
            fields << extra.first.toUpper();
            sourceFields << extra.first;
            types << extra.second.metaType();
            extraValues << extra.second;
        }
    QVector<QVariant> cells;
    int rowCount = 0;
    if (const PGresult* resultado = pgResult(q.raw())) {
        // Read from the driver's result straight: the same values, without a look-up of the
        // time zone for every date of every row, nor a new string for every repeated text.
        PgResultReader leitor(resultado);
        rowCount = leitor.rowCount();
        cells.reserve(qsizetype(rowCount) * fields.size());
        // Has to come between reserving and filling: the advice helps pages not yet touched, and
        // the buffer must not move afterwards.
        aconselhaPaginasGrandes(cells.data(), cells.capacity() * qsizetype(sizeof(QVariant)));
        for (int r = 0; r < rowCount; ++r) {
            for (int c = 0; c < selected; ++c) cells.append(leitor.value(r, c));
            cells.append(extraValues);
        }
    } else {
        // Without a positive size nothing is reserved, and the list grows as rows arrive; the rows
        // are counted in the loop instead.
        if (q.size() > 0) cells.reserve(qsizetype(q.size()) * fields.size());
        while (q.next()) {
            for (int c = 0; c < selected; ++c) cells.append(q.value(c));
            cells.append(extraValues);
            ++rowCount;
        }
    }
    m_contents.fields = fields;
    m_contents.sourceFields = sourceFields;
    m_contents.types = types;
    m_contents.cells = std::move(cells);
    m_contents.rowCount = rowCount;
    m_open = true;
    m_current = m_contents.rowCount == 0 ? -1 : 0;
    emit reset();
    // Sent even when the row number is the same as before, because the row behind it is a new one.
    emit currentRowChanged(m_current);
}

// The copy includes the SQL and the parameters, so restore() brings back the query as well as its
// rows.
DataSet::Contents DataSet::contents() const {
    return m_contents;
}

// Shows the saved rows without querying the database, starting again at the first row: the current
// row is not part of the contents.
void DataSet::restore(const Contents& contents) {
    m_contents = contents;
    m_open = true;
    m_current = m_contents.rowCount == 0 ? -1 : 0;
    emit reset();
    emit currentRowChanged(m_current);
}

// The query, parameters and field list stay, so the set can be opened again. Only reset is
// emitted, although the current row becomes -1.
void DataSet::close() {
    m_contents.cells.clear();
    m_contents.rowCount = 0;
    m_open = false;
    m_current = -1;
    emit reset();
}

// Finds a field whatever the case of the name given, or returns -1.
int DataSet::fieldIndex(const QString& name) const { return m_contents.fields.indexOf(name.toUpper()); }

QVariant DataSet::value(int row, const QString& field) const {
    int column = fieldIndex(field);
    if (column < 0) throw AppError(QString("Campo %1 não encontrado.").arg(field));
    if (row < 0 || row >= m_contents.rowCount) throw AppError("Nenhum registro selecionado.");
    return m_contents.cells.at(cell(row, column));
}

void DataSet::setValue(int row, const QString& field, const QVariant& value) {
    int column = fieldIndex(field);
    if (column < 0) throw AppError(QString("Campo %1 não encontrado.").arg(field));
    setValue(row, column, value);
}

void DataSet::setValue(int row, int column, const QVariant& value) {
    if (row < 0 || row >= m_contents.rowCount) throw AppError("Nenhum registro selecionado.");
    if (column < 0 || column >= m_contents.fields.size()) throw AppError(QString("Campo %1 não encontrado.").arg(column));
    // The cell is changed before the signal, so a listener that reads it back gets the new value.
    m_contents.cells[cell(row, column)] = value;
    emit valueChanged(row, column);
}

// The row is not checked against the row count, which lets next() move one past the end. The early
// return also stops two linked listeners from calling each other endlessly.
void DataSet::setCurrentRow(int row) {
    if (row == m_current) return;
    m_current = row;
    emit currentRowChanged(row);
}

bool DataSet::first() {
    setCurrentRow(m_contents.rowCount == 0 ? -1 : 0);
    return !eof();
}

// With 3 rows it goes from 2 to 3, past the last row, and further calls stay there. On an empty
// set it goes from -1 to 0, which is likewise the row count.
bool DataSet::next() {
    if (m_current < m_contents.rowCount) setCurrentRow(m_current + 1);
    return !eof();
}

// An unknown field gives an empty list here, where value() throws.
QVector<int> DataSet::rowsWhere(const QString& field, const QVariant& value) const {
    QVector<int> result;
    int column = fieldIndex(field);
    if (column < 0) return result;
    for (int r = 0; r < m_contents.rowCount; ++r)
        if (m_contents.cells.at(cell(r, column)) == value) result << r;
    return result;
}

}  // namespace kavro::platform
