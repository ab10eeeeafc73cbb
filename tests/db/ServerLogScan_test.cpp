// scripts/scan-secrets: counts every password and stored credential in the server log (and in
// captured output) without ever printing one, and fails the run on any hit.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// The four values differ from each other, so a count under one label can't come from another
// secret. The test password holds single quotes because its form inside an SQL literal, with the
// quotes doubled, is not the same text.
const QString kRolePassword = "PAUMT1UUPKU4GVBR2S7";
const QString kLoginPassword = "LoginDoScan4kQ9";
const QString kTestPassword = "Senha'Com'Aspas9";
const QString kCredential = "token-de-servico-scan";

// Builds one log entry with time, process number, user@database and level. An empty `who` drops
// the whole user@database part, whatever `database` says. A text with a line break followed by a
// tab gives an entry that goes on over a second line.
QString entry(const QString& who, const QString& text, const QString& database = "t_scan") {
    return "2026-12-17 08:29:00.123 UTC [4242] " + (who.isEmpty() ? QString() : who + "@" + database + " ") + "LOG:  " +
           text + "\n";
}

struct Scan {
    int exitCode = -1;
    QString output;
};

class ServerLogScan : public ::testing::Test {
protected:
    // Lays out the two files the scan reads its secrets from. The first has PostgreSQL's
    // password-file form, host:port:database:user:password, and its user name comes back in the
    // label of the login password. The second has one secret a line, label and value split by
    // tabs, with an optional third column for the kind; "credencial" there changes which entries
    // count.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        write("app.pgpass", "*:*:*:kavro_app_scan:" + kLoginPassword + "\n");
        QDir(dir.path()).mkdir("segredos");
        write("segredos/programa.tsv", "senha com aspas\t" + kTestPassword + "\ntoken guardado\t" + kCredential + "\tcredencial\n");
    }

    // Opening for writing empties the file first, so a test can replace what SetUp wrote by using
    // the same name. A failed assertion leaves only this helper; the test goes on.
    void write(const QString& name, const QString& text) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    // Writes `log` as the server log, replacing that of an earlier call, runs the script and
    // returns its exit code with both output streams joined. The role password goes in through the
    // environment and the others through files, so none of them is on the command line. `extra`
    // follows the fixed arguments and may hold options or names of captured files.
    Scan scan(const QString& log, const QStringList& extra = {}) {
        write("server.log", log);
        QProcess p;
        // Starts from the test's own environment so that the script still has the search path for
        // the tools it calls.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KAVRO_ROLE_PASSWORD", kRolePassword);
        env.insert("KAVRO_PGPASSFILE", dir.filePath("app.pgpass"));
        env.insert("KAVRO_SERVER_LOG", dir.filePath("server.log"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KAVRO_SOURCE_DIR) + "/scripts/scan-secrets",
                QStringList{"--secrets-dir", dir.filePath("segredos")} + extra);
        EXPECT_TRUE(p.waitForFinished(60000));
        Scan result{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
        // Every scan made through this helper is checked this way, passing or failing, error
        // output included. The message leaves the value out, so a failure here does not print the
        // secret a second time.
        for (const QString& secret : {kRolePassword, kLoginPassword, kTestPassword, kCredential})
            EXPECT_FALSE(result.output.contains(secret)) << "the scan printed a secret";
        return result;
    }

    // The count printed in front of the line that names `label`.
    static int hits(const Scan& s, const QString& label) {
        // Takes the first line that contains the label and reads the text before its first blank:
        // "  2 programa: token guardado" gives 2. A label must therefore not occur in an earlier
        // line of the output.
        for (const QString& line : s.output.split('\n'))
            if (line.contains(label)) return line.trimmed().section(' ', 0, 0).toInt();
        // A missing line fails the test by itself, and -1 matches no expected count, so it can't
        // pass for zero hits.
        ADD_FAILURE() << "no line for " << label.toStdString() << " in:\n" << s.output.toStdString();
        return -1;
    }

    QTemporaryDir dir;
};

TEST_F(ServerLogScan, ACleanLogPasses) {
    // The statement calls the role routine with an argument that is not the password, so the call
    // alone must not count. A passing scan still prints a line with 0 for each secret; otherwise
    // hits() would fail.
    const Scan s = scan(entry("kavro_app_scan", "statement: SELECT kavro.habilita_role('kavro_user', 'ab12')") +
                        entry("", "checkpoint complete"));
    EXPECT_EQ(s.exitCode, 0) << s.output.toStdString();
    EXPECT_EQ(hits(s, "senha do papel KAVRO_USER"), 0);
    EXPECT_EQ(hits(s, "senha do login kavro_app_scan"), 0);
    EXPECT_EQ(hits(s, "programa: senha com aspas"), 0);
    EXPECT_EQ(hits(s, "programa: token guardado"), 0);
}

// One log holding a secret, the label it must be counted under and the expected number of hits.
struct Leak {
    const char* name;
    QString log;
    QString label;
    int count;
};

class ServerLogScanLeak : public ServerLogScan, public ::testing::WithParamInterface<Leak> {};

TEST_P(ServerLogScanLeak, IsCountedAndFailsTheRun) {
    const Scan s = scan(GetParam().log);
    EXPECT_EQ(s.exitCode, 1) << s.output.toStdString();
    EXPECT_EQ(hits(s, GetParam().label), GetParam().count) << s.output.toStdString();
}

// The owner's entry with the login password counts, as the owner is exempt only for credentials.
// The SQL literal writes Senha'Com'Aspas9 with doubled quotes and must still be recognised. The
// credential stands in three entries, one of them the owner's, so 2 are counted. An entry without
// a user can't be put down to the owner and counts.
INSTANTIATE_TEST_SUITE_P(
    Logs, ServerLogScanLeak,
    ::testing::Values(
        Leak{"RolePasswordBound", entry("kavro_app_scan", "statement: EXECUTE qpsqlpstmt_1 ('kavro_user', '" + kRolePassword + "')"),
             "senha do papel KAVRO_USER", 1},
        Leak{"LoginPasswordOnAContinuationLine",
             entry("kavro_owner", "statement: ALTER ROLE kavro_app_scan\n\tPASSWORD '" + kLoginPassword + "';"),
             "senha do login kavro_app_scan", 1},
        Leak{"PasswordAsASqlLiteral", entry("kavro_app_scan", "statement: SELECT 'Senha''Com''Aspas9'"),
             "programa: senha com aspas", 1},
        Leak{"CredentialSentByTheApplication",
             entry("kavro_owner", "statement: UPDATE x SET valor = '" + kCredential + "'") +
                 entry("kavro_app_scan", "statement: EXECUTE qpsqlpstmt_2 ('" + kCredential + "')") +
                 entry("kavro_app_scan", "statement: EXECUTE qpsqlpstmt_3 ('" + kCredential + "')"),
             "programa: token guardado", 2},
        Leak{"EntryOfAnOlderLogWithoutUser", entry("", "statement: SELECT '" + kCredential + "'"),
             "programa: token guardado", 1}),
    [](const ::testing::TestParamInfo<Leak>& info) { return std::string(info.param.name); });

TEST_F(ServerLogScan, ACredentialStoredByTheOwnerIsNoLeak) {
    // The same value sent by the application's login counts, as the parameterised cases show; here
    // the user name alone decides.
    const Scan s = scan(entry("kavro_owner", "statement: INSERT INTO t VALUES ('" + kCredential + "')"));
    EXPECT_EQ(s.exitCode, 0) << s.output.toStdString();
    EXPECT_EQ(hits(s, "programa: token guardado"), 0);
}

// A test that keeps a service's answer echoing a secret names its own database: there the value
// is not counted; in another database, in an entry without one and in captured output it still is.
TEST_F(ServerLogScan, AnEchoStoredOnPurposeCountsOnlyOutsideItsDatabase) {
    // Replaces the list from SetUp. The third secret repeats the test password under another label
    // and names t_eco as the database where it may be stored. The exemption belongs to the value,
    // so the first label, "senha com aspas", must also stay at 0 there.
    write("segredos/programa.tsv", "senha com aspas\t" + kTestPassword + "\ntoken guardado\t" + kCredential +
                                       "\tcredencial\nsenha ecoada\t" + kTestPassword + "\teco guardado\tt_eco\n");
    const QString guardada = "statement: EXECUTE qpsqlpstmt_4 ('<xMotivo>senha " + kTestPassword + "</xMotivo>')";
    const Scan ali = scan(entry("kavro_app_scan", guardada, "t_eco") + entry("kavro_app_scan", "DETAIL:  " + guardada, "t_eco"));
    EXPECT_EQ(ali.exitCode, 0) << ali.output.toStdString();
    EXPECT_EQ(hits(ali, "programa: senha com aspas"), 0);
    EXPECT_TRUE(ali.output.contains("t_eco")) << "the exemption is said";

    // Of the three entries the one in t_eco is exempt; those in t_outra and without a database
    // give the 2 hits.
    const Scan outra = scan(entry("kavro_app_scan", guardada, "t_eco") + entry("kavro_app_scan", guardada, "t_outra") +
                            entry("", guardada));
    EXPECT_EQ(outra.exitCode, 1);
    EXPECT_EQ(hits(outra, "programa: senha com aspas"), 2);

    write("saida.txt", "falhou com a senha " + kTestPassword + "\n");
    // The log holds only the exempt entry, so the one hit comes from the captured file, which
    // belongs to no database.
    const Scan saida = scan(entry("kavro_app_scan", guardada, "t_eco"), {dir.filePath("saida.txt")});
    EXPECT_EQ(saida.exitCode, 1);
    EXPECT_EQ(hits(saida, "programa: senha com aspas"), 1);
}

// The test command leaves out the run command's demo database, which may be in use meanwhile;
// the same statement in any other database still counts.
TEST_F(ServerLogScan, ASkippedDatabaseIsLeftOut) {
    const QString enviada = "statement: SELECT '" + kRolePassword + "'";
    // The same statement stands in both databases, so the count tells which entries were read: 1
    // for t_scan alone, 2 if the option had no effect.
    const Scan s = scan(entry("kavro_app_scan", enviada, "kavro_demo") + entry("kavro_app_scan", enviada, "t_scan"),
                        {"--skip-database", "kavro_demo"});
    EXPECT_EQ(s.exitCode, 1) << s.output.toStdString();
    EXPECT_EQ(hits(s, "senha do papel KAVRO_USER"), 1);
    EXPECT_TRUE(s.output.contains("kavro_demo")) << "what was left out is said";

    const Scan demo = scan(entry("kavro_app_scan", enviada, "kavro_demo"), {"--skip-database", "kavro_demo"});
    EXPECT_EQ(demo.exitCode, 0) << demo.output.toStdString();
}

TEST_F(ServerLogScan, OnlyThePartAfterTheMarkIsScanned) {
    const QString before = entry("kavro_app_scan", "statement: SELECT '" + kRolePassword + "'");
    // The mark is a position in bytes, hence the UTF-8 size and not the number of characters. It
    // falls exactly at the start of the second entry.
    const Scan after = scan(before + entry("kavro_app_scan", "statement: SELECT 1"),
                            {"--from", QString::number(before.toUtf8().size())});
    EXPECT_EQ(after.exitCode, 0) << after.output.toStdString();
    // The same first entry scanned from its start fails the run, which shows that the pass above
    // was due to the mark.
    const Scan whole = scan(before, {"--from", "0"});
    EXPECT_EQ(whole.exitCode, 1);
}

TEST_F(ServerLogScan, CapturedOutputFilesAreScannedToo) {
    write("saida.txt", "falhou com a senha " + kTestPassword + "\n");
    const Scan s = scan(entry("kavro_app_scan", "statement: SELECT 1"), {dir.filePath("saida.txt")});
    EXPECT_EQ(s.exitCode, 1);
    EXPECT_EQ(hits(s, "programa: senha com aspas"), 1);
}

TEST_F(ServerLogScan, MarkGivesTheLogsSize) {
    // Called only to write server.log; its result is not used.
    scan(entry("kavro_app_scan", "statement: SELECT 1"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KAVRO_SERVER_LOG", dir.filePath("server.log"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KAVRO_SOURCE_DIR) + "/scripts/scan-secrets", {"--mark"});
    ASSERT_TRUE(p.waitForFinished(60000));
    // The number printed by --mark is the size in bytes, the same unit that --from takes.
    EXPECT_EQ(p.readAllStandardOutput().trimmed().toLongLong(), QFileInfo(dir.filePath("server.log")).size());
}

}  // namespace
