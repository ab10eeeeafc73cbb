#pragma once
#include "monitoring/core/ContextoMonitoramento.h"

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

namespace kavro::monitoring {

// The trip monitoring integration screen. It is the context its operations share (the company's
// monitoring parameters, the configuration look-up, the clients, the queries, the failure fields:
// ContextoMonitoramento.h) and shows what they ask of it: the coloured progress log, the
// load-list header and the operation panel. Each button names its action, runs the dispatcher of
// the company's layout and, when the action fails, writes the failure's integration-log row from
// the failure fields.
//
// The route-planning screen opens it for its Ravex planner through `executaNaTelaMonitoramento`
// (header and panel hidden, one action run from code, then shown modally as the run's log).
class TF_IntegracaoMonitoramentoViagens : public QDialog, private PainelProgresso, public ContextoMonitoramento {
    Q_OBJECT
public:
    explicit TF_IntegracaoMonitoramentoViagens(QWidget* parent = nullptr);
    ~TF_IntegracaoMonitoramentoViagens() override;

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

    // --- Showing ---
    void FormShow();
    // The Ravex processes' data (ravex/ConsultasProcessoRavex.h).
    void openQuerys(const QString& vProcesso);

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

    // True while an action runs: the screen cannot be closed meanwhile.
    bool acaoEmAndamento() const { return m_acoes > 0; }
    // Escape and the window's close ask this; refused while an action runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void montaComponentes();
    // The load-list header, bound to `Q_Romaneio`: the row its select left current.
    void mostraCabecalho();
    // The progress panel the operations write to (LinhasProgresso.cpp).
    void acrescentaLinha(const QString& texto, const QColor& cor) override;
    QString textoDasLinhas() const override;
    void defineCopiaRequisicao(const QString& requisicao) override;
    QString copiaRequisicao() const override;
    // Runs a button's action: names it, clears the failure fields, runs the dispatcher and, when
    // it raised, writes the failure's line and log row.
    void executaAcao(const QString& acao, const std::function<void()>& despacho,
                     const std::function<QString(const std::exception_ptr&)>& textoFalha, bool linhaVermelha,
                     bool recursoDosCampos);

    int m_acoes = 0;
};

// The single instance, cleared when the screen it names is destroyed.
extern TF_IntegracaoMonitoramentoViagens* F_IntegracaoMonitoramentoViagens;

}  // namespace kavro::monitoring
