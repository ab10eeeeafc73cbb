/*
 * A caption and progress bar for long work that runs on the interface thread. The panel starts
 * hidden; mostra or inicia shows it, legenda and avanca update it, and oculta hides it again. Each
 * of these steps ends in atualizaTela, which lets the change be painted while the work goes on.
 */
#include "routing/screen/PainelProgresso.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace kavro::routing {

PainelProgresso::PainelProgresso(QWidget* parent) : QFrame(parent) {
    setObjectName("pnlProgressBar");
    setFrameShape(QFrame::StyledPanel);
    cxLblProgressBar = new QLabel("...", this);
    cxLblProgressBar->setObjectName("cxLblProgressBar");
    cxLblProgressBar->setStyleSheet("color: navy;");
    cxProgressBar = new QProgressBar(this);
    cxProgressBar->setObjectName("cxProgressBar");
    cxProgressBar->setRange(0, 100);
    cxProgressBar->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(cxLblProgressBar);
    layout->addWidget(cxProgressBar);
    hide();
}

void PainelProgresso::mostra() {
    cxProgressBar->setValue(0);
    cxLblProgressBar->clear();
    show();
    atualizaTela();
}

void PainelProgresso::inicia(int maximo, const QString& texto) {
    // A maximum of 0 gives the range 0 to 0, which Qt draws as a busy indicator.
    cxProgressBar->setRange(0, qMax(0, maximo));
    cxProgressBar->setValue(0);
    cxLblProgressBar->setText(texto);
    show();
    atualizaTela();
}

void PainelProgresso::legenda(const QString& texto) {
    cxLblProgressBar->setText(texto);
    atualizaTela();
}

void PainelProgresso::avanca(int posicao) {
    // QProgressBar ignores values outside its range, so 12 of 10 is shown as 10.
    cxProgressBar->setValue(qBound(cxProgressBar->minimum(), posicao, cxProgressBar->maximum()));
    atualizaTela();
}

void PainelProgresso::oculta() {
    hide();
    atualizaTela();
}

// Clicks and keys wait until later, but timers and other events may run inside this call.
void PainelProgresso::atualizaTela() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

}  // namespace kavro::routing
