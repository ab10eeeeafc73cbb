// The suite's desktop application, as far as the plug-in sees it: it opens the database, leaves
// the connection parameters for the library in its own session, loads the library, calls its
// three exports and unloads it.
//
// The command line is read before the graphical interface starts, so the help and a command line
// refused need no display; the database is opened only once the interface has started.
#include "CommandLine.h"
#include "GraphicalInterface.h"
#include "HostSession.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <variant>

namespace {

using namespace kavro::host;

constexpr const char* kPrograma = "kavro_host";

using DBSyncFn = void (*)(void*, void*, void*);
using OpenScreenFn = void (*)(void*, bool);
using LibExitFn = void (*)();

// What the command line asks for.
struct Pedido {
    QString conninfo;
    int empresa = 1;
    int idioma = 1;
    bool naoModal = false;
    std::optional<QString> imagem;  // where to save the picture, when one is asked for
    bool fechaAposImagem = false;
    std::optional<QString> biblioteca;  // the plug-in to load, when not the one beside the host
};

// Reads the command line; the help, or a command line refused (said on standard error), gives
// the exit status instead.
std::variant<Pedido, int> leLinhaDeComando(const QStringList& argumentos) {
    const QCommandLineOption ajuda({"h", "help"}, "Mostra esta ajuda.");
    const QCommandLineOption banco("db", "String de conexão do libpq (sem ela, KAVRO_DB).", "conninfo");
    const QCommandLineOption empresa("company", "Código da empresa da sessão (sem ele, 1).", "código", "1");
    const QCommandLineOption idioma("language", "1 português, 2 espanhol, 3 inglês (sem ele, 1).", "idioma", "1");
    const QCommandLineOption naoModal("modeless", "Abre a tela principal sem ser modal.");
    const QCommandLineOption imagem("screenshot", "Salva uma imagem da tela principal ao aparecer.", "png");
    const QCommandLineOption fechaAposImagem("exit-after-screenshot",
                                             "Fecha a tela principal depois de salvar a imagem.");
    const QCommandLineOption biblioteca("library", "A biblioteca (sem ela, a da pasta do programa).", "caminho");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Carrega a biblioteca de integração de pedidos com a roteirização e abre a sua tela principal.");
    parser.addOptions({ajuda, banco, empresa, idioma, naoModal, imagem, fechaAposImagem, biblioteca});

    if (const std::optional<int> saida = analisaOuEncerra(parser, ajuda, argumentos, kPrograma)) return *saida;
    const std::optional<QString> conninfo = conexaoPedida(parser, banco, kPrograma);
    if (!conninfo) return kSaidaOpcao;
    Pedido pedido;
    pedido.conninfo = *conninfo;
    const std::optional<qint64> codigoEmpresa = numeroPositivo(parser.value(empresa), std::numeric_limits<int>::max());
    if (!codigoEmpresa)
        return erroDeValor("--company recebe o código da empresa, um número inteiro maior que zero");
    const std::optional<qint64> codigoIdioma = numeroPositivo(parser.value(idioma), 3);
    if (!codigoIdioma)
        return erroDeValor("--language recebe o idioma da interface: 1 (português), 2 (espanhol) ou 3 (inglês)");
    pedido.empresa = static_cast<int>(*codigoEmpresa);
    pedido.idioma = static_cast<int>(*codigoIdioma);
    pedido.naoModal = parser.isSet(naoModal);
    if (parser.isSet(imagem)) pedido.imagem = parser.value(imagem);
    pedido.fechaAposImagem = parser.isSet(fechaAposImagem);
    if (parser.isSet(biblioteca)) pedido.biblioteca = parser.value(biblioteca);
    return pedido;
}

template <typename Fn>
Fn symbol(void* library, const char* name) {
    void* s = dlsym(library, name);
    if (!s) throw std::runtime_error(std::string("a biblioteca não exporta ") + name);
    return reinterpret_cast<Fn>(s);
}

QWidget* shownMainScreen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_IntegracaoPedidosRoteirizacao" && w->isVisible()) return w;
    return nullptr;
}

// The picture is taken once the main screen shows and has had a moment to paint; a slow machine
// (a loaded one, a sanitized build) may need far longer than usual to open it, so the host keeps
// looking instead of giving up and running on with nobody to close it.
void scheduleScreenshot(const QString& path, bool closeAfter, bool* saved) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(250);
    QObject::connect(poll, &QTimer::timeout, [poll, path, closeAfter, saved] {
        QWidget* screen = shownMainScreen();
        if (!screen) return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(1500, [path, closeAfter, saved] {
            QWidget* w = shownMainScreen();
            if (!w) return;
            *saved = salvaImagem(*w, path);
            if (closeAfter) w->close();
        });
    });
    poll->start();
}

// The session as the suite opens it: the database, the hand-over rows, the library and its
// three exports. Throws std::runtime_error with a text for the user.
void runSession(const Pedido& pedido, bool* screenshotSaved) {
    const QString libraryPath =
        pedido.biblioteca.value_or(QDir(QApplication::applicationDirPath()).filePath(KAVRO_PLUGIN_FILE));
    QSqlDatabase db = openDatabase(pedido.conninfo, kPrograma);
    writeHandOver(db, QString::number(pedido.idioma), QString::number(pedido.empresa));
    void* library = dlopen(libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw std::runtime_error(std::string("não foi possível carregar a biblioteca: ") + dlerror());
    auto dbSync = symbol<DBSyncFn>(library, "DBSync");
    auto openScreen = symbol<OpenScreenFn>(library, "Ex_F_IntegracaoPedidosRoteirizacao");
    auto libExit = symbol<LibExitFn>(library, "LibExit");

    dbSync(nullptr, &db, nullptr);
    if (pedido.imagem) scheduleScreenshot(*pedido.imagem, pedido.fechaAposImagem, screenshotSaved);
    openScreen(nullptr, !pedido.naoModal);
    if (pedido.naoModal) QApplication::exec();
    libExit();
    dlclose(library);
}

}  // namespace

int main(int argc, char** argv) {
    const std::variant<Pedido, int> linha = leSemTela(argc, argv, leLinhaDeComando);
    if (const int* saida = std::get_if<int>(&linha)) return *saida;
    const Pedido& pedido = std::get<Pedido>(linha);
    const std::unique_ptr<QApplication> app = iniciaInterfaceGrafica(argc, argv, kPrograma);

    bool screenshotSaved = false;
    try {
        runSession(pedido, &screenshotSaved);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", kPrograma, e.what());
        return kSaidaFalha;
    }
    if (pedido.imagem && !screenshotSaved) return kSaidaFalha;
    return kSaidaNormal;
}
