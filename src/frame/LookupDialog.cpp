/*
 * Base of the lookup dialogs: a toolbar, a read-only grid over Query and an optional search panel.
 * The constructor builds the common part; a dialog that searches then calls addSearchPanel, and
 * fillSearchLists once the query's fields are known. currentSearchCondition turns the panel's
 * choices into a condition, and reopen runs the new SQL. Enter searches when pressed in the search
 * text and otherwise confirms, by way of OK1 and B_OK.
 */
#include "frame/LookupDialog.h"

#include "frame/ContextMenu.h"
#include "frame/EnterKeyRule.h"
#include "frame/PopupEscape.h"
#include "frame/ToolBarPanel.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::frame {

using platform::onEvent;

// Upper case is the fallback, also when no search panel was added and the radio buttons are null.
CaseMode SearchPanel::caseMode() const {
    if (RadioMinuscula && RadioMinuscula->isChecked()) return CaseMode::Minusculas;
    if (RadioIdentico && RadioIdentico->isChecked()) return CaseMode::Identico;
    return CaseMode::Maiusculas;
}

namespace {
}  // namespace

LookupDialog::LookupDialog(const QString& searchButtonName, const QString& searchButtonCaption, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Pesquisa ");
    ToolBarPanel panel = createToolBarDialog(this, "ToolBar2");
    resize(640, 420);
    Panel_ToolBar = panel.Panel_ToolBar;
    ToolBar2 = panel.toolBar;
    QWidget* panel2 = whiteStrip(ToolBar2, "Panel2");
    panel2->setFixedWidth(1);
    ToolBar2->addWidget(panel2);
    B_OK = addToolBarButton(ToolBar2, "B_OK", "&OK", QString(), QIcon(), 67, 25);
    B_Cancela = addToolBarButton(ToolBar2, "B_Cancela", "&Cancela", QString(), QIcon(), 67, 25);
    ToolBar2->addSeparator();
    searchButton = addToolBarButton(ToolBar2, searchButtonName, searchButtonCaption, QString(), QIcon(), 67, 25);
    B_Tabela = addToolBarButton(ToolBar2, "B_Tabela", "&Tabela", QString(), QIcon(), 67, 25);
    setToolButtonVisible(B_Tabela, false);

    Query = new platform::DataSet(this);
    Query->setObjectName("Query");
    model = new platform::DataSetModel(Query, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setModel(model);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(true);
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    markPlainDataGrid(DBGrid1);
    // The filter lets the dialog see Enter before the table view handles it.
    DBGrid1->installEventFilter(this);

    PopupMenu1 = addContextMenu(this, this, "PopupMenu1");
    Pesquisar1 = addMenuItem(PopupMenu1, "Pesquisar1", "&Localizar", QKeySequence(Qt::Key_F3), Qt::WindowShortcut);
    // Enter is read by the dialog itself (the search text gives it another meaning).
    OK1 = addMenuItem(PopupMenu1, "OK1", "OK", QKeySequence(Qt::Key_Return), Qt::WidgetShortcut);
    Cancela1 = addMenuItem(PopupMenu1, "Cancela1", "Cancela", QKeySequence(Qt::Key_Escape), Qt::WindowShortcut);
    // Attached to the dialog as well as to the menu, so that F3 and Esc work while the menu is
    // closed.
    addAction(Pesquisar1);
    addAction(Cancela1);
    // Esc with the column or operator list open closes the list, not the dialog.
    keepEscapeForPopups(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    auto* body = new QWidget(this);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(4, 4, 4, 4);
    m_body->addWidget(DBGrid1, 1);
    layout->addWidget(body, 1);

    onEvent(B_OK, &QToolButton::clicked, this, [this](auto&&...) { B_OKClick(); });
    onEvent(B_Cancela, &QToolButton::clicked, this, [this](auto&&...) { B_CancelaClick(); });
    onEvent(searchButton, &QToolButton::clicked, this, [this](auto&&...) { searchClick(); });
    onEvent(Pesquisar1, &QAction::triggered, this, [this](auto&&...) { searchClick(); });
    // The menu entries press the buttons instead of calling the handlers, so a disabled button
    // also blocks its menu entry and key.
    onEvent(OK1, &QAction::triggered, this, [this](auto&&...) { B_OK->click(); });
    onEvent(Cancela1, &QAction::triggered, this, [this](auto&&...) { B_Cancela->click(); });
    onEvent(DBGrid1, &QTableView::doubleClicked, this, [this](auto&&...) { gridDoubleClick(); });
}

// Must run before the other search methods, which use the panel's widgets without checking for
// null. It places the panel above the grid and leaves the column list empty until fillSearchLists.
SearchPanel& LookupDialog::addSearchPanel(const QStringList& operators) {
    SearchPanel& s = m_search;
    s.Panel1 = new QFrame(this);
    s.Panel1->setObjectName("Panel1");
    auto* row = new QHBoxLayout(s.Panel1);
    row->setContentsMargins(0, 0, 0, 4);
    s.Word_Search = new QLineEdit(s.Panel1);
    s.Word_Search->setObjectName("Word_Search");
    s.ComboBox1 = new QComboBox(s.Panel1);
    s.ComboBox1->setObjectName("ComboBox1");
    s.ComboBox2 = new QComboBox(s.Panel1);
    s.ComboBox2->setObjectName("ComboBox2");
    s.ComboBox2->addItems(operators);
    s.RadioMaiuscula = new QRadioButton("&Maiúsculas", s.Panel1);
    s.RadioMaiuscula->setObjectName("RadioMaiuscula");
    s.RadioMinuscula = new QRadioButton("Mi&núsculas", s.Panel1);
    s.RadioMinuscula->setObjectName("RadioMinuscula");
    s.RadioIdentico = new QRadioButton("&Idêntico", s.Panel1);
    s.RadioIdentico->setObjectName("RadioIdentico");
    s.RadioMaiuscula->setChecked(true);
    auto* group = new QButtonGroup(s.Panel1);
    group->addButton(s.RadioMaiuscula);
    group->addButton(s.RadioMinuscula);
    group->addButton(s.RadioIdentico);
    row->addWidget(s.Word_Search, 1);
    row->addWidget(s.ComboBox1);
    row->addWidget(s.ComboBox2);
    row->addWidget(s.RadioMaiuscula);
    row->addWidget(s.RadioMinuscula);
    row->addWidget(s.RadioIdentico);
    m_body->insertWidget(0, s.Panel1);

    s.PopupMenu2 = addContextMenu(s.Word_Search, s.Word_Search, "PopupMenu2");
    s.Localizar1 =
        addMenuItem(s.PopupMenu2, "Localizar1", "Localizar", QKeySequence(Qt::Key_Return), Qt::WidgetShortcut);
    onEvent(s.Localizar1, &QAction::triggered, this, [this](auto&&...) { Localizar1Click(); });
    // Without the filter, Enter in the search text would not be turned into a search by
    // eventFilter below.
    s.Word_Search->installEventFilter(this);
    return s;
}

// The defaults count from 1: a defaultField of 2 selects the second column, and 0 selects none,
// which currentSearchCondition later refuses. Call it before removeSearchColumn, since refilling
// brings removed columns back.
void LookupDialog::fillSearchLists(int defaultField, int defaultOperator) {
    QComboBox* columns = m_search.ComboBox1;
    columns->clear();
    const QStringList& names = Query->sourceFieldNames();
    // The field index goes along as item data because list positions shift when a column is
    // removed: of fields 0, 1 and 2 without 1, the last sits at position 1 but still carries 2.
    for (int i = 0; i < names.size(); ++i) columns->addItem(displayFieldName(names[i]), i);
    columns->setCurrentIndex(defaultField - 1);
    m_search.ComboBox2->setCurrentIndex(defaultOperator - 1);
}

void LookupDialog::removeSearchColumn(const QString& fieldName) {
    QComboBox* columns = m_search.ComboBox1;
    // Going backwards keeps the positions not yet visited valid after a removal.
    for (int i = columns->count() - 1; i >= 0; --i) {
        const int field = columns->itemData(i).toInt();
        if (Query->fieldNames().value(field).compare(fieldName, Qt::CaseInsensitive) == 0) columns->removeItem(i);
    }
}

SearchCondition LookupDialog::currentSearchCondition() const {
    const QComboBox* columns = m_search.ComboBox1;
    if (columns->currentIndex() < 0) throw AppError("Escolha a coluna da pesquisa.");
    const int field = columns->currentData().toInt();
    // Takes the source name of the field, whereas removeSearchColumn and showQueryFields compare
    // with fieldNames(); both lists are read with the same index.
    SearchColumn column{Query->sourceFieldNames().value(field), Query->fieldType(field)};
    return searchCondition(column, m_search.caseMode(), m_search.ComboBox2->currentText(),
                           m_search.Word_Search->text());
}

// Hidden fields stay in the model, so model column i is field i of the query. Names in hidden are
// matched without regard to case.
void LookupDialog::showQueryFields(const QStringList& hidden) {
    QVector<platform::GridColumn> columns;
    const QStringList& names = Query->sourceFieldNames();
    for (int i = 0; i < names.size(); ++i) {
        platform::GridColumn c;
        c.field = Query->fieldNames().at(i);
        c.caption = displayFieldName(names[i]);
        c.visible = !hidden.contains(c.field, Qt::CaseInsensitive);
        if (isNumberColumn(Query->fieldType(i))) c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        columns << c;
    }
    model->setColumns(columns);
    // Sets the state of every column both ways, so one hidden for an earlier query shows again
    // when the new one needs it.
    for (int i = 0; i < columns.size(); ++i) DBGrid1->setColumnHidden(i, !columns[i].visible);
}

void LookupDialog::reopen(const QString& sql, const QVariant& searchValue) {
    Query->close();
    Query->setSql(sql);
    Query->clearParams();
    // The parameter is set only when the SQL mentions it, in upper case as written here; otherwise
    // searchValue is ignored. Parameters of the previous SQL were cleared just before.
    if (sql.contains(":PESQUISA")) Query->setParam("PESQUISA", searchValue);
    Query->open();
}

// Gives -1 for an empty result, which callers must test before using it as a row. With rows but no
// current cell, the first row counts as chosen.
int LookupDialog::currentRow() const {
    if (Query->rowCount() == 0) return -1;
    QModelIndex current = DBGrid1->currentIndex();
    return current.isValid() ? current.row() : 0;
}

void LookupDialog::goToFirstRow() {
    if (Query->rowCount() == 0) return;
    // Looks for the first visible column so that the current cell is one the user can see; column
    // 0 serves if all are hidden.
    int column = 0;
    while (column < model->columnCount() && DBGrid1->isColumnHidden(column)) ++column;
    DBGrid1->setCurrentIndex(model->index(0, column < model->columnCount() ? column : 0));
}

// Qt stacks override cursors, so each one set needs exactly one restore; the destructor does it
// even when an exception leaves the block.
LookupDialog::WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

LookupDialog::WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

// Closes the query on every way out of the scope, exceptions included; the query must outlive this
// object.
LookupDialog::ClosesQueryAtEnd::~ClosesQueryAtEnd() { query->close(); }

void LookupDialog::B_OKClick() { accept(); }

void LookupDialog::B_CancelaClick() { reject(); }

void LookupDialog::gridDoubleClick() { B_OK->click(); }

void LookupDialog::gridEnter() { OK1->trigger(); }

// The dialog may no longer be visible after the search, so focus moves to the results only while
// it is.
void LookupDialog::Localizar1Click() {
    searchClick();
    if (isVisible()) DBGrid1->setFocus();
}

// Gives Enter its meaning by widget: a search in the text box, gridEnter in the grid. Returning
// true ends the event there; otherwise the key could travel on to keyPressEvent and confirm the
// dialog as well.
bool LookupDialog::eventFilter(QObject* watched, QEvent* event) {
    if (isEnterKeyPress(event)) {
        if (m_search.Word_Search && watched == m_search.Word_Search) {
            platform::runGuarded([this] { m_search.Localizar1->trigger(); });
            return true;
        }
        if (watched == DBGrid1) {
            platform::runGuarded([this] { gridEnter(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Receives an Enter that the focused widget did not use. Returning early skips QDialog's own
// handling, which would look for a default push button.
void LookupDialog::keyPressEvent(QKeyEvent* event) {
    if (isEnterKeyPress(event)) {
        OK1->trigger();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kavro::frame
