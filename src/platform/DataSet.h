#pragma once
#include "platform/Query.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kavro::platform {

// Rows of a select held in memory, the stand-in of a query with cached updates: fields by
// name (case-insensitive, as the suite's column names), a current row, and edits (ticks)
// that stay in memory and never reach the database. Reopening discards the edits.
class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(QObject* parent = nullptr) : QObject(parent) {}

    // What the data set holds: its select with its values, and what the select read (fields and
    // rows, edits included). `contents` takes it and `restore` puts it back without running the
    // select again: a memo of a result.
    struct Contents {
        QString sql;
        QVector<std::pair<QString, QVariant>> params;
        QStringList fields;
        QStringList sourceFields;
        QVector<QMetaType> types;
        QVector<QVariant> cells;
        int rowCount = 0;
    };

    void setSql(const QString& sql) { m_contents.sql = sql; }
    const QString& sql() const { return m_contents.sql; }
    void setParam(const QString& name, const QVariant& value);
    // The value the parameter was last set to (its name case-insensitive); null when never set.
    QVariant param(const QString& name) const;
    void clearParams() { m_contents.params.clear(); }

    // Fields the select does not return but the screen needs (a tick column, for example),
    // added to every row with their default value.
    void addExtraField(const QString& name, const QVariant& defaultValue);

    void open();   // runs the select on Data_Base (or the set database) and loads every row
    // The select with its values bound, on the data set's database, not yet run: for a large
    // result read once (QueryRows) without loading it into the data set.
    Query selectQuery() const;
    void close();

    Contents contents() const;
    // Open again with those contents, on the first row, as `open` leaves it.
    void restore(const Contents& contents);
    bool isOpen() const { return m_open; }
    void setDatabase(const QSqlDatabase& db) { m_db = db; m_ownDb = true; }

    int rowCount() const { return m_contents.rowCount; }
    bool isEmpty() const { return m_contents.rowCount == 0; }
    const QStringList& fieldNames() const { return m_contents.fields; }
    int fieldIndex(const QString& name) const;  // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // The field names as the server returned them (case kept, for quoting them in SQL) and each
    // field's type, in the order of fieldNames(); extra fields keep the name they were given.
    const QStringList& sourceFieldNames() const { return m_contents.sourceFields; }
    QMetaType fieldType(int column) const { return m_contents.types.value(column); }

    QVariant value(int row, const QString& field) const;
    QVariant value(int row, int column) const { return m_contents.cells.at(cell(row, column)); }
    void setValue(int row, const QString& field, const QVariant& value);
    void setValue(int row, int column, const QVariant& value);

    // Current row navigation.
    int currentRow() const { return m_current; }
    void setCurrentRow(int row);
    bool first();
    bool next();
    bool eof() const { return m_current < 0 || m_current >= m_contents.rowCount; }
    QVariant field(const QString& name) const { return value(m_current, name); }
    void setField(const QString& name, const QVariant& v) { setValue(m_current, name, v); }

    // Rows whose field equals the value (for the tick column: value 1).
    QVector<int> rowsWhere(const QString& field, const QVariant& value) const;

signals:
    void reset();                         // reopened or closed
    void valueChanged(int row, int column);
    void currentRowChanged(int row);

private:
    QSqlDatabase database() const;
    qsizetype cell(int row, int column) const {
        Q_ASSERT(column >= 0 && column < m_contents.fields.size());
        return qsizetype(row) * m_contents.fields.size() + column;
    }
    QVector<std::pair<QString, QVariant>> m_extra;
    // Every row's fields one after another, in one block (contents.cells): a list of thousands
    // of rows costs one allocation, not one per row.
    Contents m_contents;
    int m_current = -1;
    bool m_open = false;
    bool m_ownDb = false;
    QSqlDatabase m_db;
};

}  // namespace kavro::platform
