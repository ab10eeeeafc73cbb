/*
 * Builds the date parts of export file names from the server's clock, and joins names to folders,
 * replacing the separators that a file name cannot hold.
 */
#include "routing/export/NomeArquivoExportacao.h"

#include "frame/StringProcedures.h"
#include "platform/Regional.h"

#include <QDir>

namespace kavro::routing {

QString carimboDataHora(const QDateTime& dataHoraServidor) {
    QString texto = platform::Regional::formatDateTime(dataHoraServidor);
    // At midnight there is no time part, so only the eight date digits remain.
    texto.remove(u'/').remove(u':');
    return texto.replace(u' ', u'_');
}

QString dataComHifens(const QDate& dataServidor) {
    return frame::SubstituiCaracter(platform::Regional::formatDate(dataServidor), u'/', u'-');
}

QString caminhoNaPasta(const QString& pasta, const QString& nome) { return QDir(pasta).filePath(nome); }

}  // namespace kavro::routing
