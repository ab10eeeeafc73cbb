// An export killed while its orders are being recorded: no file under a name a planner reads,
// no order recorded, and the next run clears the killed run's temporary files.
//
// The export runs in a child process (this program run again with only the child's test); a
// trigger of this program's database holds the recording on an advisory lock that the test holds,
// so the child is surely inside the recording when it is killed.
#include "routing/export/ExportacaoPedidos.h"

#include "platform/Session.h"
#include "routing/ExportFixture.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

namespace kavro::test {
namespace {

using namespace exportacao;
using platform::ButtonYes;

const char* const kFilho = "KAVRO_EXPORTACAO_FILHO";  // "<database>|<folder>" in the child
constexpr int kTrava = 4711;                          // the advisory lock that holds the recording

QList<LinhaPendente> tresPedidos() { return {{.pedido = 9001}, {.pedido = 9002}, {.pedido = 9003}}; }

QStringList provisorios(const QString& pasta) {
    return QDir(pasta).entryList({".*.tmp"}, QDir::Files | QDir::Hidden, QDir::Name);
}

// Runs a query on the owner's session and returns its first value.
QVariant doDono(const QString& sql) {
    QSqlQuery q(TestDatabase::instance().openOwnerSession("kavro_test_owner"));
    if (!q.exec(sql) || !q.next()) return {};
    return q.value(0);
}

// What the child does: the export of the three orders into the folder, on a session of the
// parent's database. It is killed while recording, so it never gets to the end.
TEST(ExportacaoFilho, ExportaOsTresPedidos) {
    const QStringList filho = qEnvironmentVariable(kFilho).split(u'|');
    if (filho.size() != 2) GTEST_SKIP() << "runs only as the child process of ExportacaoInterrompidaTest";
    QSqlDatabase db = openSessionOn(filho.at(0), "kavro_filho");
    platform::Session::attach(db);

    platform::DataSet pendentes, parametros;
    abrePendentes(pendentes, tresPedidos());
    abreParametros(parametros);
    routing::ContextoExportacao contexto;
    contexto.pedidos = &pendentes;
    contexto.parametros = &parametros;
    contexto.codigoEmpresa = 1;
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    routing::geraArquivosRemessa(contexto);
}

class ExportacaoInterrompidaTest : public ExportacaoTest, public ::testing::WithParamInterface<int> {
protected:
    static void SetUpTestSuite() {
        criaCadastros();
        relogioDasExportacoes();
    }
    void SetUp() override {
        ExportacaoTest::SetUp();
        exportacao = QDir(pasta.path()).filePath("exportacao");
        QDir().mkpath(exportacao);
        preparaExportacao(GetParam(), exportacao);
        owner(QString("CREATE FUNCTION kavro_ven.segura_registro() RETURNS trigger LANGUAGE plpgsql AS "
                      "$$ BEGIN PERFORM pg_advisory_xact_lock(%1); RETURN NULL; END $$; "
                      "CREATE TRIGGER segura_registro BEFORE INSERT ON kavro_ven.pedido_integracao "
                      "FOR EACH STATEMENT EXECUTE FUNCTION kavro_ven.segura_registro();")
                  .arg(kTrava));
    }
    void TearDown() override {
        if (filho.state() != QProcess::NotRunning) {
            filho.kill();
            filho.waitForFinished();
        }
        owner("DROP TRIGGER IF EXISTS segura_registro ON kavro_ven.pedido_integracao; "
              "DROP FUNCTION IF EXISTS kavro_ven.segura_registro(); "
              "SELECT pg_advisory_unlock_all();");
        ExportacaoTest::TearDown();
    }

    // Starts the child and waits until its recording waits on the lock; the backend's pid.
    qint64 iniciaFilhoAteORegistro() {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(kFilho, TestDatabase::instance().name() + "|" + exportacao);
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ExportacaoFilho.*"});
        EXPECT_TRUE(filho.waitForStarted());
        const QString esperando = QString("SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND objid = %1 "
                                          "AND NOT granted").arg(kTrava);
        QElapsedTimer espera;
        espera.start();
        while (espera.elapsed() < 120000 && filho.state() == QProcess::Running) {
            const QVariant pid = doDono(esperando);
            if (pid.isValid()) return pid.toLongLong();
            QThread::msleep(20);
        }
        filho.waitForFinished(1000);
        ADD_FAILURE() << "the child never reached the recording: " << filho.readAll().toStdString();
        return 0;
    }

    // The killed child's backend ended, so nothing of its transaction can commit any more.
    static void encerraSessao(qint64 pid) {
        doDono(QString("SELECT pg_terminate_backend(%1)").arg(pid));
        QElapsedTimer espera;
        espera.start();
        while (espera.elapsed() < 60000 &&
               doDono(QString("SELECT count(*) FROM pg_stat_activity WHERE pid = %1").arg(pid)).toInt() > 0)
            QThread::msleep(20);
    }

    QString exportacao;
    QProcess filho;
};

TEST_P(ExportacaoInterrompidaTest, AKilledRecordingLeavesNoFileAPlannerReadsAndTheNextRunClearsItsTemporaryFiles) {
    ASSERT_TRUE(doDono(QString("SELECT pg_advisory_lock(%1)::text").arg(kTrava)).isValid());
    const qint64 sessaoFilho = iniciaFilhoAteORegistro();
    ASSERT_NE(sessaoFilho, 0);

    // Inside the recording: every file written, none under its final name.
    const int arquivosDaRemessa = GetParam() == 1 ? 2 : 3;
    EXPECT_TRUE(fileNames(exportacao).isEmpty()) << fileNames(exportacao).join(", ").toStdString();
    EXPECT_EQ(provisorios(exportacao).size(), arquivosDaRemessa) << provisorios(exportacao).join(", ").toStdString();

    filho.kill();
    ASSERT_TRUE(filho.waitForFinished());
    encerraSessao(sessaoFilho);
    doDono(QString("SELECT pg_advisory_unlock(%1)").arg(kTrava));

    EXPECT_TRUE(fileNames(exportacao).isEmpty()) << fileNames(exportacao).join(", ").toStdString();
    EXPECT_EQ(integrados(), 0);
    EXPECT_EQ(provisorios(exportacao).size(), arquivosDaRemessa);

    // The next run: the killed run's files are cleared, its own published under the first names.
    owner("DROP TRIGGER segura_registro ON kavro_ven.pedido_integracao");
    abrePendentes(pendentes, tresPedidos());
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    ASSERT_TRUE(routing::geraArquivosRemessa(contexto));
    EXPECT_TRUE(provisorios(exportacao).isEmpty()) << provisorios(exportacao).join(", ").toStdString();
    const QStringList publicados = fileNames(exportacao);
    EXPECT_EQ(publicados.size(), arquivosDaRemessa) << publicados.join(", ").toStdString();
    for (const QString& nome : publicados) EXPECT_FALSE(nome.contains("_1.")) << nome.toStdString();
    EXPECT_EQ(integrados(), 3);
}

INSTANTIATE_TEST_SUITE_P(Planejadores, ExportacaoInterrompidaTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("Generico") : std::string("Pathfind");
                         });

}  // namespace
}  // namespace kavro::test
