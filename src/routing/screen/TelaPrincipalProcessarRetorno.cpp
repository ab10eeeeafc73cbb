// "&Processar Retorno": the planner's answer brought back as route plans.
#include "platform/Errors.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

namespace kavro::routing {

// The planner's return is read by the importer of its layout, which is not part of this version.
void TF_IntegracaoPedidosRoteirizacao::B_ProcessarRetornoClick() {
    throw AppError("O processamento do retorno do roteirizador ainda não está disponível.");
}

}  // namespace kavro::routing
