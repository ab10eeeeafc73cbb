#pragma once
#include "monitoring/core/Autenticacao.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "platform/DataSet.h"
#include "platform/KeptStatements.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <exception>
#include <functional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QWidget;

namespace kavro::platform {
class HttpClient;
}  // namespace kavro::platform

namespace kavro::monitoring {

// The company's monitoring layouts (KAVRO_VEN.PARAMETROS.LAYOUT_INTEGRACAO).
inline constexpr const char* kLayoutPathfind = "P";
inline constexpr const char* kLayoutTrafegus = "T";
inline constexpr const char* kLayoutRavex = "X";
inline constexpr const char* kLayoutApisul = "A";

// The trip monitoring integration screen. It carries what every outside operation shares: the
// company's monitoring parameters, the configuration look-up, the HTTP client, the queries of
// the operations, the coloured progress log, the load-list header and the operation panel.
// Each button names its action, runs the dispatcher of the company's layout and, when the
// action fails, writes the failure's integration-log row from the failure fields.
//
// The route-planning screen opens it for its Ravex planner through `executaNaTelaMonitoramento`
// (header and panel hidden, one action run from code, then shown modally as the run's log).
class TF_IntegracaoMonitoramentoViagens : public QDialog {
    Q_OBJECT
public:
    explicit TF_IntegracaoMonitoramentoViagens(QWidget* parent = nullptr);
    ~TF_IntegracaoMonitoramentoViagens() override;

    // --- State shared by the operations (set by the hand-over, the flows and the operations) ---
    int vCodigoEmpresa = 0;
    int vIdApi = 0;             // the API of the company's layout (FormShow)
    int vStatusCode = 0;        // status of the last failed or completed call; 999 before any call
    // Status of the last reply the screen's client read (0 before any, or when none was read):
    // the "Envia" and "Envia Carga" failures are worded from it.
    int vStatusUltimaResposta = 0;
    double vSequencialRomaneio = 0;
    double vCodigoCliente = 0;
    double vSequencialTipoCliente = 0;
    double vSequencialPedido = 0;
    double vSequencialProduto = 0;
    double vSequencialItemPedido = 0;
    double vidRetornoRoteirizador = 0;
    double vSequencialNota = 0;
    double vSequencialItemNota = 0;
    QString accessToken;        // the bearer token in use
    // The authorisation `Autenticacao` put on the client; every later call of the screen uses it.
    AutorizacaoCliente autorizacao;
    QString actionButton;       // action name of the button that started the action
    QString vRecurso;           // failure fields: resource, request text, reply text, identifier
    QString vJsonEnvio;
    QString vJsonRetorno;
    QString vIdentificador;
    QString vIdRota;            // Ravex id of the route being imported
    QString vForm;
    QString vMsgRetorno;        // "Sucesso" / "Falha" for Trafegus log rows
    bool vExisteTransportadora = false;
    bool vErro = false;         // a failure was reported; stays set for the screen's life
    bool vViagemFaturada = false;

    // What the route-planning screen lends for the hand-over (not owned; may be null): its
    // company parameters (FRETE_PADRAO) and its vehicle list, whose current row is the vehicle
    // the vehicle send works on.
    platform::DataSet* parametrosRoteirizacao = nullptr;
    platform::DataSet* qryVeiculos = nullptr;

    // --- Components (objectName = the member's name) ---
    QWidget* pnlRomaneio;
    QLabel* dbRomaneio;
    QLabel* dbCodTransportador;
    QLabel* dbTransportador;
    QLabel* dbPlaca;
    QWidget* pnlProgresso;
    QGroupBox* grpProgresso;
    QTextEdit* memoRetorno;
    QPlainTextEdit* mmRequest;
    QWidget* pnlOperacoes;
    QPushButton* btn_Envia;
    QPushButton* btnCorrige;
    QPushButton* btnCancela;
    QPushButton* btnEnviaCarga;
    QPushButton* btnProcessaRetorno;
    QPushButton* btnCancelaRota;
    QPushButton* btnEnviaPedidos;
    QPushButton* btnApisulEnvia;
    QPushButton* btnApisulCancela;
    QPushButton* btnApisulBusca;

    // --- Data sets, under the names the operations know them by ---
    platform::DataSet* Q_Parametros;            // the company's monitoring parameters
    platform::DataSet* Q_ParametrosIntegracao;  // the resource looked up last (OperacaoRest.h)
    platform::DataSet* Q_ValidaToken;
    platform::DataSet* Q_ValidaStatusRomaneio;
    platform::DataSet* Q_ValidaRotaIdRomaneio;
    platform::DataSet* Q_ValidaRotaMonitoramentoPOI;
    platform::DataSet* Q_Romaneio;
    platform::DataSet* Q_Pedido;
    platform::DataSet* Q_ValidaClienteRavex;
    platform::DataSet* Q_ItemPedido;
    platform::DataSet* Q_PedidoIntegracao;
    platform::DataSet* Q_TipoVeiculo;
    platform::DataSet* Q_Veiculo;
    platform::DataSet* Q_Peso;

    // The HTTP client every operation of this screen uses.
    platform::HttpClient& restClient();

    // --- Showing ---
    void FormShow();
    void CarregaDadosRomaneio(double CodigoEmpresa, double SequencialRomaneio);
    void openQuerys(const QString& vProcesso);
    // LAYOUT_INTEGRACAO of the open company parameters ("" when none).
    QString layoutIntegracao() const;

    // --- Button handlers ---
    void btn_EnviaClick();
    void btnCorrigeClick();
    void btnCancelaClick();
    void btnEnviaCargaClick();
    void btnProcessaRetornoClick();
    void btnCancelaRotaClick();
    void btnEnviaPedidosClick();
    void btnApisulEnviaClick();
    void btnApisulCancelaClick();
    void btnApisulBuscaClick();

    // --- Dispatchers (AIntegracao: the company's layout) ---
    QString OperacaoEnvia(double AIdAPI, const QString& AIntegracao);
    QString OperacaoResolve(double AIdAPI, const QString& AIntegracao);
    QString OperacaoCancela(double AIdAPI, const QString& AIntegracao);
    QString OperacaoEnviaPedido(double AIdAPI, const QString& AIntegracao);
    QString OperacaoEnviaCarga(double AIdAPI, const QString& AIntegracao);
    QString OperacaoRoteirizadorRetorno(double AIdAPI, const QString& AIntegracao);
    QString OperacaoRoteirizadorCancelaRotas(double AIdAPI, const QString& AIntegracao);
    QString OperacaoRoteirizadorCancelaPedidos(double AIdAPI, const QString& AIntegracao);

    // --- Shared routines (each in its own file) ---
    // Whether the action may run (ValidaParametrizacao.cpp).
    bool ValidaParametrizacao(double AIdAPI, const QString& AIntegracao);
    // Puts the layout's authorisation on the client (Autenticacao.cpp).
    bool Autenticacao(double AIdAPI, const QString& ARecurso);
    // One line of the progress log, shown at once (LogProgresso.cpp).
    void exibirLog(const QString& texto, const QColor& cor);
    // One integration-log row and the resource's pointer (LogIntegracao.cpp).
    void GravaLogIntegracao(const QString& recurso, int tipo, const QString& identificador,
                            const QString& retorno, const QString& envio, const QString& chave, int status,
                            double idApi, bool falha = false);
    // The first scalar value of `value` in a JSON reply, as text (JsonCampos.h).
    QString getCamposJsonString(const QString& json, const QString& value) const;
    // Next value of a sequence (the shared ProximoSequencial).
    double Sequence(const QString& ANome_Sequence);

    // True while an action runs: the screen cannot be closed meanwhile.
    bool acaoEmAndamento() const { return m_acoes > 0; }
    // Escape and the window's close ask this; refused while an action runs.
    void reject() override;

    // The log rows held back while a unit of work of the route import is open (LogIntegracao.h).
    LogAdiado& logAdiado() { return m_logAdiado; }

    // One action's run, opened by each dispatcher. Every action repeats the same few statements
    // for each request it sends (the resource's configuration, the sequence, the log row, the
    // pointer, the returned id): during the run each is prepared once on the server. Each
    // resource's configuration is read once and serves the run's later calls and log rows of it
    // (`configuracaoDaExecucao`); a pointer the run has set is not set again to the same value
    // (`PonteirosDaExecucao`); nothing of it outlives the run.
    class Execucao {
    public:
        explicit Execucao(TF_IntegracaoMonitoramentoViagens& tela);
        ~Execucao();
        Execucao(const Execucao&) = delete;
        Execucao& operator=(const Execucao&) = delete;

    private:
        TF_IntegracaoMonitoramentoViagens& m_tela;
        platform::KeptStatements m_preparadas;
        PonteirosDaExecucao m_ponteiros;
    };
    // Called by `leConfiguracao` with what it read into Q_ParametrosIntegracao, and by whatever
    // changes the API's row (a stored token: `esqueceConfiguracaoLida`).
    void memorizaConfiguracaoLida(double AIdAPI, const QString& ARecurso, const ConfiguracaoRecurso& configuracao);
    void esqueceConfiguracaoLida() { m_configuracoesLidas.clear(); }
    // The configuration of a resource during a run: the one the run read for the same API and
    // resource when no pointer moved since but by this screen's own log rows (put back into
    // Q_ParametrosIntegracao as it was read), else read now (`leConfiguracao`).
    ConfiguracaoRecurso configuracaoDaExecucao(double AIdAPI, const QString& ARecurso);
    // A log row was just written (its pointer moved or already at its value): the kept
    // configurations that were current before it (`movimentosAntes`) stay current, and the one
    // of its resource holds the new pointer.
    void ponteiroMovido(const LinhaLog& linha, quint64 movimentosAntes);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void montaComponentes();
    // Runs a button's action: names it, clears the failure fields, runs the dispatcher and, when
    // it raised, writes the failure's line and log row.
    void executaAcao(const QString& acao, const std::function<void()>& despacho,
                     const std::function<QString(const std::exception_ptr&)>& textoFalha, bool linhaVermelha,
                     bool recursoDosCampos);

    platform::HttpClient* m_http;
    LogAdiado m_logAdiado;
    int m_acoes = 0;
    struct ConfiguracaoLida {
        double api = 0;
        QString recurso;
        ConfiguracaoRecurso configuracao;
        platform::DataSet::Contents linhas;  // Q_ParametrosIntegracao as the select left it
        quint64 movimentos = 0;              // movimentosDePonteiro() when it was read
    };
    int m_execucoes = 0;
    // One a resource the run has read (a run uses a handful).
    QVector<ConfiguracaoLida> m_configuracoesLidas;
};

// The single instance, cleared when the screen it names is destroyed.
extern TF_IntegracaoMonitoramentoViagens* F_IntegracaoMonitoramentoViagens;

}  // namespace kavro::monitoring
