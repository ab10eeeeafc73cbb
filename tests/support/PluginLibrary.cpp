/*
 * Loads a shared library and calls its exports through pointers resolved once, in the constructor.
 * After a failed load the pointers stay null, and each call asserts its own pointer, so the test
 * fails instead of crashing.
 */
#include "support/PluginLibrary.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace kavro::test {

PluginLibrary::PluginLibrary(const QString& path) {
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call.
    m_handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        ADD_FAILURE() << "cannot load " << path.toStdString() << ": " << dlerror();
        return;
    }
    m_dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(symbol("DBSync"));
    m_openScreen = reinterpret_cast<void (*)(void*, bool)>(symbol("Ex_F_IntegracaoPedidosRoteirizacao"));
    m_libExit = reinterpret_cast<void (*)()>(symbol("LibExit"));
}

PluginLibrary::~PluginLibrary() {
    if (!m_handle) return;
    // LibExit has to run before dlclose, which may unmap its code.
    if (!m_exited) LibExit();
    dlclose(m_handle);
}

void* PluginLibrary::symbol(const char* name) {
    void* s = dlsym(m_handle, name);
    if (!s) ADD_FAILURE() << "the library lacks " << name;
    return s;
}

void PluginLibrary::DBSync(QSqlDatabase& hostDatabase) {
    ASSERT_NE(m_dbSync, nullptr);
    m_dbSync(nullptr, &hostDatabase, nullptr);
}

void PluginLibrary::Ex_F_IntegracaoPedidosRoteirizacao(bool modal) {
    ASSERT_NE(m_openScreen, nullptr);
    m_openScreen(nullptr, modal);
}

void PluginLibrary::LibExit() {
    ASSERT_NE(m_libExit, nullptr);
    m_libExit();
    m_exited = true;
}

}  // namespace kavro::test
