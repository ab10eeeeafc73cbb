// Reading a return file: refusals before anything is written, decoding and the stored name.
#include "routing/import/ArquivoRetorno.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kavro::routing;

namespace {

// Checks how the bytes of a return file become lines and how its path becomes a stored name, with
// no database involved. recusa turns a refusal into its message, or into "(aceito)" when the bytes
// are taken, so a wrong acceptance fails the comparison with readable text. Reading from disk,
// decoding with line splitting, and name trimming are separate functions, and each is tested by
// itself.
QString recusa(const QByteArray& bytes) {
    try {
        linhasRetorno(bytes);
    } catch (const ArquivoRetornoRecusado& e) {
        return e.message();
    }
    return "(aceito)";
}

TEST(LinhasRetorno, RecusaVazioGrandeEQuemNaoETextoDeUmByte) {
    EXPECT_EQ(recusa(""), "O arquivo de retorno está vazio.");
    EXPECT_EQ(recusa(QByteArray(kTamanhoMaximoRetorno + 1, 'A')), "O arquivo de retorno tem mais de 64 MiB.");
    const QString naoTexto =
        "O arquivo de retorno não é um texto de um byte por caractere (contém bytes nulos ou está em UTF-16).";
    // The length is given because the literal holds a NUL: six letters, the NUL and the X make 8
    // bytes, and without it the array would end after HEADER.
    EXPECT_EQ(recusa(QByteArray("HEADER\0X", 8)), naoTexto);
    // With no length given the array ends at the first NUL, leaving FF FE and an H, so the byte
    // order mark alone has to cause the refusal.
    EXPECT_EQ(recusa("\xFF\xFEH\0E\0"), naoTexto);
    EXPECT_EQ(recusa("\xFE\xFF\0H\0E"), naoTexto);
    // Exactly at the limit is still read.
    EXPECT_EQ(linhasRetorno(QByteArray(kTamanhoMaximoRetorno, 'A')).size(), 1);
}

TEST(LinhasRetorno, SeparaLinhasSemInventarUmaVaziaNoFim) {
    struct Caso {
        QByteArray bytes;
        QStringList linhas;
    };
    const Caso casos[] = {
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB", {"A", "B"}},
        {"A\r\n\r\nB", {"A", "", "B"}},  // a blank line inside stays a line: it is never skipped
        {"A\r\n\r\n", {"A", ""}},
        {"A\rB\n", {"A\rB"}},            // a lone CR is no line end
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(linhasRetorno(c.bytes), c.linhas);
    }
}

TEST(LinhasRetorno, Utf8ValidoComoUtf8ORestoComoWindows1252) {
    EXPECT_EQ(linhasRetorno("\xEF\xBB\xBFS\xC3\xA3o Jo\xC3\xA3o"), QStringList{QString::fromUtf8("São João")});
    // E3 followed by an o is no valid UTF-8 sequence, so the whole text is read as Windows-1252,
    // where byte 80 is the euro sign.
    EXPECT_EQ(linhasRetorno("S\xE3o Jo\xE3o \x80"), QStringList{QString::fromUtf8("São João €")});
}

TEST(LeArquivoRetorno, LeOsBytesComoEstaoERecusaVazioOuAusente) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("ret.txt");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("HEADER\r\nx\r\n");
    f.close();
    EXPECT_EQ(leArquivoRetorno(caminho), QByteArray("HEADER\r\nx\r\n"));

    QFile vazio(pasta.filePath("vazio.txt"));
    ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    EXPECT_THROW(leArquivoRetorno(vazio.fileName()), ArquivoRetornoRecusado);
    try {
        leArquivoRetorno(pasta.filePath("nao-existe.txt"));
        FAIL() << "a missing file was read";
    } catch (const ArquivoRetornoRecusado& e) {
        EXPECT_TRUE(e.message().startsWith("Não foi possível abrir o arquivo de retorno ")) << e.message().toStdString();
    }
}

// Slash and backslash both end a folder whatever the system running the test, and control
// characters are dropped with the text around them joined.
TEST(NomeArquivoRetorno, SemPastasDeNenhumSistemaESemControles) {
    struct Caso {
        QString caminho;
        QString nome;
    };
    const Caso casos[] = {
        {"/home/u/retorno.txt", "retorno.txt"},
        {"C:\\Pathfind\\Retorno\\RET_20240520.TXT", "RET_20240520.TXT"},
        {"C:/misto\\pasta/ret.txt", "ret.txt"},
        {"ret\x01\tor\x7Fno.txt", "retorno.txt"},
        {"sem-pasta.txt", "sem-pasta.txt"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        EXPECT_EQ(nomeArquivoRetorno(c.caminho), c.nome);
    }
}

}  // namespace
