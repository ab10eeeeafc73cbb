// The key sequences: every read gives a number never given before, above the demo data's keys.
#include <gtest/gtest.h>

#include "db/DbTestSupport.h"

using namespace kavro::test::db;

namespace {

// The names are in upper case but reach nextval as unquoted identifiers inside a text, which
// PostgreSQL folds to lower case, so they find sequences created without quotes. A name added here
// gets the whole check below.
const char* const kSequences[] = {
    "KAVRO_VEN.SQ_PEDIDO_INTEGRACAO",      "KAVRO_VEN.SQ_CLIENTE_INTEGRACAO",
    "KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR",   "KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR_PEDIDO",
    "KAVRO_VEN.SQ_RETORNO_ROTEIRIZADOR_INCON", "KAVRO_VEN.SQ_ROMANEIO",
    "KAVRO_FIN.SQ_CIDADE",                 "KAVRO_FIN.SQ_OCORRENCIA_CLIENTE",
    "KAVRO_FIN.SQ_HISTORICO_BLOQUEIO_CLIENTE", "KAVRO_FRO.SQ_LANCAMENTO_DESPESA",
    "KAVRO_FRO.SQ_ITEM_LANCAMENTO_DESPESA", "KAVRO_MAT.SQ_INTEGRACAO_LOG",
};

// Each call uses up a number for good, so it can't serve to peek at the current value.
qint64 next(QSqlDatabase s, const QString& sequence) {
    return scalar(s, "SELECT nextval(?) SEQUENCIAL", {sequence}).toLongLong();
}

TEST(Sequences, EveryReadIsNewAndAboveTheDemoKeys) {
    QSqlDatabase s = app("sequencias");
    for (const char* name : kSequences) {
        qint64 first = next(s, name);
        qint64 second = next(s, name);
        // A lower bound and not an exact number, because earlier reads may already have moved the
        // sequence on.
        EXPECT_GE(first, 100000) << name;
        EXPECT_GT(second, first) << name;
        // Written as the plug-in writes it inside an INSERT: schema.seq unquoted.
        qint64 third = scalar(s, QString("SELECT nextval('%1')").arg(QString(name).toLower())).toLongLong();
        // Being above the second value shows that the lower-case name in the statement and the
        // bound upper-case name reach the same sequence.
        EXPECT_GT(third, second) << name;
    }
}

TEST(Sequences, OtherSessionsAndRollbacksNeverGetAValueBack) {
    QSqlDatabase a = app("sequencias_a");
    QSqlDatabase b = app("sequencias_b");
    ASSERT_TRUE(a.transaction());
    qint64 inRolledBack = next(a, "KAVRO_VEN.SQ_ROMANEIO");
    ASSERT_TRUE(a.rollback());
    qint64 other = next(b, "KAVRO_VEN.SQ_ROMANEIO");
    qint64 after = next(a, "KAVRO_VEN.SQ_ROMANEIO");
    EXPECT_GT(other, inRolledBack);
    // This also needs a sequence that hands no block of numbers to a session in advance. With a
    // cache of 20, session a could hold 1 to 20 and b 21 to 40, and a's next read would give 2
    // after b's 21.
    EXPECT_GT(after, other);
}

TEST(Sequences, MissingSequenceRaisesAnError) {
    QString error = errorOf(app("sequencias"), "SELECT nextval(?)", {"KAVRO_VEN.SQ_NAO_EXISTE"});
    EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
}

}  // namespace
