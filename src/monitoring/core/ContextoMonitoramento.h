#pragma once
#include "monitoring/core/Autenticacao.h"
#include "monitoring/core/LogIntegracao.h"
#include "monitoring/core/OperacaoRest.h"
#include "platform/DataSet.h"
#include "platform/KeptStatements.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVector>
#include <memory>

namespace kavro::platform {
class HttpClient;
class SoapClient;
}  // namespace kavro::platform

namespace kavro::monitoring {

// The company's monitoring layouts (KAVRO_VEN.PARAMETROS.LAYOUT_INTEGRACAO).
inline constexpr const char* kLayoutPathfind = "P";
inline constexpr const char* kLayoutTrafegus = "T";
inline constexpr const char* kLayoutRavex = "X";
inline constexpr const char* kLayoutApisul = "A";

// The progress panel of whatever hosts the operations (the monitoring screen, or a test's
// recorder): the coloured lines the user reads while an action runs, and the hidden copy of the
// last risk-management request. The lines come already masked and cut.
class PainelProgresso {
public:
    virtual ~PainelProgresso() = default;
    // Adds one line in its colour (bold unless black), shown at once.
    virtual void acrescentaLinha(const QString& texto, const QColor& cor) = 0;
    // Every line shown so far, one per line of text.
    virtual QString textoDasLinhas() const = 0;
    // The copy of the request the risk-management client is about to send, and the last one kept.
    virtual void defineCopiaRequisicao(const QString& requisicao) = 0;
    virtual QString copiaRequisicao() const = 0;
};

// What every monitoring operation shares: the company and its load list, the company's monitoring
// parameters, the configuration look-up, the HTTP and SOAP clients with the authorisation in use,
// the operations' queries, the failure fields and flags, and the two things an operation asks of
// its host: a progress line in a colour (`exibirLog`) and an integration-log row
// (`GravaLogIntegracao`). The operations of core/ and of every service take it; the monitoring
// screen is one, and shows its lines.
class ContextoMonitoramento {
public:
    // The panel (not owned) must outlive the context.
    explicit ContextoMonitoramento(PainelProgresso& painel);
    virtual ~ContextoMonitoramento();
    ContextoMonitoramento(const ContextoMonitoramento&) = delete;
    ContextoMonitoramento& operator=(const ContextoMonitoramento&) = delete;

    // --- State shared by the operations (set by the hand-over, the flows and the operations) ---
    int vCodigoEmpresa = 0;
    int vIdApi = 0;             // the API of the company's layout (FormShow)
    int vStatusCode = 0;        // status of the last failed or completed call; 999 before any call
    // Status of the last reply the client read (0 before any, or when none was read): the "Envia"
    // and "Envia Carga" failures are worded from it.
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
    // The authorisation `Autenticacao` put on the client; every later call uses it.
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
    bool vErro = false;         // a failure was reported; stays set for the context's life
    bool vViagemFaturada = false;

    // What the route-planning screen lends for the hand-over (not owned; may be null): its
    // company parameters (FRETE_PADRAO) and its vehicle list, whose current row is the vehicle
    // the vehicle send works on.
    platform::DataSet* parametrosRoteirizacao = nullptr;
    platform::DataSet* qryVeiculos = nullptr;

    // --- Data sets, under the names the operations know them by (owned by the context) ---
    platform::DataSet* Q_Parametros;            // the company's monitoring parameters
    platform::DataSet* Q_ParametrosIntegracao;  // the resource looked up last (OperacaoRest.h)
    platform::DataSet* Q_ValidaToken;
    platform::DataSet* Q_ValidaStatusRomaneio;
    platform::DataSet* Q_ValidaRotaIdRomaneio;
    platform::DataSet* Q_ValidaRotaMonitoramentoPOI;
    platform::DataSet* Q_Romaneio;              // the load list's orders, opened by CarregaDadosRomaneio
    platform::DataSet* Q_Pedido;                // the order send's order and customer (openQuerys)
    platform::DataSet* Q_ValidaClienteRavex;
    platform::DataSet* Q_ItemPedido;
    platform::DataSet* Q_PedidoIntegracao;
    platform::DataSet* Q_TipoVeiculo;
    platform::DataSet* Q_Veiculo;
    platform::DataSet* Q_Peso;

    // The context's data set of this name; null when there is none.
    platform::DataSet* consulta(const QString& nome) const;
    // The context's data set of this name, made with this select the first time it is asked for:
    // the queries of one service only.
    platform::DataSet& consultaNomeada(const QString& nome, const QString& sql);

    // The HTTP client every operation uses.
    platform::HttpClient& restClient();
    // The risk-management service's SOAP client (HTTPRIO): made by that service on first use,
    // released with the context.
    std::shared_ptr<platform::SoapClient> clienteSoap;

    // Opens `Q_Parametros` for the company; for a known layout `vIdApi` becomes the key of the
    // layout's API (any other value leaves it as it is).
    void CarregaParametros();
    // LAYOUT_INTEGRACAO of the open company parameters ("" when none).
    QString layoutIntegracao() const;
    // Opens `Q_Romaneio` for the company and load list of the context.
    void CarregaDadosRomaneio(double CodigoEmpresa, double SequencialRomaneio);

    // --- Shared routines (each in its own file) ---
    // Whether the action may run (ValidaParametrizacao.cpp).
    bool ValidaParametrizacao(double AIdAPI, const QString& AIntegracao);
    // Puts the layout's authorisation on the client (Autenticacao.cpp).
    bool Autenticacao(double AIdAPI, const QString& ARecurso);
    // One line of the progress log, masked and cut, shown at once (LogProgresso.cpp).
    void exibirLog(const QString& texto, const QColor& cor);
    // The progress log's lines so far, as the host shows them.
    QString textoDoProgresso() const;
    // The copy of the last risk-management request, kept by the panel.
    void guardaRequisicao(const QString& requisicao);
    QString requisicaoGuardada() const;
    // One integration-log row and the resource's pointer (GravaLogIntegracao.cpp).
    void GravaLogIntegracao(const QString& recurso, int tipo, const QString& identificador,
                            const QString& retorno, const QString& envio, const QString& chave, int status,
                            double idApi, bool falha = false);
    // The first scalar value of `value` in a JSON reply, as text (JsonCampos.h).
    QString getCamposJsonString(const QString& json, const QString& value) const;
    // Next value of a sequence (the shared ProximoSequencial).
    double Sequence(const QString& ANome_Sequence);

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
        explicit Execucao(ContextoMonitoramento& contexto);
        ~Execucao();
        Execucao(const Execucao&) = delete;
        Execucao& operator=(const Execucao&) = delete;

    private:
        ContextoMonitoramento& m_contexto;
        platform::KeptStatements m_preparadas;
        PonteirosDaExecucao m_ponteiros;
    };
    // Called by `leConfiguracao` with what it read into Q_ParametrosIntegracao, and by whatever
    // changes the API's row (a stored token: `esqueceConfiguracaoLida`).
    void memorizaConfiguracaoLida(double AIdAPI, const QString& ARecurso, const ConfiguracaoRecurso& configuracao);
    void esqueceConfiguracaoLida() { m_configuracoesLidas.clear(); }
    // The configuration of a resource during a run: the one the run read for the same API and
    // resource when no pointer moved since but by this context's own log rows (put back into
    // Q_ParametrosIntegracao as it was read), else read now (`leConfiguracao`).
    ConfiguracaoRecurso configuracaoDaExecucao(double AIdAPI, const QString& ARecurso);
    // A log row was just written (its pointer moved or already at its value): the kept
    // configurations that were current before it (`movimentosAntes`) stay current, and the one
    // of its resource holds the new pointer.
    void ponteiroMovido(const LinhaLog& linha, quint64 movimentosAntes);

private:
    PainelProgresso& m_painel;
    // Parent of every data set of the context: they live and die with it.
    QObject m_consultas;
    std::unique_ptr<platform::HttpClient> m_http;
    LogAdiado m_logAdiado;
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

}  // namespace kavro::monitoring
