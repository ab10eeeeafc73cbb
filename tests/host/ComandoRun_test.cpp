// The run command's own steps, in a checkout of this test's making: the real scripts/run beside
// stand-ins for what it calls (the package check, the cluster, the build, the simulator, psql and
// the two programs), each writing one line to a log as it is called. What the command decides is
// then read from that log: its command line checked before any stage, its build capped by
// KAVRO_JOBS, and a second run, while the first is open, stopped before it touches anything.
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

namespace {

class ComandoRun : public ::testing::Test {
protected:
    QTemporaryDir checkout;

    QString caminho(const QString& relativo) const { return checkout.filePath(relativo); }

    void escreveExecutavel(const QString& relativo, const QString& texto) {
        QDir().mkpath(QFileInfo(caminho(relativo)).path());
        QFile f(caminho(relativo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << relativo.toStdString();
        f.write(("#!/bin/sh\n" + texto).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
    }

    void SetUp() override {
        ASSERT_TRUE(checkout.isValid());
        QDir().mkpath(caminho("scripts"));
        ASSERT_TRUE(QFile::copy(QString(KAVRO_SOURCE_DIR) + "/scripts/run", caminho("scripts/run")));
        QFile(caminho("scripts/run")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QDir().mkpath(caminho("db/demo"));
        const QDir demo(QString(KAVRO_SOURCE_DIR) + "/db/demo");
        for (const QString& retorno : demo.entryList({"retorno_*.txt"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(demo.filePath(retorno), caminho("db/demo/" + retorno)));

        const QString log = "\"" + caminho("chamadas.log") + "\"";
        const QString anota = "echo \"$(basename \"$0\") $*\" >> " + log + "\n";
        escreveExecutavel("scripts/deps", anota);
        escreveExecutavel("scripts/configure", anota);
        escreveExecutavel("scripts/db", "if [ \"$1\" = env ]; then\n"
                                        "  echo \"export KAVRO_PGHOST=/nenhum KAVRO_PGPORT=1 KAVRO_PGOWNER=dono\"\n"
                                        "  echo \"export KAVRO_SIMULATOR_STATE='" + caminho("estado") + "'\"\n"
                                        "  exit 0\nfi\n" + anota);
        escreveExecutavel("bin/cmake", anota);
        escreveExecutavel("bin/psql", anota + "cat > /dev/null\n");
        // The simulator prints its port and stays until it is stopped; a host stays open until
        // the test lets it go (the file "fecha").
        escreveExecutavel("build/simulator/kavro_simulator", anota + "echo 54321\nexec sleep 120\n");
        const QString aberto = "while [ ! -e \"" + caminho("fecha") + "\" ]; do sleep 0.1; done\n";
        escreveExecutavel("build/host/kavro_host", anota + aberto);
        escreveExecutavel("build/host/kavro_monitoramento", anota + aberto);
    }

    // Starts scripts/run of the test's checkout with a display named (so it runs the program
    // itself, not under Xvfb).
    void inicia(QProcess& run, const QStringList& argumentos, const QString& jobs = "2") {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("PATH", caminho("bin") + ":" + ambiente.value("PATH"));
        ambiente.insert("DISPLAY", ":kavro-teste");
        ambiente.insert("KAVRO_JOBS", jobs);
        ambiente.remove("KAVRO_TRAFEGUS_APP");
        run.setProcessEnvironment(ambiente);
        run.setWorkingDirectory(checkout.path());
        run.start(caminho("scripts/run"), argumentos);
    }

    struct Execucao {
        int status;
        QString saida;
        QString erros;
    };
    Execucao executa(const QStringList& argumentos, const QString& jobs = "2") {
        QProcess run;
        inicia(run, argumentos, jobs);
        if (!run.waitForFinished(30000)) {
            run.kill();
            run.waitForFinished();
            return {-1, {}, "scripts/run did not finish"};
        }
        return {run.exitCode(), QString::fromUtf8(run.readAllStandardOutput()),
                QString::fromUtf8(run.readAllStandardError())};
    }

    QStringList chamadas() const {
        QFile f(caminho("chamadas.log"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    void fechaAsTelas() { QFile(caminho("fecha")).open(QIODevice::WriteOnly); }

    // A run this test left open (a failed check) lets its program go.
    void TearDown() override { fechaAsTelas(); }
};

TEST_F(ComandoRun, ACommandLineItDoesNotTakeIsRefusedBeforeAnyStage) {
    fechaAsTelas();  // a run that went through would not wait on its program
    const QStringList recusadas[] = {
        {"--monitoramento", "0", "9105"},
        {"--monitoramento", "000", "9105"},
        {"--monitoramento", "4", "0"},
        {"--monitoramento", "-4", "9105"},
        {"--monitoramento", "quatro", "9105"},
        {"--monitoramento", "2147483648", "9105"},
        {"--monitoramento", "4", "9223372036854775808"},
        {"--monitoramento", "4"},
        {"--monitoramento", "4", "9105", "9106"},
        {"--reset", "--monitoramento", "0", "9105"},
    };
    for (const QStringList& argumentos : recusadas) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        const Execucao e = executa(argumentos);
        EXPECT_EQ(e.status, 2) << e.erros.toStdString();
        EXPECT_TRUE(e.erros.startsWith("usage: scripts/run [--reset] --monitoramento EMPRESA ROMANEIO"))
            << e.erros.toStdString();
        EXPECT_EQ(e.saida, "") << "no stage started";
        EXPECT_EQ(chamadas(), QStringList()) << "nothing called";
    }
}

TEST_F(ComandoRun, RunsItsStagesInOrderWithTheBuildCappedByKavroJobs) {
    fechaAsTelas();
    // A cap the machine's own count of cores would not give by chance.
    const QString jobs = QString::number(QThread::idealThreadCount() + 3);
    struct Caso {
        QStringList argumentos;
        QString programa;  // the last call: the program opened
    };
    const Caso casos[] = {
        {{}, "kavro_host "},
        {{"--monitoramento", "0004", "9223372036854775807"},
         "kavro_monitoramento --company 0004 --romaneio 9223372036854775807"},
        {{"--reset", "--monitoramento", "2147483647", "9105"}, "kavro_monitoramento --company 2147483647 --romaneio 9105"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        QFile::remove(caminho("chamadas.log"));
        const Execucao e = executa(c.argumentos, jobs);
        EXPECT_EQ(e.status, 0) << e.erros.toStdString();
        const QString demo = c.argumentos.contains("--reset") ? "db demo --reset" : "db demo";
        EXPECT_EQ(chamadas(),
                  QStringList({"deps ", "db start", demo, "configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRO_BUILD_BENCH=OFF",
                               "cmake --build build -j " + jobs +
                                   " --target kavro_host kavro_monitoramento kavro_roteirizacao kavro_simulator",
                               "kavro_simulator --ravex --pathfind --trafegus --trafegus-app 417 --apisul --demo " +
                                   caminho("db/demo") + " --state " + caminho("estado"),
                               "psql -X -q -v ON_ERROR_STOP=1 -h /nenhum -p 1 -U dono -d kavro_demo -v porta=54321",
                               c.programa}));
        EXPECT_TRUE(e.saida.contains("[5/5]")) << e.saida.toStdString();
    }
}

TEST_F(ComandoRun, ASecondRunWhileTheFirstIsOpenStopsBeforeTouchingIt) {
    QProcess primeira;
    inicia(primeira, {"--monitoramento", "4", "9105"});
    QElapsedTimer relogio;
    relogio.start();
    const auto telaAberta = [this] { return !chamadas().isEmpty() && chamadas().constLast().startsWith("kavro_monitoramento "); };
    while (!telaAberta() && relogio.elapsed() < 60000) QThread::msleep(100);
    ASSERT_TRUE(telaAberta()) << "the first run opened its screen";
    const QStringList daPrimeira = chamadas();

    for (const QStringList& argumentos : {QStringList{}, QStringList{"--monitoramento", "4", "9105"}}) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        const Execucao segunda = executa(argumentos);
        EXPECT_EQ(segunda.status, 1) << segunda.erros.toStdString();
        EXPECT_TRUE(segunda.erros.contains("The demo is already open")) << segunda.erros.toStdString();
        EXPECT_EQ(segunda.saida, "") << "no stage started";
        EXPECT_EQ(chamadas(), daPrimeira) << "no simulator started, the demo's addresses not pointed elsewhere";
    }

    fechaAsTelas();
    ASSERT_TRUE(primeira.waitForFinished(60000));
    EXPECT_EQ(primeira.exitCode(), 0) << primeira.readAllStandardError().toStdString();
    // Once the first has ended, the next run goes through.
    const Execucao depois = executa({});
    EXPECT_EQ(depois.status, 0) << depois.erros.toStdString();
    EXPECT_EQ(chamadas().size(), 2 * daPrimeira.size());
}

}  // namespace
