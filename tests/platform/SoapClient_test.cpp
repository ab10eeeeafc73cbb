// The SOAP client against the loopback fake: the request as the service sees it, the reply it
// returns, and every way a call fails (never quoting the envelope, which carries passwords).
#include "platform/SoapClient.h"
#include "simulator/ServidorFalso.h"
#include "support/SecretRegistry.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace kavro::platform;
using kavro::simulator::RespostaRoteirizada;
using kavro::simulator::ServidorFalso;

namespace {

// The value holds an ampersand, a quote and angle brackets, so a request that pasted it in without
// escaping would not read back equal.
const QString kSenhaSoap = kavro::test::registerSecret("senha do teste do cliente SOAP", "S0ap-Cl13nte&\"<s3nha>");
const std::string kCaminho = "/Servico/Rotas.asmx";

// The content goes in as it stands, with no escaping, which lets a test plant broken XML inside a
// sound envelope.
std::string envelope(const std::string& corpo) {
    return R"(<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)" +
           corpo + "</soap:Body></soap:Envelope>";
}

RespostaRoteirizada respostaSoap(int status, const std::string& corpo, int atrasoMs = 0) {
    RespostaRoteirizada r;
    r.status = status;
    r.corpo = corpo;
    r.tipoConteudo = "text/xml; charset=utf-8";
    r.atrasoMs = atrasoMs;
    return r;
}

class SoapClientTest : public ::testing::Test {
protected:
    // The parameters include a secret and an empty text. The failure tests look for both the name
    // and the value of the secret in the error messages.
    SoapOperation operacao() const {
        return {SoapStyle::DocumentLiteral, "http://tempuri.org/", "getRotasPer",
                {{"SeacAut", kSenhaSoap}, {"Lote", ""}, {"dateI", "01/02/2026"}}};
    }
    QUrl endereco() const { return QUrl(QString::fromStdString(servidor.base() + kCaminho)); }
    // GoogleTest builds a new fixture object for each test, so scripted replies and recorded
    // requests do not pass from one test to the next.
    ServidorFalso servidor;
};

}  // namespace

TEST_F(SoapClientTest, PostsTheEnvelopeWithItsActionAndReturnsTheResponseElement) {
    servidor.responde("POST", kCaminho,
                      respostaSoap(200, envelope(R"(<getRotasPerResponse xmlns="http://tempuri.org/"><getRotasPerResult>[]</getRotasPerResult></getRotasPerResponse>)")));
    SoapClient cliente(endereco(), 5000);
    const SoapElement r = cliente.call(operacao(), "http://tempuri.org/getRotasPer");
    // The call hands back the first element inside the Body, not the Envelope, so its children are
    // read directly.
    EXPECT_EQ(r.name, "getRotasPerResponse");
    EXPECT_EQ(r.childText("getRotasPerResult"), "[]");

    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].metodo, "POST");
    EXPECT_EQ(recebidas[0].caminho, kCaminho);
    EXPECT_EQ(recebidas[0].cabecalhos.at("content-type"), "text/xml; charset=utf-8");
    // SOAP 1.1 wants the action in quotes. The caller passes it bare and the client adds them.
    EXPECT_EQ(recebidas[0].cabecalhos.at("soapaction"), "\"http://tempuri.org/getRotasPer\"");
    EXPECT_EQ(recebidas[0].cabecalhos.count("authorization"), 0u);
    // The body is the envelope of the operation, the password escaped and intact.
    const SoapElement enviado = readSoapReply(QByteArray::fromStdString(recebidas[0].corpo));
    // The reply reader serves for the request too, as both are envelopes: it returns the operation
    // element with the escapes undone, so an equal password shows that the round trip lost
    // nothing.
    EXPECT_EQ(enviado.name, "getRotasPer");
    EXPECT_EQ(enviado.childText("SeacAut"), kSenhaSoap);
}

TEST_F(SoapClientTest, EveryFailureRaisesAPortugueseTextWithoutTheEnvelope) {
    struct Caso {
        const char* nome;
        RespostaRoteirizada resposta;
        SoapError::Kind tipo;
        QString trecho;  // a part of the expected text
    };
    // The scripted reply is a valid one, so the dropped connection alone can make this case fail.
    RespostaRoteirizada derrubada = respostaSoap(200, envelope("<r/>"));
    derrubada.derrubaConexao = true;
    const std::string falha = envelope(
        "<soap:Fault><faultcode>soap:Server</faultcode><faultstring>Senha inválida</faultstring></soap:Fault>");
    // A fault counts before the HTTP status: the same fault gives Kind::Fault with 500 and with
    // 200, and a 500 whose body is no fault falls back to Kind::Http.
    const QList<Caso> casos = {
        {"fault with 500", respostaSoap(500, falha), SoapError::Kind::Fault, QStringLiteral("Senha inválida")},
        {"fault with 200", respostaSoap(200, falha), SoapError::Kind::Fault, QStringLiteral("Senha inválida")},
        {"500 without fault", respostaSoap(500, "Internal Server Error"), SoapError::Kind::Http, "status HTTP 500"},
        {"404", respostaSoap(404, "<html>não há</html>"), SoapError::Kind::Http, "status HTTP 404"},
        {"empty body", respostaSoap(200, ""), SoapError::Kind::Malformed, "resposta vazia"},
        {"malformed", respostaSoap(200, envelope("<r><x></r>")), SoapError::Kind::Malformed, "XML mal formado"},
        {"dtd", respostaSoap(200, "<!DOCTYPE x [<!ENTITY a \"b\">]>" + envelope("<r/>")), SoapError::Kind::Malformed, "DTD"},
        {"oversized", respostaSoap(200, envelope("<r>" + std::string(3000, 'x') + "</r>")), SoapError::Kind::Malformed,
         "tamanho máximo"},
        {"time-out", respostaSoap(200, envelope("<r/>"), 1500), SoapError::Kind::Transport, "Tempo limite"},
        {"dropped", derrubada, SoapError::Kind::Transport, "Falha de comunicação"},
    };
    for (const Caso& c : casos) {
        // Without this the requests of earlier cases would still be counted, and the check for
        // exactly one at the end of the loop would fail from the second case on.
        servidor.limpa();
        servidor.responde("POST", kCaminho, c.resposta);
        // Only the late reply meets the short time-out; the others have all the time they need.
        SoapClient cliente(endereco(), c.resposta.atrasoMs > 0 ? 400 : 10000);
        SoapReadLimits limites;
        // Only the oversized case, with its 3000 letters, passes this limit; the other bodies are
        // a few hundred bytes at the most and fail for their own reasons.
        limites.maxBytes = 2000;
        cliente.setReadLimits(limites);
        try {
            cliente.call(operacao(), "http://tempuri.org/getRotasPer");
            // ADD_FAILURE records the failure and goes on, where FAIL would return and leave the
            // remaining cases untried.
            ADD_FAILURE() << c.nome << ": aceita";
        } catch (const SoapError& e) {
            EXPECT_EQ(e.kind(), c.tipo) << c.nome << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(c.trecho)) << c.nome << ": " << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(kSenhaSoap)) << c.nome;
            // The parameter name is looked for as well, because a quoted envelope would hold the
            // password in escaped form, which the check above would not match.
            EXPECT_FALSE(e.message().contains("SeacAut")) << c.nome;
        }
        // One request for each case: a call that fails is not sent again.
        EXPECT_EQ(servidor.recebidas().size(), 1u) << c.nome;
    }
}

TEST_F(SoapClientTest, ATimeOutEndsTheCallInTime) {
    servidor.responde("POST", kCaminho, respostaSoap(200, envelope("<r/>"), 1500));
    SoapClient cliente(endereco(), 300);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_THROW(cliente.call(operacao(), "a"), SoapError);
    // The reply is due after 1500 ms and the limit is 300 ms. Ending below 1200 ms shows that the
    // call did not wait for the reply, and leaves 900 ms of slack for a slow machine.
    EXPECT_LT(relogio.elapsed(), 1200);
}

TEST(SoapClient, NothingListeningOrABadAddressIsATransportOrRequestError) {
    // A port that was free a moment ago: nothing answers there.
    QTcpServer livre;
    // Port 0 lets the system choose a free port. Its number has to be read before close().
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
    const quint16 porta = livre.serverPort();
    livre.close();
    SoapOperation op{SoapStyle::RpcEncoded, "urn:x", "op", {{"p", "v"}}};
    try {
        SoapClient(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(porta)), 2000).call(op, "urn:x#op");
        ADD_FAILURE() << "aceita";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::Transport);
        // A closed loopback port refuses at once, so the error names the refusal and not the
        // time-out of 2000 ms.
        EXPECT_TRUE(e.message().contains("conexão recusada")) << e.message().toStdString();
    }
    // An empty address, one without a scheme and one whose scheme is not HTTP: all three count as
    // a bad request by the caller, not as a failure of the network.
    for (const QString& url : {QString(""), QString("127.0.0.1/x"), QString("ftp://127.0.0.1/x")}) {
        try {
            SoapClient(QUrl(url), 2000).call(op, "urn:x#op");
            ADD_FAILURE() << url.toStdString();
        } catch (const SoapError& e) {
            EXPECT_EQ(e.kind(), SoapError::Kind::Request) << url.toStdString();
        }
    }
    // An action that would break the header line is refused before any request.
    ServidorFalso servidor;
    try {
        // The CR LF would end the SOAPAction line and make the rest a header of its own.
        SoapClient(QUrl(QString::fromStdString(servidor.base() + "/x")), 2000).call(op, "urn:x#op\r\nX-Injetado: 1");
        ADD_FAILURE() << "aceita";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::Request);
    }
    // The error kind alone would not show that nothing was sent; the empty list does.
    EXPECT_TRUE(servidor.recebidas().empty());
}
