// Export files written aside: a run's files take their final names only when published, never
// over another file; the clean-up of leftovers spares the files of running exports.
#include "platform/Errors.h"
#include "routing/export/ArquivoProvisorio.h"
#include "routing/export/ArquivosDaExecucao.h"
#include "routing/export/ArquivoTextoRemessa.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace kavro::routing {
namespace {

QStringList todos(const QString& pasta) { return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

void gravaPublicado(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(bytes);
}

// A complete file of `base`.txt written aside in the folder, not yet published.
ArquivoProvisorio escrito(const QString& pasta, const QString& base, const QByteArray& bytes) {
    ArquivoProvisorio arquivo;
    auto file = criaArquivoProvisorio(pasta, base, ".txt", arquivo);
    file->write(bytes);
    file->close();
    return arquivo;
}

QString maquinaDestaExecucao(const ArquivoProvisorio& arquivo) {
    // ".<final>.<machine>-<pid>.tmp"
    const QString nome = QFileInfo(arquivo.caminhoProvisorio).fileName();
    const QString semFinal = nome.mid(arquivo.nomeFinal.size() + 2);
    return semFinal.left(semFinal.lastIndexOf(u'-'));
}

// The pid of a process that has ended.
qint64 pidEncerrado() {
    const pid_t filho = fork();
    if (filho == 0) _exit(0);
    int estado = 0;
    waitpid(filho, &estado, 0);
    return filho;
}

TEST(ArquivosDaExecucaoTest, TheFilesGetTheirFinalNamesOnlyWhenPublished) {
    QTemporaryDir pasta;
    {
        ArquivosDaExecucao execucao(pasta.path());
        execucao.adiciona(escrito(pasta.path(), "CLI14122026_175436", "clientes"));
        execucao.adiciona(escrito(pasta.path(), "PED14122026_175436", "pedidos"));
        EXPECT_TRUE(test::fileNames(pasta.path()).isEmpty());
        execucao.publica();
        EXPECT_EQ(execucao.publicado(pasta.filePath("PED14122026_175436.txt")), pasta.filePath("PED14122026_175436.txt"));
    }
    EXPECT_EQ(todos(pasta.path()), (QStringList{"CLI14122026_175436.txt", "PED14122026_175436.txt"}));
    EXPECT_EQ(test::fileBytes(pasta.filePath("PED14122026_175436.txt")), "pedidos");
}

TEST(ArquivosDaExecucaoTest, ARunThatEndsUnpublishedLeavesNothing) {
    QTemporaryDir pasta;
    {
        ArquivosDaExecucao execucao(pasta.path());
        execucao.adiciona(escrito(pasta.path(), "REMESSA_CLIENTE-14-12-2026", "clientes"));
        execucao.adiciona(escrito(pasta.path(), "REMESSA_PEDIDO-14-12-2026", "pedidos"));
        ASSERT_EQ(todos(pasta.path()).size(), 2);
    }
    EXPECT_TRUE(todos(pasta.path()).isEmpty()) << todos(pasta.path()).join(", ").toStdString();
}

// A writer's "gerado com sucesso" belongs to a published file: a run holds it until it has
// published its files, and a run that ends unpublished drops it.
TEST(ArquivosDaExecucaoTest, AWritersNoticeWaitsForThePublication) {
    QTemporaryDir pasta;
    test::ScriptedDialogs dialogs;
    avisaGerado(nullptr, "sem execução");  // no run: the file was published as it was completed
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"sem execução"});
    dialogs.clear();
    {
        ArquivosDaExecucao naoPublicada(pasta.path());
        naoPublicada.adiciona(escrito(pasta.path(), "REMESSA_CLIENTE-14-12-2026", "clientes"));
        avisaGerado(&naoPublicada, "descartado");
        naoPublicada.mostraAvisos();
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());

    ArquivosDaExecucao execucao(pasta.path());
    execucao.adiciona(escrito(pasta.path(), "REMESSA_CLIENTE-14-12-2026", "clientes"));
    avisaGerado(&execucao, "clientes gerados");
    avisaGerado(&execucao, "produtos gerados");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    execucao.publica();
    execucao.mostraAvisos();
    execucao.mostraAvisos();  // once
    EXPECT_EQ(dialogs.messageTexts(), (QStringList{"clientes gerados", "produtos gerados"}));
    for (const test::ShownMessage& m : dialogs.messages()) {
        EXPECT_EQ(m.kind, platform::MessageKind::Information);
        EXPECT_EQ(m.buttons, platform::ButtonOk);
    }
}

TEST(ArquivosDaExecucaoTest, ANameTakenMeanwhileGivesWayToTheNextFreeOneAndIsNeverReplaced) {
    QTemporaryDir pasta;
    ArquivosDaExecucao execucao(pasta.path());
    execucao.adiciona(escrito(pasta.path(), "REMESSA_PEDIDO-14-12-2026", "desta execucao"));
    // Someone else put files under the chosen name and the first suffix in the meantime.
    gravaPublicado(pasta.filePath("REMESSA_PEDIDO-14-12-2026.txt"), "alheio");
    gravaPublicado(pasta.filePath("REMESSA_PEDIDO-14-12-2026_1.txt"), "alheio 1");
    execucao.publica();
    EXPECT_EQ(execucao.publicado(pasta.filePath("REMESSA_PEDIDO-14-12-2026.txt")),
              pasta.filePath("REMESSA_PEDIDO-14-12-2026_2.txt"));
    EXPECT_EQ(test::fileBytes(pasta.filePath("REMESSA_PEDIDO-14-12-2026.txt")), "alheio");
    EXPECT_EQ(test::fileBytes(pasta.filePath("REMESSA_PEDIDO-14-12-2026_1.txt")), "alheio 1");
    EXPECT_EQ(test::fileBytes(pasta.filePath("REMESSA_PEDIDO-14-12-2026_2.txt")), "desta execucao");
    EXPECT_EQ(todos(pasta.path()).size(), 3);
}

TEST(ArquivosDaExecucaoTest, AFileThatCannotBePublishedIsNamedAndTheOthersArePublished) {
    QTemporaryDir pasta;
    ArquivosDaExecucao execucao(pasta.path());
    const ArquivoProvisorio perdido = escrito(pasta.path(), "REMESSA_CLIENTE-14-12-2026", "clientes");
    execucao.adiciona(perdido);
    execucao.adiciona(escrito(pasta.path(), "REMESSA_PEDIDO-14-12-2026", "pedidos"));
    QFile::remove(perdido.caminhoProvisorio);  // the file system lost it
    try {
        execucao.publica();
        FAIL() << "published";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith("Os pedidos foram registrados como enviados, mas não foi possível dar o "
                                           "nome final a arquivos da remessa."))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(perdido.caminhoProvisorio) +
                                         " -> REMESSA_CLIENTE-14-12-2026.txt"))
            << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("REMESSA_PEDIDO")) << e.message().toStdString();
    }
    EXPECT_EQ(test::fileBytes(pasta.filePath("REMESSA_PEDIDO-14-12-2026.txt")), "pedidos");
}

TEST(ArquivosDaExecucaoTest, AKeptFileSurvivesTheCleanUpAndKeepsItsNameReserved) {
    QTemporaryDir pasta;
    const ArquivoProvisorio arquivo = escrito(pasta.path(), "REMESSA_PEDIDO-14-12-2026", "pedidos");
    const QString guardado = guardaNaoPublicado(arquivo);
    EXPECT_TRUE(guardado.endsWith("REMESSA_PEDIDO-14-12-2026.txt." + maquinaDestaExecucao(arquivo) + "-" +
                                  QString::number(getpid()) + ".naopublicado"))
        << guardado.toStdString();
    EXPECT_EQ(test::fileBytes(guardado), "pedidos");
    EXPECT_FALSE(QFile::exists(arquivo.caminhoProvisorio));
    removeProvisoriosAbandonados(pasta.path(), QDateTime::currentDateTime().addSecs(60));
    EXPECT_TRUE(QFile::exists(guardado));
    // Its orders are recorded under the chosen name: no other file may take it.
    EXPECT_EQ(escrito(pasta.path(), "REMESSA_PEDIDO-14-12-2026", "outro").nomeFinal, "REMESSA_PEDIDO-14-12-2026_1.txt");
}

TEST(ArquivosDaExecucaoTest, TheCleanUpRemovesOnlyWhatNoRunningExportCanPublish) {
    QTemporaryDir pasta;
    const QString maquina = maquinaDestaExecucao(escrito(pasta.path(), "X", ""));
    QFile::remove(pasta.filePath(".X." + maquina + "-" + QString::number(getpid()) + ".tmp"));
    const QDateTime inicio = QDateTime::currentDateTime();
    const QDateTime antes = inicio.addSecs(-10), depois = inicio.addSecs(10);
    struct Caso {
        QString nome;
        QDateTime modificado;
        bool removido;
    };
    const QString eu = QString::number(getpid());
    const QList<Caso> casos = {
        // An ended process of this machine: a leftover, however recent.
        {".A.txt." + maquina + "-" + QString::number(pidEncerrado()) + ".tmp", depois, true},
        // A running process of this machine (pid 1 always runs): being written.
        {".B.txt." + maquina + "-1.tmp", antes.addDays(-3), false},
        // This process: a leftover when older than the run, this run's own file otherwise.
        {".C.txt." + maquina + "-" + eu + ".tmp", antes, true},
        {".D.txt." + maquina + "-" + eu + ".tmp", depois, false},
        // Another machine: its processes cannot be seen; only a day-old file is a leftover.
        {".E.txt.outra_maquina-" + eu + ".tmp", antes, false},
        {".F.txt.outra_maquina-" + eu + ".tmp", antes.addDays(-2), true},
        // Kept after a failed publication, files of the planners, other hidden files: untouched.
        {".G.txt." + maquina + "-" + QString::number(pidEncerrado()) + ".naopublicado", antes.addDays(-2), false},
        {"H.txt", antes.addDays(-2), false},
        {".I.tmp", antes.addDays(-2), false},
        {".J.txt.sem-dono.tmp", antes.addDays(-2), false},
    };
    for (const Caso& caso : casos) {
        gravaPublicado(pasta.filePath(caso.nome), "x");
        QFile f(pasta.filePath(caso.nome));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(caso.modificado, QFileDevice::FileModificationTime));
    }
    removeProvisoriosAbandonados(pasta.path(), inicio);
    for (const Caso& caso : casos)
        EXPECT_EQ(QFile::exists(pasta.filePath(caso.nome)), !caso.removido) << caso.nome.toStdString();
}

// A file the system refuses is reported with the reason in the user's words, never the system's
// or Qt's English text; nothing of the file stays behind.
TEST(ExportArquivoRecusado, TheSystemsReasonIsShownInPortuguese) {
    QTemporaryDir pasta;
    const QString semPasta = pasta.filePath("nao_existe");
    // Written into a link to a device that is always full: the writing fails when flushed, and
    // the link (not the device) is what the failure removes.
    const QString cheio = pasta.filePath("cheio.txt");
    ASSERT_TRUE(QFile::link("/dev/full", cheio));
    struct Caso {
        const char* nome;
        std::function<void()> falha;
        QString mensagem;
    } casos[] = {
        {"created in a folder that does not exist",
         [&] {
             ArquivoProvisorio arquivo;
             criaArquivoProvisorio(semPasta, "PED", ".txt", arquivo);
         },
         "Não foi possível criar o arquivo " + QDir::toNativeSeparators(semPasta + "/PED.txt") +
             ": o arquivo ou a pasta não existe"},
        {"published after its temporary file went away",
         [&] {
             ArquivoProvisorio arquivo{pasta.path(), "PED", ".txt", "PED.txt", pasta.filePath(".PED.txt.sumiu.tmp")};
             publicaArquivo(arquivo);
         },
         "Não foi possível dar ao arquivo " + QDir::toNativeSeparators(pasta.filePath(".PED.txt.sumiu.tmp")) +
             " o nome PED.txt: o arquivo ou a pasta não existe"},
        {"written on a full disk",
         [&] {
             auto file = std::make_unique<QFile>(cheio);
             ASSERT_TRUE(file->open(QIODevice::WriteOnly));
             ArquivoTextoRemessa texto(std::move(file), ArquivoProvisorio{pasta.path(), "PED", ".txt", "PED.txt", cheio});
             texto.escreveLinha("pedido");
             texto.conclui();
         },
         "Não foi possível gravar o arquivo " + QDir::toNativeSeparators(pasta.filePath("PED.txt")) +
             ": não há espaço livre no disco"},
    };
    for (const Caso& caso : casos) {
        QString mensagem;
        try {
            caso.falha();
        } catch (const AppError& erro) {
            mensagem = erro.message();
        }
        EXPECT_EQ(mensagem.toStdString(), caso.mensagem.toStdString()) << caso.nome;
    }
    EXPECT_TRUE(todos(pasta.path()).isEmpty()) << todos(pasta.path()).join(", ").toStdString();
    EXPECT_FALSE(QFileInfo(cheio).isSymLink());
    EXPECT_TRUE(QFileInfo::exists("/dev/full"));
}

}  // namespace
}  // namespace kavro::routing
