/*
 * Runs a modal check over rows of a pending-order list. Showing the dialog queues the check on its
 * event loop; the check walks the covered rows, asks the registry object about company customers,
 * writes each outcome and adds a result line to the grid's model. Q_Pedidos and linhasPedidos must
 * be set before gerenciaConsultaClienteSefaz is called. Blocked orders are unticked in that same
 * data set, while the blocked codes and the count of unanswered queries stay in public fields
 * after the dialog closes. The permission gate in validarPedidosSemConsulta works apart from all
 * this.
 */
#include "routing/registry/TF_ConsultaClienteSefazMultiSelecao.h"

#include "frame/DatabaseProcedures.h"
#include "frame/TF_ExpedicaoLogin.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "platform/Query.h"
#include "routing/registry/ConsultaCadastroClientes.h"
#include "routing/registry/GravacoesConsultaSefaz.h"
#include "routing/registry/TF_SEFAZ.h"
#include "routing/registry/TabelaConsultaSefaz.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace kavro::routing {

namespace {

constexpr const char* kSemPermissaoLiberar = "Usuário sem permissão para Liberar Romaneio";

// The registry query screen, hidden, owned by the check screen.
std::unique_ptr<ConsultaCadastroContribuinte> consultaPadrao(QWidget* dono) { return std::make_unique<TF_SEFAZ>(dono); }

// One factory shared by the whole process, empty until one is installed. The screen's constructor
// reads it, so installing another does not affect screens that already exist.
FabricaConsultaCadastro& fabricaInstalada() {
    static FabricaConsultaCadastro fabrica;
    return fabrica;
}

// The result line's customer: the code right-aligned in 8 characters, "-", the representative.
QString textoCliente(const platform::DataSet& pedidos, int linha) {
    // Code 1234 gives four spaces, "1234", "-" and the representative. A code longer than 8 digits
    // is printed whole, not cut.
    return QString::asprintf("%8lld", pedidos.value(linha, "CODIGO_CLIENTE").toLongLong()) + "-" +
           pedidos.value(linha, "REPRESENTANTE").toString();
}

// LIBERA_PEDIDO_SEM_SINTEGRA of the employee whose login is `usuario` (trimmed) is 1.
bool podeLiberarSemConsulta(const QString& usuario) {
    // Should several employees share the login, the lowest CODIGO_FUNCIONARIO decides. A null
    // answer counts as no permission.
    const QVariant libera = platform::Query::scalar(
        "SELECT LIBERA_PEDIDO_SEM_SINTEGRA FROM KAVRO_RH.FUNCIONARIO WHERE USERNAME = :USERNAME "
        "ORDER BY CODIGO_FUNCIONARIO LIMIT 1",
        {{"USERNAME", usuario.trimmed()}});
    return !libera.isNull() && libera.toInt() == 1;
}

}  // namespace

void defineFabricaConsultaCadastro(FabricaConsultaCadastro fabrica) { fabricaInstalada() = std::move(fabrica); }

TF_ConsultaClienteSefazMultiSelecao::TF_ConsultaClienteSefazMultiSelecao(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName("F_ConsultaClienteSefazMultiSelecao");
    setWindowTitle("Consulta Cliente Sefaz");
    // A dialog's border: neither resized nor minimised.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    resize(760, 420);

    memPedidos = new TabelaConsultaSefaz(this);
    memPedidos->setObjectName("memPedidos");

    lblConsultandoPedido = new QLabel("Consultando Pedido...", clientArea());
    lblConsultandoPedido->setObjectName("lblConsultandoPedido");
    lblConsultandoPedido->setTextFormat(Qt::PlainText);
    QFont negrito = lblConsultandoPedido->font();
    negrito.setBold(true);
    lblConsultandoPedido->setFont(negrito);
    QPalette azul = lblConsultandoPedido->palette();
    azul.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lblConsultandoPedido->setPalette(azul);

    barraProgressoConsulta = new QProgressBar(clientArea());
    barraProgressoConsulta->setObjectName("barraProgressoConsulta");
    // An empty range makes Qt draw a busy bar; consultarDadosSefaz sets the real range once it
    // knows the number of rows.
    barraProgressoConsulta->setRange(0, 0);
    barraProgressoConsulta->setValue(0);

    cxGridConsulta = new QTableView(clientArea());
    cxGridConsulta->setObjectName("cxGridConsulta");
    cxGridConsulta->setModel(memPedidos);
    cxGridConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGridConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGridConsulta->setSelectionMode(QAbstractItemView::SingleSelection);
    // The column settings must follow setModel, because the header has no sections before it. The
    // colour name stays in the model as a hidden column.
    cxGridConsulta->setColumnHidden(TabelaConsultaSefaz::ColunaCor, true);
    cxGridConsulta->verticalHeader()->hide();
    cxGridConsulta->horizontalHeader()->setSectionResizeMode(TabelaConsultaSefaz::ColunaSituacao, QHeaderView::Stretch);
    cxGridConsulta->setColumnWidth(TabelaConsultaSefaz::ColunaCliente, 260);

    auto* layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(lblConsultandoPedido);
    layout->addWidget(barraProgressoConsulta);
    layout->addWidget(cxGridConsulta, 1);

    // An installed factory that returns null is not replaced by the default screen: construction
    // fails, so consultaCadastro() can dereference m_sefaz without a check.
    m_sefaz = fabricaInstalada() ? fabricaInstalada()(this) : consultaPadrao(this);
    if (!m_sefaz) throw AppError("A consulta ao cadastro de contribuintes não pôde ser criada.");
}

// m_sefaz is destroyed before the QWidget base deletes its children, so a query screen parented to
// this dialog has left the child list by then and is not deleted twice.
TF_ConsultaClienteSefazMultiSelecao::~TF_ConsultaClienteSefazMultiSelecao() = default;

bool TF_ConsultaClienteSefazMultiSelecao::existePedidoConsultaSefaz() const {
    // The namespace qualifier is needed: this member hides the free function of the same name.
    return Q_Pedidos && Q_Pedidos->isOpen() && routing::existePedidoConsultaSefaz(*Q_Pedidos, linhasPedidos);
}

void TF_ConsultaClienteSefazMultiSelecao::gerenciaConsultaClienteSefaz() {
    if (existePedidoConsultaSefaz()) {
        platform::dialogs().showModal(*this);
        return;
    }
    // No check runs on this path, so the values of an earlier run are cleared here.
    bloqueado = false;
    qtdeNaoConsultado = 0;
}

// The check runs once the screen has shown, inside its own modal loop: the user watches it go,
// and closing the screen ends that loop whenever it happens.
void TF_ConsultaClienteSefazMultiSelecao::showEvent(QShowEvent* event) {
    TF_Single_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring the window,
    // and must not start the check again.
    if (event->spontaneous()) return;
    m_consultaConcluida = false;
    QTimer::singleShot(0, this, [this] { platform::runGuarded([this] { FormShow(); }); });
}

void TF_ConsultaClienteSefazMultiSelecao::FormShow() {
    // A guard object instead of a last statement: its destructor also runs when
    // consultarDadosSefaz throws, so whoever waits on consultaConcluida() is not left waiting.
    struct Conclusao {
        bool& concluida;
        ~Conclusao() { concluida = true; }
    } conclusao{m_consultaConcluida};
    limpaConsulta();
    consultarDadosSefaz();
}

void TF_ConsultaClienteSefazMultiSelecao::limpaConsulta() {
    memPedidos->limpa();
    barraProgressoConsulta->setValue(barraProgressoConsulta->minimum());
    lblConsultandoPedido->clear();
}

// The label and the bar are painted as the check goes on; the user's input waits for its end.
void TF_ConsultaClienteSefazMultiSelecao::atualizaTela() {
    // While the dialog is hidden no events are pumped. Otherwise timers and posted events still
    // run here, so their code can execute between two orders.
    if (isVisible()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_ConsultaClienteSefazMultiSelecao::adicionaResultadoConsulta(const QString& cliente, const QString& situacao,
                                                                   const QString& cor, const QString& bloqueado,
                                                                   double pedido) {
    // The row takes the block text before the colour, the reverse of the parameter order. Both are
    // strings, so a swap would compile unnoticed.
    memPedidos->adiciona({pedido, cliente, situacao, bloqueado, cor});
}

void TF_ConsultaClienteSefazMultiSelecao::consultarDadosSefaz() {
    if (!Q_Pedidos || !Q_Pedidos->isOpen() || Q_Pedidos->isEmpty() || linhasPedidos.isEmpty()) return;
    platform::DataSet& pedidos = *Q_Pedidos;
    qtdeNaoConsultado = 0;
    sMsg.clear();
    barraProgressoConsulta->setRange(0, linhasPedidos.size());
    barraProgressoConsulta->setValue(0);
    int progresso = 0;
    for (int linha : linhasPedidos) {
        // Reset for each row, so after the loop it speaks only of the last row; sMsg gathers the
        // blocks of the whole run.
        bloqueado = false;
        // The bar counts covered rows, not queries, and moves before the skip below: with 5 rows
        // of which 2 need a check it still reaches 5.
        barraProgressoConsulta->setValue(++progresso);
        if (pedidos.value(linha, "CONSULTA_SEFAZ").toDouble() <= 0 || pedidos.value(linha, "SELECIONADO").toInt() != 1) {
            continue;
        }
        // Both values are taken outside the try because the error line in the catch needs them.
        const double pedido = pedidos.value(linha, "SEQUENCIAL_PEDIDO").toDouble();
        const QString cliente = textoCliente(pedidos, linha);
        // The cast avoids exponent notation: as a double, 1234567 would read "1.23457e+06".
        lblConsultandoPedido->setText("Consultando o Pedido... " + QString::number(static_cast<qint64>(pedido)));
        atualizaTela();
        try {
            consultaPedido(linha, cliente);
        } catch (const std::exception&) {
            // This order's rows were all undone; the check goes on with the next order.
            adicionaResultadoConsulta(cliente, kErroConsultaSefaz, "Red", "NÃO", pedido);
        }
        atualizaTela();
    }
}

// One order: a private person is enabled without a query; a company is queried and the outcome
// written in one unit; the tick and the counters change only once it is committed.
void TF_ConsultaClienteSefazMultiSelecao::consultaPedido(int linha, const QString& cliente) {
    platform::DataSet& pedidos = *Q_Pedidos;
    const double pedido = pedidos.value(linha, "SEQUENCIAL_PEDIDO").toDouble();
    // Whatever is not exactly "J", an empty type included, is marked "H" without a query.
    if (pedidos.value(linha, "TIPO_PESSOA").toString() != QLatin1String("J")) {
        gravaPedidoConsultado([&] { atualizaSituacaoSintegra("H", pedido); });
        adicionaResultadoConsulta(cliente, "HABILITADO", "Green", "NÃO", pedido);
        return;
    }
    const QString cgc = pedidos.value(linha, "CGC").toString();
    const double codigoCliente = pedidos.value(linha, "CODIGO_CLIENTE").toDouble();
    // The query ends before the writing unit starts, so the unit is not held open during a network
    // wait. Trimming makes "SP " and "SP" the same state, also in TF_SEFAZ's key of failed
    // queries.
    const int resultado = m_sefaz->ConsultaCNPJ(pedidos.value(linha, "CODIGO_EMPRESA").toDouble(), cgc,
                                                pedidos.value(linha, "UF").toString().trimmed());
    // The answer is kept as it came; its reason, shown on the line, is masked.
    const TXMLCadastro& cadastro = m_sefaz->cadastro();
    // The outcome is built from the masked reason, so texts derived from it carry the mask, while
    // the XML is stored raw. The cadastro reference points into m_sefaz and is overwritten by the
    // next query.
    const DesfechoConsultaSefaz desfecho = desfechoConsultaSefaz(resultado, m_sefaz->motivoMostrado());
    const QString dataLocal = platform::dialogs().localNow().date().toString("ddMMyyyy");
    gravaPedidoConsultado([&] {
        gravaOcorrenciaCliente(cgc, desfecho.historico, "Z", cadastro.XML, codigoCliente, dataLocal);
        if (desfecho.bloqueia) gravaBloqueioCliente(codigoCliente);
        atualizaSituacaoSintegra(desfecho.sintegra, pedido);
    });
    if (desfecho.bloqueia) {
        bloqueado = true;
        const QString codigo = QString::number(static_cast<qint64>(codigoCliente));
        // Blocking customers 15 and then 22 gives "15", CR, "22". A customer with two blocked
        // orders is listed twice.
        sMsg = sMsg.isEmpty() ? codigo : sMsg + "\r" + codigo;
        // The export that follows skips it.
        pedidos.setValue(linha, "SELECIONADO", 0);
    }
    if (desfecho.naoConsultado) qtdeNaoConsultado += 1;
    adicionaResultadoConsulta(cliente, desfecho.situacao, desfecho.cor, desfecho.bloqueado, pedido);
}

bool TF_ConsultaClienteSefazMultiSelecao::validarPedidosSemConsulta() {
    // The session's user is checked first, so someone without the right is not even asked for a
    // password.
    if (!podeLiberarSemConsulta(frame::UsuarioAtual())) {
        platform::ShowMessage(platform::MessageKind::Warning, kSemPermissaoLiberar);
        Abort();
    }
    bool conectou = false;
    QString usuarioConfirmado;
    {
        // The inner block destroys the login dialog before the second check and its message; the
        // two results needed later are copied out first.
        frame::TF_ExpedicaoLogin login(this);
        try {
            platform::dialogs().showModal(login);
        } catch (...) {
            Abort();
        }
        conectou = login.Conectou;
        usuarioConfirmado = login.Current_User;
    }
    if (!conectou) return false;
    // The password proves who confirms; that user needs the right as well.
    if (!podeLiberarSemConsulta(usuarioConfirmado)) {
        platform::ShowMessage(platform::MessageKind::Warning, kSemPermissaoLiberar);
        Abort();
    }
    return true;
}

}  // namespace kavro::routing
