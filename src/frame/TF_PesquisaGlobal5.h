#pragma once
#include "frame/LookupDialog.h"

#include <QVariant>

namespace kavro::frame {

// The generic lookup dialog: lists the rows of a caller's query, narrows them with a search on
// one column, sorts by a click on a column title and returns one column of the chosen row.
// One instance, F_PesquisaGlobal5, lives while the library is loaded; each Open starts afresh.
class TF_PesquisaGlobal5 : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Shows the dialog modally over `sql` and returns column `resultField` (1-based, counting
    // every column of the query) of the chosen row, or a null QVariant when cancelled.
    // `defaultField` (1-based) and `defaultOperator` (1-based, in the operator list) preselect
    // the search; `orderField`, when given, must name a column of the query.
    QVariant Open(const QString& sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                  const QString& orderField = QString());

    // Declared for callers; Open does not use them.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

    QToolButton* B_Localiza;

protected:
    void showEvent(QShowEvent* event) override;
    void searchClick() override { B_LocalizaClick(); }

private:
    void B_LocalizaClick();
    void DBGrid1TitleClick(int column);
    void Word_SearchChange(const QString& text);
    void QueryAfterOpen();
    QString orderLineFor(const QString& orderField) const;

    LookupSql m_sql;
    QVariant m_searchValue;
    bool m_searchPanelOn = false;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

}  // namespace kavro::frame
