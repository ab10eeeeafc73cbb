/*
 * Keeps a table view and a data set in step, through a model placed between them. A reset of the
 * data set completes the columns, adjusts their widths and selects the current row. Row changes
 * travel in both directions, and the chain stops because each side ignores a row it already has.
 * Model rows and data set rows share the same numbers.
 */
#include "platform/DataGridView.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace kavro::platform {

DataGridView::DataGridView(DataSet* data, QWidget* parent) : QTableView(parent) {
    m_model = new DataSetModel(data, this);
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);  // ticks are toggled by their check box
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    // The model resets itself first (it connected earlier); then the hidden fields and the row.
    connect(data, &DataSet::reset, this, [this] {
        addHiddenFields();
        // The first column's resize mode stands for the whole header here.
        if (horizontalHeader()->sectionResizeMode(0) == QHeaderView::Interactive) resizeColumnsToContents();
        showCurrentRow(dataSet()->currentRow());
    });
    connect(data, &DataSet::currentRowChanged, this, [this](int row) { showCurrentRow(row); });
    // The selection model comes with setModel(), so this connection must be made after it; a model
    // set later would bring another one, without this connection.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) dataSet()->setCurrentRow(current.row());
            });
}

void DataGridView::setColumns(const QVector<GridColumn>& columns) {
    m_model->setColumns(columns);
    addHiddenFields();
    // Needed even after addHiddenFields(), which returns before hiding anything when no field was
    // missing.
    applyHidden();
}

void DataGridView::addHiddenFields() {
    // Works on a copy, so the look-ups below still see the model's present columns while the list
    // grows.
    QVector<GridColumn> columns = m_model->columns();
    bool added = false;
    for (const QString& field : dataSet()->fieldNames()) {
        if (m_model->columnOf(field) >= 0) continue;
        GridColumn hidden;
        hidden.field = field;
        hidden.caption = field;
        hidden.visible = false;
        columns << hidden;
        added = true;
    }
    if (!added) return;
    m_model->setColumns(columns);
    applyHidden();
}

void DataGridView::applyHidden() {
    const QVector<GridColumn>& columns = m_model->columns();
    for (int c = 0; c < columns.size(); ++c) setColumnHidden(c, !columns[c].visible);
}

void DataGridView::showCurrentRow(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    // Leaves the user's current column alone when the row is already right.
    if (currentIndex().isValid() && currentIndex().row() == row) return;
    // The current cell should be one the user can see, so leading hidden columns are passed over.
    int column = 0;
    while (column < m_model->columnCount() && isColumnHidden(column)) ++column;
    setCurrentIndex(m_model->index(row, column));
}

// Rows hidden in the view are left out; the numbers returned are still data set row numbers.
QVector<int> DataGridView::shownRows() const {
    QVector<int> rows;
    for (int r = 0; r < m_model->rowCount(); ++r)
        if (!isRowHidden(r)) rows << r;
    return rows;
}

}  // namespace kavro::platform
