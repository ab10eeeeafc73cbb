#pragma once
#include "frame/WordSearchLookup.h"

namespace kavro::frame {

// The generic lookup dialog: lists the rows of a caller's query, narrows them with a search on
// one column, sorts by a click on a column title and returns one column of the chosen row. A
// search that finds exactly one row chooses it. ROWID is neither shown nor searchable.
// One instance, F_PesquisaGlobal5, lives while the library is loaded; each Open starts afresh.
class TF_PesquisaGlobal5 : public WordSearchLookup {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // Column `resultField` (1-based, counting every column of the query) of the chosen row, or
    // a null QVariant when cancelled. `defaultField` (1-based) and `defaultOperator` (1-based,
    // in the operator list) preselect the search; `orderField`, when given, must name a column.
    QVariant Open(const QString& sql, int resultField, int defaultField, int defaultOperator, pgStyle style,
                  const QString& orderField = QString()) {
        return openLookup(sql, resultField, defaultField, defaultOperator, style, orderField);
    }

    QToolButton* B_Localiza;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

}  // namespace kavro::frame
