#pragma once
#include "frame/LookupSql.h"
#include "platform/DataSet.h"
#include "platform/DataSetModel.h"

#include <QDialog>

class QAction;
class QButtonGroup;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace kavro::frame {

// How a lookup dialog is shown: with or without the search panel.
enum class pgStyle { pgSingle, pgWordSearch };

// The search panel of the lookup dialogs: text, column, operator and case mode.
struct SearchPanel {
    QFrame* Panel1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QComboBox* ComboBox1 = nullptr;  // column to search (item data: the field's index)
    QComboBox* ComboBox2 = nullptr;  // operator
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    CaseMode caseMode() const;
};

// What the lookup dialogs share: the title "Pesquisa ", the white tool bar with "&OK",
// "&Cancela", the search button and the hidden "&Tabela"; a read-only grid over the query
// `Query`; the context menu with F3 (search), Enter (OK) and Esc (cancel); a double click on the
// grid is OK.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    LookupDialog(const QString& searchButtonName, const QString& searchButtonCaption, QWidget* parent = nullptr);

    QFrame* Panel_ToolBar;
    QToolBar* ToolBar2;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* searchButton;  // B_Localiza or B_Pesquisa
    QToolButton* B_Tabela;      // hidden, no action
    QTableView* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    platform::DataSet* Query;
    platform::DataSetModel* model;

    // Row of the grid that is current (-1 without rows).
    int currentRow() const;
    void goToFirstRow();

protected:
    // Adds the search panel above the grid, with the operators in the given order.
    SearchPanel& addSearchPanel(const QStringList& operators);
    SearchPanel& searchPanel() { return m_search; }
    bool hasSearchPanel() const { return m_search.Panel1 != nullptr; }
    QVBoxLayout* bodyLayout() const { return m_body; }

    // Fills the column list with the query's fields (display names, item data the index),
    // selects `defaultField` − 1 and the operator `defaultOperator` − 1.
    void fillSearchLists(int defaultField, int defaultOperator);
    void removeSearchColumn(const QString& fieldName);
    // The WHERE line and value of a search with the panel's current choices.
    SearchCondition currentSearchCondition() const;

    // Grid columns for every field of the query; fields named in `hidden` are not shown.
    void showQueryFields(const QStringList& hidden);
    // Binds the search value and reopens the query on `sql` (grid emptied first, so a failure
    // leaves no stale rows behind).
    void reopen(const QString& sql, const QVariant& searchValue);

    // The hourglass while a query runs, put back however the action ends.
    struct WaitCursor {
        WaitCursor();
        ~WaitCursor();
        WaitCursor(const WaitCursor&) = delete;
        WaitCursor& operator=(const WaitCursor&) = delete;
    };
    // Closes the query when an Open ends, whichever way.
    struct ClosesQueryAtEnd {
        platform::DataSet* query;
        ~ClosesQueryAtEnd();
    };

    virtual void searchClick() = 0;
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void gridDoubleClick();
    virtual void gridEnter();
    // Enter in the search text: search, then the grid takes the focus.
    virtual void Localizar1Click();

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* m_body;
    SearchPanel m_search;
};

}  // namespace kavro::frame
