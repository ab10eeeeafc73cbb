#pragma once
#include "platform/DataGridView.h"

#include <QSplitter>

namespace kavro::platform {

// A two-level grid: a master grid over one data set and, under it, a detail grid over another
// that shows only the detail rows of the master's current row (those whose link field equals
// the master row's key). The detail follows every move of the master's current row and every
// open or close of either data set, keeps its data set's order and is never sorted by the user.
// With no master row the detail shows nothing.
class MasterDetailGrid : public QSplitter {
    Q_OBJECT
public:
    MasterDetailGrid(DataSet* master, const QString& masterKey, DataSet* detail, const QString& detailLink,
                     QWidget* parent = nullptr);

    DataGridView* masterView() const { return m_master; }
    DataGridView* detailView() const { return m_detail; }

    // The detail data set's rows that belong to a master row, in their order.
    QVector<int> detailRows(int masterRow) const;

private:
    void followMaster();

    DataGridView* m_master;
    DataGridView* m_detail;
    QString m_masterKey;
    QString m_detailLink;
};

}  // namespace kavro::platform
