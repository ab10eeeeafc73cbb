#include "support/DatabaseTest.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace kavro;

namespace {
struct HostRun {
    int exitCode;
    QString errors;
};

HostRun runHost(const QStringList& arguments) {
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    host.setProcessEnvironment(env);
    host.start(QString(KAVRO_BINARY_DIR) + "/host/kavro_host", arguments);
    if (!host.waitForFinished(120000)) {
        host.kill();
        return {-1, "the host did not finish"};
    }
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -2, QString::fromUtf8(host.readAllStandardError())};
}
}  // namespace

class HostTest : public test::DatabaseTest {};

TEST_F(HostTest, OpensTheMainScreenThroughTheLibraryAndShutsDown) {
    QTemporaryDir dir;
    const QString shot = dir.filePath("tela.png");
    const HostRun run = runHost({"--db", test::TestDatabase::instance().connectionString(), "--language", "3",
                             "--screenshot", shot, "--exit-after-screenshot"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains("screenshot saved")) << run.errors.toStdString();
    QImage picture(shot);
    EXPECT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 100);
    // The library consumed the host's hand-over rows in the host's session.
    QSqlDatabase owner = test::TestDatabase::instance().openOwnerSession("dono");
    EXPECT_EQ(platform::Query::scalar(owner, "SELECT count(*) FROM kavro.kavro_session_dados WHERE name LIKE '*BDE*%'")
                  .toInt(), 0);
}

TEST_F(HostTest, ABadConnectionIsReportedAndTheLibraryIsNotLoaded) {
    const HostRun run = runHost({"--db", test::TestDatabase::instance().connectionString() + " user=nobody_here"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.errors.contains("cannot open the database")) << run.errors.toStdString();
}
