#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kavro::routing {

// "Visualizar Arquivo de Retorno": a stored return file is written, as plain data, into a
// folder private to this user and this screen, and handed to the desktop's viewer. The folder
// and its files are removed when the screen goes.
class VisualizarArquivoRetorno {
public:
    VisualizarArquivoRetorno();

    // The name the copy gets: the stored name without any folder part, with ".txt" appended
    // unless it already ends so (the viewer must never take it for a program); "retorno.txt"
    // when nothing of the name is left.
    static QString nomeSeguro(const QString& nomeArquivo);

    // Writes `conteudo` under `nomeArquivo` (made safe; an earlier copy of that name is replaced)
    // and asks the desktop to show it; when no viewer can be started the user is told where the
    // copy is. Returns the path written; throws AppError when the copy cannot be written.
    // Nothing happens for empty contents (returns an empty path).
    QString abre(const QByteArray& conteudo, const QString& nomeArquivo);

    // The message for a copy written to `caminho` that no program could show.
    static QString semVisualizador(const QString& caminho);

private:
    QTemporaryDir m_pasta;
};

}  // namespace kavro::routing
