#pragma once
#include <QDateTime>
#include <QFile>
#include <QString>
#include <memory>

namespace kavro::routing {

// An export file is written aside, under a temporary name in its own folder (same file system,
// so giving it its final name is a rename), and takes its final name only once its run is
// recorded: a planner never reads a file of orders that are not recorded as sent.
//
// The temporary name starts with "." and ends with ".tmp", which no planner picks up, and
// carries the final name, the machine and the process that writes it:
//   .REMESSA_PEDIDO-14-12-2026.txt.<machine>-<pid>.tmp
// A file that could not get its final name after its run was recorded is kept as
//   .REMESSA_PEDIDO-14-12-2026.txt.<machine>-<pid>.naopublicado
// which no clean-up removes.
struct ArquivoProvisorio {
    QString pasta;
    QString base;       // the final name without suffix and extension: "REMESSA_PEDIDO-14-12-2026"
    QString extensao;   // ".txt"
    QString nomeFinal;  // the name chosen for it: base, the first free "_n", extension
    QString caminhoProvisorio;
    // The user agreed to replace the file of that name: it is published over it.
    bool substitui = false;

    QString caminhoFinal() const;
};

// Creates, exclusively, the temporary file of the first free name among base + extension,
// base + "_1" + extension, base + "_2" + extension, … A name is taken by a file of that name
// and by the temporary or kept file of another export that is to publish under it.
// Throws AppError when the file cannot be created.
std::unique_ptr<QFile> criaArquivoProvisorio(const QString& pasta, const QString& base, const QString& extensao,
                                             ArquivoProvisorio& arquivo);

// Creates, exclusively, the temporary file of exactly base + extension, to be published over the
// file of that name (the user agreed to replace it). Throws AppError when it cannot be created.
std::unique_ptr<QFile> criaArquivoProvisorioSubstituto(const QString& pasta, const QString& base, const QString& extensao,
                                                       ArquivoProvisorio& arquivo);

// Gives the written file its final name without ever replacing a file (unless `substitui`): the chosen name or, when
// a file took it meanwhile, the first free one (then `arquivo.nomeFinal` changes). Returns the
// final path. Throws AppError with the system's reason when the file system refuses; the file
// then stays under its temporary name.
QString publicaArquivo(ArquivoProvisorio& arquivo);

// After a failed publication of a recorded run: renames the temporary file to its kept name, so
// no later clean-up removes it. Returns the path the file has now (the temporary one when even
// that rename was refused).
QString guardaNaoPublicado(const ArquivoProvisorio& arquivo);

// Removes from the folder the temporary files of exports that can no longer publish them: those
// of an ended process of this machine, those of this process written before `inicio` (a run of
// this process never overlaps another), and those of another machine older than a day. The
// temporary files of a running export, of this machine or another, are left alone.
void removeProvisoriosAbandonados(const QString& pasta, const QDateTime& inicio);

}  // namespace kavro::routing
