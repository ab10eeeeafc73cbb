#pragma once
#include "platform/DataSetModel.h"

#include <QTableView>

namespace kavro::platform {

// A read-only grid over a DataSet, the stand-in of a data-bound grid view:
// - the columns given are shown in their order; every other field of the data set follows as a
//   hidden column (re-checked after each open), so a row's fields can all be read from the grid;
// - tick columns are edited in place (the tick goes to the cached row at once);
// - the grid's current row and the data set's current row follow each other;
// - whole rows are selected, one at a time;
// - after each open the columns take the width of their contents (unless the header stretches them).
class DataGridView : public QTableView {
    Q_OBJECT
public:
    explicit DataGridView(DataSet* data, QWidget* parent = nullptr);

    DataSetModel* dataModel() const { return m_model; }
    DataSet* dataSet() const { return m_model->dataSet(); }
    void setColumns(const QVector<GridColumn>& columns);

    // The data set's rows in the order the grid shows them.
    QVector<int> shownRows() const;

private:
    void addHiddenFields();
    void applyHidden();
    void showCurrentRow(int row);

    DataSetModel* m_model;
};

}  // namespace kavro::platform
