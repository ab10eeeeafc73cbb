#pragma once
#include "frame/TF_Single_Form5.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QTabWidget;
class QToolButton;

namespace kavro::platform {
class DataGridView;
class DataSet;
}  // namespace kavro::platform

namespace kavro::frame {
class TNumEdit;
}

namespace kavro::routing {

class PainelProgresso;
enum class ModoSelecao;
class TF_RoteirizadosDetalhes;
class VisualizarArquivoRetorno;

// The route-planning integration screen: the user picks a company, a period and optionally a
// delivery window, searches, and works with the company's pending, blocked and sent orders and
// its imported route plans. The components keep the names the other screens and the export
// writers know them by (also as their objectName).
class TF_IntegracaoPedidosRoteirizacao : public frame::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_IntegracaoPedidosRoteirizacao(QWidget* parent = nullptr);
    ~TF_IntegracaoPedidosRoteirizacao() override;

    // Tool bar.
    QToolButton* B_Localizar;
    QToolButton* B_Gerar;
    QToolButton* B_ProcessarRetorno;

    // Filter panel.
    QWidget* pnlTop;
    QLabel* Label1;
    QComboBox* cmbEmpresa;
    QLabel* Label3;
    QDateEdit* edtDataInicial;
    QDateEdit* edtDataFinal;
    QCheckBox* cbJanela;
    frame::TNumEdit* edtJanela;
    QToolButton* btnJanela;
    QLabel* lblJanela;

    // Pages.
    QTabWidget* pgPrincipal;
    QWidget* tabPedidos;
    QWidget* tbCargaInicial;
    QTabWidget* pgCargaInicial;
    QWidget* tbProdutos;
    QWidget* tbVeiculos;
    QWidget* tbCargaClientes;
    QTabWidget* pgPedidos;
    QWidget* tabPedidoPendente;
    QWidget* tabPedidosInconsistente;
    QWidget* tabPedidoEnviado;
    QWidget* tabPedidoRoteirizado;

    // Initial master-data load: products, vehicles and customers written for the planner (or,
    // for Ravex, the ticked vehicles sent through the trip-monitoring screen).
    QToolButton* btnCargaProdutos;
    QToolButton* btnSelecionarTodosProdutos;
    QToolButton* btnDesmarcarTodosProdutos;
    QToolButton* btnInverterSelecaoProdutos;
    QToolButton* btnCargaVeiculos;
    QToolButton* btnSelecionarTodosVeiculos;
    QToolButton* btnDesmarcarTodosVeiculos;
    QToolButton* btnInverterSelecaoVeiculos;
    QToolButton* SpeedButton2;
    QLabel* lblClientesFaturamento;
    QLabel* lblClientesFaturamentoE;
    QDateEdit* cxDtInicialCargaDados;
    QDateEdit* cxDtFinalCargaDados;
    platform::DataSet* qryProdutos;
    platform::DataSet* qryVeiculos;
    platform::DataSet* Q_CargaIinicialCliente;
    platform::DataSet* qryCargaInicialProduto;   // read by the product writers
    platform::DataSet* qryRemessaVeiculo;        // read by the vehicle writer
    platform::DataGridView* cxGridDBTableView2;  // products
    platform::DataGridView* cxGridDBTableView1;  // vehicles
    platform::DataGridView* cxGridDBTableView3;  // customers

    // Lists and their grids.
    platform::DataSet* Q_Empresa;
    platform::DataSet* Q_Parametros;
    platform::DataSet* Q_Pedidos;
    platform::DataSet* Q_PedidosInconsistente;
    platform::DataSet* Q_PedidosEnviados;
    platform::DataSet* qryRetorno;
    platform::DataGridView* cxGridPendentes;
    platform::DataGridView* cxGridInconsistentes;
    platform::DataGridView* cxGridEnviados;
    platform::DataGridView* cxGridRota;

    // Buttons under the grids.
    QWidget* pnlBotoesSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QToolButton* btnExportaExcel;
    QWidget* pnlBarraInconsistentes;
    QToolButton* SpeedButton3;
    QWidget* pnlBotoesSelecaoEnviados;
    QToolButton* b_SelecionarTodosEnviados;
    QToolButton* b_DesmarcarTodosEnviados;
    QToolButton* b_InverterSelecaoEnviados;
    QToolButton* SpeedButton1;
    QWidget* Panel1;
    QToolButton* btnDetalhesRota;
    QToolButton* btnExcluirRota;
    QToolButton* btnVisualizarArq;

    // Progress panel (pnlProgressBar with cxProgressBar and cxLblProgressBar).
    PainelProgresso* pnlProgressBar;

    // The company chosen in the combo (its key value); 0 when none is chosen.
    int codigoEmpresa() const;
    // LAYOUT_EXPORTACAO_DADOS of the chosen company's parameters (0 when empty); a company
    // without a parameters row is refused with a message naming it.
    int layoutExportacao() const;

    // The search: reopens the list of the active order page and the route plans.
    void B_LocalizarClick();
    void B_GerarClick();

    // Visilog's planned routes of the period on screen, as the route service's reply text (a
    // reply starting with "T" loses its first two characters). Any failure raises AppError
    // "Não foi possível consultar as rotas do Visilog: " + its cause, before any request when the
    // service's address or the account setting is missing or unusable (TelaPrincipalVisilog.cpp).
    QString consultaRotasVisilog();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the components (TelaPrincipalComponentes.cpp).
    void montaComponentes();
    QWidget* montaFiltro();
    QWidget* montaPaginaPendentes();
    QWidget* montaPaginaInconsistentes();
    QWidget* montaPaginaEnviados();
    QWidget* montaPaginaRoteirizados();
    QWidget* montaCargaInicial();
    QWidget* montaCargaProdutos();
    QWidget* montaCargaVeiculos();
    QWidget* montaCargaClientes();
    void ligaEventos();

    // Showing, company and parameters.
    void FormShow();
    void abreEmpresas();
    void cmbEmpresaCloseUp();
    void abreParametros();
    // Closes every list read for a company other than the one chosen now (pending, blocked and
    // sent orders, route plans, the initial load's customers): the lists always belong to the
    // company shown, empty until the user searches. Run when the choice changes and before each
    // action that takes a list's rows.
    void fechaListasDeOutraEmpresa();
    void Q_ParametrosAfterOpen();
    void apresentaLayout(int layout);
    void ativaPaginasIniciais();

    // Pages and lists.
    void pgPedidosChange();
    void pgPrincipalChange();
    void ajustaFiltroJanela();
    void abreLista(platform::DataSet* lista);
    void abreRetornos();

    // Initial master-data load (TelaPrincipalCargaInicial.cpp).
    void ligaEventosCargaInicial();
    void pgCargaInicialChange();
    void alteraSelecaoGrade(platform::DataGridView& grade, ModoSelecao modo);
    int carregaProdutosSelecionados(const platform::DataSet& produtos);
    int carregaVeiculosSelecionados();
    void localizaCargaInicialClientes();
    void btnCargaProdutosClick();
    void btnCargaVeiculosClick();
    void enviaVeiculosRavex();
    void SpeedButton2Click();
    bool confirmaCarga(const QString& pergunta);
    QString pastaExportacao() const;
    // The customer list's date parameters were set by a search (else a load searches first).
    bool m_clientesPesquisados = false;

    // Delivery window (TelaPrincipalJanelaEntrega.cpp).
    void cbJanelaClick();
    void btnJanelaClick();
    void edtJanelaExit();
    qint64 janelaEntregaFiltro() const;

    // Actions (TelaPrincipalAcoes.cpp).
    void geraPendentes();
    void geraArquivosReenvio();  // TelaPrincipalReenvio.cpp
    void enviaPedidosRavex();
    void btnDetalhesRotaClick();
    void btnExcluirRotaClick();
    void btnVisualizarArqClick();
    void btnExportaExcelClick();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void atualizaBotaoArquivoRetorno();
    void B_ProcessarRetornoClick();
    void importaRotasRavex(int codigoEmpresa);
    void importaRotasVisilog(int codigoEmpresa);

    std::unique_ptr<VisualizarArquivoRetorno> m_visualizador;
    // The route-plan details, created with this screen and released with it (a child window).
    TF_RoteirizadosDetalhes* m_detalhes;
};

// The single instance, cleared when the screen it names is destroyed.
extern TF_IntegracaoPedidosRoteirizacao* F_IntegracaoPedidosRoteirizacao;

}  // namespace kavro::routing
