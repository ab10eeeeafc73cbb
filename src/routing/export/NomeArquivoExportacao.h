#pragma once
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <memory>

namespace kavro::routing {

// Names of the export files and their exclusive creation: an export never overwrites a file.

// The server's date and time as the workstation writes it ("dd/mm/yyyy hh:mm:ss", the date
// alone at midnight) without "/" and ":" and with "_" for the blank: 14122026_175436.
QString carimboDataHora(const QDateTime& dataHoraServidor);
// The server's date as dd-mm-yyyy: 14-12-2026.
QString dataComHifens(const QDate& dataServidor);

// The folder joined with a file name.
QString caminhoNaPasta(const QString& pasta, const QString& nome);

// Creates and opens for writing a file that did not exist: `base` + `extensao` in the folder
// or, when that name is taken, the first free of `base` + "_1" + `extensao`, "_2", …
// The creation is exclusive, so two exports at the same moment never share a file.
// Throws AppError when the file cannot be created.
std::unique_ptr<QFile> criaArquivoLivre(const QString& pasta, const QString& base, const QString& extensao);

}  // namespace kavro::routing
