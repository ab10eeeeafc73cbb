// The simulator's state beside the demo database, as scripts/db keeps it, on a cluster of this
// test's own (never the checkout's demo): kept while the demo database is kept, cleared when the
// database is loaded afresh (scripts/run --reset), in the folder scripts/db env names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

class ReinicioDaDemonstracao : public ::testing::Test {
protected:
    QTemporaryDir pasta;
    QString cluster;

    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        // When the tests run as root the server runs as postgres, which must reach the cluster.
        ::chmod(pasta.path().toLocal8Bit().constData(), 0755);
        cluster = pasta.path() + "/cluster";
        ASSERT_EQ(db({"start"}), 0);
    }
    void TearDown() override { db({"stop"}); }

    // scripts/db on this test's cluster; its exit status (its output in `saida`).
    int db(const QStringList& argumentos, QString* saida = nullptr) {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("KAVRO_CLUSTER", cluster);
        ambiente.insert("KAVRO_PGPORT", "5441");
        p.setProcessEnvironment(ambiente);
        p.start(QString(KAVRO_SOURCE_DIR) + "/scripts/db", argumentos);
        if (!p.waitForFinished(240000)) return -1;
        const QString texto = QString::fromUtf8(p.readAllStandardOutput());
        if (saida) *saida = texto;
        if (p.exitCode() != 0) ADD_FAILURE() << argumentos.join(' ').toStdString() << ": " << p.readAllStandardError().toStdString();
        return p.exitCode();
    }

    QString pastaDoEstado() {
        QString env;
        if (db({"env"}, &env) != 0) return {};
        const auto m = QRegularExpression("^export KAVRO_SIMULATOR_STATE='([^']*)'$", QRegularExpression::MultilineOption).match(env);
        return m.hasMatch() ? m.captured(1) : QString();
    }

    static void escreve(const QString& arquivo, const QByteArray& texto) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
};

TEST_F(ReinicioDaDemonstracao, ResetApagaOEstadoDoSimuladorEODemaisOMantem) {
    const QString estado = pastaDoEstado();
    ASSERT_EQ(estado, cluster + "/simulator-state") << "beside the demo database";
    ASSERT_EQ(db({"demo"}), 0);
    ASSERT_TRUE(QDir().mkpath(estado));
    escreve(estado + "/ravex.json", "{}");
    escreve(estado + "/apisul.json.ilegivel", "{");

    QString saida;
    ASSERT_EQ(db({"demo"}, &saida), 0);
    EXPECT_TRUE(saida.contains("kept as it was")) << saida.toStdString();
    EXPECT_TRUE(QFile::exists(estado + "/ravex.json")) << "kept with the database";

    ASSERT_EQ(db({"demo", "--reset"}, &saida), 0);
    EXPECT_TRUE(saida.contains("reloaded as asked")) << saida.toStdString();
    EXPECT_FALSE(QFile::exists(estado)) << "cleared with the database";
}

}  // namespace
