#include "routing/export/ArquivoTextoRemessa.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileErrors.h"

#include <QDir>
#include <QFileInfo>

namespace kavro::routing {

ArquivoTextoRemessa::ArquivoTextoRemessa(const QString& pasta, const QString& base, const QString& extensao)
    : m_arquivo(criaArquivoProvisorio(pasta, base, extensao, m_destino)) {}

ArquivoTextoRemessa::ArquivoTextoRemessa(std::unique_ptr<QFile> arquivo, ArquivoProvisorio destino)
    : m_destino(std::move(destino)), m_arquivo(std::move(arquivo)) {}

ArquivoTextoRemessa::~ArquivoTextoRemessa() {
    if (m_concluido) return;
    m_arquivo->close();
    m_arquivo->remove();
}

void ArquivoTextoRemessa::escreve(const QString& texto) { m_linha += texto; }

namespace {
// The fields were padded and cut counting UTF-16 units, so each unit must give one byte: a
// character outside the basic plane (two units, never in the code page) becomes "??", not a
// single "?" that would shift every later field of the line. A control character inside a value
// (a line break typed into an address) becomes a blank, so a record stays on its own line.
QString linhaDeUmBytePorUnidade(QString linha) {
    for (qsizetype i = 0; i < linha.size(); ++i) {
        if (linha.at(i).isSurrogate()) linha[i] = u'?';
        else if (linha.at(i).unicode() < 0x20) linha[i] = u' ';
    }
    return linha;
}
}  // namespace

void ArquivoTextoRemessa::terminaLinha() {
    QByteArray bytes = platform::toWindows1252(linhaDeUmBytePorUnidade(m_linha));
    bytes.append("\r\n", 2);
    m_linha.clear();
    grava(bytes);
}

void ArquivoTextoRemessa::escreveLinha(const QString& linha) {
    escreve(linha);
    terminaLinha();
}

void ArquivoTextoRemessa::grava(const QByteArray& bytes) {
    if (m_arquivo->write(bytes) != bytes.size()) falha();
}

ArquivoProvisorio ArquivoTextoRemessa::conclui() {
    if (!m_linha.isEmpty()) terminaLinha();
    if (!m_arquivo->flush()) falha();
    m_arquivo->close();
    if (m_arquivo->error() != QFileDevice::NoError) falha();
    m_concluido = true;
    return m_destino;
}

void ArquivoTextoRemessa::falha() {
    const QString erro = platform::motivoErroArquivo(*m_arquivo);
    m_arquivo->close();
    m_arquivo->remove();
    m_concluido = true;  // already removed
    throw AppError(QString("Não foi possível gravar o arquivo %1: %2")
                       .arg(QDir::toNativeSeparators(caminho()), erro));
}

}  // namespace kavro::routing
