#pragma once
#include "platform/DataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <functional>

namespace kavro::platform {

// A grid column over a data-set field.
struct GridColumn {
    QString field;
    QString caption;
    bool visible = true;
    bool checkBox = false;   // a tick column with the values 1 and 0, edited in place
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int decimals = -1;       // numbers: fixed decimals with the Brazilian separators; -1 = as they come
};

// Table model of a grid over a DataSet. Hidden columns stay in the model (a view hides them),
// so every field of the query can be read from the grid's row, as the screens expect.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet* data, QObject* parent = nullptr);

    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return m_columns; }
    int columnOf(const QString& field) const;
    DataSet* dataSet() const { return m_data; }

    // Text colour of a whole row (red rows, for example); invalid colour = default.
    void setRowColour(std::function<QColor(int row)> colour) { m_rowColour = std::move(colour); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // What the grid shows in a cell, as text (used by the grid export and the printouts too).
    QString displayText(int row, int column) const;

private:
    DataSet* m_data;
    QVector<GridColumn> m_columns;
    std::function<QColor(int)> m_rowColour;
};

}  // namespace kavro::platform
