#pragma once
#include "frame/TF_Single_Form5.h"
#include "routing/import/CrossDocking.h"

class QLabel;

namespace kavro::platform {
class DataGridView;
class DataSet;
class MasterDetailGrid;
}  // namespace kavro::platform

namespace kavro::routing {

// "Pedidos Detalhes": one imported route plan as a two-level grid, its load lists with their
// vehicle and under each one its orders in loading order. Where the company works with
// cross-docking the user switches single load lists, or all of them, to cross-docking and back;
// each switch rewrites the load list's loading order and is committed at once.
//
// The screen shows the plan that is current in `dsrRetorno` (the main screen's list of route
// plans) and reads from `Q_Parametros` (the main screen's company parameters) which columns and
// buttons the company uses; both are set before it is shown, and every showing reopens both
// lists for the plan then current.
class TF_RoteirizadosDetalhes : public frame::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_RoteirizadosDetalhes(QWidget* parent = nullptr);

    platform::DataSet* dsrRetorno = nullptr;
    platform::DataSet* Q_Parametros = nullptr;

    QLabel* lblRetorno;
    platform::DataSet* qryRomaneios;
    platform::DataSet* qryPedidos;
    platform::MasterDetailGrid* cxGridPedidos;
    platform::DataGridView* cxGridPedidosDBTableView;         // load lists
    platform::DataGridView* cxGridPedidosDBTableViewPedidos;  // orders of the focused load list
    QWidget* pnlBotoesSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montaComponentes();
    void ligaEventos();

    void FormShow();
    void qryPedidosBeforeOpen();
    void qryRomaneiosBeforeOpen();
    void apresentaParametros();
    qint64 idRetorno() const;

    void cxGridPedidosDBTableViewCross_DockingPropertiesEditValueChanged(int linha);
    void b_SelecionarTodosClick() { marcaCrossDockingTodos(1); }
    void b_DesmarcarTodosClick() { marcaCrossDockingTodos(0); }
    void b_InverterSelecaoClick() { inverteCrossDocking(); }

    void marcaCrossDockingTodos(int valor);
    void inverteCrossDocking();
    // Switches the load list of a row on or off and shows its orders again. A switch the database
    // refuses, that changes nothing or that fails leaves the row with the stored values.
    void alteraCrossDocking(int linha, bool ativa);
    bool carregamentoIniciado(int linha) const;
    // The row's cross-docking value in the grid, written by the screen (not an edit of the user).
    void defineCrossDocking(int linha, const QVariant& valor);
    void releRomaneio(int linha);

    bool m_gravandoLinha = false;
};

}  // namespace kavro::routing
