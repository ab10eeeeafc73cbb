#pragma once
#include "routing/export/ArquivoProvisorio.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kavro::routing {

// The files one export run has written aside. They take their final names only through
// `publica`, once the run's orders are recorded; a run that ends before that removes them, so a
// failed or killed run leaves no file that a planner could read as sent.
// The run also holds its writers' success notices: a file is only generated once it is
// published, so a run that is refused or fails after a writer ended says nothing of it.
class ArquivosDaExecucao {
public:
    // A run writing into `pasta`: the temporary files that earlier runs could no longer publish
    // are removed from the folder first.
    explicit ArquivosDaExecucao(const QString& pasta);
    ~ArquivosDaExecucao();
    ArquivosDaExecucao(const ArquivosDaExecucao&) = delete;
    ArquivosDaExecucao& operator=(const ArquivosDaExecucao&) = delete;

    void adiciona(const ArquivoProvisorio& arquivo);

    // Gives every file its final name, never replacing a file (a name taken meanwhile gives way
    // to the first free one). A file the file system refuses is kept under a name no clean-up
    // removes, the others are still published, and an AppError names each kept file.
    void publica();

    // The path a file chosen as `caminhoEscolhido` was published under.
    QString publicado(const QString& caminhoEscolhido) const;

    // A writer's success notice, shown by `mostraAvisos` once the run is published.
    void adiaAviso(const QString& aviso) { m_avisos << aviso; }
    // Shows the held notices in the order the writers gave them, once (information boxes). Only
    // after `publica`: before it, nothing of the run is generated.
    void mostraAvisos();

    // The orders the run's files carry: each order file's writer tells every order it wrote, so
    // the recording can be held to exactly these.
    void carrega(qint64 pedido) { m_pedidos.insert(pedido); }
    const QSet<qint64>& pedidosCarregados() const { return m_pedidos; }

private:
    QVector<ArquivoProvisorio> m_arquivos;
    QVector<QString> m_escolhidos;
    bool m_publicados = false;
    QSet<qint64> m_pedidos;
    QStringList m_avisos;
};

// A writer's file is done: handed to its run when there is one, else published at once (a file
// that is not part of an export run, such as the initial load's). Returns the final path; a
// refused publication removes the file and throws AppError.
QString entregaArquivo(ArquivosDaExecucao* execucao, ArquivoProvisorio arquivo);

// A writer's success notice (an information box): held by its run until the run is published,
// shown at once when there is no run (its file was published as it was completed).
void avisaGerado(ArquivosDaExecucao* execucao, const QString& aviso);

}  // namespace kavro::routing
