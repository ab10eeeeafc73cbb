// Export file names: the server stamps, the first free suffix and the exclusive creation.
#include "platform/Errors.h"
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

void toca(const QString& caminho) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("antigo");
}

TEST(CarimboTest, DateAndTimeWithoutSeparators) {
    EXPECT_EQ(carimboDataHora(QDateTime(QDate(2026, 12, 14), QTime(17, 54, 36))), "14122026_175436");
    EXPECT_EQ(carimboDataHora(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))), "02012026_030405");
    // At exactly midnight the workstation writes the date alone.
    EXPECT_EQ(carimboDataHora(QDateTime(QDate(2026, 12, 14), QTime(0, 0, 0))), "14122026");
    EXPECT_EQ(dataComHifens(QDate(2026, 12, 14)), "14-12-2026");
}

TEST(ArquivoLivreTest, TakesTheNameThenTheFirstFreeSuffix) {
    QTemporaryDir pasta;
    auto primeiro = criaArquivoLivre(pasta.path(), "REMESSA_PEDIDO-14-12-2026", ".txt");
    EXPECT_EQ(primeiro->fileName(), pasta.filePath("REMESSA_PEDIDO-14-12-2026.txt"));
    auto segundo = criaArquivoLivre(pasta.path(), "REMESSA_PEDIDO-14-12-2026", ".txt");
    EXPECT_EQ(segundo->fileName(), pasta.filePath("REMESSA_PEDIDO-14-12-2026_1.txt"));
    auto terceiro = criaArquivoLivre(pasta.path(), "REMESSA_PEDIDO-14-12-2026", ".txt");
    EXPECT_EQ(terceiro->fileName(), pasta.filePath("REMESSA_PEDIDO-14-12-2026_2.txt"));
}

TEST(ArquivoLivreTest, FillsAGapAndNeverTouchesAnExistingFile) {
    QTemporaryDir pasta;
    toca(pasta.filePath("PED14122026_175436.txt"));
    toca(pasta.filePath("PED14122026_175436_2.txt"));
    auto arquivo = criaArquivoLivre(pasta.path(), "PED14122026_175436", ".txt");
    EXPECT_EQ(arquivo->fileName(), pasta.filePath("PED14122026_175436_1.txt"));
    arquivo->close();
    EXPECT_EQ(test::fileBytes(pasta.filePath("PED14122026_175436.txt")), "antigo");
    EXPECT_EQ(test::fileBytes(pasta.filePath("PED14122026_175436_2.txt")), "antigo");
}

TEST(ArquivoLivreTest, AFolderThatDoesNotExistIsAnError) {
    QTemporaryDir pasta;
    const QString ausente = pasta.filePath("nao/existe");
    try {
        criaArquivoLivre(ausente, "CLI", ".txt");
        FAIL() << "created";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith("Não foi possível criar o arquivo " + QDir::toNativeSeparators(ausente)))
            << e.message().toStdString();
    }
}

TEST(ArquivoTextoTest, Windows1252WithCrLfAndQuestionMarksForTheRest) {
    QTemporaryDir pasta;
    QString caminho;
    {
        ArquivoTextoRemessa arquivo(criaArquivoLivre(pasta.path(), "T", ".txt"));
        caminho = arquivo.caminho();
        arquivo.escreve("Açougue ");
        arquivo.escreve("São João");
        arquivo.terminaLinha();
        arquivo.escreveLinha(QString::fromUtf8("€ and 漢"));
        arquivo.conclui();
    }
    EXPECT_EQ(test::fileBytes(caminho), QByteArray("A\xE7ougue S\xE3o Jo\xE3o\r\n\x80 and ?\r\n"));
}

TEST(ArquivoTextoTest, ACharacterOutsideTheBasicPlaneKeepsTheFieldWidths) {
    // A name with an emoji (two UTF-16 units) left-aligned in 10, then a field of 3.
    const QString nome = QString::fromUtf8("Bar \xF0\x9F\x8D\xBA Z\xC3\xA9");
    QTemporaryDir pasta;
    QString caminho;
    {
        ArquivoTextoRemessa arquivo(criaArquivoLivre(pasta.path(), "T", ".txt"));
        caminho = arquivo.caminho();
        arquivo.escreve(completaDireita(nome, 10));
        arquivo.escreve("123");
        arquivo.terminaLinha();
        arquivo.conclui();
    }
    EXPECT_EQ(test::fileBytes(caminho), QByteArray("Bar ?? Z\xE9 123\r\n"));
}

TEST(ArquivoTextoTest, ALineBreakInsideAValueDoesNotSplitTheRecord) {
    QTemporaryDir pasta;
    QString caminho;
    {
        ArquivoTextoRemessa arquivo(criaArquivoLivre(pasta.path(), "T", ".txt"));
        caminho = arquivo.caminho();
        arquivo.escreve(completaDireita("Rua A\r\nBloco\t2", 16));
        arquivo.escreve("123");
        arquivo.terminaLinha();
        arquivo.conclui();
    }
    EXPECT_EQ(test::fileBytes(caminho), QByteArray("Rua A  Bloco 2  123\r\n"));
}

TEST(ArquivoTextoTest, AnUnfinishedFileIsRemoved) {
    QTemporaryDir pasta;
    QString caminho;
    {
        ArquivoTextoRemessa arquivo(criaArquivoLivre(pasta.path(), "T", ".txt"));
        caminho = arquivo.caminho();
        arquivo.escreveLinha("meio");
        ASSERT_TRUE(QFile::exists(caminho));
    }
    EXPECT_FALSE(QFile::exists(caminho));
}

TEST(ArquivoTextoTest, AWriteTheFileSystemRefusesIsReportedAndLeavesNothing) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("recusado.txt");
    toca(caminho);
    // A handle that cannot write stands for a file system that refuses the bytes.
    auto somenteLeitura = std::make_unique<QFile>(caminho);
    ASSERT_TRUE(somenteLeitura->open(QIODevice::ReadOnly));
    ArquivoTextoRemessa arquivo(std::move(somenteLeitura));
    try {
        arquivo.escreveLinha("linha");
        arquivo.conclui();
        FAIL() << "written";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith("Não foi possível gravar o arquivo ")) << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(caminho));
}

}  // namespace
}  // namespace kavro::routing
