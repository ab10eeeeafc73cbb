#pragma once
#include "routing/export/ProgressoExportacao.h"

#include <QFrame>

class QLabel;
class QProgressBar;

namespace kavro::routing {

// The progress panel at the bottom of the main screen (`pnlProgressBar`): the bar
// `cxProgressBar` and the navy caption `cxLblProgressBar`. Hidden except while an action runs.
class PainelProgresso : public QFrame, public ProgressoExportacao {
    Q_OBJECT
public:
    explicit PainelProgresso(QWidget* parent = nullptr);

    QProgressBar* cxProgressBar;
    QLabel* cxLblProgressBar;

    // Shown with the bar at 0 and an empty caption.
    void mostra();

    void inicia(int maximo, const QString& texto) override;
    void legenda(const QString& texto) override;
    void avanca(int posicao) override;
    void oculta() override;

private:
    // Repaints the screen without taking the user's clicks and keys meanwhile.
    void atualizaTela();
};

}  // namespace kavro::routing
