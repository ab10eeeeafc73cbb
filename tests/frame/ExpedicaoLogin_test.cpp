/*
 * Checks the login dialog against real database roles, by typing into its fields as a user would.
 * The suite creates a role of its own, check shows the dialog and makes the first try, and attempt
 * adds further tries while it stays open. A pair that matches sets Conectou and Current_User and
 * leaves a separate connection open. A refused pair gives a message, and the third refusal in one
 * showing closes the dialog as cancelled.
 */
#include "frame/TF_ExpedicaoLogin.h"
#include "support/DatabaseTest.h"
#include "support/LoginPassword.h"
#include "support/ScriptedDialogs.h"
#include "support/SecretRegistry.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <unistd.h>

using namespace kavro;
using frame::TF_ExpedicaoLogin;

namespace {

// A login role of this test program with a password of mixed case, dropped at the end. The
// server gets the password's SCRAM verifier, never the password.
class ExpedicaoLogin : public test::DatabaseTest {
protected:
    // The process id in the name keeps test programs running side by side apart. GoogleTest also
    // runs this for the derived parameterized suite, so the role is dropped and created again
    // under the same name; the DROP clears whatever an interrupted run left behind.
    static void SetUpTestSuite() {
        role() = QString("expedicao_teste_%1").arg(getpid());
        asOwner(QString("DROP ROLE IF EXISTS %1").arg(role()));
        asOwner(QString("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role(), test::scramSha256Verifier(kSenha)));
    }
    static void TearDownTestSuite() {
        // The role's connections are gone with the dialogs; only then can it be dropped.
        asOwner(QString("DROP ROLE IF EXISTS %1").arg(role()));
    }
    // Returns a reference so that the suite's set-up can assign the name. The derived suite shares
    // the same string.
    static QString& role() {
        static QString name;
        return name;
    }
    // The mixed case matters: the parameterized cases try the same password in lower case and
    // expect a refusal.
    static inline const QString kSenha = test::registerSecret("login: senha certa", "Carga#Segura9X");
    static inline const QString kErrada = test::registerSecret("login: senha errada", "outra-senha");

    // One more try of a pair on the open dialog, as the user makes it: a click into the user
    // field, the name typed over, Tab to the password, OK.
    static void attempt(TF_ExpedicaoLogin& d, const QString& user, const QString& password) {
        QTest::mouseClick(d.Usuario, Qt::LeftButton);
        // Selecting the old name makes the first key typed replace it; otherwise the new name
        // would be added to the previous one.
        d.Usuario->selectAll();
        QTest::keyClicks(d.Usuario, user);
        QTest::keyClick(d.Usuario, Qt::Key_Tab);
        // The password goes to Senha directly, so this confirms that Tab really leads there, as it
        // must for a user at the keyboard.
        EXPECT_TRUE(d.Senha->hasFocus());
        // Nothing is cleared first, because a refusal leaves the password field empty.
        QTest::keyClicks(d.Senha, password);
        d.B_OK->click();
    }

    // Shows the dialog, types user and password, and presses OK (or runs `finish`).
    void check(TF_ExpedicaoLogin& dialog, const QString& user, const QString& password,
               std::function<void(TF_ExpedicaoLogin&)> finish = {}) {
        // The answer is registered first and runs inside showModal below, so capturing the
        // parameters by reference is sound: they live until that call returns.
        dialogs.onModal([&](QDialog& d) {
            d.show();
            d.activateWindow();
            // Focus and key events depend on an active window, so the typing waits until the
            // dialog has become one.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            // Keeps the name the dialog proposed, which is cleared two lines on and could not be
            // checked afterwards.
            shownUser = dialog.Usuario->text();
            EXPECT_TRUE(dialog.Senha->hasFocus());
            dialog.Usuario->clear();
            QTest::keyClicks(dialog.Usuario, user);
            dialog.Senha->setFocus();
            QTest::keyClicks(dialog.Senha, password);
            // An empty std::function counts as false, so leaving the argument out means a plain OK
            // click. A finish that is given must itself bring the dialog to an end.
            if (finish)
                finish(dialog);
            else
                dialog.B_OK->click();
            return d.result();
        });
        platform::dialogs().showModal(dialog);
    }

    test::ScriptedDialogs dialogs;
    QString shownUser;
};

TEST_F(ExpedicaoLogin, RightPasswordWithCapitalsVerifiesThatUser) {
    TF_ExpedicaoLogin dialog;
    check(dialog, role(), kSenha);
    EXPECT_EQ(shownUser, test::TestDatabase::instance().env().user.toUpper());
    // The field holds upper case while Current_User has the role's name in lower case, as the
    // server stores it.
    EXPECT_EQ(dialog.Usuario->text(), role().toUpper());
    EXPECT_TRUE(dialog.Conectou);
    EXPECT_EQ(dialog.Current_User, role());
    // The user code is the role's oid in pg_roles, so the expected number is looked up and not
    // fixed in the test.
    EXPECT_EQ(dialog.Codigo_User, scalar("SELECT oid::integer FROM pg_roles WHERE rolname = :r", {{"r", role()}}).toInt());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialog.Database_Login().isOpen());
    // The check's connection is a session of its own, not the shared one.
    EXPECT_NE(platform::Query::scalar(dialog.Database_Login(), "SELECT pg_backend_pid()").toInt(),
              scalar("SELECT pg_backend_pid()").toInt());
}

TEST_F(ExpedicaoLogin, SessionUsersOwnPasswordFromThePassFile) {
    const std::optional<QString> password = test::loginPassword();
    // Stops here if no password was found, since the optional is dereferenced below.
    ASSERT_TRUE(password);
    TF_ExpedicaoLogin dialog;
    // Typed as the field shows it, in upper case: user names are matched whatever their case.
    check(dialog, test::TestDatabase::instance().env().user, *password);
    EXPECT_TRUE(dialog.Conectou);
    EXPECT_EQ(dialog.Current_User, test::TestDatabase::instance().env().user);
}

// The name becomes the last part of the test's name, so it has to be unique among the cases and
// made of letters and digits.
struct WrongCase {
    const char* name;
    QString password;
};

class ExpedicaoLoginWrong : public ExpedicaoLogin, public ::testing::WithParamInterface<WrongCase> {};

TEST_P(ExpedicaoLoginWrong, IsRefusedAndTheDialogStaysForAnotherTry) {
    TF_ExpedicaoLogin dialog;
    bool visibleAfterRefusal = false, senhaFocused = false;
    // The state after the refusal is recorded while the dialog is still open, because Escape then
    // closes it and the visibility and focus would be lost.
    check(dialog, role(), GetParam().password, [&](TF_ExpedicaoLogin& d) {
        d.B_OK->click();
        visibleAfterRefusal = d.isVisible();
        senhaFocused = d.Senha->hasFocus() && d.Senha->text().isEmpty();
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_TRUE(visibleAfterRefusal);
    EXPECT_TRUE(senhaFocused);
    // An exact list, so a second message for the same refusal would also fail the test.
    EXPECT_EQ(dialogs.messageTexts(), QStringList{"Senha e usuário não combinam !"});
    EXPECT_EQ(dialogs.messages().first().kind, platform::MessageKind::Error);
    EXPECT_FALSE(dialog.Conectou);
    EXPECT_TRUE(dialog.Current_User.isEmpty());
    EXPECT_FALSE(dialog.isVisible());
}

// The wrong, lower-cased and empty passwords must all give the same message, so the text does not
// tell which part of the pair failed.
INSTANTIATE_TEST_SUITE_P(Passwords, ExpedicaoLoginWrong,
                         ::testing::Values(WrongCase{"Wrong", test::registerSecret("login: senha errada", "outra-senha")},
                                           WrongCase{"LowerCased", test::registerSecret("login: senha em minusculas", "carga#segura9x")},
                                           WrongCase{"Empty", ""}),
                         [](const ::testing::TestParamInfo<WrongCase>& info) { return std::string(info.param.name); });

// Tab out of a filled password field is enough to run the check; OK is not pressed here.
TEST_F(ExpedicaoLogin, LeavingThePasswordFieldWithTextRunsTheCheck) {
    TF_ExpedicaoLogin dialog;
    check(dialog, role(), kSenha, [](TF_ExpedicaoLogin& d) { QTest::keyClick(d.Senha, Qt::Key_Tab); });
    EXPECT_TRUE(dialog.Conectou);
    EXPECT_EQ(dialog.Current_User, role());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ExpedicaoLogin, TheThirdWrongPairClosesTheDialogAsCancelled) {
    TF_ExpedicaoLogin dialog;
    QList<bool> visibleAfter;
    check(dialog, role(), kErrada, [&](TF_ExpedicaoLogin& d) {
        d.B_OK->click();
        visibleAfter << d.isVisible();
        attempt(d, role(), kErrada);
        visibleAfter << d.isVisible();
        attempt(d, role(), kErrada);
        visibleAfter << d.isVisible();
    });
    // One entry per refusal: the dialog stays after the first and the second and is gone after the
    // third.
    EXPECT_EQ(visibleAfter, (QList<bool>{true, true, false}));
    EXPECT_EQ(dialogs.messageTexts(), QStringList(3, "Senha e usuário não combinam !"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.Conectou);
    EXPECT_TRUE(dialog.Current_User.isEmpty());
    EXPECT_FALSE(dialog.Database_Login().isOpen());
}

// The limit counts refusals, not tries: two failures followed by the right pair still end as
// accepted, with two messages.
TEST_F(ExpedicaoLogin, TheRightPairAtTheLastTryStillVerifies) {
    TF_ExpedicaoLogin dialog;
    check(dialog, role(), kErrada, [&](TF_ExpedicaoLogin& d) {
        d.B_OK->click();
        attempt(d, role(), kErrada);
        attempt(d, role(), kSenha);
    });
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Conectou);
    EXPECT_EQ(dialog.Current_User, role());
}

// The session's user fails, a supervisor then confirms with their own login in the same dialog.
TEST_F(ExpedicaoLogin, ASupervisorConfirmsAfterTheSessionsUserFailed) {
    TF_ExpedicaoLogin dialog;
    check(dialog, test::TestDatabase::instance().env().user, kErrada, [&](TF_ExpedicaoLogin& d) {
        d.B_OK->click();
        attempt(d, role(), kSenha);
    });
    // The one message belongs to the session user's failure, and Current_User then names the role
    // that confirmed.
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialog.Conectou);
    EXPECT_EQ(dialog.Current_User, role());
}

// The same dialog object is shown twice with two refusals each time, which gives the four
// messages. If the count carried over, the first refusal of the second showing would be the third
// in all and would close the dialog.
TEST_F(ExpedicaoLogin, EachShowingHasItsOwnThreeTries) {
    TF_ExpedicaoLogin dialog;
    check(dialog, role(), kErrada, [&](TF_ExpedicaoLogin& d) {
        d.B_OK->click();
        attempt(d, role(), kErrada);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    bool visibleAfterTwo = false;
    check(dialog, role(), kErrada, [&](TF_ExpedicaoLogin& d) {
        d.B_OK->click();
        attempt(d, role(), kErrada);
        visibleAfterTwo = d.isVisible();
        attempt(d, role(), kSenha);
    });
    EXPECT_TRUE(visibleAfterTwo);
    EXPECT_EQ(dialogs.messages().size(), 4);
    EXPECT_TRUE(dialog.Conectou);
}

// The right password has been typed, yet cancelling must leave no verified user and no open
// connection.
TEST_F(ExpedicaoLogin, CancelLeavesTheCheckUndone) {
    TF_ExpedicaoLogin dialog;
    check(dialog, role(), kSenha, [](TF_ExpedicaoLogin& d) { d.B_Cancela->click(); });
    EXPECT_FALSE(dialog.Conectou);
    EXPECT_TRUE(dialog.Current_User.isEmpty());
    EXPECT_FALSE(dialog.Database_Login().isOpen());
}

}  // namespace
