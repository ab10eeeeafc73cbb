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
char byteDaUnidade(char16_t unidade) {
    if (unidade < 0x20) return ' ';
    if (unidade < 0x80) return char(unidade);
    if (QChar::isSurrogate(unidade)) return '?';
    return platform::windows1252Byte(unidade);
}
}  // namespace

void ArquivoTextoRemessa::terminaLinha() {
    // One buffer for every line of the file: a line is turned into its bytes in one pass.
    const qsizetype tamanho = m_linha.size();
    m_bytes.resize(tamanho + 2);
    char* saida = m_bytes.data();
    const char16_t* unidades = reinterpret_cast<const char16_t*>(m_linha.constData());
    for (qsizetype i = 0; i < tamanho; ++i) saida[i] = byteDaUnidade(unidades[i]);
    saida[tamanho] = '\r';
    saida[tamanho + 1] = '\n';
    m_linha.resize(0);
    grava(m_bytes);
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
