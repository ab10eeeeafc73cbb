/*
 * Holds the files of an export run under temporary names until the orders are recorded, then
 * renames them together. Writers hand files over through entregaArquivo and notices through
 * avisaGerado; with no run, both act at once. The expected order is hand over, publica, then
 * mostraAvisos. The flag m_publicados decides whether the destructor deletes the files and whether
 * notices may be shown.
 */
#include "routing/export/ArquivosDaExecucao.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <utility>

namespace kavro::routing {

namespace {
QString mensagemNaoPublicados(const QStringList& guardados, const QStringList& motivos) {
    return "Os pedidos foram registrados como enviados, mas não foi possível dar o nome final a arquivos da "
           "remessa. Eles foram mantidos com nomes provisórios e devem ser renomeados antes de serem lidos pelo "
           "roteirizador:\n" +
           guardados.join(u'\n') + "\n" + motivos.join(u'\n');
}
}  // namespace

ArquivosDaExecucao::ArquivosDaExecucao(const QString& pasta) {
    removeProvisoriosAbandonados(pasta, QDateTime::currentDateTime());
}

ArquivosDaExecucao::~ArquivosDaExecucao() {
    if (m_publicados) return;
    for (const ArquivoProvisorio& arquivo : m_arquivos) QFile::remove(arquivo.caminhoProvisorio);
}

void ArquivosDaExecucao::adiciona(const ArquivoProvisorio& arquivo) {
    // The two lists grow together, so one index finds both the file and the path first chosen for
    // it. That path is kept apart because publication may settle on another name.
    m_arquivos << arquivo;
    m_escolhidos << arquivo.caminhoFinal();
}

void ArquivosDaExecucao::publica() {
    // Set before the loop, so that even if an exception escapes, the destructor does not delete
    // files whose orders are already recorded.
    m_publicados = true;
    QStringList guardados, motivos;
    for (ArquivoProvisorio& arquivo : m_arquivos) {
        try {
            publicaArquivo(arquivo);
        } catch (const AppError& erro) {
            // Pairs the path where the file was kept with the name it must be given by hand.
            guardados << QDir::toNativeSeparators(guardaNaoPublicado(arquivo)) + " -> " + arquivo.nomeFinal;
            motivos << erro.message();
        }
    }
    if (!guardados.isEmpty()) throw AppError(mensagemNaoPublicados(guardados, motivos));
}

void ArquivosDaExecucao::mostraAvisos() {
    if (!m_publicados) return;
    // The list is emptied before the first box opens, so a second call shows nothing.
    const QStringList avisos = std::exchange(m_avisos, {});
    for (const QString& aviso : avisos) platform::ShowMessage(platform::MessageKind::Information, aviso);
}

QString ArquivosDaExecucao::publicado(const QString& caminhoEscolhido) const {
    const qsizetype i = m_escolhidos.indexOf(caminhoEscolhido);
    // A path that was never handed to this run comes back unchanged.
    return i < 0 ? caminhoEscolhido : m_arquivos.at(i).caminhoFinal();
}

QString entregaArquivo(ArquivosDaExecucao* execucao, ArquivoProvisorio arquivo) {
    if (execucao) {
        execucao->adiciona(arquivo);
        return arquivo.caminhoFinal();
    }
    try {
        return publicaArquivo(arquivo);
    } catch (...) {
        // Without a run no destructor looks after the temporary file, so it is removed here before
        // the error goes on.
        QFile::remove(arquivo.caminhoProvisorio);
        throw;
    }
}

void avisaGerado(ArquivosDaExecucao* execucao, const QString& aviso) {
    if (execucao)
        execucao->adiaAviso(aviso);
    else
        platform::ShowMessage(platform::MessageKind::Information, aviso);
}

}  // namespace kavro::routing
