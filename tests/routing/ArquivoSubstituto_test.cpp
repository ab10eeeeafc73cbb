// A file written aside to replace the file of its name (the user agreed): the old file stays as
// it was until the publication, which replaces it whole; meanwhile the name is reserved.
#include "platform/Errors.h"
#include "routing/export/ArquivoProvisorio.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kavro::routing {
namespace {

void grava(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

TEST(ArquivoSubstitutoTest, ReplacesTheOldFileOnlyWhenPublished) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("PED14122026_175436.xls");
    grava(caminho, "antigo");

    ArquivoProvisorio arquivo;
    auto aberto = criaArquivoProvisorioSubstituto(pasta.path(), "PED14122026_175436", ".xls", arquivo);
    EXPECT_EQ(arquivo.nomeFinal, "PED14122026_175436.xls");
    EXPECT_TRUE(arquivo.substitui);
    aberto->write("novo");
    aberto->close();
    // Until the publication the old file is untouched, and its name is reserved: another export
    // writing aside takes the next suffix.
    EXPECT_EQ(test::fileBytes(caminho), "antigo");
    ArquivoProvisorio outro;
    criaArquivoProvisorio(pasta.path(), "PED14122026_175436", ".xls", outro);
    EXPECT_EQ(outro.nomeFinal, "PED14122026_175436_1.xls");
    // The same name cannot be written aside twice by this process.
    ArquivoProvisorio repetido;
    EXPECT_THROW(criaArquivoProvisorioSubstituto(pasta.path(), "PED14122026_175436", ".xls", repetido), AppError);

    EXPECT_EQ(publicaArquivo(arquivo), caminho);
    EXPECT_EQ(test::fileBytes(caminho), "novo");
    EXPECT_FALSE(QFile::exists(arquivo.caminhoProvisorio));
}

TEST(ArquivoSubstitutoTest, PublishesWhenTheOldFileIsGoneAndReportsARefusal) {
    QTemporaryDir pasta;
    ArquivoProvisorio arquivo;
    criaArquivoProvisorioSubstituto(pasta.path(), "CLI14122026_175436", ".xls", arquivo)->write("novo");
    EXPECT_EQ(publicaArquivo(arquivo), pasta.filePath("CLI14122026_175436.xls"));
    EXPECT_EQ(test::fileBytes(pasta.filePath("CLI14122026_175436.xls")), "novo");

    // A folder of that name cannot be replaced by a file: the file stays under its temporary name.
    ASSERT_TRUE(QDir(pasta.path()).mkdir("PED14122026_175436.xls"));
    ArquivoProvisorio recusado;
    criaArquivoProvisorioSubstituto(pasta.path(), "PED14122026_175436", ".xls", recusado)->write("novo");
    EXPECT_THROW(publicaArquivo(recusado), AppError);
    EXPECT_EQ(test::fileBytes(recusado.caminhoProvisorio), "novo");
}

}  // namespace
}  // namespace kavro::routing
