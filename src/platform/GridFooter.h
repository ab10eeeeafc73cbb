#pragma once
#include <QFrame>
#include <QMap>

class QLabel;
class QTableView;

namespace kavro::platform {

// A grid's footer: a strip under a table view whose cells stand under chosen columns and follow
// them when a column is resized, moved or scrolled, as the footer summaries of a data grid.
class GridFooter : public QFrame {
    Q_OBJECT
public:
    GridFooter(QTableView* view, QWidget* parent);

    // The cell under the given column (logical index of the view's model), made on first use.
    QLabel* cell(int column, Qt::Alignment alignment = Qt::AlignLeft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCells();

    QTableView* m_view;
    QMap<int, QLabel*> m_cells;
};

}  // namespace kavro::platform
