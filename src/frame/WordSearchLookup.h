#pragma once
#include "frame/LookupDialog.h"

#include <QVariant>

namespace kavro::frame {

// What the generic lookup dialog and its variant without auto-close differ in.
struct WordSearchOptions {
    QStringList operators;         // the operator list, in its order
    bool hideRowId = true;         // ROWID neither shown nor searchable
    bool closeOnSingleRow = true;  // a search that finds one row chooses it
    bool searchNeedsText = true;   // the search button is enabled only with text typed
    bool focusGridWithoutSearch = true;  // without the search panel the grid takes the focus
};

// A lookup over a caller's SQL text: lists every row, narrows them with a search on one column
// (the value always bound), sorts by a click on a column title, and returns one column of the
// chosen row.
class WordSearchLookup : public LookupDialog {
    Q_OBJECT
public:
    WordSearchLookup(const QString& searchButtonName, const QString& searchButtonCaption, WordSearchOptions options,
                     QWidget* parent = nullptr);

    // Shows the dialog modally over `sql` and returns column `resultField` (1-based, counting
    // every column of the query) of the chosen row, or a null QVariant when cancelled.
    // `orderField`, when given, must name a column of the query.
    QVariant openLookup(const QString& sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                        const QString& orderField);

    // Declared for callers; Open does not use them.
    int ResultField = 0;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void searchClick() override { B_LocalizaClick(); }
    void B_LocalizaClick();

private:
    void DBGrid1TitleClick(int column);
    void Word_SearchChange(const QString& text);
    void QueryAfterOpen();
    QString orderLineFor(const QString& orderField) const;

    WordSearchOptions m_options;
    LookupSql m_sql;
    QVariant m_searchValue;
    bool m_searchPanelOn = false;
};

}  // namespace kavro::frame
