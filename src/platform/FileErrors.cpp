/*
 * Turns a failed file operation into a reason in Portuguese. A system error number is looked up
 * directly in a table. A file device gives only a kind of failure and a text, so the text is first
 * matched back to an error number through the same table, and the broader kind is used when
 * nothing matches.
 */
#include "platform/FileErrors.h"

#include <QCoreApplication>
#include <cerrno>
#include <cstring>

namespace kavro::platform {

namespace {
// The table of these is searched both ways: from number to sentence, and from a system or Qt text
// back to the number.
struct Motivo {
    int codigo;
    const char* texto;
};

// The system errors a user meets with files and folders.
constexpr Motivo kMotivos[] = {
    {ENOENT, "o arquivo ou a pasta não existe"},
    {EACCES, "sem permissão de acesso ao arquivo ou à pasta"},
    {EPERM, "operação não permitida no arquivo ou na pasta"},
    {ENOSPC, "não há espaço livre no disco"},
    {EDQUOT, "a cota de disco do usuário está esgotada"},
    {EROFS, "o disco ou a pasta só permite leitura"},
    {EEXIST, "o arquivo já existe"},
    {EISDIR, "o caminho indicado é uma pasta, não um arquivo"},
    {ENOTDIR, "parte do caminho indicado não é uma pasta"},
    {ENAMETOOLONG, "o nome do arquivo ou da pasta é longo demais"},
    {EMFILE, "há arquivos abertos demais"},
    {ENFILE, "há arquivos abertos demais no sistema"},
    {EIO, "erro de leitura ou gravação no disco"},
    {EBUSY, "o arquivo está em uso"},
    {ETXTBSY, "o arquivo está em uso"},
    {EFBIG, "o arquivo ficou grande demais"},
    {ENOTEMPTY, "a pasta não está vazia"},
};

// Qt writes these four with texts of its own (translatable), the others with the system's.
const char* textoDoQt(int codigo) {
    // A null result means the code has no separate Qt text here, so only the system's text is
    // compared.
    switch (codigo) {
    case EACCES: return "Permission denied";
    case EMFILE: return "Too many open files";
    case ENOENT: return "No such file or directory";
    case ENOSPC: return "No space left on device";
    default: return nullptr;
    }
}

// The error number whose text (the system's, or Qt's in any installed translation) this is.
int codigoDoTexto(const QString& texto) {
    const QString procurado = texto.trimmed();
    // Zero means no match, which is free for that use because real error numbers are not zero.
    if (procurado.isEmpty()) return 0;
    for (const Motivo& m : kMotivos) {
        // strerror answers in the process's current locale and encoding, hence fromLocal8Bit. The
        // match needs a text written under the same locale.
        if (procurado == QString::fromLocal8Bit(std::strerror(m.codigo))) return m.codigo;
        // Comparing both the English text and its translation recognises the error with or without
        // a Qt translator installed.
        if (const char* qt = textoDoQt(m.codigo);
            qt && (procurado == QLatin1String(qt) || procurado == QCoreApplication::translate("QIODevice", qt)))
            return m.codigo;
    }
    return 0;
}

QString motivoDoTipo(QFileDevice::FileError tipo) {
    // Without a default label, a compiler that checks enum switches can point out a kind missing
    // here. UnspecifiedError and any unlisted value reach the general sentence at the end.
    switch (tipo) {
    case QFileDevice::NoError: return QString();
    case QFileDevice::ReadError: return "erro ao ler o arquivo";
    case QFileDevice::WriteError: return "erro ao gravar o arquivo";
    case QFileDevice::FatalError: return "erro grave ao acessar o arquivo";
    case QFileDevice::ResourceError: return "faltaram recursos do sistema (disco cheio ou arquivos abertos demais)";
    case QFileDevice::OpenError: return "o arquivo não pôde ser aberto";
    case QFileDevice::AbortError: return "a operação foi cancelada";
    case QFileDevice::TimeOutError: return "o tempo de espera se esgotou";
    case QFileDevice::RemoveError: return "o arquivo não pôde ser excluído";
    case QFileDevice::RenameError: return "o arquivo não pôde ser renomeado";
    case QFileDevice::PositionError: return "erro ao posicionar no arquivo";
    case QFileDevice::ResizeError: return "o tamanho do arquivo não pôde ser alterado";
    case QFileDevice::PermissionsError: return "as permissões do arquivo não puderam ser alteradas";
    case QFileDevice::CopyError: return "o arquivo não pôde ser copiado";
    case QFileDevice::UnspecifiedError: break;
    }
    return "erro não identificado ao acessar o arquivo";
}
}  // namespace

QString motivoErroArquivo(int codigoSistema) {
    for (const Motivo& m : kMotivos)
        if (m.codigo == codigoSistema) return QString::fromUtf8(m.texto);
    // A number outside the table still reaches the user: 9999 gives "erro do sistema número 9999".
    return QString("erro do sistema número %1").arg(codigoSistema);
}

QString motivoErroArquivo(QFileDevice::FileError tipo, const QString& textoDoSistema) {
    const int codigo = codigoDoTexto(textoDoSistema);
    // The text wins because it is more precise: WriteError with "No space left on device" gives
    // "não há espaço livre no disco", while WriteError with an unknown text gives "erro ao gravar
    // o arquivo".
    return codigo ? motivoErroArquivo(codigo) : motivoDoTipo(tipo);
}

// Reads the error the device holds now, so call it before another operation on the device replaces
// that error.
QString motivoErroArquivo(const QFileDevice& arquivo) { return motivoErroArquivo(arquivo.error(), arquivo.errorString()); }

}  // namespace kavro::platform
