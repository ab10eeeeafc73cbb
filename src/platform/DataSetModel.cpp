/*
 * Feeds a Qt view from a DataSet through a list of column descriptions, keeping no copy of the
 * cell values: reads go back to the data set by field name. A tick made in the view goes through
 * setData into the data set, and a valueChanged signal from there comes back as dataChanged for
 * the matching grid column. A reopened or closed data set resets the whole model. The data set is
 * held by plain pointer, so it must stay alive while a view uses the model.
 */
#include "platform/DataSetModel.h"

#include "platform/Regional.h"

namespace kavro::platform {

DataSetModel::DataSetModel(DataSet* data, QObject* parent) : QAbstractTableModel(parent), m_data(data) {
    connect(data, &DataSet::reset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    // The signal's column counts data-set fields while the view counts grid columns, so the field
    // name links the two. With fields A, B, C and grid columns C, A, a change in field 2 is
    // announced for grid column 0. A field without a grid column announces nothing.
    connect(data, &DataSet::valueChanged, this, [this](int row, int column) {
        const QString field = m_data->fieldNames().value(column);
        int c = columnOf(field);
        if (c >= 0) emit dataChanged(index(row, c), index(row, c));
    });
}

void DataSetModel::setColumns(const QVector<GridColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

int DataSetModel::columnOf(const QString& field) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// A valid parent is a cell, and cells of a table have no children, so both counts are 0 there.
int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_data->rowCount(); }

int DataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_columns.size(); }

QString DataSetModel::displayText(int row, int column) const {
    const GridColumn& col = m_columns.at(column);
    // A column whose field is absent from the data set shows blank, as a null value does.
    if (!m_data->hasField(col.field)) return QString();
    QVariant v = m_data->value(row, col.field);
    if (v.isNull()) return QString();
    // Zero decimals is still a fixed format; only a negative number leaves the value as it comes.
    if (col.decimals >= 0) return Regional::formatNumber(v.toDouble(), col.decimals, true);
    return Regional::display(v);
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const GridColumn& col = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return col.checkBox ? QVariant() : QVariant(displayText(index.row(), index.column()));
    case Qt::CheckStateRole:
        if (!col.checkBox) return {};
        // Exactly 1 counts as ticked; 0, null or a 2 shows as unticked.
        return m_data->value(index.row(), col.field).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        // As a plain int: a value of a type Qt registers on first use (the alignment flags) would
        // leave Qt's type registry pointing into this library after the host unloads it, and a
        // reloaded library would then read freed memory.
        return QVariant(int(col.alignment));
    case Qt::ForegroundRole:
        if (m_rowColour) {
            QColor c = m_rowColour(index.row());
            if (c.isValid()) return c;
        }
        return {};
    default:
        return {};
    }
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole || !m_columns.at(index.column()).checkBox) return false;
    // Qt::Checked is 2 but the field holds 1 or 0, so the state is translated instead of stored as
    // it arrives.
    const bool checked = value.toInt() == Qt::Checked;
    m_data->setValue(index.row(), m_columns.at(index.column()).field, checked ? 1 : 0);
    return true;
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_columns.at(index.column()).checkBox) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size()) return {};
    return m_columns.at(section).caption;
}

}  // namespace kavro::platform
