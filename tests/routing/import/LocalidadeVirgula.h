#pragma once
// Puts the whole process under a Brazilian locale for a test, as a workstation set to
// Portuguese would be: the C library's numbers (strtod, printf) and Qt's default QLocale both
// use "," as the decimal separator. Everything is put back when the object goes.
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <string>

namespace kavro::test {

class LocalidadeVirgula {
public:
    LocalidadeVirgula() : m_anterior(std::setlocale(LC_ALL, nullptr)), m_localeQt(QLocale()) {
        if (const char* caminho = std::getenv("LOCPATH")) m_locpath = caminho;
        m_temLocpath = std::getenv("LOCPATH") != nullptr;
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_cComVirgula = poeInstalada() || poeCompilada();
    }
    ~LocalidadeVirgula() {
        std::setlocale(LC_ALL, m_anterior.c_str());
        if (m_temLocpath)
            setenv("LOCPATH", m_locpath.c_str(), 1);
        else
            unsetenv("LOCPATH");
        QLocale::setDefault(m_localeQt);
    }
    LocalidadeVirgula(const LocalidadeVirgula&) = delete;
    LocalidadeVirgula& operator=(const LocalidadeVirgula&) = delete;

    // True when the C library's decimal separator is "," as well (the machine has, or could
    // build, a Brazilian locale); Qt's default locale is Brazilian in any case.
    bool cComVirgula() const { return m_cComVirgula; }

private:
    static bool virgulaNoC() { return std::string(std::localeconv()->decimal_point) == ","; }

    static bool poeInstalada() {
        for (const char* nome : {"pt_BR.UTF-8", "pt_BR.utf8", "pt_BR"})
            if (std::setlocale(LC_ALL, nome) && virgulaNoC()) return true;
        return false;
    }

    // A machine without the locale installed may still have its definition: it is built into a
    // folder of the test's own and read from there.
    bool poeCompilada() {
        if (!m_pasta.isValid()) return false;
        QProcess localedef;
        localedef.start("localedef", {"-i", "pt_BR", "-f", "UTF-8", m_pasta.filePath("pt_BR.UTF-8")});
        if (!localedef.waitForFinished(-1) || localedef.exitStatus() != QProcess::NormalExit) return false;
        setenv("LOCPATH", m_pasta.path().toLocal8Bit().constData(), 1);
        return std::setlocale(LC_ALL, "pt_BR.UTF-8") && virgulaNoC();
    }

    std::string m_anterior;
    QLocale m_localeQt;
    std::string m_locpath;
    bool m_temLocpath = false;
    QTemporaryDir m_pasta;
    bool m_cComVirgula = false;
};

}  // namespace kavro::test
