/*
 * Runs a caller's SELECT inside a lookup dialog by wrapping it as a derived table, so that a
 * condition and an order can be put around it. m_sql holds the statement and m_searchValue the
 * value bound to it; opening, searching and clicking a title change their own part and reopen the
 * query with both. QueryAfterOpen then rebuilds the shown columns and returns to the first row.
 */
#include "frame/WordSearchLookup.h"

#include "frame/ToolBarPanel.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace kavro::frame {

namespace {
constexpr const char* kRowId = "ROWID";
}  // namespace

WordSearchLookup::WordSearchLookup(const QString& searchButtonName, const QString& searchButtonCaption,
                                   WordSearchOptions options, QWidget* parent)
    : LookupDialog(searchButtonName, searchButtonCaption, parent), m_options(std::move(options)) {
    // The options parameter has been moved from by now, so the body must read m_options.
    SearchPanel& s = addSearchPanel(m_options.operators);
    if (m_options.searchNeedsText) {
        // textChanged fires only on a change, so the button has to start disabled while the word
        // is still empty.
        searchButton->setEnabled(false);
        platform::onEvent(s.Word_Search, &QLineEdit::textChanged, this,
                          [this](const QString& text) { Word_SearchChange(text); });
    }
    platform::onEvent(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                      [this](int column) { DBGrid1TitleClick(column); });
}

// The query must be open, since the name is looked up among its fields. The SQL receives the
// query's own source name at that position, quoted, and not the caller's text; an unknown column
// throws.
QString WordSearchLookup::orderLineFor(const QString& orderField) const {
    const QString wanted = orderField.trimmed();
    const int field = Query->fieldIndex(wanted);
    if (field < 0) throw AppError(QString("A coluna de ordem \"%1\" não está na pesquisa.").arg(wanted));
    return "ORDER BY " + quoteIdentifier(Query->sourceFieldNames().at(field));
}

QVariant WordSearchLookup::openLookup(const QString& sql, int resultField, int defaultField, int defaultOperator,
                                      pgStyle style, const QString& orderField) {
    Query->close();
    // Declared ahead of the first reopen so that its destructor runs on each return and on an
    // exception, after the result has been read.
    ClosesQueryAtEnd closes{Query};
    m_sql.build("SELECT * FROM (", sql, ") pesquisa");
    // Clears the value of an earlier search, which the new statement has no condition for.
    m_searchValue = QVariant();
    reopen(m_sql.text(), m_searchValue);
    if (!orderField.trimmed().isEmpty()) {
        // The order column is known once the query's columns are.
        m_sql.setOrderBy(orderLineFor(orderField));
        reopen(m_sql.text(), m_searchValue);
    }
    QueryAfterOpen();

    SearchPanel& s = searchPanel();
    // Set before the dialog is shown, because showEvent reads it to choose the focus.
    m_searchPanelOn = style == pgStyle::pgWordSearch;
    setToolButtonVisible(searchButton, m_searchPanelOn);
    s.Panel1->setVisible(m_searchPanelOn);
    Pesquisar1->setEnabled(m_searchPanelOn);
    if (m_searchPanelOn) {
        fillSearchLists(defaultField, defaultOperator);
        if (m_options.hideRowId) removeSearchColumn(kRowId);
    }

    setResult(QDialog::Rejected);
    if (platform::dialogs().showModal(*this) != QDialog::Accepted) return QVariant();
    const int row = currentRow();
    // For example, with 5 columns a resultField of 3 reads index 2, while 0 or 6 gives a null
    // QVariant, as does having no current row.
    if (row < 0 || resultField < 1 || resultField > Query->fieldNames().size()) return QVariant();
    return Query->value(row, resultField - 1);
}

void WordSearchLookup::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    QLineEdit* word = searchPanel().Word_Search;
    if (m_searchPanelOn && word->isVisibleTo(this) && word->isEnabled()) {
        word->setFocus();
        word->selectAll();
    } else if (m_options.focusGridWithoutSearch) {
        DBGrid1->setFocus();
    }
}

// The value is kept in m_searchValue because a later title click reopens the same condition and
// must bind it again.
void WordSearchLookup::B_LocalizaClick() {
    WaitCursor wait;
    SearchCondition condition = currentSearchCondition();
    m_sql.setWhere({condition.sql});
    m_searchValue = condition.value;
    reopen(m_sql.text(), m_searchValue);
    QueryAfterOpen();
    if (m_options.closeOnSingleRow && Query->rowCount() == 1) B_OK->click();
}

// The grid's column number can differ from the query's when ROWID is left out, so the column is
// matched by field name. No direction is added, so a second click on the same title does not
// reverse the order.
void WordSearchLookup::DBGrid1TitleClick(int column) {
    if (!Query->isOpen()) return;
    WaitCursor wait;
    const int index = Query->fieldIndex(model->columns().value(column).field);
    if (index < 0) return;
    m_sql.setOrderBy("ORDER BY " + quoteIdentifier(Query->sourceFieldNames().at(index)));
    reopen(m_sql.text(), m_searchValue);
    QueryAfterOpen();
}

void WordSearchLookup::Word_SearchChange(const QString& text) { searchButton->setEnabled(!text.isEmpty()); }

// A caller may select ROWID for its own use: the generic dialog never shows it.
void WordSearchLookup::QueryAfterOpen() {
    showQueryFields(m_options.hideRowId ? QStringList{QString(kRowId)} : QStringList{});
    goToFirstRow();
}

}  // namespace kavro::frame
