// A claim held by one database session and seen by the others: refused elsewhere while held,
// given back when it ends however it ends (an exception, a failed transaction, a session that
// is gone), granted again to the session that holds it, and never a transaction left open.
#include "platform/Query.h"
#include "platform/Session.h"
#include "platform/SessionClaim.h"
#include "support/ConnectionLoss.h"
#include "support/DatabaseTest.h"

#include <QSqlQuery>
#include <optional>
#include <stdexcept>

using namespace kavro;
using namespace kavro::platform;

namespace {

const QString kTrabalho = "kavro.teste.reserva/4/600";

class SessionClaimTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        outra = test::TestDatabase::instance().openSession("reserva_outra_sessao");
    }
    void TearDown() override {
        if (Session::inTransaction()) Session::rollback();
        DatabaseTest::TearDown();
    }

    // Whether another session could claim the work now (it gives it back at once).
    bool livreParaOutraSessao(const QString& nome = kTrabalho) {
        const SessionClaim tentativa(nome, outra);
        return tentativa.held();
    }

    QSqlDatabase outra;
};

TEST_F(SessionClaimTest, AnotherSessionIsRefusedWhileItIsHeldAndGetsItAfter) {
    {
        const SessionClaim reserva(kTrabalho);
        ASSERT_TRUE(reserva.held());
        EXPECT_FALSE(Session::inTransaction());
        EXPECT_FALSE(livreParaOutraSessao());
        EXPECT_TRUE(livreParaOutraSessao("kavro.teste.reserva/4/601"));
        EXPECT_TRUE(livreParaOutraSessao("kavro.teste.reserva/5/600"));
    }
    EXPECT_TRUE(livreParaOutraSessao());
    // And the other way round: the first session is refused while the other holds it.
    std::optional<SessionClaim> daOutra;
    daOutra.emplace(kTrabalho, outra);
    ASSERT_TRUE(daOutra->held());
    EXPECT_FALSE(SessionClaim(kTrabalho).held());
    daOutra.reset();
    EXPECT_TRUE(SessionClaim(kTrabalho).held());
}

TEST_F(SessionClaimTest, AnExceptionThatUnwindsGivesItBack) {
    try {
        const SessionClaim reserva(kTrabalho);
        ASSERT_TRUE(reserva.held());
        throw std::runtime_error("falha no meio do trabalho");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(livreParaOutraSessao());
}

TEST_F(SessionClaimTest, TheHoldingSessionGetsItAgainAndEachClaimGivesBackItsOwn) {
    std::optional<SessionClaim> externa;
    externa.emplace(kTrabalho);
    {
        const SessionClaim interna(kTrabalho);
        EXPECT_TRUE(interna.held());
    }
    EXPECT_FALSE(livreParaOutraSessao());
    externa.reset();
    EXPECT_TRUE(livreParaOutraSessao());
}

// A refused claim gives back nothing: the holder keeps it.
TEST_F(SessionClaimTest, ARefusedClaimLeavesTheHolderAlone) {
    std::optional<SessionClaim> daOutra;
    daOutra.emplace(kTrabalho, outra);
    { const SessionClaim recusada(kTrabalho); }
    { const SessionClaim recusada(kTrabalho); }
    EXPECT_FALSE(SessionClaim(kTrabalho).held());
    daOutra.reset();
}

// A claim taken inside a transaction belongs to the session: the transaction's rollback does
// not end it, the claim's end does.
TEST_F(SessionClaimTest, ATransactionsRollbackDoesNotEndIt) {
    Session::begin();
    std::optional<SessionClaim> reserva;
    reserva.emplace(kTrabalho);
    ASSERT_TRUE(reserva->held());
    Session::rollback();
    EXPECT_FALSE(livreParaOutraSessao());
    reserva.reset();
    EXPECT_TRUE(livreParaOutraSessao());
}

// A session whose transaction failed runs nothing until the transaction ends, the claim's give
// back included: the session's next claim gives it back first.
TEST_F(SessionClaimTest, AClaimThatEndsInAFailedTransactionIsGivenBackByTheNextClaim) {
    Session::begin();
    {
        const SessionClaim reserva(kTrabalho);
        ASSERT_TRUE(reserva.held());
        QSqlQuery quebra(db);
        ASSERT_FALSE(quebra.exec("SELECT 1 / 0"));
    }
    Session::rollback();
    EXPECT_FALSE(livreParaOutraSessao());
    EXPECT_TRUE(SessionClaim("kavro.teste.reserva/outro").held());
    EXPECT_TRUE(livreParaOutraSessao());
}

// The server ends a session's claims with the session: a workstation whose connection drops
// leaves nothing claimed, and the claim's own end on the broken connection raises nothing.
TEST_F(SessionClaimTest, ASessionThatIsGoneLeavesNothingClaimed) {
    QSqlDatabase caida = test::TestDatabase::instance().openSession("reserva_sessao_que_cai");
    {
        const SessionClaim reserva(kTrabalho, caida);
        ASSERT_TRUE(reserva.held());
        EXPECT_FALSE(livreParaOutraSessao());
        test::endServerSession(caida);
        EXPECT_TRUE(livreParaOutraSessao());
    }
    caida.close();
    EXPECT_TRUE(livreParaOutraSessao());
}

// Every workstation, whatever version it runs, must know a name by the same key, or two of them
// would not see each other's claims: the key is the first eight bytes of the name's SHA-256 in
// UTF-8, read as a signed big-endian number.
TEST_F(SessionClaimTest, TheKeyOfANameIsTheSameEverywhere) {
    EXPECT_EQ(SessionClaim::key("kavro.teste.reserva/4/600"), Q_INT64_C(3925086979370866034));
    EXPECT_EQ(SessionClaim::key("Romaneio é ação"), Q_INT64_C(-8670585066540724715));
    EXPECT_NE(SessionClaim::key("kavro.teste.reserva/4/600"), SessionClaim::key("kavro.teste.reserva/46/00"));
}

}  // namespace
