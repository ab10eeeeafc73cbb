/*
 * Follows the shared frame dialogs from creation to release and checks where errors go in the
 * meantime. While F_Erro exists, an exception thrown in a guarded event reaches it through the
 * installed handler; once the dialogs are freed, the same handler falls back to a plain message
 * box.
 */
#include "frame/FrameDialogs.h"
#include "frame/TF_Erro.h"
#include "frame/TF_PesquisaGlobal.h"
#include "frame/TF_PesquisaGlobal2.h"
#include "frame/TF_PesquisaGlobal5.h"
#include "frame/TF_PesquisaGlobal5Report.h"
#include "platform/Errors.h"
#include "platform/HandlerGuard.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QToolButton>

using namespace kavro;
using namespace kavro::frame;

namespace {

class FrameDialogs : public test::DatabaseTest {
protected:
    // A test may have freed the dialogs already, so freeFrameDialogs has to bear a second call.
    // The handler is removed as well, since it is global and would otherwise act in later tests.
    void TearDown() override {
        freeFrameDialogs();
        platform::setExceptionHandler(nullptr);
        DatabaseTest::TearDown();
    }
    test::ScriptedDialogs dialogs;
};

TEST_F(FrameDialogs, CreatedAtLoadAndFreedAtExit) {
    createFrameDialogs();
    // A QPointer turns null when its object is destroyed, so these copies show that the dialogs
    // were really deleted and not just that the global pointers were reset.
    QPointer<QDialog> dialogsCreated[] = {F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
                                          F_PesquisaGlobal5Report, F_Erro};
    for (const auto& d : dialogsCreated) EXPECT_FALSE(d.isNull());
    freeFrameDialogs();
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_PesquisaGlobal5Report, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    for (const auto& d : dialogsCreated) EXPECT_TRUE(d.isNull());
}

TEST_F(FrameDialogs, AnErrorOfAScreenEventReachesTheExceptionDialog) {
    createFrameDialogs();
    installExceptionHandler();
    QString shown;
    dialogs.onModal([&](QDialog& d) {
        shown = d.findChild<QPlainTextEdit*>("Memo1")->toPlainText();
        return int(QDialog::Accepted);
    });
    QToolButton button;
    // onEvent guards the slot, so the exception goes to the installed handler instead of escaping
    // through Qt's signal call.
    platform::onEvent(&button, &QToolButton::clicked, &button, [](auto&&...) {
        platform::Query::execute("SELECT 1 FROM tabela_que_nao_existe");
    });
    button.click();
    EXPECT_EQ(dialogs.modalShown(), QStringList{"F_Erro"});
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_TRUE(F_Erro->mensagemTecnica().contains("tabela_que_nao_existe"));

    // A silent abort shows nothing.
    QToolButton quiet;
    platform::onEvent(&quiet, &QToolButton::clicked, &quiet, [](auto&&...) { Abort(); });
    quiet.click();
    EXPECT_EQ(dialogs.modalShown().size(), 1);
}

TEST_F(FrameDialogs, AfterExitAnErrorStillGetsAPlainBox) {
    createFrameDialogs();
    installExceptionHandler();
    freeFrameDialogs();
    platform::runGuarded([] { throw AppError("Falha depois do encerramento."); });
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Falha depois do encerramento."});
}

}  // namespace
