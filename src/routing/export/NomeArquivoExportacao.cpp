#include "routing/export/NomeArquivoExportacao.h"

#include "frame/StringProcedures.h"
#include "platform/Errors.h"
#include "platform/Regional.h"

#include <QDir>

namespace kavro::routing {

QString carimboDataHora(const QDateTime& dataHoraServidor) {
    QString texto = platform::Regional::formatDateTime(dataHoraServidor);
    texto.remove(u'/').remove(u':');
    return texto.replace(u' ', u'_');
}

QString dataComHifens(const QDate& dataServidor) {
    return frame::SubstituiCaracter(platform::Regional::formatDate(dataServidor), u'/', u'-');
}

QString caminhoNaPasta(const QString& pasta, const QString& nome) { return QDir(pasta).filePath(nome); }

std::unique_ptr<QFile> criaArquivoLivre(const QString& pasta, const QString& base, const QString& extensao) {
    for (int n = 0;; ++n) {
        const QString nome = base + (n == 0 ? QString() : "_" + QString::number(n)) + extensao;
        auto arquivo = std::make_unique<QFile>(caminhoNaPasta(pasta, nome));
        if (arquivo->open(QIODevice::WriteOnly | QIODevice::NewOnly)) return arquivo;
        if (!arquivo->exists())
            throw AppError(QString("Não foi possível criar o arquivo %1: %2")
                               .arg(QDir::toNativeSeparators(arquivo->fileName()), arquivo->errorString()));
    }
}

}  // namespace kavro::routing
