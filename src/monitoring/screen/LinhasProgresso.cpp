// The screen's progress panel: the lines the operations write go to `memoRetorno`, shown at
// once; the risk-management request's copy to the hidden `mmRequest`.
#include "monitoring/core/LogProgresso.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace kavro::monitoring {

void TF_IntegracaoMonitoramentoViagens::acrescentaLinha(const QString& texto, const QColor& cor) {
    const QTextCharFormat formato = formatoLinhaProgresso(cor);
    QTextCursor cursor(memoRetorno->document());
    cursor.movePosition(QTextCursor::End);
    // Every line is a paragraph of its own; the first one fills the empty document.
    const bool primeira = memoRetorno->document()->isEmpty() && !memoRetorno->property("kavroTemLinhas").toBool();
    if (!primeira) cursor.insertBlock(QTextBlockFormat(), formato);
    cursor.setBlockCharFormat(formato);
    cursor.insertText(texto, formato);
    memoRetorno->setProperty("kavroTemLinhas", true);
    memoRetorno->setTextCursor(cursor);
    memoRetorno->ensureCursorVisible();
    memoRetorno->repaint();
}

QString TF_IntegracaoMonitoramentoViagens::textoDasLinhas() const {
    return memoRetorno->toPlainText();
}

void TF_IntegracaoMonitoramentoViagens::defineCopiaRequisicao(const QString& requisicao) {
    mmRequest->setPlainText(requisicao);
}

QString TF_IntegracaoMonitoramentoViagens::copiaRequisicao() const {
    return mmRequest->toPlainText();
}

}  // namespace kavro::monitoring
