// Two users export the same pending orders, each on a database session of its own. The first
// records its orders and publishes its files; the second, whose recording meets the first's at
// the same instant, waits for it and then refuses: no file published, nothing recorded, the
// orders named. For Visilog the same holds for a customer that both would send as new.
//
// The other user's export runs in a child process (this program run again with only the child's
// test). A trigger of this program's database holds the child inside its recording, its rows
// written and not committed, on an advisory lock that a thread of this test holds until this
// process's own recording waits on the child's rows.
#include "routing/export/ExportacaoPedidos.h"

#include "platform/Session.h"
#include "routing/ExportFixture.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <future>
#include <thread>

namespace kavro::test {
namespace {

using namespace exportacao;
using platform::ButtonYes;

const char* const kOutroUsuario = "KAVRO_EXPORTACAO_OUTRO_USUARIO";  // "<database>|<order>,<order>…" in the child
constexpr int kTravaOutroUsuario = 4712;  // the advisory lock that holds the child's recording
const char* const kSeguraSessao = "kavro_teste.segura_registro";  // set on the child's session only

QList<LinhaPendente> pendentesDosPedidos(const QList<qint64>& numeros) {
    QList<LinhaPendente> linhas;
    for (qint64 numero : numeros) linhas << LinhaPendente{.pedido = numero};
    return linhas;
}

// The other user: the export of the orders named by the parent, on a session of the parent's
// database that the trigger holds inside its recording.
TEST(ExportacaoOutroUsuario, ExportaOsPedidos) {
    const QStringList partes = qEnvironmentVariable(kOutroUsuario).split(u'|');
    if (partes.size() != 2) GTEST_SKIP() << "runs only as the child process of ExportacaoConcorrenteTest";
    QSqlDatabase db = openSessionOn(partes.at(0), "kavro_outro_usuario");
    QSqlQuery marca(db);
    ASSERT_TRUE(marca.exec(QString("SET %1 = 'on'").arg(kSeguraSessao))) << marca.lastError().text().toStdString();
    platform::Session::attach(db);

    QList<qint64> numeros;
    for (const QString& numero : partes.at(1).split(u',')) numeros << numero.toLongLong();
    platform::DataSet pendentes, parametros;
    abrePendentes(pendentes, pendentesDosPedidos(numeros));
    abreParametros(parametros);
    routing::ContextoExportacao contexto;
    contexto.pedidos = &pendentes;
    contexto.parametros = &parametros;
    contexto.codigoEmpresa = 1;
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    EXPECT_TRUE(routing::geraArquivosRemessa(contexto)) << dialogs.messageTexts().join(" | ").toStdString();
}

// Runs a query on an owner's session of this thread and returns its first value.
QVariant valorDoDono(const QString& sql) {
    QSqlQuery q(TestDatabase::instance().openOwnerSession("kavro_test_owner"));
    if (!q.exec(sql) || !q.next()) return {};
    return q.value(0);
}

// A thread that holds the advisory lock on a session of its own from `inicia` until `sessao`
// waits on a lock of another transaction (or a minute went by), then lets it go.
class TravaAteAEspera {
public:
    ~TravaAteAEspera() { termina(); }

    bool inicia(qint64 sessao) {
        std::promise<bool> travada;
        std::future<bool> resultado = travada.get_future();
        m_thread = std::thread([sessao, travada = std::move(travada)]() mutable { segura(sessao, travada); });
        return resultado.get();
    }
    void termina() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    static void segura(qint64 sessao, std::promise<bool>& travada) {
        const QString conexao = "kavro_trava_outro_usuario";
        {
            QSqlDatabase db = TestDatabase::instance().openOwnerSession(conexao);
            QSqlQuery q(db);
            const bool ok = q.exec(QString("SELECT pg_advisory_lock(%1)").arg(kTravaOutroUsuario));
            travada.set_value(ok);
            QElapsedTimer espera;
            espera.start();
            while (ok && espera.elapsed() < 60000) {
                q.exec(QString("SELECT 1 FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'").arg(sessao));
                if (q.next()) break;
                QThread::msleep(20);
            }
            q.exec(QString("SELECT pg_advisory_unlock(%1)").arg(kTravaOutroUsuario));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(conexao);
    }

    std::thread m_thread;
};

struct CasoConcorrente {
    const char* nome;
    int layout;
    QList<qint64> doOutro;    // the other user's export
    QList<qint64> deste;      // this user's export
    const char* tabelaSegura;  // where the other user's recording is held
    QString recusa;           // this user's message
    int arquivosDoOutro;      // the files the other user publishes
};

// A case is named by its name in the test's output.
void PrintTo(const CasoConcorrente& caso, std::ostream* saida) { *saida << caso.nome; }

const QString kRecusaTresPedidos =
    "Os pedidos 9001, 9002, 9003 já foram enviados por outro usuário; nada foi gerado. A lista foi atualizada. "
    "Por favor verifique.";

const CasoConcorrente kCasosConcorrentes[] = {
    {"Generico", 1, {9001, 9002, 9003}, {9001, 9002, 9003}, "pedido_integracao", kRecusaTresPedidos, 2},
    {"Visilog", 2, {9001, 9002, 9003}, {9001, 9002, 9003}, "pedido_integracao", kRecusaTresPedidos, 2},
    {"Pathfind", 3, {9001, 9002, 9003}, {9001, 9002, 9003}, "pedido_integracao", kRecusaTresPedidos, 3},
    {"Roadnet", 5, {9001, 9002, 9003}, {9001, 9002, 9003}, "pedido_integracao", kRecusaTresPedidos, 3},
    // Other orders of one customer, new to Visilog: only one workbook may bring it as new.
    {"VisilogMesmoClienteNovo", 2, {9001}, {9002}, "cliente_integracao",
     "O cliente 200 já foi enviado por outro usuário; nada foi gerado. A lista foi atualizada. Por favor verifique.",
     2},
};

class ExportacaoConcorrenteTest : public ExportacaoTest, public ::testing::WithParamInterface<CasoConcorrente> {
protected:
    static void SetUpTestSuite() {
        criaCadastros();
        relogioDasExportacoes();
    }
    void SetUp() override {
        ExportacaoTest::SetUp();
        exportacao = QDir(pasta.path()).filePath("exportacao");
        QDir().mkpath(exportacao);
        preparaExportacao(GetParam().layout, exportacao);
        contexto.atualizaListas = [this] { ++refrescos; };
        owner(QString("CREATE FUNCTION kavro_ven.segura_outro_usuario() RETURNS trigger LANGUAGE plpgsql AS "
                      "$$ BEGIN IF current_setting('%1', true) = 'on' THEN PERFORM pg_advisory_xact_lock(%2); END IF; "
                      "RETURN NULL; END $$; "
                      "CREATE TRIGGER segura_outro_usuario AFTER INSERT ON kavro_ven.%3 "
                      "FOR EACH STATEMENT EXECUTE FUNCTION kavro_ven.segura_outro_usuario();")
                  .arg(kSeguraSessao)
                  .arg(kTravaOutroUsuario)
                  .arg(GetParam().tabelaSegura));
    }
    void TearDown() override {
        if (outro.state() != QProcess::NotRunning) {
            outro.kill();
            outro.waitForFinished();
        }
        trava.termina();
        owner(QString("DROP TRIGGER IF EXISTS segura_outro_usuario ON kavro_ven.%1; "
                      "DROP FUNCTION IF EXISTS kavro_ven.segura_outro_usuario();")
                  .arg(GetParam().tabelaSegura));
        ExportacaoTest::TearDown();
    }

    // Starts the other user's export and waits until its recording is held by the trigger.
    bool outroUsuarioNoRegistro() {
        QStringList numeros;
        for (qint64 n : GetParam().doOutro) numeros << QString::number(n);
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(kOutroUsuario, TestDatabase::instance().name() + "|" + numeros.join(u','));
        outro.setProcessEnvironment(ambiente);
        outro.setProcessChannelMode(QProcess::MergedChannels);
        outro.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ExportacaoOutroUsuario.*"});
        if (!outro.waitForStarted()) return false;
        const QString esperando = QString("SELECT pid FROM pg_locks WHERE locktype = 'advisory' AND objid = %1 "
                                          "AND NOT granted").arg(kTravaOutroUsuario);
        QElapsedTimer espera;
        espera.start();
        while (espera.elapsed() < 120000 && outro.state() == QProcess::Running) {
            if (valorDoDono(esperando).isValid()) return true;
            QThread::msleep(20);
        }
        outro.waitForFinished(1000);
        ADD_FAILURE() << "the other user's export never reached its recording: " << outro.readAll().toStdString();
        return false;
    }

    QStringList provisorios() const {
        return QDir(exportacao).entryList({".*.tmp"}, QDir::Files | QDir::Hidden, QDir::Name);
    }

    QString exportacao;
    QProcess outro;
    TravaAteAEspera trava;
    int refrescos = 0;
};

TEST_P(ExportacaoConcorrenteTest, TheLaterOfTwoExportsAtTheSameInstantPublishesNothingAndNamesWhatWasSent) {
    const CasoConcorrente& caso = GetParam();
    const qint64 estaSessao = platform::Query::scalar("SELECT pg_backend_pid()").toLongLong();
    ASSERT_TRUE(trava.inicia(estaSessao));
    ASSERT_TRUE(outroUsuarioNoRegistro());

    abrePendentes(pendentes, pendentesDosPedidos(caso.deste));
    ScriptedDialogs dialogs;
    dialogs.answerNext(ButtonYes);
    EXPECT_FALSE(routing::geraArquivosRemessa(contexto));
    trava.termina();
    ASSERT_TRUE(outro.waitForFinished(120000));
    const std::string saidaDoOutro = outro.readAll().toStdString();
    EXPECT_EQ(outro.exitStatus(), QProcess::NormalExit) << saidaDoOutro;
    EXPECT_EQ(outro.exitCode(), 0) << saidaDoOutro;

    EXPECT_EQ(dialogs.messageTexts(), (QStringList{kConfirmacaoGeracao, caso.recusa}));
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().last().kind, platform::MessageKind::Warning);
    EXPECT_EQ(progresso.eventos.value(progresso.eventos.size() - 1), "oculta");
    EXPECT_EQ(refrescos, 1);

    // Only the other user's files, under their first names; nothing of this run left aside.
    const QStringList publicados = fileNames(exportacao);
    EXPECT_EQ(publicados.size(), caso.arquivosDoOutro) << publicados.join(", ").toStdString();
    for (const QString& nome : publicados) EXPECT_FALSE(nome.contains("_1.")) << nome.toStdString();
    EXPECT_TRUE(provisorios().isEmpty()) << provisorios().join(", ").toStdString();

    // Only the other user's orders are recorded, all in its one order file.
    QStringList doOutro;
    for (qint64 n : caso.doOutro) doOutro << QString::number(n);
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido::text, ',' ORDER BY sequencial_pedido) "
                     "FROM kavro_ven.pedido_integracao")
                  .toString(),
              doOutro.join(u','));
    EXPECT_EQ(scalar("SELECT count(DISTINCT nome_arquivo) FROM kavro_ven.pedido_integracao").toInt(), 1);
    if (caso.layout == 2)
        EXPECT_EQ(scalar("SELECT string_agg(codigo_cliente || ':' || nome_arquivo, ',') FROM kavro_ven.cliente_integracao")
                      .toString(),
                  "200:" + publicados.filter(QRegularExpression("^CLI")).value(0));
}

INSTANTIATE_TEST_SUITE_P(Planejadores, ExportacaoConcorrenteTest, ::testing::ValuesIn(kCasosConcorrentes),
                         [](const ::testing::TestParamInfo<CasoConcorrente>& info) {
                             return std::string(info.param.nome);
                         });

}  // namespace
}  // namespace kavro::test
