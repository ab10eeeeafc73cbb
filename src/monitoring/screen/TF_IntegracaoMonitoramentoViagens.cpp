#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"

#include "frame/DatabaseProcedures.h"
#include "monitoring/ravex/ConsultasViagemFaturada.h"
#include "monitoring/core/JsonCampos.h"
#include "monitoring/ravex/OperacoesRavexCadastros.h"
#include "platform/DataSet.h"
#include "platform/HandlerGuard.h"
#include "platform/HttpClient.h"
#include "platform/UserAction.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kavro::monitoring {

TF_IntegracaoMonitoramentoViagens* F_IntegracaoMonitoramentoViagens = nullptr;

namespace {

const char* const kTitulo = "Integração Monioramento de Viagem";

// The company's monitoring parameters.
const char* const kSqlParametros =
    "SELECT layout_integracao, id_api_carga_pathfind, id_api_carga_trafegus, codigo_pgr_padrao, id_api_ravex, "
    "id_empresa_ravex, id_embarcador_ravex, id_api_apisul, cnpj_embarcador_apisullog "
    "FROM kavro_ven.parametros WHERE codigo_empresa = :codigo_empresa";

// One row per order of the load list, with its vehicle and (when there is one) its driver. The
// wheel type is given as the Trafegus vehicle type.
const char* const kSqlRomaneio =
    "SELECT COALESCE(r.id_viagem_trafegus, '0') AS id_viagem_trafegus, "
    "COALESCE(p.rota_monitoramento_id, '0') AS rota_monitoramento_id, "
    "lpad(p.sequencial_pedido::text, 15, '0') AS sequencial_pedido, "
    "COALESCE(r.status_monitoramento, 0) AS status_monitoramento, r.sequencial_romaneio, "
    "CASE WHEN p.rota_monitoramento_id IS NULL THEN 1 ELSE 0 END AS rota_monitoramento_pendente, "
    "r.codigo_veiculo, r.codigo_motorista, replace(r.placa_veiculo, ' ', '') AS placa_veiculo, "
    "CASE e.tipo_rodado WHEN '00' THEN 1 WHEN '03' THEN 2 WHEN '01' THEN 3 WHEN '04' THEN 5 WHEN '05' THEN 6 "
    "WHEN '02' THEN 7 END AS tipo_rodado, "
    "ent.cpf_cnpj AS cpf_cnpj_motorista, f.nome, f.id_entidade AS id_entidade_motorista, f.id_motorista_trafegus, "
    "r.polyline_roteirizador "
    "FROM kavro_ven.romaneio r "
    "JOIN kavro_ven.pedido p ON p.sequencial_romaneio = r.sequencial_romaneio "
    "JOIN kavro_fro.equipamento e ON e.codigo_equipamento = r.codigo_veiculo "
    "LEFT JOIN kavro_rh.funcionario f ON f.codigo_funcionario = r.codigo_motorista "
    "LEFT JOIN kavro_ven.entidade ent ON ent.id_entidade = f.id_entidade "
    "WHERE r.codigo_empresa = :codigo_empresa AND r.sequencial_romaneio = :sequencial_romaneio "
    "ORDER BY p.sequencial_pedido";

QLabel* rotulo(QWidget* pai, const QString& texto) {
    return new QLabel(texto, pai);
}

// The data texts of the header: bold navy.
QLabel* rotuloDado(QWidget* pai, const char* nome) {
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 128));
    l->setPalette(p);
    return l;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& legenda, bool visivel, bool azul = false) {
    auto* b = new QPushButton(legenda, pai);
    b->setObjectName(nome);
    if (azul) {
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, Qt::blue);
        b->setPalette(p);
    }
    b->setVisible(visivel);
    return b;
}

platform::DataSet* dataSet(QObject* pai, const char* nome, const QString& sql = {}) {
    auto* d = new platform::DataSet(pai);
    d->setObjectName(nome);
    if (!sql.isEmpty()) d->setSql(sql);
    return d;
}

// The text a header label shows for a column of the current row ("" when there is none).
QString textoCampoIntegracaoMonitoramentoViagens(const platform::DataSet& ds, const QString& coluna) {
    if (ds.eof() || !ds.hasField(coluna)) return {};
    return ds.field(coluna).toString();
}

}  // namespace

TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(QWidget* parent)
    : QDialog(parent), m_http(new platform::HttpClient) {
    setObjectName("F_IntegracaoMonitoramentoViagens");
    setWindowTitle(kTitulo);
    Q_Parametros = dataSet(this, "Q_Parametros", kSqlParametros);
    Q_ParametrosIntegracao = dataSet(this, "Q_ParametrosIntegracao");
    Q_ValidaToken = dataSet(this, "Q_ValidaToken");
    Q_ValidaStatusRomaneio = dataSet(this, "Q_ValidaStatusRomaneio");
    Q_ValidaRotaIdRomaneio = dataSet(this, "Q_ValidaRotaIdRomaneio");
    Q_ValidaRotaMonitoramentoPOI = dataSet(this, "Q_ValidaRotaMonitoramentoPOI");
    Q_Romaneio = dataSet(this, "Q_Romaneio", kSqlRomaneio);
    Q_Pedido = dataSet(this, "Q_Pedido", sqlPedidoRavex());
    Q_ValidaClienteRavex = dataSet(this, "Q_ValidaClienteRavex", sqlValidaClienteRavex());
    Q_ItemPedido = dataSet(this, "Q_ItemPedido");
    Q_PedidoIntegracao = dataSet(this, "Q_PedidoIntegracao");
    Q_TipoVeiculo = dataSet(this, "Q_TipoVeiculo");
    Q_Veiculo = dataSet(this, "Q_Veiculo");
    Q_Peso = dataSet(this, "Q_Peso");
    montaComponentes();
}

TF_IntegracaoMonitoramentoViagens::~TF_IntegracaoMonitoramentoViagens() {
    if (F_IntegracaoMonitoramentoViagens == this) F_IntegracaoMonitoramentoViagens = nullptr;
    delete m_http;
}

void TF_IntegracaoMonitoramentoViagens::montaComponentes() {
    resize(809, 468);
    setAutoFillBackground(true);
    QPalette fundo = palette();
    fundo.setColor(QPalette::Window, Qt::white);
    setPalette(fundo);

    pnlRomaneio = new QWidget(this);
    pnlRomaneio->setObjectName("pnlRomaneio");
    auto* cabecalho = new QGridLayout(pnlRomaneio);
    dbRomaneio = rotuloDado(pnlRomaneio, "dbRomaneio");
    dbCodTransportador = rotuloDado(pnlRomaneio, "dbCodTransportador");
    dbTransportador = rotuloDado(pnlRomaneio, "dbTransportador");
    dbPlaca = rotuloDado(pnlRomaneio, "dbPlaca");
    cabecalho->addWidget(rotulo(pnlRomaneio, "Romaneio:"), 0, 0);
    cabecalho->addWidget(dbRomaneio, 0, 1);
    cabecalho->addWidget(rotulo(pnlRomaneio, "Transportador:"), 1, 0);
    cabecalho->addWidget(dbCodTransportador, 1, 1);
    cabecalho->addWidget(dbTransportador, 1, 2);
    cabecalho->addWidget(rotulo(pnlRomaneio, "Placa:"), 2, 0);
    cabecalho->addWidget(dbPlaca, 2, 1);
    cabecalho->setColumnStretch(2, 1);

    pnlProgresso = new QWidget(this);
    pnlProgresso->setObjectName("pnlProgresso");
    grpProgresso = new QGroupBox(" Progresso ", pnlProgresso);
    grpProgresso->setObjectName("grpProgresso");
    memoRetorno = new QTextEdit(grpProgresso);
    memoRetorno->setObjectName("memoRetorno");
    memoRetorno->setReadOnly(true);
    memoRetorno->setAcceptRichText(true);
    mmRequest = new QPlainTextEdit(grpProgresso);
    mmRequest->setObjectName("mmRequest");
    mmRequest->setVisible(false);
    auto* grupo = new QVBoxLayout(grpProgresso);
    grupo->addWidget(memoRetorno);
    grupo->addWidget(mmRequest);
    auto* progresso = new QVBoxLayout(pnlProgresso);
    progresso->setContentsMargins(0, 0, 0, 0);
    progresso->addWidget(grpProgresso);

    pnlOperacoes = new QWidget(this);
    pnlOperacoes->setObjectName("pnlOperacoes");
    auto* titulo = new QLabel("Operações", pnlOperacoes);
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    btn_Envia = botao(pnlOperacoes, "btn_Envia", "Envia", true);
    btnCorrige = botao(pnlOperacoes, "btnCorrige", "Resolve", true);
    btnCancela = botao(pnlOperacoes, "btnCancela", "Cancela", true);
    btnEnviaCarga = botao(pnlOperacoes, "btnEnviaCarga", "Envia Carga", false);
    btnProcessaRetorno = botao(pnlOperacoes, "btnProcessaRetorno", "Processa Retorno", false);
    btnCancelaRota = botao(pnlOperacoes, "btnCancelaRota", "Cancelar Rotas", false);
    btnEnviaPedidos = botao(pnlOperacoes, "btnEnviaPedidos", "Envia Pedidos", false);
    btnApisulEnvia = botao(pnlOperacoes, "btnApisulEnvia", "Envia Apisul", false, true);
    btnApisulCancela = botao(pnlOperacoes, "btnApisulCancela", "Cancela Apisul", false);
    btnApisulBusca = botao(pnlOperacoes, "btnApisulBusca", "Busca Apisul", false, true);
    auto* operacoes = new QHBoxLayout(pnlOperacoes);
    operacoes->addWidget(titulo);
    for (QPushButton* b : {btn_Envia, btnCorrige, btnCancela, btnEnviaCarga, btnProcessaRetorno, btnCancelaRota,
                           btnEnviaPedidos, btnApisulEnvia, btnApisulCancela, btnApisulBusca})
        operacoes->addWidget(b);
    operacoes->addStretch();

    auto* tela = new QVBoxLayout(this);
    tela->addWidget(pnlRomaneio);
    tela->addWidget(pnlProgresso, 1);
    tela->addWidget(pnlOperacoes);

    // A press while an action runs, or queued behind it (a double click), starts nothing.
    using platform::onAction;
    onAction(btn_Envia, &QPushButton::clicked, this, [this] { btn_EnviaClick(); });
    onAction(btnCorrige, &QPushButton::clicked, this, [this] { btnCorrigeClick(); });
    onAction(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
    onAction(btnEnviaCarga, &QPushButton::clicked, this, [this] { btnEnviaCargaClick(); });
    onAction(btnProcessaRetorno, &QPushButton::clicked, this, [this] { btnProcessaRetornoClick(); });
    onAction(btnCancelaRota, &QPushButton::clicked, this, [this] { btnCancelaRotaClick(); });
    onAction(btnEnviaPedidos, &QPushButton::clicked, this, [this] { btnEnviaPedidosClick(); });
    onAction(btnApisulEnvia, &QPushButton::clicked, this, [this] { btnApisulEnviaClick(); });
    onAction(btnApisulCancela, &QPushButton::clicked, this, [this] { btnApisulCancelaClick(); });
    onAction(btnApisulBusca, &QPushButton::clicked, this, [this] { btnApisulBuscaClick(); });
}

platform::HttpClient& TF_IntegracaoMonitoramentoViagens::restClient() {
    return *m_http;
}

void TF_IntegracaoMonitoramentoViagens::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (QScreen* tela = QGuiApplication::primaryScreen()) move(tela->availableGeometry().center() - rect().center());
    // A database error here is not an action's failure: it goes to the exception dialog.
    platform::runGuarded([this] { FormShow(); });
}

void TF_IntegracaoMonitoramentoViagens::closeEvent(QCloseEvent* event) {
    if (acaoEmAndamento()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TF_IntegracaoMonitoramentoViagens::reject() {
    if (acaoEmAndamento()) return;
    QDialog::reject();
}

QString TF_IntegracaoMonitoramentoViagens::layoutIntegracao() const {
    if (!Q_Parametros->isOpen() || Q_Parametros->eof()) return {};
    return Q_Parametros->field("layout_integracao").toString();
}

void TF_IntegracaoMonitoramentoViagens::FormShow() {
    Q_Parametros->close();
    Q_Parametros->setParam(":codigo_empresa", vCodigoEmpresa);
    Q_Parametros->open();
    struct ApiDoLayout {
        const char* layout;
        const char* coluna;
        const char* sufixo;
    };
    static const ApiDoLayout kApis[] = {
        {kLayoutPathfind, "id_api_carga_pathfind", " - PathFind"},
        {kLayoutTrafegus, "id_api_carga_trafegus", " - Trafegus"},
        {kLayoutRavex, "id_api_ravex", " - Ravex"},
        {kLayoutApisul, "id_api_apisul", " - ApisulLog"},
    };
    const QString layout = layoutIntegracao();
    for (const ApiDoLayout& api : kApis) {
        if (layout != api.layout) continue;
        vIdApi = Q_Parametros->field(api.coluna).toInt();
        setWindowTitle(QString(kTitulo) + api.sufixo);
    }
    CarregaDadosRomaneio(vCodigoEmpresa, vSequencialRomaneio);
}

void TF_IntegracaoMonitoramentoViagens::CarregaDadosRomaneio(double CodigoEmpresa, double SequencialRomaneio) {
    Q_Romaneio->close();
    Q_Romaneio->setParam(":codigo_empresa", vCodigoEmpresa);
    Q_Romaneio->setParam(":sequencial_romaneio", static_cast<qint64>(vSequencialRomaneio));
    Q_Romaneio->open();
    // Pathfind knows the driver by the suite's code, the others by the driver's entity.
    const char* codigoTransportador =
        layoutIntegracao() == kLayoutPathfind ? "codigo_motorista" : "id_entidade_motorista";
    dbRomaneio->setText(textoCampoIntegracaoMonitoramentoViagens(*Q_Romaneio, "sequencial_romaneio"));
    dbCodTransportador->setText(textoCampoIntegracaoMonitoramentoViagens(*Q_Romaneio, codigoTransportador));
    dbTransportador->setText(textoCampoIntegracaoMonitoramentoViagens(*Q_Romaneio, "nome"));
    dbPlaca->setText(textoCampoIntegracaoMonitoramentoViagens(*Q_Romaneio, "placa_veiculo"));
}

void TF_IntegracaoMonitoramentoViagens::openQuerys(const QString& vProcesso) {
    if (layoutIntegracao() != kLayoutRavex) return;
    if (vProcesso == "MonitoramentoRavex") {
        abreViagemFaturada(*this);
        return;
    }
    if (vProcesso != "EnviaPedidoRavex") return;
    Q_Pedido->close();
    Q_Pedido->setParam(":codigo_empresa", vCodigoEmpresa);
    Q_Pedido->setParam(":sequencial_pedido", static_cast<qint64>(vSequencialPedido));
    Q_Pedido->open();
    Q_ValidaClienteRavex->close();
    Q_ValidaClienteRavex->setParam(":codigo_cliente", Q_Pedido->eof() ? QVariant() : Q_Pedido->field("codigo_cliente"));
    Q_ValidaClienteRavex->open();
    if (Q_ValidaClienteRavex->eof()) return;
    vCodigoCliente = Q_ValidaClienteRavex->field("codigo_cliente").toDouble();
    vSequencialTipoCliente = Q_ValidaClienteRavex->field("sequencial_tipo_cliente").toDouble();
}

QString TF_IntegracaoMonitoramentoViagens::getCamposJsonString(const QString& json, const QString& value) const {
    return monitoring::getCamposJsonString(json, value);
}

double TF_IntegracaoMonitoramentoViagens::Sequence(const QString& ANome_Sequence) {
    return frame::ProximoSequencial(ANome_Sequence);
}

}  // namespace kavro::monitoring
