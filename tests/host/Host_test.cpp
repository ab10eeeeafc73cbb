#include "host/RunHostProgram.h"
#include "support/DatabaseTest.h"
#include "support/LoginPassword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using namespace kavro;

namespace {
// Only the connection string decides how the host logs in.
test::ProgramRun runHost(const QStringList& arguments) {
    return test::runHostProgram("kavro_host", arguments, {"PGPASSFILE", "PGPASSWORD"});
}

// A pass file for the tests' login role inside `folder` (made as needed), readable by its owner
// only, as libpq requires.
QString writePassFile(const QString& folder, const QString& password) {
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath("pgpass"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(("*:*:*:" + test::TestDatabase::instance().env().user + ":" + password + "\n").toUtf8());
    return file.fileName();
}

QString connectionWithPassFile(const QString& passfile) {
    const auto& db = test::TestDatabase::instance();
    return QString("host=%1 port=%2 dbname=%3 user=%4 passfile='%5'")
        .arg(db.env().host, db.env().port, db.name(), db.env().user, passfile);
}
}  // namespace

class HostTest : public test::DatabaseTest {};

TEST_F(HostTest, OpensTheMainScreenThroughTheLibraryAndShutsDown) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("tela.png");
    const test::ProgramRun run = runHost({"--db", test::TestDatabase::instance().connectionString(), "--language", "3",
                             "--screenshot", shot, "--exit-after-screenshot"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("imagem da tela salva em " + shot)) << run.errors.toStdString();
    QImage picture(shot);
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 100);
    // The library consumed the host's hand-over rows in the host's session.
    QSqlDatabase owner = test::TestDatabase::instance().openOwnerSession("dono");
    EXPECT_EQ(platform::Query::scalar(owner, "SELECT count(*) FROM kavro.kavro_session_dados WHERE name LIKE '*BDE*%'")
                  .toInt(), 0);
}

TEST_F(HostTest, ABadConnectionIsReportedAndTheLibraryIsNotLoaded) {
    const test::ProgramRun run = runHost({"--db", test::TestDatabase::instance().connectionString() + " user=nobody_here"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("kavro_host: não foi possível abrir o banco de dados")) << run.errors.toStdString();
}

// The pass file's folder has a blank in its name: the quoted value reaches libpq as written, and
// the password in that file is what decides (a wrong one there is refused by the server).
TEST_F(HostTest, APassFileInAFolderWithABlankIsTheOneLibpqReads) {
    const std::optional<QString> password = test::loginPassword();
    ASSERT_TRUE(password.has_value());
    struct Case {
        const char* name;
        QString password;
        int exitCode;
    };
    for (const Case& c : {Case{"right password", *password, 0}, Case{"wrong password", *password + "x", 1}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString passfile = writePassFile(dir.filePath("my dir"), c.password);
        ASSERT_FALSE(passfile.isEmpty());
        const QString shot = dir.filePath("tela.png");
        const test::ProgramRun run = runHost({"--db", connectionWithPassFile(passfile), "--screenshot", shot,
                                     "--exit-after-screenshot"});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        EXPECT_EQ(QFileInfo::exists(shot), c.exitCode == 0) << run.errors.toStdString();
        if (c.exitCode != 0) {
            EXPECT_TRUE(run.errors.contains("kavro_host: não foi possível abrir o banco de dados")) << run.errors.toStdString();
        }
    }
}

// A ";" would reach libpq as a blank: the host says so and opens nothing.
TEST_F(HostTest, AConnectionStringWithASemicolonIsRefusedBeforeAnythingOpens) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("tela.png");
    const test::ProgramRun run = runHost({"--db", test::TestDatabase::instance().connectionString() + " application_name='a;b'",
                                 "--screenshot", shot, "--exit-after-screenshot"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("\";\"")) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("kavro_host: não foi possível abrir o banco de dados")) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(shot));
}

// A picture asked for and not saved (its folder does not exist) is the run's failure, said with
// the path.
TEST_F(HostTest, APictureThatCannotBeSavedEndsWithTheFailureStatus) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("no such folder/tela.png");
    const test::ProgramRun run = runHost({"--db", test::TestDatabase::instance().connectionString(), "--screenshot", shot,
                                          "--exit-after-screenshot"});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("não foi possível salvar a imagem da tela em " + shot)) << run.errors.toStdString();
}
