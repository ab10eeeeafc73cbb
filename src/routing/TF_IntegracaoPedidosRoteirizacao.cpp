/*
 * Fixes the dialog's object name and title, and keeps its global pointer from dangling.
 */
#include "routing/TF_IntegracaoPedidosRoteirizacao.h"

namespace kavro::routing {

TF_IntegracaoPedidosRoteirizacao* F_IntegracaoPedidosRoteirizacao = nullptr;

TF_IntegracaoPedidosRoteirizacao::TF_IntegracaoPedidosRoteirizacao(QWidget* parent) : QDialog(parent) {
    setObjectName("F_IntegracaoPedidosRoteirizacao");
    setWindowTitle("Integração Roteirização");
}

TF_IntegracaoPedidosRoteirizacao::~TF_IntegracaoPedidosRoteirizacao() {
    // Destroying another instance leaves the pointer to the current one alone.
    if (F_IntegracaoPedidosRoteirizacao == this) F_IntegracaoPedidosRoteirizacao = nullptr;
}

}  // namespace kavro::routing
