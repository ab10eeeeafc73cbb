#pragma once
#include <QSqlDatabase>
#include <QString>

namespace kavro::test {

// The built plug-in loaded as the host loads it: dlopen (its load block runs), its three C
// functions resolved by name, dlclose at the end. The library keeps its own copies of the
// frame's code, so a test reaches it only through these functions and its widgets.
class PluginLibrary {
public:
    // Loads the library at `path`; a failed dlopen or a missing export fails the test.
    explicit PluginLibrary(const QString& path);
    // LibExit when the test has not called it, then dlclose.
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool loaded() const { return m_handle != nullptr; }

    // The host's calls, with the host's arguments.
    void DBSync(QSqlDatabase& hostDatabase);
    void Ex_F_IntegracaoPedidosRoteirizacao(bool modal);
    void LibExit();

private:
    void* symbol(const char* name);

    void* m_handle = nullptr;
    void (*m_dbSync)(void*, void*, void*) = nullptr;
    void (*m_openScreen)(void*, bool) = nullptr;
    void (*m_libExit)() = nullptr;
    bool m_exited = false;
};

}  // namespace kavro::test
