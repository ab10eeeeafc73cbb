#pragma once
#include <QFile>
#include <QString>
#include <memory>

namespace kavro::routing {

// A planner's text file being written: lines in the Windows-1252 code page (a character it lacks
// becomes "?", one per UTF-16 unit; a control character inside a line becomes a blank), each
// ended by CR LF. The file is kept only when `conclui` succeeds; a file left
// unfinished (an error half-way) is removed, so no half-written file stays behind.
class ArquivoTextoRemessa {
public:
    explicit ArquivoTextoRemessa(std::unique_ptr<QFile> arquivo);
    ~ArquivoTextoRemessa();
    ArquivoTextoRemessa(const ArquivoTextoRemessa&) = delete;
    ArquivoTextoRemessa& operator=(const ArquivoTextoRemessa&) = delete;

    QString caminho() const { return m_arquivo->fileName(); }
    QString nome() const;

    // Text of the current line, written when the line ends.
    void escreve(const QString& texto);
    void terminaLinha();
    void escreveLinha(const QString& linha);
    // Writes what is pending and closes the file; throws AppError (and removes the file) when
    // the file system refused part of it.
    void conclui();

private:
    void grava(const QByteArray& bytes);
    [[noreturn]] void falha();
    std::unique_ptr<QFile> m_arquivo;
    QString m_linha;
    bool m_concluido = false;
};

}  // namespace kavro::routing
