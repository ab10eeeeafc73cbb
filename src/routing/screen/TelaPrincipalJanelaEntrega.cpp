// The delivery-window filter of the main screen: check box, code, lookup button (F3) and the
// window's description.
#include "frame/DatabaseProcedures.h"
#include "frame/TF_PesquisaGlobal5.h"
#include "frame/TNumEdit.h"
#include "platform/Errors.h"
#include "routing/screen/ConsultasPedidos.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace kavro::routing {

namespace {
constexpr const char* kTodas = "<Todas>";
}

void TF_IntegracaoPedidosRoteirizacao::cbJanelaClick() {
    const bool marcado = cbJanela->isChecked();
    edtJanela->setEnabled(marcado);
    btnJanela->setEnabled(marcado);
    lblJanela->setEnabled(marcado);
    if (marcado) return;
    edtJanela->setValue(0);
    lblJanela->setText(kTodas);
}

void TF_IntegracaoPedidosRoteirizacao::btnJanelaClick() {
    edtJanela->setFocus();
    if (!frame::F_PesquisaGlobal5) throw AppError("A pesquisa não está disponível.");
    const QVariant escolhida = frame::F_PesquisaGlobal5->Open(sqlJanelasEntrega(), 2, 1, 1, frame::pgStyle::pgWordSearch);
    if (escolhida.isNull()) {
        edtJanela->setValue(0);
        lblJanela->setText(kTodas);
        return;
    }
    edtJanela->setValue(escolhida.toDouble());
    edtJanelaExit();
}

// The description of the window typed or chosen; an unknown or inactive code leaves it empty
// (the code still filters).
void TF_IntegracaoPedidosRoteirizacao::edtJanelaExit() {
    if (edtJanela->Value() <= 0) {
        lblJanela->setText(kTodas);
        return;
    }
    const QVariant descricao = frame::BuscaValor("KAVRO_VEN.JANELA_ENTREGA", "DESCRICAO", "ID_JANELA_ENTREGA",
                                                 " COALESCE(ATIVO,0) = 1 ", qint64(edtJanela->Value()));
    lblJanela->setText(descricao.toString());
}

qint64 TF_IntegracaoPedidosRoteirizacao::janelaEntregaFiltro() const {
    return cbJanela->isChecked() ? qint64(edtJanela->Value()) : 0;
}

}  // namespace kavro::routing
