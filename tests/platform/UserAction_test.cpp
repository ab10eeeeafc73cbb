// A user action of a screen runs once per click: the click or key that arrives while it runs,
// in whatever loop delivers it, or that is still queued when it ends, starts nothing; the
// windows it opens and the other windows take input; a click made after it ended runs it.
#include "platform/Errors.h"
#include "platform/UserAction.h"
#include "support/QueuedInput.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace kavro;
using namespace kavro::platform;
using kavro::test::clickNow;
using kavro::test::postClick;
using kavro::test::postKey;

namespace {

// A screen (a dialog shown modelessly, as the screens are, so Enter presses its focused
// button) with two action buttons ("&Ação", whose handler the test gives, and "Outra", which
// counts its runs), and another window with a plain button.
class AcaoDoUsuario : public ::testing::Test {
protected:
    void SetUp() override {
        tela = std::make_unique<QDialog>();
        tela->setObjectName("tela");
        acao = new QPushButton("&Ação", tela.get());
        acao->setObjectName("acao");
        outra = new QPushButton("Outra", tela.get());
        outra->setObjectName("outra");
        auto* botoes = new QHBoxLayout(tela.get());
        botoes->addWidget(acao);
        botoes->addWidget(outra);
        // The test's handler runs in the first run only (a run it repeats would repeat it).
        onAction(acao, &QPushButton::clicked, tela.get(), [this] {
            ++execucoes;
            if (!handler) return;
            const auto primeiraVez = std::move(handler);
            handler = nullptr;
            primeiraVez();
        });
        onAction(outra, &QPushButton::clicked, tela.get(), [this] { ++execucoesOutra; });

        outraJanela = std::make_unique<QPushButton>("Outra janela");
        QObject::connect(outraJanela.get(), &QPushButton::clicked, [this] { ++cliquesOutraJanela; });
        outraJanela->show();
        // The screen is the active window, where its accelerators work.
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        acao->setFocus();
    }

    void TearDown() override { setExceptionHandler(nullptr); }

    // Whatever is still queued is delivered, and an accelerator's animated press (100 ms) ends.
    static void entregaOQueResta() {
        QTest::qWait(250);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> tela;
    QPushButton* acao = nullptr;
    QPushButton* outra = nullptr;
    std::unique_ptr<QPushButton> outraJanela;
    std::function<void()> handler;
    int execucoes = 0;
    int execucoesOutra = 0;
    int cliquesOutraJanela = 0;
};

TEST_F(AcaoDoUsuario, InputArrivingWhileTheActionRunsOrQueuedBehindItStartsNothing) {
    struct Caso {
        const char* nome;
        std::function<void()> duranteAAcao;
    };
    const Caso casos[] = {
        // The second click of a double click, still queued when the action returns.
        {"click queued at the end", [this] { postClick(*acao); }},
        // Delivered by the repaints the action lets happen (the progress log's) ...
        {"click during a repaint",
         [this] {
             postClick(*acao);
             QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
         }},
        // ... or by a loop that takes everything (a reply awaited, a nested loop).
        {"click in a nested loop",
         [this] {
             postClick(*acao);
             QCoreApplication::processEvents();
         }},
        {"Space on the focused button", [this] { postKey(*acao, Qt::Key_Space); }},
        {"Enter on the focused button", [this] { postKey(*acao, Qt::Key_Return); }},
        {"its accelerator", [this] { postKey(*acao, Qt::Key_A, Qt::AltModifier); }},
        {"another button of the screen", [this] { postClick(*outra); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        execucoes = 0;
        execucoesOutra = 0;
        acao->setFocus();
        handler = c.duranteAAcao;
        clickNow(*acao);
        entregaOQueResta();
        EXPECT_EQ(execucoes, 1);
        EXPECT_EQ(execucoesOutra, 0);
    }
}

TEST_F(AcaoDoUsuario, AClickAfterTheActionEndedRunsItAgain) {
    handler = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    clickNow(*acao);
    clickNow(*acao);
    EXPECT_EQ(execucoes, 2);
    // Queued after the action ended: a later click, not a repeated one; so is the key pressed
    // after that click's action.
    postClick(*acao);
    entregaOQueResta();
    EXPECT_EQ(execucoes, 3);
    postKey(*acao, Qt::Key_Space);
    entregaOQueResta();
    EXPECT_EQ(execucoes, 4);
    postClick(*outra);
    entregaOQueResta();
    EXPECT_EQ(execucoesOutra, 1);
}

TEST_F(AcaoDoUsuario, AFailedActionStillDropsWhatWasQueuedAndTheNextClickRuns) {
    QStringList erros;
    setExceptionHandler([&](const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    handler = [this] {
        postClick(*acao);
        throw AppError("falhou");
    };
    clickNow(*acao);
    entregaOQueResta();
    EXPECT_EQ(execucoes, 1);
    EXPECT_EQ(erros, QStringList({"falhou"}));
    handler = nullptr;
    clickNow(*acao);
    EXPECT_EQ(execucoes, 2);
}

// A box the action opens answers its own clicks and keys; the screen under it still drops its
// own, also once the box has closed and the action goes on.
TEST_F(AcaoDoUsuario, TheWindowsTheActionOpensTakeInput) {
    int resposta = -1;
    int cliquesNoDialogo = 0;
    handler = [&] {
        QDialog dialogo(tela.get());
        auto* ok = new QPushButton("OK", &dialogo);
        ok->setDefault(true);
        (new QHBoxLayout(&dialogo))->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialogo, [&] {
            ++cliquesNoDialogo;
            dialogo.accept();
        });
        QTimer::singleShot(0, &dialogo, [&] {
            postClick(*acao);
            postKey(*acao, Qt::Key_A, Qt::AltModifier);
            postClick(*ok);
        });
        resposta = dialogo.exec();
        postClick(*acao);
        QCoreApplication::processEvents();
    };
    clickNow(*acao);
    entregaOQueResta();
    EXPECT_EQ(resposta, QDialog::Accepted);
    EXPECT_EQ(cliquesNoDialogo, 1);
    EXPECT_EQ(execucoes, 1);

    // Enter in the box presses its default button.
    resposta = -1;
    handler = [&] {
        QDialog dialogo(tela.get());
        auto* ok = new QPushButton("OK", &dialogo);
        ok->setDefault(true);
        (new QHBoxLayout(&dialogo))->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
        QTimer::singleShot(0, &dialogo, [&] {
            dialogo.activateWindow();
            postKey(*ok, Qt::Key_Return);
        });
        QTimer::singleShot(5000, &dialogo, &QDialog::reject);
        resposta = dialogo.exec();
    };
    clickNow(*acao);
    entregaOQueResta();
    EXPECT_EQ(resposta, QDialog::Accepted);
    EXPECT_EQ(execucoes, 2);
}

TEST_F(AcaoDoUsuario, OtherWindowsTakeInputWhileTheActionRuns) {
    handler = [this] {
        postClick(*outraJanela);
        QCoreApplication::processEvents();
    };
    clickNow(*acao);
    EXPECT_EQ(cliquesOutraJanela, 1);
    EXPECT_EQ(execucoes, 1);
}

// An action that opens a second screen whose own action runs: when that one ends, the first
// screen is still busy and drops its clicks.
TEST_F(AcaoDoUsuario, AnInnerScreensActionEndingLeavesTheOuterScreenBusy) {
    int execucoesInternas = 0;
    handler = [&] {
        QDialog interna(tela.get());
        auto* botao = new QPushButton("Interna", &interna);
        (new QHBoxLayout(&interna))->addWidget(botao);
        onAction(botao, &QPushButton::clicked, &interna, [&] {
            ++execucoesInternas;
            postClick(*botao);
        });
        interna.show();
        clickNow(*botao);
        postClick(*acao);
        QCoreApplication::processEvents();
    };
    clickNow(*acao);
    entregaOQueResta();
    EXPECT_EQ(execucoesInternas, 1);
    EXPECT_EQ(execucoes, 1);
}

}  // namespace
