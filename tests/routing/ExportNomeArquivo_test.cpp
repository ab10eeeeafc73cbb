// Export file names: the server stamps, the first free suffix and the exclusive creation of the
// file written aside; the text files' bytes.
#include "platform/Errors.h"
#include "routing/export/ArquivoProvisorio.h"
#include "routing/export/ArquivoTextoRemessa.h"
#include "routing/export/FixedWidth.h"
#include "routing/export/NomeArquivoExportacao.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kavro::routing {
namespace {

// Creates or truncates the file and leaves "antigo" in it, the content later compared to show that
// an export did not overwrite it. A failed ASSERT_TRUE here leaves only this helper; the calling
// test goes on.
void toca(const QString& caminho) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("antigo");
}

TEST(CarimboTest, DateAndTimeWithoutSeparators) {
    EXPECT_EQ(carimboDataHora(QDateTime(QDate(2026, 12, 14), QTime(17, 54, 36))), "14122026_175436");
    // Single digits are padded to two places, so 2 January at 3:04:05 still gives eight digits, an
    // underscore and six digits.
    EXPECT_EQ(carimboDataHora(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), "02012026_030405");
    // At exactly midnight the workstation writes the date alone.
    EXPECT_EQ(carimboDataHora(QDateTime(QDate(2026, 12, 14), QTime(0, 0, 0))), "14122026");
    EXPECT_EQ(dataComHifens(QDate(2026, 12, 14)), "14-12-2026");
}

// A file written aside for `base` + `extensao` in the folder: the final name it was given.
QString reserva(const QString& pasta, const QString& base, const QString& extensao = ".txt") {
    // Filled in by criaArquivoProvisorio. The returned handle closes when this helper ends, but
    // the file written aside stays in the folder, which is what makes a second call with the same
    // base move on to the next suffix.
    ArquivoProvisorio arquivo;
    auto file = criaArquivoProvisorio(pasta, base, extensao, arquivo);
    EXPECT_TRUE(file->isOpen());
    EXPECT_EQ(file->fileName(), arquivo.caminhoProvisorio);
    return arquivo.nomeFinal;
}

TEST(ArquivoLivreTest, TakesTheNameThenTheFirstFreeSuffix) {
    // A file still being written reserves its final name: the next export takes the next suffix.
    QTemporaryDir pasta;
    EXPECT_EQ(reserva(pasta.path(), "REMESSA_PEDIDO-14-12-2026"), "REMESSA_PEDIDO-14-12-2026.txt");
    EXPECT_EQ(reserva(pasta.path(), "REMESSA_PEDIDO-14-12-2026"), "REMESSA_PEDIDO-14-12-2026_1.txt");
    EXPECT_EQ(reserva(pasta.path(), "REMESSA_PEDIDO-14-12-2026"), "REMESSA_PEDIDO-14-12-2026_2.txt");
    // None of them carries a name a planner reads yet.
    EXPECT_TRUE(test::fileNames(pasta.path()).isEmpty()) << test::fileNames(pasta.path()).join(", ").toStdString();
    // The names start with a dot, so the listing finds them only with QDir::Hidden.
    EXPECT_EQ(QDir(pasta.path()).entryList({".REMESSA_PEDIDO-14-12-2026*.tmp"}, QDir::Files | QDir::Hidden).size(), 3);
}

TEST(ArquivoLivreTest, FillsAGapAndNeverTouchesAnExistingFile) {
    QTemporaryDir pasta;
    // The plain name and _2 are taken, leaving _1 free between them: the search must stop at the
    // first free suffix and not go on from the highest one.
    toca(pasta.filePath("PED14122026_175436.txt"));
    toca(pasta.filePath("PED14122026_175436_2.txt"));
    ArquivoProvisorio arquivo;
    auto file = criaArquivoProvisorio(pasta.path(), "PED14122026_175436", ".txt", arquivo);
    EXPECT_EQ(arquivo.nomeFinal, "PED14122026_175436_1.txt");
    EXPECT_EQ(arquivo.caminhoFinal(), pasta.filePath("PED14122026_175436_1.txt"));
    file->write("novo");
    // Closing flushes "novo" to disk before the file takes its final name.
    file->close();
    EXPECT_EQ(publicaArquivo(arquivo), pasta.filePath("PED14122026_175436_1.txt"));
    EXPECT_EQ(test::fileBytes(pasta.filePath("PED14122026_175436.txt")), "antigo");
    EXPECT_EQ(test::fileBytes(pasta.filePath("PED14122026_175436_1.txt")), "novo");
    EXPECT_EQ(test::fileBytes(pasta.filePath("PED14122026_175436_2.txt")), "antigo");
}

TEST(ArquivoLivreTest, AFolderThatDoesNotExistIsAnError) {
    QTemporaryDir pasta;
    // Two levels are missing, and the creation is expected to fail rather than make them.
    const QString ausente = pasta.filePath("nao/existe");
    try {
        reserva(ausente, "CLI");
        FAIL() << "created";
    } catch (const AppError& e) {
        // Only the start is compared, because the reason for the failure follows it. The message
        // names the final CLI.txt, not the name of the file written aside.
        EXPECT_TRUE(e.message().startsWith("Não foi possível criar o arquivo " +
                                           QDir::toNativeSeparators(ausente + "/CLI.txt")))
            << e.message().toStdString();
    }
}

// A text file of the given lines, written and published; its final path.
template <typename Escreve>
QString escreveEPublica(const QString& pasta, Escreve escreve) {
    ArquivoTextoRemessa arquivo(pasta, "T", ".txt");
    escreve(arquivo);
    // conclui() ends the writing and hands over the description that publicaArquivo needs. It has
    // to come first: a writer destroyed without it removes its file.
    ArquivoProvisorio escrito = arquivo.conclui();
    EXPECT_FALSE(QFile::exists(arquivo.caminho())) << "published before its time";
    return publicaArquivo(escrito);
}

TEST(ArquivoTextoTest, Windows1252WithCrLfAndQuestionMarksForTheRest) {
    QTemporaryDir pasta;
    const QString caminho = escreveEPublica(pasta.path(), [](ArquivoTextoRemessa& arquivo) {
        // Consecutive escreve calls join with nothing between them; terminaLinha adds the CR LF,
        // while escreveLinha writes text and line end together.
        arquivo.escreve("Açougue ");
        arquivo.escreve("São João");
        arquivo.terminaLinha();
        arquivo.escreveLinha(QString::fromUtf8("€ and 漢"));
    });
    EXPECT_EQ(caminho, pasta.filePath("T.txt"));
    // In Windows-1252 ç is E7, ã is E3 and € is 80, one byte each; 漢 has no code there and becomes
    // a question mark.
    EXPECT_EQ(test::fileBytes(caminho), QByteArray("A\xE7ougue S\xE3o Jo\xE3o\r\n\x80 and ?\r\n"));
}

TEST(ArquivoTextoTest, ACharacterOutsideTheBasicPlaneKeepsTheFieldWidths) {
    // A name with an emoji (two UTF-16 units) left-aligned in 10, then a field of 3.
    const QString nome = QString::fromUtf8("Bar \xF0\x9F\x8D\xBA Z\xC3\xA9");
    QTemporaryDir pasta;
    const QString caminho = escreveEPublica(pasta.path(), [&](ArquivoTextoRemessa& arquivo) {
        // The value has 9 UTF-16 units, the emoji counting as two, so one blank completes the 10.
        // The emoji must then come out as two question marks: with a single one the record would
        // be a byte short and "123" would start one position early.
        arquivo.escreve(completaDireita(nome, 10));
        arquivo.escreve("123");
        arquivo.terminaLinha();
    });
    EXPECT_EQ(test::fileBytes(caminho), QByteArray("Bar ?? Z\xE9 123\r\n"));
}

TEST(ArquivoTextoTest, ALineBreakInsideAValueDoesNotSplitTheRecord) {
    QTemporaryDir pasta;
    const QString caminho = escreveEPublica(pasta.path(), [](ArquivoTextoRemessa& arquivo) {
        // CR, LF and tab each come out as one blank, so the value keeps its 14 characters and gets
        // two blanks of padding to reach 16. Dropping them instead of replacing them would change
        // the padding.
        arquivo.escreve(completaDireita("Rua A\r\nBloco\t2", 16));
        arquivo.escreve("123");
        arquivo.terminaLinha();
    });
    EXPECT_EQ(test::fileBytes(caminho), QByteArray("Rua A  Bloco 2  123\r\n"));
}

TEST(ArquivoTextoTest, AnUnfinishedFileIsRemoved) {
    QTemporaryDir pasta;
    {
        ArquivoTextoRemessa arquivo(pasta.path(), "T", ".txt");
        // The line is written but conclui() is not called, so leaving the block destroys an
        // unfinished writer. The single file counted next shows that there was something to
        // remove.
        arquivo.escreveLinha("meio");
        ASSERT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(ArquivoTextoTest, AWriteTheFileSystemRefusesIsReportedAndLeavesNothing) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("recusado.txt");
    toca(caminho);
    // A handle that cannot write stands for a file system that refuses the bytes.
    auto somenteLeitura = std::make_unique<QFile>(caminho);
    ASSERT_TRUE(somenteLeitura->open(QIODevice::ReadOnly));
    // This constructor takes over a handle that is already open. The provisional path is the file
    // itself, so the removal after the failure acts on `caminho`.
    ArquivoTextoRemessa arquivo(std::move(somenteLeitura), ArquivoProvisorio{pasta.path(), "recusado", ".txt",
                                                                             "recusado.txt", caminho});
    try {
        // Both calls are inside the try because the refusal may surface at the write or only when
        // the file is completed.
        arquivo.escreveLinha("linha");
        arquivo.conclui();
        FAIL() << "written";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith("Não foi possível gravar o arquivo ")) << e.message().toStdString();
    }
    // `arquivo` is still alive here, so the file was removed by the failure itself and not by the
    // destructor.
    EXPECT_FALSE(QFile::exists(caminho));
}

}  // namespace
}  // namespace kavro::routing
