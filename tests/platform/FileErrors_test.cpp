// File errors reach the user in Portuguese, whatever the system or Qt wrote.
#include "platform/Errors.h"
#include "platform/FileErrors.h"
#include "platform/SpreadsheetFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <cerrno>
#include <gtest/gtest.h>

using namespace kavro;
using namespace kavro::platform;

namespace {

// The last row stands for a code with no phrase of its own: the text then carries the bare number,
// and 71 is the value of EPROTO on Linux, so that row ties the test to that platform.
TEST(FileErrors, ReasonOfEachSystemError) {
    const struct {
        int codigo;
        const char* motivo;
    } casos[] = {
        {ENOENT, "o arquivo ou a pasta não existe"},
        {EACCES, "sem permissão de acesso ao arquivo ou à pasta"},
        {ENOSPC, "não há espaço livre no disco"},
        {EROFS, "o disco ou a pasta só permite leitura"},
        {EEXIST, "o arquivo já existe"},
        {EISDIR, "o caminho indicado é uma pasta, não um arquivo"},
        {ENOTDIR, "parte do caminho indicado não é uma pasta"},
        {EDQUOT, "a cota de disco do usuário está esgotada"},
        {EPROTO, "erro do sistema número 71"},
    };
    for (const auto& caso : casos) EXPECT_EQ(motivoErroArquivo(caso.codigo), QString::fromUtf8(caso.motivo)) << caso.codigo;
}

// Real failures of Qt's file classes, as the library meets them.
TEST(FileErrors, ReasonOfAFailedFileOperation) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // This file serves two rows below: creating it again with NewOnly meets a name already taken,
    // and using it as a folder ("/a.txt" below it) meets a path component that is not a folder.
    QFile existente(pasta.filePath("existente.txt"));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.close();

    const struct {
        const char* caso;
        // Returns true when the whole operation worked, so each row must yield false. In the "disk
        // full" row the open succeeds and the write fails; Unbuffered sends the byte to /dev/full
        // at once, while a buffered write would report success and fail only on a later flush.
        std::function<bool(QFile&)> abre;
        QString caminho;
        const char* motivo;
    } casos[] = {
        {"missing file", [](QFile& f) { return f.open(QIODevice::ReadOnly); }, pasta.filePath("nao-existe.txt"),
         "o arquivo ou a pasta não existe"},
        {"missing folder", [](QFile& f) { return f.open(QIODevice::WriteOnly); }, pasta.filePath("sem-pasta/a.txt"),
         "o arquivo ou a pasta não existe"},
        {"exists", [](QFile& f) { return f.open(QIODevice::WriteOnly | QIODevice::NewOnly); }, existente.fileName(),
         "o arquivo já existe"},
        {"a folder", [](QFile& f) { return f.open(QIODevice::WriteOnly); }, pasta.path(),
         "o caminho indicado é uma pasta, não um arquivo"},
        {"below a file", [](QFile& f) { return f.open(QIODevice::WriteOnly); }, existente.fileName() + "/a.txt",
         "parte do caminho indicado não é uma pasta"},
        {"disk full",
         [](QFile& f) { return f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && f.write("x", 1) == 1; },
         "/dev/full", "não há espaço livre no disco"},
    };
    for (const auto& caso : casos) {
        // A new QFile for each row, so that no error of the row before is left in it when the
        // reason is read.
        QFile arquivo(caso.caminho);
        // Fatal, because an operation that unexpectedly succeeds leaves no error to explain.
        ASSERT_FALSE(caso.abre(arquivo)) << caso.caso;
        EXPECT_EQ(motivoErroArquivo(arquivo), QString::fromUtf8(caso.motivo))
            << caso.caso << ": " << arquivo.errorString().toStdString();
    }
}

TEST(FileErrors, QtsOwnTranslatedTextIsRecognisedToo) {
    QTranslator portugues;
    ASSERT_TRUE(portugues.load("qtbase_pt_BR", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    // Installed before the open, since Qt words the error when the operation fails. The reason
    // must come out the same although the text to recognise is now Portuguese.
    QCoreApplication::installTranslator(&portugues);
    QFile arquivo(QDir::temp().filePath("kavro-nao-existe/a.txt"));
    EXPECT_FALSE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(motivoErroArquivo(arquivo), "o arquivo ou a pasta não existe") << arquivo.errorString().toStdString();
    // The checks after the installation do not stop the test when they fail, so this line is
    // reached and later tests get Qt's untranslated texts again.
    QCoreApplication::removeTranslator(&portugues);
}

TEST(FileErrors, AnUnknownTextGivesTheKindOfFailure) {
    // The overload taking a kind and a text falls back to the kind when it does not recognise the
    // text: "Something odd" says nothing, so RenameError alone decides the answer.
    EXPECT_EQ(motivoErroArquivo(QFileDevice::RenameError, "Something odd"), "o arquivo não pôde ser renomeado");
    EXPECT_EQ(motivoErroArquivo(QFileDevice::WriteError, ""), "erro ao gravar o arquivo");
}

TEST(FileErrors, ASpreadsheetThatCannotBeWrittenSaysWhyInPortuguese) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("sem-pasta/planilha.xlsx");
    try {
        spreadsheet::saveWholeFile(caminho, "PK");
        // Reached only if the save returns normally. The message expected below joins the full
        // path, in quotes, with the same reason that motivoErroArquivo gives for a missing folder.
        FAIL() << "written into a missing folder";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo \"" + caminho + "\": o arquivo ou a pasta não existe");
    }
}

}  // namespace
