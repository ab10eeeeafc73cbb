// Opens the trip monitoring screen for one company and load list, with its load-list header and
// operation panel, on the database, set up as the suite sets up the library: the host's session
// with the hand-over rows, the library's start-up block, DBSync over that session, then the
// screen shown modally (its FormShow reads the company's layout and the load list).
//
// The screen is otherwise reached only from the route-planning screen, which hides the header
// and the panel; this program is how a user (scripts/run --monitoramento) sends, follows and
// cancels a trip by hand.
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

// The program's exit statuses (the README lists them); --help ends with kSaidaNormal.
enum Saida {
    kSaidaNormal = 0,       // the screen opened and was closed (the picture, when asked for, saved)
    kSaidaFalha = 1,        // a load list the company does not have, a database that failed, no picture
    kSaidaNumero = 2,       // --company or --romaneio missing or not a whole number above zero
    kSaidaOpcao = 3,        // a command line the program does not take, or no database to open
};

// A command line the program does not take: said with the way to the help, nothing opened.
int erroDeOpcao(const QString& mensagem) {
    std::fprintf(stderr, "kavro_monitoramento: %s\nUse --help para ver as opções.\n", qPrintable(mensagem));
    return kSaidaOpcao;
}

// Qt's own texts (the help's headings, the parser's errors) in Portuguese from the start: the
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

// A whole number above zero, or nothing.
std::optional<qint64> positiveNumber(const QString& text) {
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (!ok || n <= 0) return std::nullopt;
    return n;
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
    const QCommandLineOption empresa("company", "Código da empresa do romaneio.", "código", "1");
    const QCommandLineOption romaneio("romaneio", "Número do romaneio (SEQUENCIAL_ROMANEIO).", "número");
    const QCommandLineOption imagem("screenshot", "Salva uma imagem da tela quando ela aparece.", "png");
    const QCommandLineOption fechaAposImagem("exit-after-screenshot", "Fecha a tela depois de salvar a imagem.");
    QCommandLineParser parser;
    parser.setApplicationDescription("Abre a tela de monitoramento de viagens de um romaneio.");
    parser.addOptions({ajuda, banco, empresa, romaneio, imagem, fechaAposImagem});

    if (!parser.parse(argumentos)) return erroDeOpcao(parser.errorText());
    if (parser.isSet(ajuda)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return kSaidaNormal;
    }
    if (!parser.positionalArguments().isEmpty())
        return erroDeOpcao(QString("argumento inesperado: %1").arg(parser.positionalArguments().constFirst()));
    Pedido pedido;
    pedido.conninfo = parser.isSet(banco) ? parser.value(banco) : qEnvironmentVariable("KAVRO_DB");
    if (pedido.conninfo.isEmpty()) return erroDeOpcao("sem banco de dados: informe --db ou defina KAVRO_DB");
    const std::optional<qint64> codigoEmpresa = positiveNumber(parser.value(empresa));
    const std::optional<qint64> numeroRomaneio = positiveNumber(parser.value(romaneio));
    if (!codigoEmpresa || *codigoEmpresa > std::numeric_limits<int>::max()) {
        std::fprintf(stderr, "--company recebe o código da empresa, um número inteiro maior que zero\n");
        return kSaidaNumero;
    }
    if (!numeroRomaneio) {
        std::fprintf(stderr, "--romaneio recebe o número do romaneio, um número inteiro maior que zero\n");
        return kSaidaNumero;
    }
    pedido.empresa = static_cast<int>(*codigoEmpresa);
    pedido.romaneio = *numeroRomaneio;
    if (parser.isSet(imagem)) pedido.imagem = parser.value(imagem);
    pedido.fechaAposImagem = parser.isSet(fechaAposImagem);
    return pedido;
}

// What the screen shows once painted: its title and the header's texts, for the user's terminal
// and for the tests that run this program.
void describe(const TF_IntegracaoMonitoramentoViagens& screen) {
    std::fprintf(stderr, "shown: %s | Romaneio: %s | Transportador: %s %s | Placa: %s\n",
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
            *saved = screen->grab().save(path);
            std::fprintf(stderr, *saved ? "screenshot saved to %s\n" : "could not save the screenshot to %s\n",
                         qPrintable(path));
            if (closeAfter) screen->close();
        });
    });
    poll->start();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const TraducaoDoPrograma traducao;
    const std::variant<Pedido, int> linha = leLinhaDeComando(app.arguments());
    if (const int* saida = std::get_if<int>(&linha)) return *saida;
    const Pedido& pedido = std::get<Pedido>(linha);

    bool started = false;
    bool screenshotSaved = false;
    try {
        QSqlDatabase db = openDatabase(pedido.conninfo, "kavro_monitoramento");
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
        std::fprintf(stderr, "kavro_monitoramento: %s\n", e.what());
        if (started) {
            kavro::frame::LibExit();
            kavro::frame::LibraryUnload();
        }
        return kSaidaFalha;
    }
    if (pedido.imagem && !screenshotSaved) return kSaidaFalha;
    return kSaidaNormal;
}
