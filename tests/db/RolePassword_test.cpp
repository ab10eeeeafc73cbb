// kavro.habilita_role: the application role is enabled only by a session that answers its own
// one-time challenge with the right password. The password never reaches the server: only a
// salted verifier (stored by the owner, read by the owner only) and the one-time answers do.
#include <gtest/gtest.h>

#include "db/DbTestSupport.h"
#include "platform/Errors.h"
#include "platform/RolePasswordProof.h"
#include "support/LoginPassword.h"
#include "support/SecretRegistry.h"

using namespace kavro::test::db;
using kavro::platform::rolePasswordProof;
using kavro::platform::rolePasswordVerifier;

namespace {

// Plays the client's side of the role challenge against the server. pedeDesafio fetches a salt, an
// iteration count and a challenge, resposta turns them and a password into the proof, and
// kavro.habilita_role enables the role or raises the refusal text. The verifier of the right
// password is stored through the owner session before the tests run, and TearDown closes the
// sessions so that no enabled role or pending challenge passes to the next test. A challenge
// belongs to the session that asked for it and serves one attempt, so the tests vary who answers,
// when and with what.
const QString kSenha = kavro::test::registerSecret("papel: senha certa", "Papel-Teste-7Q");
const QString kRecusa = "senha inválida para o papel KAVRO_USER";

// Holds decoded bytes, not hexadecimal text: sal and iteracoes go into the verifier, desafio into
// the proof made from it.
struct Desafio {
    QByteArray sal;
    int iteracoes = 0;
    QByteArray desafio;
};

// Calling this has an effect on the server: the new challenge replaces the session's earlier one.
// The server sends salt and challenge as hexadecimal text, decoded here because the proof is
// computed on bytes.
Desafio pedeDesafio(QSqlDatabase s, const QString& role = "KAVRO_USER") {
    QSqlQuery q = run(s, "SELECT sal, iteracoes, desafio FROM kavro.desafio_role(?)", {role});
    if (!q.next()) throw std::runtime_error("no challenge");
    return {QByteArray::fromHex(q.value(0).toByteArray()), q.value(1).toInt(), QByteArray::fromHex(q.value(2).toByteArray())};
}

// Works in two steps: password, salt and iterations give the verifier, then verifier and challenge
// give the proof, which travels as hexadecimal text. The same password thus gives a different
// answer for another challenge.
QString resposta(const QString& senha, const Desafio& d) {
    return QString::fromLatin1(rolePasswordProof(rolePasswordVerifier(senha, d.sal, d.iteracoes), d.desafio).toHex());
}

QString currentUser(QSqlDatabase s) { return scalar(s, "SELECT current_user").toString(); }

// The answer is refused with the role's message, shows nothing of what was sent, and leaves the
// session's user as it was.
void expectRefused(QSqlDatabase s, const QVariant& answer, const QString& message = kRecusa) {
    const QString before = currentUser(s);
    const QString error = errorOf(s, "SELECT kavro.habilita_role(?, ?)", {"KAVRO_USER", answer});
    EXPECT_TRUE(error.contains(message)) << error.toStdString();
    // Every text contains the empty string, so for an empty or null answer the check below would
    // fail without anything having been shown.
    if (!answer.toString().isEmpty()) {
        EXPECT_FALSE(error.contains(answer.toString())) << error.toStdString();
    }
    EXPECT_EQ(currentUser(s), before);
}

class RolePassword : public ::testing::Test {
protected:
    // Runs once for each suite, including the parameterised ones derived from this fixture.
    static void SetUpTestSuite() { kavro::test::storeRolePassword(owner(), kSenha); }
    void TearDown() override {
        // A test may have opened just one of the two sessions, or neither. The handles local to
        // the test body are gone by now, as removing a connection requires.
        for (const char* name : {"papel", "papel_outra"})
            if (QSqlDatabase::contains(name)) closeSession(name);
    }
};

TEST_F(RolePassword, RightAnswerEnablesTheRoleForTheSession) {
    QSqlDatabase s = app("papel");
    const QString login = scalar(s, "SELECT session_user").toString();
    run(s, "SELECT kavro.habilita_role(?, ?)", {"KAVRO_USER", resposta(kSenha, pedeDesafio(s))});
    // This is a separate statement, so a role set just for the transaction of the call above would
    // already be gone.
    EXPECT_EQ(currentUser(s), "kavro_user");
    EXPECT_EQ(scalar(s, "SELECT session_user").toString(), login);
    // The role stays enabled for later statements and transactions of the session.
    ASSERT_TRUE(s.transaction());
    EXPECT_EQ(currentUser(s), "kavro_user");
    ASSERT_TRUE(s.commit());
}

TEST_F(RolePassword, TheLibrarysClientStepsEnableTheRoleOnlyWithTheRightPassword) {
    QSqlDatabase s = app("papel");
    // Differs from the right password only in the case of its last letter.
    const QString wrong = kavro::test::registerSecret("papel: senha errada", "Papel-Teste-7q");
    try {
        kavro::platform::enableRoleWithPassword(s, "kavro_user", wrong);
        // If no exception came, the catch block would be skipped and the test would go on as if
        // the password had been refused.
        FAIL() << "a wrong role password was accepted";
    } catch (const kavro::DbError& e) {
        EXPECT_TRUE(e.message().contains(kRecusa)) << e.message().toStdString();
    }
    EXPECT_NE(currentUser(s), "kavro_user");
    // Same session as the refused attempt: one wrong password must not keep the right one from
    // working afterwards.
    kavro::platform::enableRoleWithPassword(s, "kavro_user", kSenha);
    EXPECT_EQ(currentUser(s), "kavro_user");
}

// Each case gets a fresh challenge and sends a wrong answer to it.
struct WrongAnswer {
    const char* name;
    // A function and not a ready value, because the answer depends on a challenge that is issued
    // only when the test runs. It returns a QVariant so that a case can also send a null text.
    std::function<QVariant(const Desafio&)> answer;
};

class RolePasswordWrong : public RolePassword, public ::testing::WithParamInterface<WrongAnswer> {};

TEST_P(RolePasswordWrong, IsRefusedWithTheSameMessage) {
    QSqlDatabase s = app("papel");
    expectRefused(s, GetParam().answer(pedeDesafio(s)));
    // The refusal reaches the user as the role's message.
    pedeDesafio(s);
    EXPECT_EQ(scalar(s, "SELECT pkg_erro.mensagem_erro(?)",
                     {errorOf(s, "SELECT kavro.habilita_role('kavro_user', repeat('0', 64))")}).toString(),
              kRecusa);
}

// Some cases are proofs made from a wrong password, others are no proof at all. Sending the
// verifier itself must fail too, since it does not depend on the challenge. Cutting the answer to
// 62 characters leaves 31 whole bytes, so it is still valid hexadecimal and just its length is
// wrong. The case names become part of the test names and must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, RolePasswordWrong,
    ::testing::Values(
        WrongAnswer{"WrongPassword",
                    [](const Desafio& d) { return resposta(kavro::test::registerSecret("papel: outra senha", "senha-errada-secreta"), d); }},
        WrongAnswer{"PasswordInOtherCase", [](const Desafio& d) { return resposta(kSenha.toLower(), d); }},
        WrongAnswer{"EmptyPassword", [](const Desafio& d) { return resposta("", d); }},
        WrongAnswer{"VerifierInsteadOfAnAnswer",
                    [](const Desafio& d) { return QString::fromLatin1(rolePasswordVerifier(kSenha, d.sal, d.iteracoes).toHex()); }},
        WrongAnswer{"EmptyText", [](const Desafio&) { return QVariant(""); }},
        WrongAnswer{"Null", [](const Desafio&) { return QVariant(QString()); }},
        WrongAnswer{"NotHexadecimal", [](const Desafio&) { return QVariant(QString(64, 'z')); }},
        WrongAnswer{"RightAnswerCutShort", [](const Desafio& d) { return resposta(kSenha, d).left(62); }}),
    [](const ::testing::TestParamInfo<WrongAnswer>& info) { return std::string(info.param.name); });

TEST_F(RolePassword, AnAnswerIsGoodOnce) {
    QSqlDatabase s = app("papel");
    const QString answer = resposta(kSenha, pedeDesafio(s));
    run(s, "SELECT kavro.habilita_role(?, ?)", {"KAVRO_USER", answer});
    // Back to the login user, so that accepting the answer a second time would show as a change of
    // current_user.
    run(s, "RESET ROLE");
    expectRefused(s, answer);
}

TEST_F(RolePassword, AWrongAnswerUsesTheChallengeUp) {
    QSqlDatabase s = app("papel");
    const Desafio d = pedeDesafio(s);
    expectRefused(s, resposta("outra", d));
    // Its statement was undone, the challenge's use was not: the right answer comes too late.
    expectRefused(s, resposta(kSenha, d));
    // The same password works with a new challenge, so the refusal before it was due to the spent
    // challenge and not to a lock on the role.
    run(s, "SELECT kavro.habilita_role(?, ?)", {"KAVRO_USER", resposta(kSenha, pedeDesafio(s))});
    EXPECT_EQ(currentUser(s), "kavro_user");
}

TEST_F(RolePassword, AWrongAnswerInsideATransactionStillUsesTheChallengeUp) {
    QSqlDatabase s = app("papel");
    const Desafio d = pedeDesafio(s);
    ASSERT_TRUE(s.transaction());
    // expectRefused cannot be used here: it reads current_user after the error, and PostgreSQL
    // rejects further statements in a failed transaction until it is rolled back.
    errorOf(s, "SELECT kavro.habilita_role(?, ?)", {"KAVRO_USER", resposta("outra", d)});
    // A rollback undoes changes to table rows, so the use of the challenge must be recorded where
    // it survives one. In PostgreSQL the advance of a sequence does.
    ASSERT_TRUE(s.rollback());
    expectRefused(s, resposta(kSenha, d));
}

TEST_F(RolePassword, OnlyTheLatestChallengeOfTheSessionCounts) {
    QSqlDatabase s = app("papel");
    const Desafio first = pedeDesafio(s);
    const Desafio second = pedeDesafio(s);
    EXPECT_NE(first.desafio, second.desafio);
    EXPECT_EQ(first.desafio.size(), 32);
    // The first challenge was never answered; asking for the second is enough to make it void.
    expectRefused(s, resposta(kSenha, first));
}

TEST_F(RolePassword, AnotherSessionsChallengeIsOfNoUse) {
    QSqlDatabase s = app("papel");
    QSqlDatabase other = app("papel_outra");
    const Desafio d = pedeDesafio(s);
    // The answer is right for s, but other has no challenge of its own to match it.
    expectRefused(other, resposta(kSenha, d));
    // The other session's attempt left this session's challenge alone.
    run(s, "SELECT kavro.habilita_role(?, ?)", {"KAVRO_USER", resposta(kSenha, d)});
    EXPECT_EQ(currentUser(s), "kavro_user");
}

TEST_F(RolePassword, AnExpiredChallengeIsRefused) {
    QSqlDatabase s = app("papel");
    const Desafio d = pedeDesafio(s);
    // Moves the expiry into the past instead of waiting for it. The column holds bytes, so the
    // decoded challenge is bound and not its hexadecimal form; if no row matched, the answer would
    // be accepted and the next check would fail.
    run(owner(), "UPDATE kavro.desafio_role SET expira = clock_timestamp() - interval '1 second' WHERE desafio = ?",
        {d.desafio});
    expectRefused(s, resposta(kSenha, d));
}

TEST_F(RolePassword, AnswersWithoutAChallengeAreRefused) {
    expectRefused(app("papel"), QString(64, '0'));
}

TEST_F(RolePassword, RolesWithoutAStoredPasswordAreNeverEnabled) {
    QSqlDatabase s = app("papel");
    // The challenge looks like any other, so it tells nothing about the role.
    const Desafio d = pedeDesafio(s, "kavro_owner");
    EXPECT_EQ(d.sal.size(), 16);
    EXPECT_EQ(d.iteracoes, kavro::platform::kRolePasswordIterations);
    // Uses the password stored for KAVRO_USER, which must open no other role.
    const QString error = errorOf(s, "SELECT kavro.habilita_role(?, ?)", {"kavro_owner", resposta(kSenha, d)});
    EXPECT_TRUE(error.contains("senha inválida para o papel KAVRO_OWNER")) << error.toStdString();
    EXPECT_NE(currentUser(s), "kavro_owner");
}

TEST_F(RolePassword, TheServerKeepsOnlyTheVerifierComputedByTheClient) {
    QSqlQuery q = run(owner(), "SELECT sal, iteracoes, verificador FROM kavro.senha_role WHERE role = 'kavro_user'");
    ASSERT_TRUE(q.next());
    const QByteArray salt = q.value(0).toByteArray(), verifier = q.value(2).toByteArray();
    EXPECT_EQ(salt.size(), 16);
    // Computed again from the salt and iteration count found in the table, so it also proves that
    // the stored parameters are the ones the verifier was made with. These columns are read as
    // bytes, without the decoding that pedeDesafio needs.
    EXPECT_EQ(verifier, rolePasswordVerifier(kSenha, salt, q.value(1).toInt()));
    EXPECT_FALSE(verifier.contains(kSenha.toUtf8()));
}

TEST_F(RolePassword, OnlyTheOwnerReadsVerifiersAndChallengesOrSetsThePassword) {
    QSqlDatabase s = app("papel");
    pedeDesafio(s);
    // The values for define_senha_role are well formed, so that the missing right, and not a bad
    // argument, is what refuses the call.
    for (const char* sql : {"SELECT * FROM kavro.senha_role", "SELECT * FROM kavro.desafio_role",
                            "SELECT kavro.define_senha_role(repeat('0', 32), 100000, repeat('0', 64))"})
        EXPECT_TRUE(errorOf(s, sql).contains("permission denied")) << sql;
    // Nor can the session move the counter of its own challenge.
    const QString counter = scalar(s, "SELECT c.oid::regclass::text FROM pg_class c "
                                      "WHERE c.relname LIKE 'kavro_desafio_%' AND c.relnamespace = pg_my_temp_schema()")
                                .toString();
    // With an empty name the two calls below would fail for the wrong reason.
    ASSERT_FALSE(counter.isEmpty());
    // Both calls are tried because the rights differ: USAGE on a sequence permits nextval but not
    // setval.
    EXPECT_TRUE(errorOf(s, "SELECT setval(?::regclass, 1, false)", {counter}).contains("permission denied"));
    EXPECT_TRUE(errorOf(s, "SELECT nextval(?::regclass)", {counter}).contains("permission denied"));
}

struct BadVerifier {
    const char* name;
    QString sal;
    int iteracoes;
    QString verificador;
    // A piece of the expected error text, which separates a missing verifier from a malformed
    // value.
    const char* message;
};

class RolePasswordStore : public RolePassword, public ::testing::WithParamInterface<BadVerifier> {};

TEST_P(RolePasswordStore, RefusesWhatIsNoVerifier) {
    const BadVerifier& c = GetParam();
    const QString error = errorOf(owner(), "SELECT kavro.define_senha_role(?, ?, ?)", {c.sal, c.iteracoes, c.verificador});
    EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
    // The stored password is untouched.
    QSqlDatabase s = app("papel");
    // run throws on an error, so getting past this line proves that the old password still works.
    run(s, "SELECT kavro.habilita_role(?, ?)", {"KAVRO_USER", resposta(kSenha, pedeDesafio(s))});
}

// The malformed cases break one rule at a time: 30 hexadecimal digits make a salt of 15 bytes
// instead of 16, and 999 iterations are too few although salt and verifier have the right form.
INSTANTIATE_TEST_SUITE_P(
    Values, RolePasswordStore,
    ::testing::Values(BadVerifier{"Empty", QString(32, 'a'), 100000, "", "não informada"},
                      BadVerifier{"Null", QString(32, 'a'), 100000, QString(), "não informada"},
                      BadVerifier{"NotHexadecimal", QString(32, 'a'), 100000, "senha-em-claro", "inválido"},
                      BadVerifier{"ShortSalt", QString(30, 'a'), 100000, QString(64, 'b'), "inválido"},
                      BadVerifier{"FewIterations", QString(32, 'a'), 999, QString(64, 'b'), "inválido"}),
    [](const ::testing::TestParamInfo<BadVerifier>& info) { return std::string(info.param.name); });

}  // namespace
