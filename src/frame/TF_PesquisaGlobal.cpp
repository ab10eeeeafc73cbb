/*
 * Runs a modal lookup over a query the caller has prepared and hands back one column of the row
 * the user picks. Open shows the dialog; showEvent then binds the typed word, when WordSearch is
 * set, and runs the query, so the query and the flags must be set before Open. Later searches go
 * through bindWordSearch and reopenQuery, while a click on a title rewrites the SQL text and
 * reopens it. On acceptance the whole row is copied to Results, so GetResults needs no open query.
 */
#include "frame/TF_PesquisaGlobal.h"

#include "frame/ContextMenu.h"
#include "frame/EnterKeyRule.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::frame {

// Starts null and is not set by the constructor, so it must be assigned before use.
TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {
QRadioButton* modeButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    return button;
}
}  // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : LookupDialog("B_Pesquisa", "&Pesquisar", parent) {
    setObjectName("F_PesquisaGlobal");
    B_Pesquisa = searchButton;

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 4);
    Label1 = new QLabel("Modo de Pesquisa:", Panel1);
    Label1->setObjectName("Label1");
    Word_Search = new QLineEdit("%", Panel1);
    Word_Search->setObjectName("Word_Search");
    RadioButton1 = modeButton(Panel1, "RadioButton1", "Conteúdo",
                              "Considera o conteúdo do campo para executar a pesquisa");
    RadioButton2 = modeButton(Panel1, "RadioButton2", "Iniciado por",
                              "Considera o início do campo para executar a pesquisa");
    RadioButton3 = modeButton(Panel1, "RadioButton3", "Finalizado por",
                              "Considera o final do campo para executar a pesquisa");
    RadioButton1->setChecked(true);
    auto* group = new QButtonGroup(Panel1);
    for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3}) group->addButton(b);
    row->addWidget(Word_Search, 1);
    row->addWidget(Label1);
    row->addWidget(RadioButton1);
    row->addWidget(RadioButton2);
    row->addWidget(RadioButton3);
    bodyLayout()->insertWidget(0, Panel1);

    PopupMenu2 = addContextMenu(Panel1, Panel1, "PopupMenu2");
    Pesquisar2 = addMenuItem(PopupMenu2, "Pesquisar2", "&Localizar", QKeySequence(Qt::Key_Return), Qt::WidgetShortcut);
    Word_Search->installEventFilter(this);

    platform::onEvent(Pesquisar2, &QAction::triggered, this, [this](auto&&...) { Pesquisar2Click(); });
    platform::onEvent(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
                      [this](int column) { OrdenaPorColuna(column); });
}

// The typed text in upper case with the wildcards of the chosen mode.
void TF_PesquisaGlobal::bindWordSearch() {
    // Runs before anything is bound: if it throws, the parameter keeps its earlier value.
    requireSearchableText(Word_Search->text());
    const QString text = Word_Search->text().trimmed().toUpper();
    // Typing " ana " binds %ANA% by default, ANA% with RadioButton2 and %ANA with RadioButton3.
    // Empty text gives %% or %, which as a LIKE pattern matches any non-null text.
    QString value = "%" + text + "%";
    if (RadioButton2->isChecked()) value = text + "%";
    if (RadioButton3->isChecked()) value = "%" + text;
    Query->setParam("WordSearch", value);
}

// Shared by the first show, the searches and the sorts. The columns are set up after the open,
// once the result's fields are known.
void TF_PesquisaGlobal::reopenQuery() {
    Query->close();
    Query->open();
    showQueryFields({});
    goToFirstRow();
}

void TF_PesquisaGlobal::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    platform::runGuarded([this] {
        Pesquisar1->setEnabled(WordSearch);
        // Emptied before the bind below, so a word from an earlier Open does not narrow the first
        // list. The chosen mode is not reset.
        Word_Search->clear();
        Panel1->setVisible(WordSearch);
        if (WordSearch) {
            Word_Search->setFocus();
            bindWordSearch();
        }
        reopenQuery();
    });
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    bindWordSearch();
    reopenQuery();
}

void TF_PesquisaGlobal::Pesquisar2Click() {
    B_PesquisaClick();
    DBGrid1->setFocus();
}

QVariant TF_PesquisaGlobal::Open() {
    ClosesQueryAtEnd closes{Query};
    // Set back first, so that an acceptance from an earlier run cannot count for this one.
    setResult(QDialog::Rejected);
    if (platform::dialogs().showModal(*this) != QDialog::Accepted) return QVariant();
    const int row = currentRow();
    if (row < 0) return QVariant();
    // Reached only with a chosen row: after a cancelled Open, GetResults still answers from the
    // previous choice.
    Results.clear();
    for (int c = 0; c < Query->fieldNames().size(); ++c) Results << Query->value(row, c);
    return GetResults(ResultField);
}

// An index of 0, or one past the last column, gives a null QVariant instead of failing.
QVariant TF_PesquisaGlobal::GetResults(int index) const {
    return index >= 1 && index <= Results.size() ? Results.at(index - 1) : QVariant();
}

// Cuts the text into base, condition and order, then joins them with a new order. For a field
// nome, "select * from t where a = 1 order by b" keeps "a = 1" and ends in the quoted nome with
// ASC and its marker comment.
QString TF_PesquisaGlobal::sqlOrdenadoPor(const QString& sql, const QString& sourceField) {
    const QString lower = sql.toLower();
    int order = lower.indexOf("order by");
    int where = lower.indexOf("where");
    // A "where" found after "order by" is not taken as the condition.
    if (order >= 0 && where > order) where = -1;
    const int baseEnd = where >= 0 ? where : (order >= 0 ? order : sql.size());
    const QString base = sql.left(baseEnd);
    const QString condition = where >= 0 ? sql.mid(where + 5, (order >= 0 ? order : sql.size()) - (where + 5)).trimmed()
                                         : QString();
    const QString quoted = quoteIdentifier(sourceField);
    // The ASC marker from the last sort is the only memory of the direction: ASC turns to DESC,
    // and DESC, another column or an unsorted text turns to ASC.
    const bool wasAscending = sql.contains(" order by " + quoted + " ASC /* ORDER ASC */");
    QString sorted = base;
    if (!condition.isEmpty()) sorted += " where " + condition;
    sorted += " order by " + quoted + (wasAscending ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */");
    return sorted;
}

// A failed sort puts the previous query back.
void TF_PesquisaGlobal::OrdenaPorColuna(int column) {
    if (!Query->isOpen()) return;
    const int field = Query->fieldIndex(model->columns().value(column).field);
    if (field < 0) return;
    WaitCursor wait;
    // Kept for the catch below, which needs the text as it was before the sort.
    const QString previous = Query->sql();
    Query->setSql(sqlOrdenadoPor(previous, Query->sourceFieldNames().at(field)));
    try {
        reopenQuery();
    } catch (const std::exception&) {
        platform::ShowMessage(platform::MessageKind::Error, "Erro no filtro!");
        Query->setSql(previous);
        reopenQuery();
        Abort();
    }
}

bool TF_PesquisaGlobal::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the word field runs the search and stops here, so the base dialog does not act on
    // it too.
    if (watched == Word_Search && isEnterKeyPress(event)) {
        Pesquisar2->trigger();
        return true;
    }
    return LookupDialog::eventFilter(watched, event);
}

}  // namespace kavro::frame
