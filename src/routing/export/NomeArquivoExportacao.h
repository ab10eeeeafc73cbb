#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>

namespace kavro::routing {

// Names of the export files (an export never overwrites a file: see ArquivoProvisorio).

// The server's date and time as the workstation writes it ("dd/mm/yyyy hh:mm:ss", the date
// alone at midnight) without "/" and ":" and with "_" for the blank: 14122026_175436.
QString carimboDataHora(const QDateTime& dataHoraServidor);
// The server's date as dd-mm-yyyy: 14-12-2026.
QString dataComHifens(const QDate& dataServidor);

// The folder joined with a file name.
QString caminhoNaPasta(const QString& pasta, const QString& nome);

}  // namespace kavro::routing
