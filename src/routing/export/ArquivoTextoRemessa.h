#pragma once
#include "routing/export/ArquivoProvisorio.h"

#include <QFile>
#include <QString>
#include <memory>

namespace kavro::routing {

// A planner's text file being written: lines in the Windows-1252 code page (a character it lacks
// becomes "?", one per UTF-16 unit; a control character inside a line becomes a blank), each
// ended by CR LF. It is written aside, under a temporary name in its folder (see
// ArquivoProvisorio); `conclui` hands it over, complete, for publication under its final name.
// A file left unfinished (an error half-way) is removed, so no half-written file stays behind.
class ArquivoTextoRemessa {
public:
    // A new file whose final name is the first free of `base` + `extensao`, `base` + "_1" + …
    // in the folder. Throws AppError when it cannot be created.
    ArquivoTextoRemessa(const QString& pasta, const QString& base, const QString& extensao);
    // Over a file already open for `destino`'s temporary path.
    ArquivoTextoRemessa(std::unique_ptr<QFile> arquivo, ArquivoProvisorio destino);
    ~ArquivoTextoRemessa();
    ArquivoTextoRemessa(const ArquivoTextoRemessa&) = delete;
    ArquivoTextoRemessa& operator=(const ArquivoTextoRemessa&) = delete;

    // The final path and name the file was given (it is published under them).
    QString caminho() const { return m_destino.caminhoFinal(); }
    QString nome() const { return m_destino.nomeFinal; }

    // Text of the current line, written when the line ends.
    void escreve(const QString& texto);
    void terminaLinha();
    void escreveLinha(const QString& linha);
    // Writes what is pending and closes the file, which stays under its temporary name until
    // published; throws AppError (and removes the file) when the file system refused part of it.
    ArquivoProvisorio conclui();

private:
    void grava(const QByteArray& bytes);
    [[noreturn]] void falha();
    ArquivoProvisorio m_destino;  // before the file: the file's creation fills it
    std::unique_ptr<QFile> m_arquivo;
    QString m_linha;
    QByteArray m_bytes;
    bool m_concluido = false;
};

}  // namespace kavro::routing
