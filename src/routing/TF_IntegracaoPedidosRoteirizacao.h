#pragma once
#include <QDialog>

namespace kavro::routing {

// The route-planning integration screen.
class TF_IntegracaoPedidosRoteirizacao : public QDialog {
    Q_OBJECT
public:
    explicit TF_IntegracaoPedidosRoteirizacao(QWidget* parent = nullptr);
    ~TF_IntegracaoPedidosRoteirizacao() override;
};

// The single instance, cleared when the screen it names is destroyed.
extern TF_IntegracaoPedidosRoteirizacao* F_IntegracaoPedidosRoteirizacao;

}  // namespace kavro::routing
