/*
 * A reset of either data set and a move of the master's current row all end in followMaster, which
 * asks detailRows for the matching rows and hides the others in the detail view. The match is
 * worked out afresh each time from both data sets, so no list of rows has to be kept in step with
 * them.
 */
#include "platform/MasterDetailGrid.h"

namespace kavro::platform {

MasterDetailGrid::MasterDetailGrid(DataSet* master, const QString& masterKey, DataSet* detail,
                                   const QString& detailLink, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), m_masterKey(masterKey), m_detailLink(detailLink) {
    m_master = new DataGridView(master, this);
    m_detail = new DataGridView(detail, this);
    // Rows are hidden by their data set position, so the view has to keep that same order.
    m_detail->setSortingEnabled(false);
    setChildrenCollapsible(false);
    setStretchFactor(0, 1);
    setStretchFactor(1, 1);
    // Connected after the grids' own reactions, so the rows are filtered once a grid is reset.
    connect(master, &DataSet::reset, this, [this] { followMaster(); });
    connect(master, &DataSet::currentRowChanged, this, [this] { followMaster(); });
    connect(detail, &DataSet::reset, this, [this] { followMaster(); });
}

QVector<int> MasterDetailGrid::detailRows(int masterRow) const {
    QVector<int> rows;
    const DataSet* master = m_master->dataSet();
    const DataSet* detail = m_detail->dataSet();
    // A row out of range, or a detail without the link field, gives an empty list, and
    // followMaster then hides every detail row.
    if (masterRow < 0 || masterRow >= master->rowCount() || !detail->hasField(m_detailLink)) return rows;
    const QVariant key = master->value(masterRow, m_masterKey);
    // A null key matches nothing, not even detail rows whose link is null too.
    if (key.isNull()) return rows;
    const int link = detail->fieldIndex(m_detailLink);
    for (int r = 0; r < detail->rowCount(); ++r) {
        const QVariant value = detail->value(r, link);
        if (!value.isNull() && value == key) rows << r;
    }
    return rows;
}

void MasterDetailGrid::followMaster() {
    DataSet* detail = m_detail->dataSet();
    const QVector<int> shown = detailRows(m_master->dataSet()->currentRow());
    // One flag per row saves searching the list for each: with four rows and shown = {1, 3}, rows
    // 0 and 2 are hidden.
    QVector<bool> belongs(detail->rowCount(), false);
    for (int r : shown) belongs[r] = true;
    for (int r = 0; r < detail->rowCount(); ++r) m_detail->setRowHidden(r, !belongs[r]);
    // The detail's current row is one of the rows it shows.
    if (!shown.isEmpty() && !shown.contains(detail->currentRow())) detail->setCurrentRow(shown.first());
}

}  // namespace kavro::platform
