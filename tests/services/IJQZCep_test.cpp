// The postal-code service's typed client and the web-service settings: where the getter sends
// its calls, the address rule of the host setting, the time-out setting, and the demo's table.
#include "services/IJQZCep.h"
#include "services/ServiceSettings.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorCep.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <regex>

using namespace kavro;
using simulator::ServidorFalso;
using simulator::SimuladorCep;

namespace {

class ServicosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        for (const char* v : {"KAVRO_CEP_URL", "KAVRO_WS_TIMEOUT_MS"}) qunsetenv(v);
    }
    QTemporaryDir config;
};

}  // namespace

TEST_F(ServicosTest, TheHostSettingCarriesItsSchemeAndGetsTheServicePath) {
    struct Caso {
        QString valor;
        QString esperado;  // empty: refused
    };
    const QList<Caso> casos = {
        {"cep.exemplo.com.br", "https://cep.exemplo.com.br/WS/ConsultaCepWS.dll/soap/IJQZCep"},
        {" https://cep.exemplo.com.br:8443/ ", "https://cep.exemplo.com.br:8443/WS/ConsultaCepWS.dll/soap/IJQZCep"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/WS/ConsultaCepWS.dll/soap/IJQZCep"},
        {"HTTP://servidor", "http://servidor/WS/ConsultaCepWS.dll/soap/IJQZCep"},
        {"", ""},
        {"ftp://servidor", ""},
        {"file:///etc/passwd", ""},
        {"https://usuario:senha@servidor", ""},
        {"https://servidor/?x=1", ""},
        {"http://", ""},
        {"https://ser vidor", ""},
    };
    for (const Caso& c : casos) {
        try {
            const QUrl url = services::serviceUrl(c.valor, services::kCepSoapPath, "sem endereço");
            EXPECT_EQ(url.toString(), c.esperado) << c.valor.toStdString();
        } catch (const AppError& e) {
            EXPECT_TRUE(c.esperado.isEmpty()) << c.valor.toStdString() << ": " << e.message().toStdString();
            if (c.valor.isEmpty()) {
                EXPECT_EQ(e.message(), "sem endereço");
            }
            EXPECT_FALSE(e.message().contains("senha"));
        }
    }
}

TEST_F(ServicosTest, TheTimeOutSettingFallsBackToThirtySeconds) {
    EXPECT_EQ(services::webServiceTimeoutMs(), 30000);
    for (const auto& [valor, esperado] : std::vector<std::pair<const char*, int>>{
             {"1500", 1500}, {" 250 ", 250}, {"abc", 30000}, {"-5", 30000}, {"0", 30000}, {"99999999999", 30000}}) {
        qputenv("KAVRO_WS_TIMEOUT_MS", valor);
        EXPECT_EQ(services::webServiceTimeoutMs(), esperado) << valor;
    }
}

TEST_F(ServicosTest, TheGetterCallsTheDefaultEndpointAGivenAddressOrAGivenClient) {
    ServidorFalso servidor;
    SimuladorCep simulador({simulator::leTabelaCep(KAVRO_SOURCE_DIR "/db/demo/cep/ceps.tsv"), "", false});
    simulador.instala(servidor);
    const QString base = QString::fromStdString(servidor.base());

    EXPECT_THROW(services::GetIJQZCep(), AppError);  // no host setting
    qputenv("KAVRO_CEP_URL", base.toUtf8());
    const services::CepStructArray um = services::GetIJQZCep()->ConsultaCep("h", "80508796", "i");
    ASSERT_EQ(um.size(), 1);
    EXPECT_EQ(um[0].nome_munic, "Curitiba");
    EXPECT_EQ(um[0].cod_munic, "4106902");

    // A given address is used as it is; a given client is used with its own address.
    // (nothing answers there: the fake's 404)
    try {
        services::GetIJQZCep(false, base + "/outro")->ConsultaCep("h", "80508796", "i");
        ADD_FAILURE() << "aceita";
    } catch (const platform::SoapError& e) {
        EXPECT_EQ(e.kind(), platform::SoapError::Kind::Http);
        EXPECT_TRUE(e.message().contains("404")) << e.message().toStdString();
    }
    auto cliente = std::make_shared<platform::SoapClient>(QUrl(base + "/WS/ConsultaCepWS.dll/soap/IJQZCep"), 2000);
    EXPECT_EQ(services::GetIJQZCep(false, QString(), cliente)->ConsultaCep("h", "00000000", "i").size(), 0);
    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 3u);
    EXPECT_EQ(recebidas[0].caminho, "/WS/ConsultaCepWS.dll/soap/IJQZCep");
    EXPECT_EQ(recebidas[1].caminho, "/outro");
    EXPECT_EQ(recebidas[2].caminho, "/WS/ConsultaCepWS.dll/soap/IJQZCep");

    // The address search keeps to its limit; 0 is no limit.
    const auto todos = services::GetIJQZCep()->ConsultaEndereco("h", "", "", "", "SP", 0, "i");
    const auto dois = services::GetIJQZCep()->ConsultaEndereco("h", "", "", "", "SP", 2, "i");
    EXPECT_GT(todos.size(), 2);
    EXPECT_EQ(dois.size(), 2);
    for (const auto& c : todos) EXPECT_EQ(c.uf, "SP");
}

TEST(TabelaCepDemonstracao, EveryRowIsAnAddressThePlugInCanRecord) {
    const auto tabela = simulator::leTabelaCep(KAVRO_SOURCE_DIR "/db/demo/cep/ceps.tsv");
    ASSERT_GE(tabela.size(), 20u);
    const std::regex oito("[0-9]{8}"), ibge("[0-9]{7}"), uf("[A-Z]{2}");
    for (const auto& e : tabela) {
        EXPECT_TRUE(std::regex_match(e.cep, oito)) << e.cep;
        EXPECT_TRUE(std::regex_match(e.codMunic, ibge)) << e.cep;
        EXPECT_TRUE(std::regex_match(e.uf, uf)) << e.cep;
        EXPECT_FALSE(e.nomeMunic.empty()) << e.cep;
    }
    EXPECT_THROW(simulator::leTabelaCep(KAVRO_SOURCE_DIR "/db/demo/cep/nao-existe.tsv"), std::runtime_error);
}
