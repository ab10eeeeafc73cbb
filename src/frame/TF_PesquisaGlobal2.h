#pragma once
#include "frame/WordSearchLookup.h"

namespace kavro::frame {

// The lookup dialog's variant that never closes by itself: the user always chooses the row,
// every column is shown and searchable (ROWID too), the search button is always enabled and
// Open takes no order column.
class TF_PesquisaGlobal2 : public WordSearchLookup {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    QVariant Open(const QString& sql, int resultField, int defaultField, int defaultOperator, pgStyle style) {
        return openLookup(sql, resultField, defaultField, defaultOperator, style, QString());
    }

    QToolButton* B_Pesquisa;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;

}  // namespace kavro::frame
