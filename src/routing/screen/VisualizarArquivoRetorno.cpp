/*
 * Writes the bytes of a stored return file to disk as a text file and asks the desktop to open it.
 * The work runs through abre, which cleans the name with nomeSeguro, saves the copy in the
 * temporary folder created by the constructor, and falls back to the semVisualizador message. The
 * folder goes with the object, so the object must outlive the viewing.
 */
#include "routing/screen/VisualizarArquivoRetorno.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace kavro::routing {

VisualizarArquivoRetorno::VisualizarArquivoRetorno() : m_pasta(QDir::tempPath() + "/kavro-retorno-XXXXXX") {}

QString VisualizarArquivoRetorno::semVisualizador(const QString& caminho) {
    return QString("O arquivo de retorno foi gravado em %1, mas nenhum programa para visualizá-lo pôde ser "
                   "aberto. Abra-o com um editor de texto enquanto esta tela estiver aberta.")
        .arg(QDir::toNativeSeparators(caminho));
}

QString VisualizarArquivoRetorno::nomeSeguro(const QString& nomeArquivo) {
    QString nome = nomeArquivo;
    // Backslashes become slashes first so that one split drops either kind of folder part. For
    // example "C:\ret\..rota.csv" gives "..rota.csv", then "rota.csv" once the dots go, and
    // finally "rota.csv.txt".
    nome.replace('\\', '/');
    nome = nome.section('/', -1);
    // Control characters and characters a desktop may read as something else become "_".
    nome.replace(QRegularExpression(R"([\x00-\x1F\x7F:*?"<>|])"), "_");
    nome = nome.trimmed();
    while (nome.startsWith('.')) nome.remove(0, 1);
    if (nome.isEmpty()) nome = "retorno";
    if (!nome.endsWith(".txt", Qt::CaseInsensitive)) nome += ".txt";
    return nome;
}

QString VisualizarArquivoRetorno::abre(const QByteArray& conteudo, const QString& nomeArquivo) {
    if (conteudo.isEmpty()) return QString();
    // The folder was created in the constructor, which does not report a failure; it surfaces
    // here, before a path is built.
    if (!m_pasta.isValid())
        throw AppError("Não foi possível criar a pasta temporária do arquivo de retorno: " + platform::motivoErroArquivo(QFileDevice::UnspecifiedError, m_pasta.errorString()));
    const QString caminho = QDir(m_pasta.path()).filePath(nomeSeguro(nomeArquivo));
    // QSaveFile replaces the target at commit, so a failed write leaves an earlier copy of that
    // name intact.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        throw AppError(QString("Não foi possível gravar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(caminho), platform::motivoErroArquivo(arquivo)));
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
    if (!platform::dialogs().openWithDesktop(caminho))
        platform::ShowMessage(platform::MessageKind::Warning, semVisualizador(caminho));
    return caminho;
}

}  // namespace kavro::routing
