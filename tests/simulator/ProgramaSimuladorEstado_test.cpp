// The kavro_simulator program as the run command starts it, with --state: a Pathfind release
// asked for in one run is found released in the next, and an unreadable state file is said in
// its messages while it starts from the demo's initial state.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using JsonPrograma = nlohmann::json;

// One run of the program: started with `argumentos`, its port read from its first line.
struct ExecucaoDoSimulador {
    // Both messages and port come through this one process: the port from standard output, the
    // messages from standard error.
    QProcess processo;
    // Stays 0 when the program did not start, printed nothing within ten seconds or began with a
    // line that is not a number, so the tests check it before making a client.
    int porta = 0;

    explicit ExecucaoDoSimulador(const QStringList& argumentos) {
        processo.start(QString(KAVRO_BINARY_DIR) + "/simulator/kavro_simulator", argumentos);
        if (processo.waitForStarted() && processo.waitForReadyRead(10000))
            porta = processo.readLine().trimmed().toInt();
    }
    // Stops it as the run command does at the end, and gives its messages.
    std::string para() {
        // On Unix this sends SIGTERM, which the program can handle, unlike a kill.
        processo.terminate();
        // Waiting comes before reading, so that what the program writes while ending is in the
        // messages too.
        processo.waitForFinished(10000);
        return processo.readAllStandardError().toStdString();
    }
    // Covers a test left early by a failed ASSERT. After an explicit para() the process is no
    // longer running and nothing is done twice.
    ~ExecucaoDoSimulador() {
        if (processo.state() != QProcess::NotRunning) para();
    }
};

// Gives empty headers when no token is issued, so the caller can tell by empty().
httplib::Headers portadorPathfind(httplib::Client& cliente) {
    auto token = cliente.Post("/pathfind/auth/token", R"({"operationCode":"OP","userCode":"u","uuid":"x"})", "application/json");
    if (!token || token->status != 200) return {};
    return {{"Authorization", "Bearer " + JsonPrograma::parse(token->body).at("token").get<std::string>()}};
}

TEST(ProgramaSimuladorComEstado, LiberacaoPedidaNumaExecucaoEstaFeitaNaSeguinte) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString estado = pasta.path() + "/estado-simulador";  // made by the program
    const QStringList argumentos = {"--pathfind", "--state", estado};
    {
        // The inner block ends the first run before the second starts on the same folder.
        ExecucaoDoSimulador primeira(argumentos);
        ASSERT_GT(primeira.porta, 0);
        httplib::Client cliente("127.0.0.1", primeira.porta);
        const auto portador = portadorPathfind(cliente);
        ASSERT_FALSE(portador.empty());
        // The route is sent for loading before its release is asked for, and both calls carry the
        // same token.
        auto carga = cliente.Post("/pathfind/api/carregamentos", portador, R"([{"idRoute":"PF-310451","pois":["POI-117"]}])",
                                  "application/json");
        ASSERT_TRUE(carga);
        EXPECT_EQ(carga->status, 200);
        auto liberacao = cliente.Post("/pathfind/api/rotas/PF-310451/liberacao", portador, "", "application/json");
        ASSERT_TRUE(liberacao);
        EXPECT_EQ(liberacao->status, 202);
        // Stopped by hand, not by the destructor, because the messages are needed for the check
        // below.
        const std::string mensagens = primeira.para();
        EXPECT_NE(mensagens.find("nenhum estado do Pathfind gravado em " + estado.toStdString() + "/pathfind.json"),
                  std::string::npos)
            << mensagens;
    }
    ExecucaoDoSimulador segunda(argumentos);
    ASSERT_GT(segunda.porta, 0);
    httplib::Client cliente("127.0.0.1", segunda.porta);
    // The second run is another process, so a new token is asked of it.
    auto consulta = cliente.Get("/pathfind/api/rotas/PF-310451/liberacao", portadorPathfind(cliente));
    ASSERT_TRUE(consulta);
    EXPECT_EQ(consulta->status, 200) << consulta->body;
    EXPECT_NE(consulta->body.find(R"("status":"DONE")"), std::string::npos) << consulta->body;
    const std::string mensagens = segunda.para();
    EXPECT_NE(mensagens.find("estado do Pathfind lido de"), std::string::npos) << mensagens;
}

TEST(ProgramaSimuladorComEstado, EstadoIlegivelEDitoEOSimuladorComecaDoInicio) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    QFile arquivo(pasta.path() + "/trafegus.json");
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The JSON breaks off after "proximoCodigo": and so cannot be parsed.
    arquivo.write(R"({"servico":"Trafegus","versao":1,"estado":{"proximoCodigo":)");
    // Closing flushes the buffered text to disk before the program looks for it.
    arquivo.close();

    ExecucaoDoSimulador execucao({"--trafegus", "--trafegus-app", "417", "--state", pasta.path()});
    ASSERT_GT(execucao.porta, 0) << "it starts all the same";
    httplib::Client cliente("127.0.0.1", execucao.porta);
    auto veiculo = cliente.Get("/trafegus/ws/veiculo/PRM3C41",
                               {{"Authorization", "Basic dTpw"}, {"X-App-Trafegus", "417"}});  // u:p
    ASSERT_TRUE(veiculo);
    EXPECT_NE(JsonPrograma::parse(veiculo->body).value("codigo", ""), "") << "the demo's known vehicle: " << veiculo->body;
    const std::string mensagens = execucao.para();
    EXPECT_NE(mensagens.find("kavro_simulator: o estado do Trafegus em " + pasta.path().toStdString() +
                             "/trafegus.json não pôde ser lido"),
              std::string::npos)
        << mensagens;
    // The unreadable file is still there under the added suffix.
    EXPECT_TRUE(QFile::exists(pasta.path() + "/trafegus.json.ilegivel"));
}

}  // namespace
