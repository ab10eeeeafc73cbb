// Visilog's route service client: where the getter sends its calls (default endpoint, an
// address, the description's address, a client given), and which replies give the result string.
#include "platform/SoapEnvelope.h"
#include "services/VisiLog_Rotas_PRO_WSSoap.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorVisilog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kavro;
using simulator::ServidorFalso;
using simulator::SimuladorVisilog;

namespace {

// Two groups of tests. The fixture puts the Visilog simulator on a local fake server and points
// the environment at it, so a call made through the getter travels over HTTP and the recorded
// requests show where it landed. The RespostaVisilog tests need no server: they hand element trees
// or raw envelope bytes straight to the reading functions and check the text returned or the error
// raised.
const std::string kCaminhoVisilog = SimuladorVisilog::kCaminho;

class VisiLogRotasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid());
        // An empty temporary directory stands in for the user's configuration, so that no address
        // kept there can reach the test that expects none.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("KAVRO_VISILOG_URL", QByteArray::fromStdString(servidor.base()));
        simulador.instala(servidor);
    }
    void TearDown() override {
        // The simulator is declared after the server and so destroyed before it; the handler is
        // dropped here so that the server does not outlive what its handler uses.
        servidor.trata(nullptr);
        for (const char* v : {"KAVRO_VISILOG_URL", "XDG_CONFIG_HOME"}) qunsetenv(v);
    }
    QTemporaryDir config;
    ServidorFalso servidor;
    SimuladorVisilog simulador{"[{\"ROT_PLACA\":\"ABC1D23\"}]"};
};

// Every way of obtaining the interface ends on the service's SOAP address, without a query.
TEST_F(VisiLogRotasTest, OGetterChegaAoEnderecoDoServico) {
    const QString base = QString::fromStdString(servidor.base());
    const struct {
        bool descricao;
        QString endereco;
        bool comCliente;
    } casos[] = {
        {false, "", false},
        {true, "", false},
        {false, base + kCaminhoVisilog.c_str(), false},
        {true, base + kCaminhoVisilog.c_str() + "?wsdl", false},
        {false, "", true},
        {true, base + kCaminhoVisilog.c_str() + "?wsdl", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.endereco.toStdString() + (caso.descricao ? " wsdl" : "") + (caso.comCliente ? " cliente" : ""));
        servidor.limpa();
        // The client starts on another address. If the getter left that endpoint in place, the
        // call would go to port 1 and the server would record nothing.
        auto cliente = caso.comCliente ? std::make_shared<platform::SoapClient>(QUrl("http://127.0.0.1:1/outro")) : nullptr;
        const auto servico = services::GetVisiLog_Rotas_PRO_WSSoap(caso.descricao, caso.endereco, cliente);
        EXPECT_EQ(servico->getRotasPer("[]", {}, {}, {}, "01/05/2024", "02/05/2024"), "[{\"ROT_PLACA\":\"ABC1D23\"}]");
        const auto recebidas = servidor.recebidas();
        // One request even when the description is asked for: fetching "?wsdl" first would make
        // two.
        ASSERT_EQ(recebidas.size(), 1u);
        EXPECT_EQ(recebidas[0].caminho, kCaminhoVisilog);
        EXPECT_EQ(recebidas[0].consulta, "");
        // The getter changes the endpoint of the caller's own client, which is shared and not
        // copied.
        if (cliente) {
            EXPECT_EQ(cliente->endpoint().toString(), base + kCaminhoVisilog.c_str());
        }
    }
}

TEST_F(VisiLogRotasTest, SemEnderecoNadaEPedido) {
    qunsetenv("KAVRO_VISILOG_URL");
    try {
        services::GetVisiLog_Rotas_PRO_WSSoap();
        ADD_FAILURE() << "an interface without an address";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("O endereço do serviço de rotas do Visilog não está configurado."));
    }
    EXPECT_TRUE(servidor.recebidas().empty());
}

// The result is the operation's "…Result" element, or its only child; anything else is refused.
TEST(RespostaVisilog, OResultadoDaOperacao) {
    const QString ns = services::kVisilogNs;
    const auto elemento = [](const QString& nome, const QString& namespaceUri, const QString& texto = {}) {
        platform::SoapElement e;
        e.name = nome;
        e.ns = namespaceUri;
        e.text = texto;
        return e;
    };
    platform::SoapElement resposta = elemento("getRotasPerResponse", ns);
    // The named element comes second, so taking the first child would give "x" instead of "[1]".
    resposta.children = {elemento("outro", ns, "x"), elemento("getRotasPerResult", ns, "[1]")};
    EXPECT_EQ(services::readVisilogResult(resposta, "getRotasPer"), "[1]");
    // An only child is accepted under another name and without the service's namespace.
    resposta.children = {elemento("return", "", "[2]")};
    EXPECT_EQ(services::readVisilogResult(resposta, "getRotasPer"), "[2]");

    // Gives the refusal's message. When nothing is thrown it gives an empty string, which fails
    // the endsWith checks below.
    const auto recusa = [](const platform::SoapElement& r) {
        try {
            services::readVisilogResult(r, "getRotasPer");
        } catch (const platform::SoapError& e) {
            EXPECT_EQ(e.kind(), platform::SoapError::Kind::Malformed);
            return e.message();
        }
        return QString();
    };
    resposta.children = {};
    EXPECT_TRUE(recusa(resposta).endsWith("não traz o resultado de getRotasPer."));
    platform::SoapElement nulo = elemento("getRotasPerResult", ns);
    // A nil result counts as missing, not as an empty text.
    nulo.nil = true;
    resposta.children = {nulo};
    EXPECT_TRUE(recusa(resposta).endsWith("não traz o resultado de getRotasPer."));
    platform::SoapElement estruturado = elemento("getRotasPerResult", ns);
    estruturado.children = {elemento("a", ns, "1")};
    resposta.children = {estruturado};
    EXPECT_TRUE(recusa(resposta).endsWith("o resultado de getRotasPer não é um texto."));
    // Well formed, but it answers getRotas: the wrapper's name must match the operation asked for.
    platform::SoapElement outraOperacao = elemento("getRotasResponse", ns);
    outraOperacao.children = {elemento("getRotasResult", ns, "[]")};
    EXPECT_TRUE(recusa(outraOperacao).endsWith("não é a resposta de getRotasPer."));
    platform::SoapElement outroNamespace = elemento("getRotasPerResponse", "urn:outro");
    outroNamespace.children = {elemento("getRotasPerResult", "urn:outro", "[]")};
    EXPECT_TRUE(recusa(outroNamespace).endsWith("não é a resposta de getRotasPer."));
}

// A reply as large as the SOAP client reads (its limit less a kilobyte), whole and cut before its
// end: the route text comes back whole, the cut envelope is a malformed reply; neither hangs.
TEST(RespostaVisilog, PertoDoLimiteLidaInteiraOuRecusada) {
    const QString ns = services::kVisilogNs;
    const QByteArray inicio = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
                              "<getRotasPerResponse xmlns=\"" + ns.toUtf8() + "\"><getRotasPerResult>[{\"ROT_PLACA\":\"";
    const QByteArray fim = "\"}]</getRotasPerResult></getRotasPerResponse></s:Body></s:Envelope>";
    const platform::SoapReadLimits limites;
    // The filler takes what the fixed parts leave: with a limit of 10000 bytes the whole reply
    // would have 8976.
    const qsizetype letras = limites.maxBytes - 1024 - inicio.size() - fim.size();
    const QByteArray inteira = inicio + QByteArray(letras, 'x') + fim;
    const QString resultado = services::readVisilogResult(platform::readSoapReply(inteira, limites), "getRotasPer");
    // Compared inside EXPECT_TRUE so that a failure prints the length and not the whole text.
    EXPECT_TRUE(resultado == "[{\"ROT_PLACA\":\"" + QString(letras, 'x') + "\"}]") << resultado.size();
    try {
        // The two last closing tags take 22 bytes, so cutting 30 leaves the text ending in
        // "</getRotasPerR". The result element is already closed, yet the reply must be refused.
        platform::readSoapReply(inteira.left(inteira.size() - 30), limites);
        ADD_FAILURE() << "aceita";
    } catch (const platform::SoapError& e) {
        EXPECT_EQ(e.kind(), platform::SoapError::Kind::Malformed);
    }
}

}  // namespace
