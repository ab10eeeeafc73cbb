#pragma once
// The progress log of the monitoring screen as the user reads it: one entry per non-empty line,
// with the colour and weight of its text.
#include "monitoring/core/LogIntegracao.h"

#include <QFont>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <ostream>
#include <vector>

namespace kavro::test::monitoramento {

struct LinhaTela {
    QString texto;
    QString cor;  // QColor::name()
    bool negrito = false;
    bool operator==(const LinhaTela&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const LinhaTela& l) {
    return os << "{" << l.texto.toStdString() << ", " << l.cor.toStdString() << (l.negrito ? ", negrito}" : "}");
}

// A line's format is its first non-empty fragment's (the block's own when it has none).
inline std::vector<LinhaTela> linhasDoLog(const QTextEdit& memo) {
    std::vector<LinhaTela> resultado;
    for (QTextBlock b = memo.document()->begin(); b.isValid(); b = b.next()) {
        if (b.text().isEmpty()) continue;
        QTextCharFormat formato = b.charFormat();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid() && !it.fragment().text().isEmpty()) {
                formato = it.fragment().charFormat();
                break;
            }
        }
        resultado.push_back({b.text(), formato.foreground().color().name(), formato.fontWeight() >= QFont::Bold});
    }
    return resultado;
}

inline QString preto() { return monitoring::corPreta().name(); }
inline QString vermelho() { return monitoring::corVermelha().name(); }
inline QString verde() { return monitoring::corVerde().name(); }

}  // namespace kavro::test::monitoramento
