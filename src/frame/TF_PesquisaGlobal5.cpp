#include "frame/TF_PesquisaGlobal5.h"

#include "frame/ToolBarPanel.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

namespace kavro::frame {

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {
const QString kRowId = "ROWID";

// The hourglass while the query runs, put back however the action ends.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The query is closed when Open ends, whichever way.
struct ClosesAtEnd {
    platform::DataSet* query;
    ~ClosesAtEnd() { query->close(); }
};
}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : LookupDialog("B_Localiza", "&Localizar", parent) {
    setObjectName("F_PesquisaGlobal5");
    setWindowTitle("Pesquisa ");
    B_Localiza = searchButton;
    B_Localiza->setToolTip("Localiza um registro");
    B_Localiza->setEnabled(false);
    SearchPanel& s = addSearchPanel({kIniciado, kFinalizado, kContendo, "=", "<", "<=", ">", ">=", "<>"});
    platform::onEvent(s.Word_Search, &QLineEdit::textChanged, this,
                      [this](const QString& text) { Word_SearchChange(text); });
    platform::onEvent(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                      [this](int column) { DBGrid1TitleClick(column); });
}

QString TF_PesquisaGlobal5::orderLineFor(const QString& orderField) const {
    const QString wanted = orderField.trimmed();
    const int field = Query->fieldIndex(wanted);
    if (field < 0) throw AppError(QString("A coluna de ordem \"%1\" não está na pesquisa.").arg(wanted));
    return "ORDER BY " + quoteIdentifier(Query->sourceFieldNames().at(field));
}

QVariant TF_PesquisaGlobal5::Open(const QString& sql, int resultField, int defaultField, int defaultOperator,
                                  pgStyle style, const QString& orderField) {
    Query->close();
    ClosesAtEnd closes{Query};
    m_sql.build("SELECT * FROM (", sql, ") pesquisa");
    m_searchValue = QVariant();
    reopen(m_sql.text(), m_searchValue);
    if (!orderField.trimmed().isEmpty()) {
        m_sql.setOrderBy(orderLineFor(orderField));
        reopen(m_sql.text(), m_searchValue);
    }
    QueryAfterOpen();

    SearchPanel& s = searchPanel();
    m_searchPanelOn = style == pgStyle::pgWordSearch;
    setToolButtonVisible(B_Localiza, m_searchPanelOn);
    s.Panel1->setVisible(m_searchPanelOn);
    Pesquisar1->setEnabled(m_searchPanelOn);
    if (m_searchPanelOn) {
        fillSearchLists(defaultField, defaultOperator);
        removeSearchColumn(kRowId);
    }

    setResult(QDialog::Rejected);
    if (platform::dialogs().showModal(*this) != QDialog::Accepted) return QVariant();
    const int row = currentRow();
    if (row < 0 || resultField < 1 || resultField > Query->fieldNames().size()) return QVariant();
    return Query->value(row, resultField - 1);
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    if (m_searchPanelOn) {
        searchPanel().Word_Search->setFocus();
        searchPanel().Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    WaitCursor wait;
    SearchCondition condition = currentSearchCondition();
    m_sql.setWhere({condition.sql});
    m_searchValue = condition.value;
    reopen(m_sql.text(), m_searchValue);
    QueryAfterOpen();
    if (Query->rowCount() == 1)
        B_OK->click();
    else
        goToFirstRow();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column) {
    if (!Query->isOpen()) return;
    WaitCursor wait;
    const QString field = model->columns().value(column).field;
    const int index = Query->fieldIndex(field);
    if (index < 0) return;
    m_sql.setOrderBy("ORDER BY " + quoteIdentifier(Query->sourceFieldNames().at(index)));
    reopen(m_sql.text(), m_searchValue);
    QueryAfterOpen();
}

void TF_PesquisaGlobal5::Word_SearchChange(const QString& text) { B_Localiza->setEnabled(!text.isEmpty()); }

// A caller may select ROWID for its own use: it is never shown.
void TF_PesquisaGlobal5::QueryAfterOpen() {
    showQueryFields({kRowId});
    goToFirstRow();
}

}  // namespace kavro::frame
