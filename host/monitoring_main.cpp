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
#include "monitoring/core/TF_IntegracaoMonitoramentoViagens.h"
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

namespace {

using kavro::monitoring::TF_IntegracaoMonitoramentoViagens;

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
    QCommandLineParser parser;
    parser.setApplicationDescription("Opens the trip monitoring screen of one load list.");
    parser.addHelpOption();
    parser.addOption({"db", "libpq connection string (default: $KAVRO_DB)", "conninfo"});
    parser.addOption({"company", "the load list's company", "code", "1"});
    parser.addOption({"romaneio", "the load list (SEQUENCIAL_ROMANEIO)", "number"});
    parser.addOption({"screenshot", "save a picture of the screen once it shows", "png"});
    parser.addOption({"exit-after-screenshot", "close the screen after the picture"});
    parser.process(app);

    const QString conninfo = parser.isSet("db") ? parser.value("db") : qEnvironmentVariable("KAVRO_DB");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "sem banco de dados: informe --db ou defina KAVRO_DB\n");
        return 2;
    }
    const std::optional<qint64> company = positiveNumber(parser.value("company"));
    const std::optional<qint64> loadList = positiveNumber(parser.value("romaneio"));
    if (!company || *company > std::numeric_limits<int>::max()) {
        std::fprintf(stderr, "--company recebe o código da empresa, um número inteiro maior que zero\n");
        return 2;
    }
    if (!loadList) {
        std::fprintf(stderr, "--romaneio recebe o número do romaneio, um número inteiro maior que zero\n");
        return 2;
    }

    bool started = false;
    bool screenshotSaved = false;
    try {
        QSqlDatabase db = openDatabase(conninfo, "kavro_monitoramento");
        confirmLoadList(db, static_cast<int>(*company), *loadList);
        writeHandOver(db, "1", QString::number(*company));
        kavro::frame::LibraryStartup();
        started = true;
        kavro::frame::DBSync(&db);

        auto screen = std::make_unique<TF_IntegracaoMonitoramentoViagens>();
        kavro::monitoring::F_IntegracaoMonitoramentoViagens = screen.get();
        screen->vCodigoEmpresa = static_cast<int>(*company);
        screen->vSequencialRomaneio = static_cast<double>(*loadList);
        if (parser.isSet("screenshot"))
            scheduleScreenshot(screen.get(), parser.value("screenshot"), parser.isSet("exit-after-screenshot"),
                               &screenshotSaved);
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
        return 1;
    }
    if (parser.isSet("screenshot") && !screenshotSaved) return 1;
    return 0;
}
