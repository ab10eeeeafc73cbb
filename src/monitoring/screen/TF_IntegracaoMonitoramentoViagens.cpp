/*
 * Builds the screen's widgets in code, wires the buttons to their handlers and fills title and
 * header for the load list in `vCodigoEmpresa` and `vSequencialRomaneio`, which must be set before
 * the screen is shown. A show from code runs `FormShow`, which loads the parameters, names the
 * layout in the title and reopens `Q_Romaneio`; that query's reset signal then has
 * `mostraCabecalho` copy the current row into the labels. The count behind `acaoEmAndamento`
 * guards both closing and rejecting, so a running action keeps its screen.
 */
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"

#include "monitoring/ravex/ConsultasProcessoRavex.h"
#include "platform/DataSet.h"
#include "platform/HandlerGuard.h"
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

// A button made with `visivel` false counts as explicitly hidden, so showing the panel later does
// not reveal it; one made with true appears together with its parent.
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

// The text a header label shows for a column of the current row ("" when there is none).
QString textoCampoIntegracaoMonitoramentoViagens(const platform::DataSet& ds, const QString& coluna) {
    // An empty query, or a column its select does not bring, gives a blank label instead of an
    // error.
    if (ds.eof() || !ds.hasField(coluna)) return {};
    return ds.field(coluna).toString();
}

}  // namespace

// `PainelProgresso` precedes `ContextoMonitoramento` in the list of bases, so that part exists
// when its reference is handed over. The widgets do not: no progress line may be written until
// `montaComponentes` has run.
TF_IntegracaoMonitoramentoViagens::TF_IntegracaoMonitoramentoViagens(QWidget* parent)
    : QDialog(parent), ContextoMonitoramento(static_cast<PainelProgresso&>(*this)) {
    setObjectName("F_IntegracaoMonitoramentoViagens");
    setWindowTitle(kTitulo);
    montaComponentes();
    // Whoever reopens the load list (the show, a Trafegus trip), the header follows it.
    connect(Q_Romaneio, &platform::DataSet::reset, this, [this] {
        if (Q_Romaneio->isOpen()) mostraCabecalho();
    });
}

TF_IntegracaoMonitoramentoViagens::~TF_IntegracaoMonitoramentoViagens() {
    // Another instance may be destroyed while the global names a different screen, hence the
    // comparison before clearing it.
    if (F_IntegracaoMonitoramentoViagens == this) F_IntegracaoMonitoramentoViagens = nullptr;
}

// Must run before anything touches the public widget pointers, which have no initial value. The
// widgets belong to their Qt parents, so the destructor deletes none of them itself.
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
    // Filled although hidden: `copiaRequisicao` reads the request back from this widget.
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
    // Left to right as listed; a hidden button takes no room in the row, so the visible ones close
    // up.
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

void TF_IntegracaoMonitoramentoViagens::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored, and must not reload the data. A show from code passes, so a screen hidden and
    // shown again runs `FormShow` again.
    if (event->spontaneous()) return;
    // Centre minus centre gives the top left corner: an area of 1920 x 1040 at the origin has its
    // centre at (959, 519), a window of 809 x 468 at (404, 233), so it moves to (555, 286).
    if (QScreen* tela = QGuiApplication::primaryScreen()) move(tela->availableGeometry().center() - rect().center());
    // A database error here is not an action's failure: it goes to the exception dialog.
    platform::runGuarded([this] { FormShow(); });
}

void TF_IntegracaoMonitoramentoViagens::closeEvent(QCloseEvent* event) {
    // The base class turns a close into `reject()`, which makes the same test; ignoring the event
    // here stops it earlier and leaves the window open.
    if (acaoEmAndamento()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TF_IntegracaoMonitoramentoViagens::reject() {
    // Escape comes straight here without a close event, so the test in `closeEvent` would not
    // catch it.
    if (acaoEmAndamento()) return;
    QDialog::reject();
}

// An error in one step skips the later ones: when `CarregaParametros` raises, the title and the
// header stay as they were.
void TF_IntegracaoMonitoramentoViagens::FormShow() {
    CarregaParametros();
    struct TituloDoLayout {
        const char* layout;
        const char* sufixo;
    };
    static const TituloDoLayout kTitulos[] = {
        {kLayoutPathfind, " - PathFind"},
        {kLayoutTrafegus, " - Trafegus"},
        {kLayoutRavex, " - Ravex"},
        {kLayoutApisul, " - ApisulLog"},
    };
    const QString layout = layoutIntegracao();
    // The title is rebuilt from `kTitulo`, so a second show does not append a second suffix. A
    // layout missing from the table leaves the title as it stands.
    for (const TituloDoLayout& titulo : kTitulos)
        if (layout == titulo.layout) setWindowTitle(QString(kTitulo) + titulo.sufixo);
    CarregaDadosRomaneio(vCodigoEmpresa, vSequencialRomaneio);
}

void TF_IntegracaoMonitoramentoViagens::mostraCabecalho() {
    // Pathfind knows the driver by the suite's code, the others by the driver's entity.
    const char* codigoTransportador =
        layoutIntegracao() == kLayoutPathfind ? "codigo_motorista" : "id_entidade_motorista";
    // With no current row the four texts become empty, so the data of a load list shown earlier
    // does not linger.
    dbRomaneio->setText(textoCampoIntegracaoMonitoramentoViagens(*Q_Romaneio, "sequencial_romaneio"));
    dbCodTransportador->setText(textoCampoIntegracaoMonitoramentoViagens(*Q_Romaneio, codigoTransportador));
    dbTransportador->setText(textoCampoIntegracaoMonitoramentoViagens(*Q_Romaneio, "nome"));
    dbPlaca->setText(textoCampoIntegracaoMonitoramentoViagens(*Q_Romaneio, "placa_veiculo"));
}

void TF_IntegracaoMonitoramentoViagens::openQuerys(const QString& vProcesso) {
    // The namespace is needed: inside the class the plain name finds this member, which hides the
    // free function that does the work.
    monitoring::openQuerys(*this, vProcesso);
}

}  // namespace kavro::monitoring
