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
    // and asks the desktop to show it. Returns the path written; throws AppError when the copy
    // cannot be written. Nothing happens for empty contents (returns an empty path).
    QString abre(const QByteArray& conteudo, const QString& nomeArquivo);

private:
    QTemporaryDir m_pasta;
};

}  // namespace kavro::routing
