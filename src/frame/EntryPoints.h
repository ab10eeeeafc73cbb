#pragma once
#include <QDialog>
#include <QSqlDatabase>
#include <functional>

namespace kavro::frame {

// What the library does for its three exported functions and for its loading and unloading.
// The plug-in's C entry points (src/plugin) only forward here.

// Makes the main screen; registered by the plug-in, so the frame does not depend on the screens.
using MainScreenFactory = std::function<QDialog*()>;
void setMainScreenFactory(MainScreenFactory factory);

// The start-up block: frame dialogs, data module, date format. Needs the host's QApplication
// (the dialogs are widgets); without one it throws and builds nothing.
void LibraryStartup();
void LibraryUnload();  // what the units release when the library is unloaded

// Runs one call of the host into the library (an export, the load and unload blocks). A C
// caller cannot take an exception, so nothing escapes: an error is shown by the installed
// exception handler (the exception dialog, once DBSync installed it) when screens can be shown,
// otherwise written on the host's standard error. The silent abort ends the call quietly.
void runForHost(const std::function<void()>& call) noexcept;

void DBSync(QSqlDatabase* hostDatabase);
void Ex_F_IntegracaoPedidosRoteirizacao(bool modal);
void AbreIntegracaoPedidos(QDialog* screen, bool modal);
void LibExit();

// True when the server's and the local clocks differ by more than 3 hours (0.125 day).
bool relogiosMuitoDiferentes(const QDateTime& servidor, const QDateTime& local);
inline constexpr const char* kAvisoRelogio = "Data/hora do servidor é muito diferente do computador local.";

// The screens opened modelessly that still belong to the library's application object.
QList<QDialog*> openModelessScreens();

}  // namespace kavro::frame
