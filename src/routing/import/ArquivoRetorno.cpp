/*
 * Loads a return file in two steps: leArquivoRetorno reads the raw bytes, and linhasRetorno
 * checks, decodes and splits them. Both apply the same size rule, so the second step does not
 * depend on the first having run. Each refusal is an ArquivoRetornoRecusado with its reason as the
 * message.
 */
#include "routing/import/ArquivoRetorno.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QStringDecoder>

namespace kavro::routing {

namespace {

QString tamanhoMaximoTexto() { return QString::number(kTamanhoMaximoRetorno / (1024 * 1024)) + " MiB"; }

// The limit itself is accepted: 67108864 bytes pass, 67108865 do not.
void recusaTamanho(qint64 tamanho) {
    if (tamanho == 0) throw ArquivoRetornoRecusado("O arquivo de retorno está vazio.");
    if (tamanho > kTamanhoMaximoRetorno)
        throw ArquivoRetornoRecusado("O arquivo de retorno tem mais de " + tamanhoMaximoTexto() + ".");
}

bool pareceUtf16(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0');
}

// UTF-8 only when the bytes are valid UTF-8 throughout; plain ASCII reads the same either way.
QString decodifica(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
        return texto;
    }
    return platform::fromWindows1252(bytes);
}

}  // namespace

QByteArray leArquivoRetorno(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw ArquivoRetornoRecusado("Não foi possível abrir o arquivo de retorno " + caminho + ": " +
                                     arquivo.errorString());
    // One byte past the limit is enough to tell an oversized file, whatever size it claims.
    const QByteArray bytes = arquivo.read(kTamanhoMaximoRetorno + 1);
    // Checked before the size: a read that failed with no bytes would otherwise be reported as an
    // empty file.
    if (arquivo.error() != QFileDevice::NoError)
        throw ArquivoRetornoRecusado("Não foi possível ler o arquivo de retorno " + caminho + ": " +
                                     arquivo.errorString());
    recusaTamanho(bytes.size());
    return bytes;
}

QStringList linhasRetorno(const QByteArray& bytes) {
    recusaTamanho(bytes.size());
    if (pareceUtf16(bytes))
        throw ArquivoRetornoRecusado(
            "O arquivo de retorno não é um texto de um byte por caractere (contém bytes nulos ou está em UTF-16).");
    QStringList linhas = decodifica(bytes).split(u'\n');
    // split gives at least one element, so last() is valid. "a\r\nb\r\n" yields "a", "b"; "a\n\n"
    // keeps one empty line after "a".
    if (linhas.last().isEmpty()) linhas.removeLast();
    for (QString& linha : linhas)
        if (linha.endsWith(u'\r')) linha.chop(1);
    return linhas;
}

QString nomeArquivoRetorno(const QString& caminho) {
    // Without a separator this is -1, and mid(0) keeps the whole text.
    const qsizetype separador = std::max(caminho.lastIndexOf(u'/'), caminho.lastIndexOf(u'\\'));
    QString nome = caminho.mid(separador + 1);
    nome.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return nome;
}

}  // namespace kavro::routing
