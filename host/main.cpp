// The suite's desktop application, as far as the plug-in sees it: it opens the database, leaves
// the connection parameters for the library in its own session, loads the library, calls its
// three exports and unloads it.
#include "HostSession.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <dlfcn.h>
#include <stdexcept>

namespace {
using DBSyncFn = void (*)(void*, void*, void*);
using OpenScreenFn = void (*)(void*, bool);
using LibExitFn = void (*)();

template <typename Fn>
Fn symbol(void* library, const char* name) {
    void* s = dlsym(library, name);
    if (!s) throw std::runtime_error(std::string("the library lacks ") + name);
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
void scheduleScreenshot(const QString& path, bool closeAfter) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(250);
    QObject::connect(poll, &QTimer::timeout, [poll, path, closeAfter] {
        QWidget* screen = shownMainScreen();
        if (!screen) return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(1500, [path, closeAfter] {
            QWidget* w = shownMainScreen();
            if (!w) return;
            bool saved = w->grab().save(path);
            std::fprintf(stderr, saved ? "screenshot saved to %s\n" : "could not save the screenshot to %s\n",
                         qPrintable(path));
            if (closeAfter) w->close();
        });
    });
    poll->start();
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"db", "libpq connection string (default: $KAVRO_DB)", "conninfo"});
    parser.addOption({"company", "company set for the session", "code", "1"});
    parser.addOption({"language", "interface language (1 Portuguese, 2 Spanish, 3 English)", "n", "1"});
    parser.addOption({"modeless", "open the main screen modelessly"});
    parser.addOption({"screenshot", "save a picture of the main screen once it shows", "png"});
    parser.addOption({"exit-after-screenshot", "close the main screen after the picture"});
    parser.addOption({"library", "the plug-in to load", "path"});
    parser.process(app);

    const QString conninfo = parser.isSet("db") ? parser.value("db") : qEnvironmentVariable("KAVRO_DB");
    if (conninfo.isEmpty()) {
        std::fprintf(stderr, "no database: pass --db or set KAVRO_DB\n");
        return 2;
    }
    const QString libraryPath = parser.isSet("library") ? parser.value("library")
                                                        : QDir(app.applicationDirPath()).filePath(KAVRO_PLUGIN_FILE);
    void* library = nullptr;
    try {
        QSqlDatabase db = openDatabase(conninfo, "kavro_host");
        writeHandOver(db, parser.value("language"), parser.value("company"));
        library = dlopen(libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library) throw std::runtime_error(std::string("cannot load the library: ") + dlerror());
        auto dbSync = symbol<DBSyncFn>(library, "DBSync");
        auto openScreen = symbol<OpenScreenFn>(library, "Ex_F_IntegracaoPedidosRoteirizacao");
        auto libExit = symbol<LibExitFn>(library, "LibExit");

        dbSync(nullptr, &db, nullptr);
        if (parser.isSet("screenshot")) scheduleScreenshot(parser.value("screenshot"), parser.isSet("exit-after-screenshot"));
        const bool modal = !parser.isSet("modeless");
        openScreen(nullptr, modal);
        if (!modal) app.exec();
        libExit();
        dlclose(library);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "host: %s\n", e.what());
        return 1;
    }
}
