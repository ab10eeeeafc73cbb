#pragma once
#include "frame/LookupDialog.h"

#include <QStringList>
#include <QVariant>
#include <optional>

class QCheckBox;

namespace kavro::frame {

// What the caller of TF_PesquisaGlobal5Report fills before Open; reset after every Open.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    QString nomeCampoAtivo;  // the active-flag column; a column name from code only
    pgStyle Style = pgStyle::pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// The richer lookup dialog: it opens already searching (only the active rows when the query has
// an active-flag column), filters active and inactive rows, and with multiple selection lets the
// user tick rows (the caller's first column, SEL, is the tick) and returns the result column of
// the ticked rows.
class TF_PesquisaGlobal5Report : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    // The chosen texts, or nothing when cancelled. Without multiple selection: every column of
    // the current row; with it: column ResultField after the tick column of every ticked row
    // (of the only row when the query has one). A database error reaches the caller.
    std::optional<QStringList> Open();

    TParametrosPesquisa parametrosPesquisa;

    QToolButton* B_Localiza;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;

    static constexpr const char* kMensagemSituacao = "Informe uma das situações, \"Ativo\" ou \"Inativo\" !";

protected:
    void showEvent(QShowEvent* event) override;
    void searchClick() override { B_LocalizaClick(); }
    void gridDoubleClick() override;

private:
    void resetParametros() { parametrosPesquisa = TParametrosPesquisa(); }
    void B_LocalizaClick();
    void buildSql();
    void resolveActiveColumn();
    void bindGridColumns();
    void marcaTodos(int how);  // 1 tick, 0 untick, -1 invert
    QStringList resultado() const;
    QString activeCondition() const;

    LookupSql m_sql;
    QString m_campoAtivo;  // the active-flag column as the query returns it; empty without one
    bool m_multipla = false;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;

}  // namespace kavro::frame
