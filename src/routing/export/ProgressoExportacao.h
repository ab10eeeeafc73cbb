#pragma once
#include <QString>

namespace kavro::routing {

// The main screen's progress panel (`pnlProgressBar`, `cxProgressBar`, `cxLblProgressBar`) as the
// export writers drive it. Every call repaints the screen.
class ProgressoExportacao {
public:
    virtual ~ProgressoExportacao() = default;
    // Bar maximum, position 0 and caption.
    virtual void inicia(int maximo, const QString& texto) = 0;
    virtual void legenda(const QString& texto) = 0;
    virtual void avanca(int posicao) = 0;
    virtual void oculta() = 0;
};

}  // namespace kavro::routing
