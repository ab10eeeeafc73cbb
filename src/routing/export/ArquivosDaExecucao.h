#pragma once
#include <QFile>
#include <QStringList>

namespace kavro::routing {

// The files one export run has written. A run that ends before its orders are recorded removes
// them all, so a failed run leaves no file that a planner could read as sent.
class ArquivosDaExecucao {
public:
    ArquivosDaExecucao() = default;
    ArquivosDaExecucao(const ArquivosDaExecucao&) = delete;
    ArquivosDaExecucao& operator=(const ArquivosDaExecucao&) = delete;
    ~ArquivosDaExecucao() {
        if (m_mantidos) return;
        for (const QString& caminho : m_caminhos) QFile::remove(caminho);
    }

    void adiciona(const QString& caminho) { m_caminhos << caminho; }
    // The run succeeded: the files stay.
    void mantem() { m_mantidos = true; }

private:
    QStringList m_caminhos;
    bool m_mantidos = false;
};

}  // namespace kavro::routing
