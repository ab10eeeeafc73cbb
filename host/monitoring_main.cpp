// Opens the trip monitoring screen for one company and load list, with its load-list header and
// operation panel, on the database, set up as the suite sets up the library: the host's session
// with the hand-over rows, the library's start-up block, DBSync over that session, then the
// screen shown modally (its FormShow reads the company's layout and the load list).
//
// The screen is otherwise reached only from the route-planning screen, which hides the header
// and the panel; this program is how a user (scripts/run --monitoramento) sends, follows and
// cancels a trip by hand.
//
// The command line is read before the graphical interface starts, so the help and a command line
// refused need no display; the database is opened only once the interface has started.
#include "CommandLine.h"
#include "GraphicalInterface.h"
#include "HostSession.h"

#include "frame/EntryPoints.h"
#include "frame/TraducaoQt.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QSqlQuery>
#include <QTimer>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

namespace {

using kavro::monitoring::TF_IntegracaoMonitoramentoViagens;
using namespace kavro::host;

constexpr const char* kPrograma = "kavro_monitoramento";

// Qt's own texts (the standard buttons, the dialogs) in Portuguese while the screen is open: the
// library's start-up finds them installed, and LibExit takes them back (this guard, when the
// program ends before it).
struct TraducaoDoPrograma {
    TraducaoDoPrograma() { kavro::frame::instalaTraducaoQt(); }
    ~TraducaoDoPrograma() { kavro::frame::removeTraducaoQt(); }
    TraducaoDoPrograma(const TraducaoDoPrograma&) = delete;
    TraducaoDoPrograma& operator=(const TraducaoDoPrograma&) = delete;
};

// A load list the session cannot see (another company's, a wrong number) would open an empty
// header whose buttons act on nothing: said before anything opens.
void confirmLoadList(QSqlDatabase& db, int company, qint64 loadList) {
    QSqlQuery q = exec(db, "SELECT 1 FROM kavro_ven.romaneio WHERE codigo_empresa = ? AND sequencial_romaneio = ?",
                       {company, loadList});
    if (!q.next())
        throw std::runtime_error(QString("o romaneio %1 da empresa %2 não foi encontrado")
                                     .arg(loadList)
                                     .arg(company)
                                     .toStdString());
}

// What the command line asks for.
struct Pedido {
    QString conninfo;
    int empresa = 0;
    qint64 romaneio = 0;
    std::optional<QString> imagem;  // where to save the picture, when one is asked for
    bool fechaAposImagem = false;
};

// Reads the command line; the help, or a command line refused (said on standard error), gives
// the exit status instead.
std::variant<Pedido, int> leLinhaDeComando(const QStringList& argumentos) {
    const QCommandLineOption ajuda({"h", "help"}, "Mostra esta ajuda.");
    const QCommandLineOption banco("db", "String de conexão do libpq (sem ela, KAVRO_DB).", "conninfo");
    const QCommandLineOption empresa("company", "Código da empresa do romaneio.", "código");
    const QCommandLineOption romaneio("romaneio", "Número do romaneio (SEQUENCIAL_ROMANEIO).", "número");
    const QCommandLineOption imagem("screenshot", "Salva uma imagem da tela quando ela aparece.", "png");
    const QCommandLineOption fechaAposImagem("exit-after-screenshot", "Fecha a tela depois de salvar a imagem.");
    QCommandLineParser parser;
    parser.setApplicationDescription("Abre a tela de monitoramento de viagens de um romaneio.");
    parser.addOptions({ajuda, banco, empresa, romaneio, imagem, fechaAposImagem});

    if (const std::optional<int> saida = analisaOuEncerra(parser, ajuda, argumentos, kPrograma)) return *saida;
    const std::optional<QString> conninfo = conexaoPedida(parser, banco, kPrograma);
    if (!conninfo) return kSaidaOpcao;
    Pedido pedido;
    pedido.conninfo = *conninfo;
    // No company is assumed: a load list number alone could be another company's trip.
    const std::optional<qint64> codigoEmpresa =
        numeroPositivo(parser.value(empresa), std::numeric_limits<int>::max());
    const std::optional<qint64> numeroRomaneio =
        numeroPositivo(parser.value(romaneio), std::numeric_limits<qint64>::max());
    if (!codigoEmpresa)
        return erroDeValor("--company recebe o código da empresa, um número inteiro maior que zero");
    if (!numeroRomaneio)
        return erroDeValor("--romaneio recebe o número do romaneio, um número inteiro maior que zero");
    pedido.empresa = static_cast<int>(*codigoEmpresa);
    pedido.romaneio = *numeroRomaneio;
    if (parser.isSet(imagem)) pedido.imagem = parser.value(imagem);
    pedido.fechaAposImagem = parser.isSet(fechaAposImagem);
    return pedido;
}

// What the screen shows once painted: its title and the header's texts, for the user's terminal
// and for the tests that run this program.
void describe(const TF_IntegracaoMonitoramentoViagens& screen) {
    std::fprintf(stderr, "tela exibida: %s | Romaneio: %s | Transportador: %s %s | Placa: %s\n",
                 qPrintable(screen.windowTitle()), qPrintable(screen.dbRomaneio->text()),
                 qPrintable(screen.dbCodTransportador->text()), qPrintable(screen.dbTransportador->text()),
                 qPrintable(screen.dbPlaca->text()));
}

// The picture is taken once the screen shows and has had a moment to paint; a loaded machine may
// take long to open it, so the program keeps looking instead of giving up.
void scheduleScreenshot(TF_IntegracaoMonitoramentoViagens* screen, const QString& path, bool closeAfter,
                        bool* saved) {
    auto* poll = new QTimer(screen);
    poll->setInterval(250);
    QObject::connect(poll, &QTimer::timeout, screen, [poll, screen, path, closeAfter, saved] {
        if (!screen->isVisible()) return;
        poll->stop();
        QTimer::singleShot(1500, screen, [screen, path, closeAfter, saved] {
            describe(*screen);
            *saved = salvaImagem(*screen, path);
            if (closeAfter) screen->close();
        });
    });
    poll->start();
}

}  // namespace

int main(int argc, char** argv) {
    const std::variant<Pedido, int> linha = leSemTela(argc, argv, leLinhaDeComando);
    if (const int* saida = std::get_if<int>(&linha)) return *saida;
    const Pedido& pedido = std::get<Pedido>(linha);
    const std::unique_ptr<QApplication> app = iniciaInterfaceGrafica(argc, argv, kPrograma);
    const TraducaoDoPrograma traducao;

    bool started = false;
    bool screenshotSaved = false;
    try {
        QSqlDatabase db = openDatabase(pedido.conninfo, kPrograma);
        confirmLoadList(db, pedido.empresa, pedido.romaneio);
        writeHandOver(db, "1", QString::number(pedido.empresa));
        kavro::frame::LibraryStartup();
        started = true;
        kavro::frame::DBSync(&db);

        auto screen = std::make_unique<TF_IntegracaoMonitoramentoViagens>();
        kavro::monitoring::F_IntegracaoMonitoramentoViagens = screen.get();
        screen->vCodigoEmpresa = pedido.empresa;
        screen->vSequencialRomaneio = static_cast<double>(pedido.romaneio);
        if (pedido.imagem)
            scheduleScreenshot(screen.get(), *pedido.imagem, pedido.fechaAposImagem, &screenshotSaved);
        kavro::platform::dialogs().showModal(*screen);
        screen.reset();
        kavro::frame::LibExit();
        kavro::frame::LibraryUnload();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kPrograma, e.what());
        if (started) {
            kavro::frame::LibExit();
            kavro::frame::LibraryUnload();
        }
        return kSaidaFalha;
    }
    if (pedido.imagem && !screenshotSaved) return kSaidaFalha;
    return kSaidaNormal;
}
