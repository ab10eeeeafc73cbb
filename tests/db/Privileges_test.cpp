// What the application's login role may do: work with every table, view, sequence and routine
// of the suite, except the few kept for the owner.
#include <gtest/gtest.h>

#include "db/DbTestSupport.h"

using namespace kavro::test::db;

namespace {

// Asks the server's catalogue, through the owner session, which rights the application's login
// role holds on the tables, views, sequences and routines of these schemas. Each test reads one
// row per object; those for relations and routines compare its qualified name with short lists of
// exceptions. An object added to one of the schemas is therefore checked without a change here,
// and fails if it is neither granted nor listed. The schema names are already quoted because arg()
// puts them straight into the IN clause.
const char* const kSchemas =
    "'kavro','kavro_ven','kavro_fin','kavro_fis','kavro_fro','kavro_mat','kavro_pcp','kavro_rh','kavro_nfe',"
    "'pkg_erro','pkg_kavro','pkg_entidade','pkg_romaneio','pkg_inconsistencia_contabil'";

// session_user remains the login role even if a SET ROLE is in force on this session.
QString loginRole() { return scalar(app("direitos"), "SELECT session_user").toString(); }

TEST(Privileges, EveryTableAndViewIsReadAndWrittenExceptTheOwnersOnes) {
    const QStringList ownerOnly = {"kavro.senha_role", "kavro.desafio_role", "kavro.kavro_session_dados", "kavro.clausula_in_dados",
                                   "kavro_fis.inconsistencia_contabilizacao_dados"};
    const QStringList readOnly = {"kavro.relogio_servidor", "kavro_ven.desfazer_roteirizados_teste"};
    QSqlQuery q = run(owner(), QString("SELECT n.nspname || '.' || c.relname, "
                                       "has_table_privilege(?, c.oid, 'SELECT'), "
                                       "has_table_privilege(?, c.oid, 'INSERT'), "
                                       "has_table_privilege(?, c.oid, 'UPDATE'), "
                                       "has_table_privilege(?, c.oid, 'DELETE') "
                                       "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE c.relkind IN ('r', 'v') AND n.nspname IN (%1)").arg(kSchemas),
                               {loginRole(), loginRole(), loginRole(), loginRole()});
    int tables = 0;
    while (q.next()) {
        ++tables;
        QString name = q.value(0).toString();
        // write needs all three rights, anyWrite just one. With INSERT alone granted, write is
        // false and anyWrite true, so the table fails in whichever of the three branches it lands.
        bool select = q.value(1).toBool(), write = q.value(2).toBool() && q.value(3).toBool() && q.value(4).toBool();
        bool anyWrite = q.value(2).toBool() || q.value(3).toBool() || q.value(4).toBool();
        if (ownerOnly.contains(name)) {
            EXPECT_FALSE(select || anyWrite) << name.toStdString();
        } else if (readOnly.contains(name)) {
            EXPECT_TRUE(select && !anyWrite) << name.toStdString();
        } else {
            EXPECT_TRUE(select && write) << name.toStdString();
        }
    }
    // Without a lower bound, a query that found no tables would pass with nothing checked.
    EXPECT_GT(tables, 60);
}

TEST(Privileges, EverySequenceGivesValues) {
    QSqlQuery q = run(owner(), QString("SELECT n.nspname || '.' || c.relname, has_sequence_privilege(?, c.oid, 'USAGE') "
                                       "FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "WHERE c.relkind = 'S' AND n.nspname IN (%1)").arg(kSchemas),
                      {loginRole()});
    int sequences = 0;
    while (q.next()) {
        ++sequences;
        EXPECT_TRUE(q.value(1).toBool()) << q.value(0).toString().toStdString();
    }
    // An exact count: adding or dropping a sequence in these schemas means changing this number.
    EXPECT_EQ(sequences, 12);
}

TEST(Privileges, EveryRoutineRunsExceptTheOwnersOnes) {
    const QStringList ownerOnly = {"kavro.define_senha_role", "kavro.define_deslocamento_relogio",
                                   "kavro.sessoes_vivas"};
    QSqlQuery q = run(owner(), QString("SELECT n.nspname || '.' || p.proname, has_function_privilege(?, p.oid, 'EXECUTE') "
                                       "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                       "WHERE n.nspname IN (%1)").arg(kSchemas),
                      {loginRole()});
    int routines = 0;
    while (q.next()) {
        ++routines;
        QString name = q.value(0).toString();
        // The name has no argument list, so overloads come as separate rows under one name, and an
        // entry in ownerOnly covers them all.
        EXPECT_EQ(q.value(1).toBool(), !ownerOnly.contains(name)) << name.toStdString();
    }
    EXPECT_GT(routines, 15);
}

}  // namespace
