#pragma once
#include "frame/LookupDialog.h"

#include <QVariant>
#include <QVariantList>

class QLabel;

namespace kavro::frame {

// The older lookup dialog: the caller prepares the query itself (its condition uses the
// parameter :WordSearch), sets ResultField and WordSearch, and calls Open. The search binds
// :WordSearch to the typed text with the wildcards of the chosen mode; a click on a column
// title sorts by it, a second click on the same title the other way.
class TF_PesquisaGlobal : public LookupDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    // Column ResultField (1-based) of the chosen row, or a null QVariant when cancelled.
    QVariant Open();
    // Column `index` (1-based) of the row chosen by the last successful Open.
    QVariant GetResults(int index) const;

    int ResultField = 1;
    bool WordSearch = false;
    QWidget* TableForm = nullptr;

    QToolButton* B_Pesquisa;
    QFrame* Panel1;
    QLabel* Label1;
    QLineEdit* Word_Search;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QMenu* PopupMenu2;
    QAction* Pesquisar2;

    // The text the query is sorted by after a click on the title of `sourceField`.
    static QString sqlOrdenadoPor(const QString& sql, const QString& sourceField);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void searchClick() override { B_PesquisaClick(); }

private:
    void B_PesquisaClick();
    void Pesquisar2Click();
    void bindWordSearch();
    void reopenQuery();
    void OrdenaPorColuna(int column);

    QVariantList Results;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;

}  // namespace kavro::frame
