#include "monitoring/core/LogProgresso.h"

#include "frame/DatabaseProcedures.h"
#include "monitoring/core/ConfiguracaoIntegracao.h"
#include "monitoring/core/ContextoMonitoramento.h"
#include "platform/Dialogs.h"
#include "platform/TextoResposta.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>

namespace kavro::monitoring {

namespace {

// Constant-initialised: nothing at load time depends on another file.
AlvoLogExterno* g_alvoLogExterno = nullptr;

// The action goes on while the lines appear: repaint, but take no keyboard or mouse input.
void mostraAgora() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void avisaNoAlvoExterno(const QString& texto) {
    if (texto.isEmpty()) return;
    if (frame::LeConfiguracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt() != kPaisAvisoLogExterno) return;
    platform::dialogs().message(
        platform::MessageKind::Warning,
        QStringLiteral("Ocorreu um erro ao tentar executar o processo solicitado. Segue abaixo o erro retornado.\r") + texto,
        platform::ButtonOk);
}

}  // namespace

AlvoLogExterno* alvoLogExterno() { return g_alvoLogExterno; }
void defineAlvoLogExterno(AlvoLogExterno* alvo) { g_alvoLogExterno = alvo; }

QTextCharFormat formatoLinhaProgresso(const QColor& cor) {
    QTextCharFormat formato;
    formato.setForeground(cor);
    formato.setFontWeight(cor == QColor(Qt::black) ? QFont::Normal : QFont::Bold);
    return formato;
}

void ContextoMonitoramento::exibirLog(const QString& textoRecebido, const QColor& cor) {
    // A reply shown whole would be laid out as one paragraph, whose layout grows much faster than
    // its length (a megabyte took minutes): a line is cut as the log rows' texts are, with a
    // marker of what was left out; the full reply stays in the failure fields and the row.
    // Whatever a line was built from (a reply, an error's text), no secret of the context's calls
    // reaches the panel, the host's log or its warning box: masked before the cut, which could
    // otherwise leave the start of one.
    const QString texto = platform::cortaTexto(platform::limpaControles(mascarado(*this, textoRecebido)));
    if (AlvoLogExterno* alvo = alvoLogExterno(); alvo && alvo->visible()) {
        alvo->exibirLogExterno(texto, cor);
        avisaNoAlvoExterno(texto);
        mostraAgora();
        return;
    }
    m_painel.acrescentaLinha(texto, cor);
    mostraAgora();
}

}  // namespace kavro::monitoring
