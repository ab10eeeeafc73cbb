#include "frame/EntryPoints.h"

#include "frame/DatabaseProcedures.h"
#include "frame/FrameDialogs.h"
#include "frame/JsonFieldMapping.h"
#include "frame/RestauracaoSessao.h"
#include "frame/TDataModule_Library.h"
#include "frame/TF_Erro.h"
#include "frame/TraducaoQt.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "platform/HttpClient.h"
#include "platform/ProcessLifetime.h"
#include "platform/Query.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>
#include <memory>
#include <mutex>

namespace kavro::frame {

namespace {
MainScreenFactory& factory() {
    static MainScreenFactory f;
    return f;
}

QList<QPointer<QDialog>>& modelessScreens() {
    static QList<QPointer<QDialog>> screens;
    return screens;
}

// A process-wide critical section created at load and kept to the end of the process; the
// library itself never enters it.
struct TFixCriticalSection {
    std::mutex section;
    int fix = 0;
};
TFixCriticalSection* g_fixCriticalSection = nullptr;

QDateTime naive(const QDateTime& dt) { return QDateTime(dt.date(), dt.time(), Qt::UTC); }

// Widgets, and so the library's dialogs, exist only in a process with a QApplication.
bool screensAvailable() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void writeOnHostStderr(const QString& message) noexcept {
    std::fprintf(stderr, "kavro_roteirizacao: %s\n", message.toUtf8().constData());
    std::fflush(stderr);
}

void reportToHost(const std::exception& e) noexcept {
    QString message;
    try {
        message = rawMessageOf(e);
        const platform::ExceptionHandler handler = platform::exceptionHandler();
        if (handler && screensAvailable()) {
            handler(e);
            return;
        }
    } catch (...) {
        // The dialog itself failed: the message still reaches the host's standard error.
    }
    writeOnHostStderr(message.isEmpty() ? QString::fromUtf8(e.what()) : message);
}
}  // namespace

void runForHost(const std::function<void()>& call) noexcept {
    try {
        call();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        reportToHost(e);
    } catch (...) {
        reportToHost(AppError("Erro desconhecido."));
    }
}

void setMainScreenFactory(MainScreenFactory f) { factory() = std::move(f); }

void LibraryStartup() {
    if (!screensAvailable())
        throw AppError("A biblioteca precisa da aplicação com janelas do programa que a carrega; "
                       "ela não foi iniciada.");
    // The boleto API's field mapping lists are built first, as their unit's own start-up.
    createJsonFieldMappings();
    if (!g_fixCriticalSection) g_fixCriticalSection = platform::keptUntilProcessEnds(new TFixCriticalSection);
    createFrameDialogs();
    DataModule_Library = new TDataModule_Library;
    instalaTraducaoQt();
    instalaRestauracaoSessao();
    // Dates are turned into text as "dd/mm/yyyy" by the fixed regional settings of the
    // platform layer (Regional), never by a process-wide change.
}

void LibraryUnload() {
    freeJsonFieldMappings();
    removeTraducaoQt();
}

void DBSync(QSqlDatabase* hostDatabase) {
    if (!DataModule_Library) throw AppError("A biblioteca não foi inicializada.");
    if (!hostDatabase) throw DbError("Nenhuma conexão de banco de dados foi recebida.", QString());
    installExceptionHandler();
    TDataModule_Library& dm = *DataModule_Library;
    dm.detach();
    dm.adopt(*hostDatabase);
    const QString lines = dm.LeParametrosSessao();
    dm.detach();
    dm.setParams(lines.split('\n', Qt::SkipEmptyParts));
    dm.adopt(*hostDatabase);
    // Ended sessions leave their private rows behind; no later session can see or reuse them.
    platform::Query::execute("SELECT kavro.limpa_sessoes_encerradas()");
    bool ok = false;
    const int language = dm.param("LANGUAGE").trimmed().toInt(&ok);
    dm.siLangDispatcher_Main.setActiveLanguage(ok ? language : 1);
}

void Ex_F_IntegracaoPedidosRoteirizacao(bool modal) {
    // Without the start-up block's objects (no QApplication at load) no screen can be built.
    if (!DataModule_Library) throw AppError("A biblioteca não foi inicializada.");
    if (!factory()) throw AppError("A tela de integração não está disponível.");
    AbreIntegracaoPedidos(factory()(), modal);
}

bool relogiosMuitoDiferentes(const QDateTime& servidor, const QDateTime& local) {
    const qint64 limite = 3LL * 60 * 60 * 1000;
    const qint64 diferenca = naive(local).msecsTo(naive(servidor));
    return diferenca > limite || diferenca < -limite;
}

void AbreIntegracaoPedidos(QDialog* screen, bool modal) {
    std::unique_ptr<QDialog> owned(screen);
    QDateTime servidor = DataHoraServidor();
    QDateTime local = platform::dialogs().localNow();
    if (!modal) {
        // Left to the library's application object, which LibExit empties.
        modelessScreens().append(QPointer<QDialog>(owned.release()));
        screen->show();
        return;
    }
    if (relogiosMuitoDiferentes(servidor, local))
        platform::dialogs().message(platform::MessageKind::Warning, kAvisoRelogio, platform::ButtonOk);
    else
        platform::dialogs().showModal(*screen);
}

QList<QDialog*> openModelessScreens() {
    QList<QDialog*> open;
    for (const auto& p : modelessScreens())
        if (p) open << p.data();
    return open;
}

void LibExit() {
    // A modeless main screen still open must not outlive the library it runs on.
    for (QDialog* screen : openModelessScreens()) {
        screen->close();
        delete screen;
    }
    modelessScreens().clear();
    // The services' connections the library kept open end with it.
    platform::closeKeptHttpClients();
    freeFrameDialogs();
    TDataModule_Library* dm = DataModule_Library;
    DataModule_Library = nullptr;
    if (dm) dm->detach();
    delete dm;
    // The host's own windows go back to the host's language as soon as the library is done.
    removeTraducaoQt();
}

}  // namespace kavro::frame
