/*
 * Shows a caller's query in a modal grid and returns texts: every column of the chosen row, or one
 * column of each ticked row. Open reads parametrosPesquisa, runs the query once to learn its
 * columns, fills the search lists and the grid, and shows the dialog. Once shown, B_LocalizaClick
 * runs by itself and rebuilds the SQL from the search and the active/inactive boxes. A single
 * match is accepted at once, and resultado then reads the still open query. The parameters are
 * reset after each Open, so the caller must fill them every time.
 */
#include "frame/TF_PesquisaGlobal5Report.h"

#include "frame/EnterKeyRule.h"
#include "frame/ToolBarPanel.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "platform/Identifiers.h"
#include "platform/Regional.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace kavro::frame {

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {
constexpr const char* kSel = "SEL";
// The grid shows at most this many data fields; later ones stay in the query and can still be
// returned.
constexpr int kDataColumns = 9;

QToolButton* selectionButton(QWidget* parent, const QString& name, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setText(hint);
    return b;
}
}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent) : LookupDialog("B_Localiza", "&Localizar", parent) {
    setObjectName("F_PesquisaGlobal5Report");
    B_Localiza = searchButton;
    SearchPanel& s = addSearchPanel({kIniciado, kFinalizado, kContendo, "=", "<", "<=", ">", ">=", "<>"});

    pnlAtivo = new QFrame(s.Panel1);
    pnlAtivo->setObjectName("pnlAtivo");
    auto* ativo = new QHBoxLayout(pnlAtivo);
    ativo->setContentsMargins(0, 0, 0, 0);
    chkAtivos = new QCheckBox("Ativos", pnlAtivo);
    chkAtivos->setObjectName("chkAtivos");
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox("Inativos", pnlAtivo);
    chkInativos->setObjectName("chkInativos");
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    s.Panel1->layout()->addWidget(pnlAtivo);

    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName("pnlMultiplasSelecao");
    auto* selecao = new QHBoxLayout(pnlMultiplasSelecao);
    selecao->setContentsMargins(0, 0, 0, 0);
    b_SelecionarTodos = selectionButton(pnlMultiplasSelecao, "b_SelecionarTodos", "Selecionar Todos");
    b_DesmarcarTodos = selectionButton(pnlMultiplasSelecao, "b_DesmarcarTodos", "Desmarcar Todos");
    b_InverterSelecao = selectionButton(pnlMultiplasSelecao, "b_InverterSelecao", "Inverter Seleção");
    selecao->addWidget(b_SelecionarTodos);
    selecao->addWidget(b_DesmarcarTodos);
    selecao->addWidget(b_InverterSelecao);
    selecao->addStretch(1);
    bodyLayout()->insertWidget(1, pnlMultiplasSelecao);

    DBGrid1->setObjectName("cxGrid1");
    // The rich grid of this dialog: its tick column is edited in place.
    markPlainDataGrid(DBGrid1, false);
    QPalette selected = DBGrid1->palette();
    selected.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));  // the suite's 6956042
    selected.setColor(QPalette::HighlightedText, Qt::white);
    DBGrid1->setPalette(selected);
    // An invalid colour leaves the row's colour alone when there is no active column. Otherwise
    // "1" is black and anything else, an empty value included, is red.
    model->setRowColour([this](int row) {
        if (m_campoAtivo.isEmpty() || !pnlAtivo->isVisibleTo(this)) return QColor();
        return platform::Regional::display(Query->value(row, m_campoAtivo)) == "1" ? QColor(Qt::black)
                                                                                   : QColor(Qt::red);
    });

    // Connected to clicked, not toggled, so the setChecked calls in showEvent do not start a
    // search of their own.
    platform::onEvent(chkAtivos, &QCheckBox::clicked, this, [this](auto&&...) { B_LocalizaClick(); });
    platform::onEvent(chkInativos, &QCheckBox::clicked, this, [this](auto&&...) { B_LocalizaClick(); });
    platform::onEvent(b_SelecionarTodos, &QToolButton::clicked, this, [this](auto&&...) { marcaTodos(1); });
    platform::onEvent(b_DesmarcarTodos, &QToolButton::clicked, this, [this](auto&&...) { marcaTodos(0); });
    platform::onEvent(b_InverterSelecao, &QToolButton::clicked, this, [this](auto&&...) { marcaTodos(-1); });
    // Needs to be here as well as at the end of Open, so that the first caller also starts from
    // the defaults.
    resetParametros();
}

// The caller's query becomes the subquery T, so conditions on T's columns can be added outside it
// whatever clauses it has inside.
void TF_PesquisaGlobal5Report::buildSql() {
    m_sql.build("SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ");
}

// The active-flag column: the one the caller names (an identifier of the query), or ATIVO when
// the query mentions it and returns such a column.
void TF_PesquisaGlobal5Report::resolveActiveColumn() {
    // Needs the query open, since the column is looked up among the returned fields. A name given
    // by the caller must be found or an error is raised; the guessed ATIVO is dropped quietly when
    // the query only mentions it.
    m_campoAtivo.clear();
    QString wanted = parametrosPesquisa.nomeCampoAtivo;
    const bool named = !wanted.isEmpty();
    if (named) platform::requireSqlIdentifier(wanted);
    if (!named && parametrosPesquisa.Sql.toUpper().contains("ATIVO")) wanted = "ATIVO";
    if (wanted.isEmpty()) return;
    const int field = Query->fieldIndex(wanted);
    if (field < 0) {
        if (named) throw AppError(QString("A coluna \"%1\" não está na pesquisa.").arg(wanted));
        return;
    }
    // From here on the query's own spelling of the name is used, not the caller's.
    m_campoAtivo = Query->fieldNames().at(field);
    parametrosPesquisa.nomeCampoAtivo = m_campoAtivo;
}

// Called only when exactly one of the two boxes is ticked, so chkAtivos alone decides between 1
// and 0. A row whose flag is null or another number meets neither condition and appears only with
// both boxes ticked, when no condition is added. It also needs m_campoAtivo to be a field of the
// open query.
QString TF_PesquisaGlobal5Report::activeCondition() const {
    const int field = Query->fieldIndex(m_campoAtivo);
    const QString column = "T." + quoteIdentifier(Query->sourceFieldNames().at(field));
    const QString value = chkAtivos->isChecked() ? "1" : "0";
    if (isNumberColumn(Query->fieldType(field))) return " AND " + column + " = " + value + " ";
    // A column that is not numeric is compared as text, since PostgreSQL would refuse to compare
    // it with a number.
    return " AND CAST(" + column + " AS text) = '" + value + "' ";
}

// Tick column, nine data columns in the query's order, and the hidden active column.
void TF_PesquisaGlobal5Report::bindGridColumns() {
    const QStringList& fields = Query->fieldNames();
    const QStringList& names = Query->sourceFieldNames();
    QVector<platform::GridColumn> columns;
    platform::GridColumn tick;
    // In multiple selection the query's first field feeds the tick column, so the caller's query
    // must return SEL first.
    tick.field = m_multipla && !fields.isEmpty() ? fields.first() : QString();
    tick.checkBox = true;
    tick.visible = m_multipla;
    tick.alignment = Qt::AlignCenter;
    columns << tick;
    for (int i = 0; i < kDataColumns; ++i) {
        // Skips the tick field: with multiple selection, grid column 1 shows field 1; without it,
        // grid column 1 shows field 0.
        const int field = m_multipla ? i + 1 : i;
        platform::GridColumn c;
        if (field < fields.size()) {
            c.field = fields[field];
            c.caption = displayFieldName(names[field]);
            if (isNumberColumn(Query->fieldType(field))) c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        } else {
            // A query with fewer fields leaves the spare columns hidden, so the grid has eleven
            // columns in every case (1 + 9 + 1).
            c.visible = false;
        }
        columns << c;
    }
    platform::GridColumn grdAtivo;
    grdAtivo.field = m_campoAtivo;
    grdAtivo.visible = false;
    columns << grdAtivo;
    model->setColumns(columns);
    // The view is told as well, so columns hidden by an earlier Open come back when this query
    // uses them.
    for (int i = 0; i < columns.size(); ++i) DBGrid1->setColumnHidden(i, !columns[i].visible);
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open() {
    // Declared outside the try, so it outlives both the reading of the result and the error path.
    ClosesQueryAtEnd closes{Query};
    try {
        m_multipla = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(m_multipla);
        buildSql();
        // A first run without any condition: the steps below need the query's fields to find the
        // active column and to fill the lists.
        reopen(m_sql.text(), QVariant());
        resolveActiveColumn();
        pnlAtivo->setVisible(!m_campoAtivo.isEmpty());

        searchPanel().Panel1->setVisible(true);
        // The dialog searches as it opens: a text left from an earlier Open would narrow that
        // search and could even choose a row by itself.
        searchPanel().Word_Search->clear();
        fillSearchLists(parametrosPesquisa.DefaultField.toInt(), parametrosPesquisa.DefaultOperator.toInt());
        bindGridColumns();
        // The active flag has its own boxes and SEL is only a tick, so neither is offered as a
        // search column.
        if (!m_campoAtivo.isEmpty()) removeSearchColumn(m_campoAtivo);
        if (m_multipla) removeSearchColumn(kSel);
        // Set again because the removals shorten the list. A default of 5 with three entries left
        // gives min(4, 2) = 2, the last one; a default of 0 gives -1, no selection.
        searchPanel().ComboBox1->setCurrentIndex(
            qMin(parametrosPesquisa.DefaultField.toInt() - 1, searchPanel().ComboBox1->count() - 1));
        // Up to three search columns share the grid's width; with more, each is as wide as its
        // contents.
        DBGrid1->horizontalHeader()->setSectionResizeMode(searchPanel().ComboBox1->count() > 3
                                                              ? QHeaderView::ResizeToContents
                                                              : QHeaderView::Stretch);
        goToFirstRow();

        setResult(QDialog::Rejected);
        std::optional<QStringList> chosen;
        // The result is read before the reset, because resultado uses ResultField. A cancelled
        // dialog returns nullopt, which differs from an accepted but empty list.
        if (platform::dialogs().showModal(*this) == QDialog::Accepted) chosen = resultado();
        resetParametros();
        return chosen;
    } catch (...) {
        // An error must not leave this call's parameters behind for the next Open.
        resetParametros();
        throw;
    }
}

QStringList TF_PesquisaGlobal5Report::resultado() const {
    using platform::Regional::display;
    QStringList texts;
    if (m_multipla) {
        // Counted from 0 over all the query's fields: 0 is the tick field, so 1 is the first data
        // field. Out of range gives an empty list.
        const int column = parametrosPesquisa.ResultField.toInt();
        if (column < 0 || column >= Query->fieldNames().size()) return texts;
        // A lone row counts as chosen even without a tick, which is what the automatic OK after a
        // single match relies on.
        if (Query->rowCount() == 1) return {display(Query->value(0, column))};
        for (int row : Query->rowsWhere(kSel, 1)) texts << display(Query->value(row, column));
        return texts;
    }
    const int row = currentRow();
    if (row < 0) return texts;
    for (int c = 0; c < Query->fieldNames().size(); ++c) texts << display(Query->value(row, c));
    return texts;
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event) {
    LookupDialog::showEvent(event);
    QLineEdit* word = searchPanel().Word_Search;
    if (word->isVisibleTo(this)) {
        word->setFocus();
        word->selectAll();
    } else {
        DBGrid1->setFocus();
    }
    // Each show starts with the active rows only, whatever was ticked last time.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    // The search runs once the dialog is up (it may close it at once when one row matches).
    QTimer::singleShot(0, this, [this] {
        // The dialog may have been closed before the timer fires; searching then could press OK on
        // a hidden dialog.
        if (isVisible()) platform::runGuarded([this] { B_LocalizaClick(); });
    });
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    // With no active column the boxes are hidden and must neither block the search nor add a
    // condition.
    const bool ativoShown = pnlAtivo->isVisibleTo(this) && !m_campoAtivo.isEmpty();
    if (ativoShown && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        platform::ShowMessage(platform::MessageKind::Information, kMensagemSituacao);
        return;
    }
    SearchCondition condition = currentSearchCondition();
    // Starts again from the bare query, so conditions of the previous search do not pile up.
    buildSql();
    QStringList where{condition.sql};
    if (ativoShown && chkAtivos->isChecked() != chkInativos->isChecked()) where << activeCondition();
    m_sql.setWhere(where);
    reopen(m_sql.text(), condition.value);
    goToFirstRow();
    // Accepts a single match without asking, also when a click on one of the boxes started the
    // search.
    if (Query->rowCount() == 1) B_OK->click();
}

// how is 1 to tick, 0 to clear and -1 to invert: a row at 1 becomes 1 - 1 = 0, and any other value
// counts as 0 and becomes 1.
void TF_PesquisaGlobal5Report::marcaTodos(int how) {
    if (!m_multipla) return;
    const int current = currentRow();
    for (int row = 0; row < Query->rowCount(); ++row) {
        const int now = Query->value(row, kSel).toInt() == 1 ? 1 : 0;
        Query->setValue(row, kSel, how < 0 ? 1 - now : how);
    }
    // Puts the grid back on the row the user was on before the values were changed.
    if (current >= 0) DBGrid1->setCurrentIndex(model->index(current, DBGrid1->currentIndex().column()));
}

void TF_PesquisaGlobal5Report::gridDoubleClick() {
    const int row = currentRow();
    // The double-clicked row is ticked before OK, so it is returned along with the rows ticked
    // earlier.
    if (row >= 0 && m_multipla) Query->setValue(row, kSel, 1);
    B_OK->click();
}

}  // namespace kavro::frame
