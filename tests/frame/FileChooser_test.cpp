// The file chooser the library opens speaks Brazilian Portuguese whatever the machine's locale
// (the test program runs with the C locale): Qt's own texts from its translation, installed by
// the library's start-up, and the file list's types, sizes and dates by the regional settings.
#include "frame/TraducaoQt.h"
#include "platform/QtDialogs.h"
#include "support/PluginWidgets.h"
#include "support/QStringPrinter.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>
#include <utime.h>

using namespace kavro;

namespace {

// A folder with a sub-folder and two files of known sizes, all modified on 1 December 2023.
class FileChooserTest : public ::testing::Test {
protected:
    // The translation goes in before a chooser is built and is taken out again in TearDown, so
    // other tests do not inherit it.
    void SetUp() override {
        frame::instalaTraducaoQt();
        ASSERT_TRUE(QDir(pasta.path()).mkdir("remessas"));
        escreve("pedidos.xlsx", 5000);
        escreve("retorno.txt", 3);
        // The date and time are taken as local time, so the list shows 10:05 in whatever time zone
        // the tests run.
        const qint64 dezembro = QDateTime(QDate(2023, 12, 1), QTime(10, 5)).toSecsSinceEpoch();
        const utimbuf horario{dezembro, dezembro};
        // The times are set once all the content is written, because writing a file would move its
        // modification date to the present.
        for (const char* nome : {"remessas", "pedidos.xlsx", "retorno.txt"})
            ASSERT_EQ(utime(QFile::encodeName(pasta.filePath(nome)).constData(), &horario), 0) << nome;
    }
    void TearDown() override { frame::removeTraducaoQt(); }

    // The exact number of bytes matters, as the list's size column is compared as text. A failed
    // ASSERT leaves this helper but does not by itself stop the caller.
    void escreve(const QString& nome, int bytes) {
        QFile arquivo(pasta.filePath(nome));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        ASSERT_EQ(arquivo.write(QByteArray(bytes, 'x')), bytes);
    }

    // The rows of the chooser's list as shown: name | size | type | date.
    static QStringList linhas(QFileDialog& chooser) {
        // This is the object name Qt gives the detail view in its own file dialog; a native system
        // dialog would have no such child.
        auto* lista = chooser.findChild<QTreeView*>("treeView");
        QStringList linhas;
        // An empty list instead of a crash lets the wait condition simply stay false until the
        // view is there.
        if (!lista) return linhas;
        QAbstractItemModel* modelo = lista->model();
        // The model covers more of the file system than the chosen folder, so rows are counted and
        // read below the view's root index.
        const QModelIndex raiz = lista->rootIndex();
        for (int linha = 0; linha < modelo->rowCount(raiz); ++linha) {
            QStringList colunas;
            for (int coluna = 0; coluna < 4; ++coluna) colunas << modelo->index(linha, coluna, raiz).data().toString();
            linhas << colunas.join(" | ");
        }
        // Sorting makes the result independent of the order in which the view arranges folders and
        // files.
        linhas.sort();
        return linhas;
    }

    static QStringList cabecalhos(QFileDialog& chooser) {
        auto* lista = chooser.findChild<QTreeView*>("treeView");
        QStringList textos;
        // Without the view the loop does not run, and the comparison fails on an empty list.
        for (int coluna = 0; lista && coluna < 4; ++coluna)
            textos << lista->model()->headerData(coluna, Qt::Horizontal).toString();
        return textos;
    }

    // A missing label yields a text with its name in it, so the failed comparison says which one
    // was not found.
    static QString rotulo(QFileDialog& chooser, const char* nome) {
        auto* label = chooser.findChild<QLabel*>(nome);
        return label ? label->text() : QString("(sem %1)").arg(nome);
    }

    // The tool buttons' hints (back, forward, up, new folder, list and detail views).
    static QStringList dicas(QFileDialog& chooser) {
        QStringList textos;
        for (const char* nome : {"backButton", "forwardButton", "toParentButton", "newFolderButton", "listModeButton",
                                 "detailModeButton"}) {
            auto* botao = chooser.findChild<QAbstractButton*>(nome);
            textos << (botao ? botao->toolTip() : QString("(sem %1)").arg(nome));
        }
        return textos;
    }

    QTemporaryDir pasta;
    test::ModalAnswers respostas;
};

TEST_F(FileChooserTest, SaveChooserShowsItsTextsAndTheFilesInPortuguese) {
    QStringList vistas;
    // Qt fills the file list in the background, so the answer waits for all three entries before
    // reading anything.
    respostas.thenWhen([](QWidget& w) { return linhas(static_cast<QFileDialog&>(w)).size() == 3; },
                       [&](QWidget& w) {
                           auto& chooser = static_cast<QFileDialog&>(w);
                           vistas = linhas(chooser);
                           EXPECT_EQ(cabecalhos(chooser),
                                     QStringList({"Nome", "Tamanho", "Tipo", "Data de modificação"}));
                           EXPECT_EQ(rotulo(chooser, "lookInLabel"), "Procurar em:");
                           EXPECT_EQ(rotulo(chooser, "fileNameLabel"), "&Nome do arquivo:");
                           EXPECT_EQ(rotulo(chooser, "fileTypeLabel"), "Arquivos do tipo:");
                           auto* botoes = chooser.findChild<QDialogButtonBox*>("buttonBox");
                           ASSERT_NE(botoes, nullptr);
                           EXPECT_EQ(botoes->button(QDialogButtonBox::Save)->text(), "&Salvar");
                           EXPECT_EQ(botoes->button(QDialogButtonBox::Cancel)->text(), "Cancelar");
                           EXPECT_EQ(dicas(chooser), QStringList({"Voltar", "Avançar", "Pasta superior",
                                                                  "Criar nova pasta", "Exibição em lista",
                                                                  "Exibição detalhada"}));
                           // Dismissing the chooser is what makes saveFileName return the empty
                           // string expected below.
                           chooser.reject();
                       });
    platform::QtDialogs qt;
    // The filter is written as a description, a bar and the patterns separated by semicolons; the
    // chooser shows the description.
    EXPECT_EQ(qt.saveFileName("Salvar pedidos", "Planilhas e textos (*.xlsx *.txt)|*.xlsx;*.txt", pasta.path()),
              QString());
    // The 5000 bytes divided by 1024 give 4.88, shown with a decimal comma. A folder has no size,
    // so its second column is empty, and a file's type comes from its extension in capitals.
    EXPECT_EQ(vistas, QStringList({"pedidos.xlsx | 4,88 KiB | Arquivo XLSX | 01/12/2023 10:05",
                                   "remessas |  | Pasta | 01/12/2023 10:05",
                                   "retorno.txt | 3 bytes | Arquivo TXT | 01/12/2023 10:05"}));
    EXPECT_EQ(respostas.shown(), QStringList({"Salvar pedidos [Planilhas e textos (*.xlsx *.txt)]"}));
}

TEST_F(FileChooserTest, OpenAndFolderChoosersGiveWhatTheUserChose) {
    // The answers are used in the order they are queued, so the one for the file must precede the
    // one for the folder, matching the two calls at the end.
    respostas.chooseFile(pasta.filePath("retorno.txt"));
    respostas.then([&](QWidget& w) {
        auto& chooser = static_cast<QFileDialog&>(w);
        EXPECT_EQ(chooser.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open)->text(),
                  "Es&colher");
        chooser.selectFile(pasta.filePath("remessas"));
        // QFileDialog makes accept protected, but it is public in QDialog; the call through the
        // base class still reaches the file dialog's own version.
        static_cast<QDialog&>(chooser).accept();
    });
    platform::QtDialogs qt;
    // The pattern is in capitals and the file's extension is not, yet the chosen file is returned.
    EXPECT_EQ(qt.openFileName("Arquivo de retorno", "Texto (*.txt)|*.TXT", pasta.path()), pasta.filePath("retorno.txt"));
    EXPECT_EQ(qt.existingFolder("Pasta de gravação", pasta.path()), pasta.filePath("remessas"));
}

}  // namespace
