/*
 * Creates export files under hidden temporary names and publishes them by renaming. A create
 * function opens the file and fills the ArquivoProvisorio, which then goes to publicaArquivo, or
 * to guardaNaoPublicado when publishing fails. No lock is held: processes and machines see each
 * other only through the file names in the folder, so exclusive creation and the rename that never
 * replaces decide who gets a name. The clean-up reads the owner back from those same names.
 */
#include "routing/export/ArquivoProvisorio.h"

#include "platform/Errors.h"
#include "platform/FileErrors.h"
#include "routing/export/NomeArquivoExportacao.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kavro::routing {

namespace {
// formaProvisoria spells out this suffix and the next one again; a change here must be made there
// too.
QString sufixoProvisorio() { return QStringLiteral(".tmp"); }
QString sufixoGuardado() { return QStringLiteral(".naopublicado"); }
// No export runs this long: a temporary file of another machine older than this is a leftover.
constexpr qint64 kIdadeAbandonoOutraMaquina = 24 * 60 * 60;

// This machine's name as it goes into a file name: letters, digits and "_" only.
const QString& maquina() {
    static const QString nome = [] {
        // Zero-filled and passed one byte short, so the text ends in a null even when the name is
        // cut.
        char texto[256] = {};
        gethostname(texto, sizeof texto - 1);
        QString limpo = QString::fromLocal8Bit(texto);
        // "." and "-" separate the parts of a temporary name, so the machine part may not contain
        // them: "srv-01.local" becomes "srv_01_local".
        limpo.replace(QRegularExpression("[^A-Za-z0-9_]"), "_");
        return limpo.isEmpty() ? QStringLiteral("maquina") : limpo;
    }();
    return nome;
}

QString dono() { return maquina() + u'-' + QString::number(getpid()); }

// Base "A" with ".txt" gives "A.txt" for n = 0 and "A_2.txt" for n = 2.
QString nomeComSufixo(const QString& base, int n, const QString& extensao) {
    return base + (n == 0 ? QString() : u'_' + QString::number(n)) + extensao;
}

// ".<final>.<machine>-<pid>.tmp" or ".naopublicado".
const QRegularExpression& formaProvisoria() {
    // ".A_1.txt.srv_01-4242.tmp" yields "A_1.txt", "srv_01", "4242" and ".tmp". The final name may
    // itself hold dots, because the machine part cannot.
    static const QRegularExpression forma("^\\.(.+)\\.([A-Za-z0-9_]+)-(\\d+)(\\.tmp|\\.naopublicado)$");
    return forma;
}

// Whether another export (a temporary or kept file not at `exceto`) is to publish under `nome`.
bool reservadoPorOutro(const QString& pasta, const QString& nome, const QString& exceto) {
    const QDir dir(pasta);
    const QStringList candidatos =
        dir.entryList({u'.' + nome + ".*"}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& candidato : candidatos) {
        const QRegularExpressionMatch m = formaProvisoria().match(candidato);
        // The wildcard only narrows the list: ".A.txt.*" also finds ".A.txt.bak.srv-7.tmp", which
        // reserves "A.txt.bak", so the captured name is compared exactly.
        if (m.hasMatch() && m.captured(1) == nome && dir.filePath(candidato) != exceto) return true;
    }
    return false;
}

// exists() follows links and is false for a dangling one, which still occupies the name.
bool existe(const QString& caminho) { return QFileInfo::exists(caminho) || QFileInfo(caminho).isSymLink(); }

// Renames without ever replacing the target; false with errno set when refused.
bool renomeiaSemSubstituir(const QString& de, const QString& para) {
    const QByteArray origem = QFile::encodeName(de), destino = QFile::encodeName(para);
    if (renameat2(AT_FDCWD, origem.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE) == 0) return true;
    // These three codes mean the rename mode is unsupported; others, such as EEXIST, are real
    // refusals left in errno for the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
    // A file system without that rename: a hard link never replaces either.
    if (link(origem.constData(), destino.constData()) != 0) return false;
    // The file has both names at this point; dropping the old one completes the rename.
    unlink(origem.constData());
    return true;
}

// Signal 0 only tests for the process. EPERM means it exists under another user, so ESRCH alone
// counts as ended; zero and negative values would address process groups.
bool processoEncerrado(qint64 pid) { return pid <= 0 || (kill(pid_t(pid), 0) != 0 && errno == ESRCH); }

bool abandonado(const QFileInfo& arquivo, const QString& dono, qint64 pid, const QDateTime& inicio) {
    // A process number means nothing on another machine, so only the file's age can tell there.
    if (dono != maquina())
        return arquivo.lastModified().secsTo(QDateTime::currentDateTime()) > kIdadeAbandonoOutraMaquina;
    // This process is plainly alive, so its files are judged by whether they predate the current
    // run.
    if (pid == getpid()) return arquivo.lastModified() < inicio;
    return processoEncerrado(pid);
}
}  // namespace

QString ArquivoProvisorio::caminhoFinal() const { return caminhoNaPasta(pasta, nomeFinal); }

std::unique_ptr<QFile> criaArquivoProvisorio(const QString& pasta, const QString& base, const QString& extensao,
                                             ArquivoProvisorio& arquivo) {
    arquivo = ArquivoProvisorio{pasta, base, extensao, {}, {}};
    // With "A.txt" on disk and "A_1.txt" reserved by another export, the loop settles on
    // "A_2.txt".
    for (int n = 0;; ++n) {
        const QString nome = nomeComSufixo(base, n, extensao);
        if (existe(caminhoNaPasta(pasta, nome)) || reservadoPorOutro(pasta, nome, {})) continue;
        auto file = std::make_unique<QFile>(caminhoNaPasta(pasta, u'.' + nome + u'.' + dono() + sufixoProvisorio()));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            arquivo.nomeFinal = nome;
            arquivo.caminhoProvisorio = file->fileName();
            return file;
        }
        // If the temporary file exists, its name was taken and the next number is tried. Otherwise
        // the folder itself refuses, and going on would never end.
        if (!file->exists())
            throw AppError(QString("Não foi possível criar o arquivo %1: %2")
                               .arg(QDir::toNativeSeparators(caminhoNaPasta(pasta, nome)), platform::motivoErroArquivo(*file)));
    }
}

// The name is fixed, so there is no search: a temporary file already there under the same name
// makes this throw.
std::unique_ptr<QFile> criaArquivoProvisorioSubstituto(const QString& pasta, const QString& base, const QString& extensao,
                                                       ArquivoProvisorio& arquivo) {
    const QString nome = base + extensao;
    arquivo = ArquivoProvisorio{pasta, base, extensao, nome, {}, true};
    auto file = std::make_unique<QFile>(caminhoNaPasta(pasta, u'.' + nome + u'.' + dono() + sufixoProvisorio()));
    if (!file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw AppError(QString("Não foi possível criar o arquivo %1: %2")
                           .arg(QDir::toNativeSeparators(caminhoNaPasta(pasta, nome)), platform::motivoErroArquivo(*file)));
    arquivo.caminhoProvisorio = file->fileName();
    return file;
}

QString publicaArquivo(ArquivoProvisorio& arquivo) {
    if (arquivo.substitui) {
        // One rename: the old file is replaced whole, never left half-written or missing.
        const QString destino = arquivo.caminhoFinal();
        if (std::rename(QFile::encodeName(arquivo.caminhoProvisorio).constData(), QFile::encodeName(destino).constData()) != 0) {
            // Saved first, since the calls that build the message may change errno.
            const int erro = errno;
            throw AppError(QString("Não foi possível dar ao arquivo %1 o nome %2: %3")
                               .arg(QDir::toNativeSeparators(arquivo.caminhoProvisorio), arquivo.nomeFinal,
                                    platform::motivoErroArquivo(erro)));
        }
        return destino;
    }
    // The chosen name first; when taken meanwhile, the first free one.
    for (int n = -1;; ++n) {
        // n = -1 stands for the chosen name, then the numbering restarts: if "A_1.txt" was taken,
        // "A.txt" is tried next, then "A_1.txt" again, then "A_2.txt".
        const QString nome = n < 0 ? arquivo.nomeFinal : nomeComSufixo(arquivo.base, n, arquivo.extensao);
        // This export's own temporary file is excepted, or it would block the name it reserves.
        if (n >= 0 && reservadoPorOutro(arquivo.pasta, nome, arquivo.caminhoProvisorio)) continue;
        if (renomeiaSemSubstituir(arquivo.caminhoProvisorio, caminhoNaPasta(arquivo.pasta, nome))) {
            arquivo.nomeFinal = nome;
            return arquivo.caminhoFinal();
        }
        const int erro = errno;
        // Only a taken name moves on to the next one.
        if (erro != EEXIST)
            throw AppError(QString("Não foi possível dar ao arquivo %1 o nome %2: %3")
                               .arg(QDir::toNativeSeparators(arquivo.caminhoProvisorio), nome,
                                    platform::motivoErroArquivo(erro)));
    }
}

// "-4242.tmp" at the end becomes "-4242.naopublicado". The kept name still matches
// formaProvisoria, so later exports treat its final name as taken.
QString guardaNaoPublicado(const ArquivoProvisorio& arquivo) {
    QString guardado = arquivo.caminhoProvisorio;
    guardado.chop(sufixoProvisorio().size());
    guardado += sufixoGuardado();
    return renomeiaSemSubstituir(arquivo.caminhoProvisorio, guardado) ? guardado : arquivo.caminhoProvisorio;
}

void removeProvisoriosAbandonados(const QString& pasta, const QDateTime& inicio) {
    // An empty path would make QDir mean the current directory, and the clean-up would run there.
    if (pasta.trimmed().isEmpty()) return;
    const QDir dir(pasta);
    if (!dir.exists()) return;
    const QStringList provisorios =
        dir.entryList({".*" + sufixoProvisorio()}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& nome : provisorios) {
        const QRegularExpressionMatch m = formaProvisoria().match(nome);
        // The wildcard matches any hidden ".tmp" file; those without the machine and process parts
        // belong to something else and stay.
        if (!m.hasMatch() || m.captured(4) != sufixoProvisorio()) continue;
        const QFileInfo arquivo(dir.filePath(nome));
        if (abandonado(arquivo, m.captured(2), m.captured(3).toLongLong(), inicio)) QFile::remove(arquivo.filePath());
    }
}

}  // namespace kavro::routing
