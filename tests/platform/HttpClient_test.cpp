// The library's HTTP client against the loopback fake: what it sends, what it reads, and how
// every call ends (time-out, size cap, redirects, nothing listening).
#include "platform/HttpClient.h"
#include "simulator/ServidorFalso.h"
#include "support/SecretRegistry.h"

#include <gtest/gtest.h>

using namespace kavro::platform;
using kavro::simulator::RespostaRoteirizada;
using kavro::simulator::ServidorFalso;

namespace {

const QString kSenha = kavro::test::registerSecret("senha do teste do cliente HTTP", "cl13nte-Http-S3nha");

RespostaRoteirizada resposta(int status, const std::string& corpo, int atrasoMs = 0) {
    RespostaRoteirizada r;
    r.status = status;
    r.corpo = corpo;
    r.atrasoMs = atrasoMs;
    return r;
}

class HttpClientTest : public ::testing::Test {
protected:
    HttpRequest pedido(const QString& caminho, HttpMethod metodo = HttpMethod::Get) {
        HttpRequest r;
        r.method = metodo;
        r.url = QUrl(QString::fromStdString(servidor.base()) + caminho);
        r.timeoutMs = 5000;
        return r;
    }
    ServidorFalso servidor;
    HttpClient cliente;
};

TEST_F(HttpClientTest, AnyStatusIsAReadReplyWithItsBody) {
    struct Caso {
        int status;
        std::string corpo;
    };
    for (const Caso& c : {Caso{200, R"({"success":true})"}, Caso{201, "criado"}, Caso{401, R"({"erro":"token"})"},
                          Caso{404, "sem recurso"}, Caso{500, "falha interna"}, Caso{503, ""}}) {
        servidor.responde("GET", "/estado", resposta(c.status, c.corpo));
        const HttpReply r = cliente.send(pedido("/estado"));
        EXPECT_EQ(r.failure, HttpFailure::None) << c.status;
        EXPECT_TRUE(r.ok()) << c.status;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body.toStdString(), c.corpo);
    }
}

TEST_F(HttpClientTest, SendsMethodBodyContentTypeAndHeaders) {
    struct Caso {
        HttpMethod metodo;
        std::string nome;
    };
    for (const Caso& c : {Caso{HttpMethod::Get, "GET"}, Caso{HttpMethod::Post, "POST"}, Caso{HttpMethod::Put, "PUT"},
                          Caso{HttpMethod::Delete, "DELETE"}}) {
        servidor.limpa();
        servidor.responde(c.nome, "/pedido", resposta(200, "{}"));
        HttpRequest r = pedido("/pedido", c.metodo);
        r.body = R"({"a":"1","b":"ção"})";
        r.contentType = "application/json";
        r.headers = {{"X-App-Trafegus", "app-7"}, {"Accept", "application/json"}};
        ASSERT_EQ(cliente.send(r).status, 200) << c.nome;
        const auto recebidas = servidor.recebidas();
        ASSERT_EQ(recebidas.size(), 1u);
        EXPECT_EQ(recebidas[0].metodo, c.nome);
        // The fake's server reads no body of a GET.
        if (c.metodo != HttpMethod::Get) {
            EXPECT_EQ(recebidas[0].corpo, R"({"a":"1","b":"ção"})") << c.nome;
        }
        EXPECT_EQ(recebidas[0].cabecalhos.at("content-type"), "application/json");
        EXPECT_EQ(recebidas[0].cabecalhos.at("x-app-trafegus"), "app-7");
        EXPECT_EQ(recebidas[0].cabecalhos.count("authorization"), 0u);
    }
}

TEST_F(HttpClientTest, BasicAndBearerAuthorisation) {
    servidor.responde("GET", "/x", resposta(200, "{}"), true);
    HttpRequest basica = pedido("/x");
    basica.basicUser = "usuário";
    basica.basicPassword = kSenha;
    cliente.send(basica);
    HttpRequest portador = pedido("/x");
    portador.bearerToken = "abc.def-123";
    cliente.send(portador);
    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 2u);
    EXPECT_EQ(QByteArray::fromStdString(recebidas[0].cabecalhos.at("authorization")),
              "Basic " + ("usuário:" + kSenha).toUtf8().toBase64());
    EXPECT_EQ(recebidas[1].cabecalhos.at("authorization"), "Bearer abc.def-123");
}

TEST_F(HttpClientTest, TimeOutEndsTheCallWithoutAReply) {
    servidor.responde("POST", "/lento", resposta(200, "resposta tardia", 1500));
    HttpRequest r = pedido("/lento", HttpMethod::Post);
    r.timeoutMs = 200;
    r.basicUser = "u";
    r.basicPassword = kSenha;
    const HttpReply resposta = cliente.send(r);
    EXPECT_EQ(resposta.failure, HttpFailure::Timeout);
    EXPECT_EQ(resposta.status, 0);
    EXPECT_TRUE(resposta.body.isEmpty());
    EXPECT_EQ(resposta.errorText,
              "Tempo limite de 0,2 segundos esgotado sem resposta de " + QString::fromStdString(servidor.base()) + ".");
    EXPECT_FALSE(resposta.errorText.contains(kSenha));
}

// The limit the message states is the call's own, exactly: whole seconds, or the seconds with the
// decimal comma and no trailing zero, whatever its size.
TEST(TextoTempoLimite, StatesTheLimitExactly) {
    const std::pair<int, const char*> casos[] = {
        {5000, "5 segundos"},          {25000, "25 segundos"},          {30000, "30 segundos"},
        {1000, "1 segundo"},           {300, "0,3 segundos"},           {1500, "1,5 segundos"},
        {1250, "1,25 segundos"},       {1, "0,001 segundos"},           {10010, "10,01 segundos"},
        {1234567, "1234,567 segundos"}, {2147483647, "2147483,647 segundos"},
    };
    for (const auto& [ms, texto] : casos) EXPECT_EQ(textoTempoLimite(ms), QString::fromUtf8(texto)) << ms;
}

TEST_F(HttpClientTest, ReplyLargerThanTheCapIsRefused) {
    servidor.responde("GET", "/grande", resposta(200, std::string(5000, 'x')));
    servidor.responde("GET", "/cabe", resposta(200, std::string(1000, 'y')));
    HttpRequest grande = pedido("/grande");
    grande.maxReplyBytes = 1000;
    const HttpReply r = cliente.send(grande);
    EXPECT_EQ(r.failure, HttpFailure::TooLarge);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_FALSE(r.errorText.contains("xxx"));
    HttpRequest cabe = pedido("/cabe");
    cabe.maxReplyBytes = 1000;
    EXPECT_EQ(cliente.send(cabe).body.size(), 1000);
}

TEST_F(HttpClientTest, RedirectsOnlyWithinTheSameOrigin) {
    ServidorFalso outro;
    outro.responde("GET", "/destino", resposta(200, "outro"), true);
    RespostaRoteirizada mesma = resposta(302, "");
    mesma.cabecalhos = {{"Location", "/novo"}};
    servidor.responde("GET", "/mesma", mesma);
    servidor.responde("GET", "/novo", resposta(200, "seguido"));
    RespostaRoteirizada fora = resposta(302, "");
    fora.cabecalhos = {{"Location", outro.base() + "/destino"}};
    servidor.responde("GET", "/fora", fora);
    RespostaRoteirizada seguro = resposta(301, "");
    seguro.cabecalhos = {{"Location", "https://127.0.0.1:" + std::to_string(servidor.porta()) + "/novo"}};
    servidor.responde("GET", "/esquema", seguro);

    const HttpReply seguido = cliente.send(pedido("/mesma"));
    EXPECT_EQ(seguido.failure, HttpFailure::None);
    EXPECT_EQ(seguido.status, 200);
    EXPECT_EQ(seguido.body, "seguido");

    for (const QString& caminho : {QString("/fora"), QString("/esquema")}) {
        const HttpReply recusado = cliente.send(pedido(caminho));
        EXPECT_EQ(recusado.failure, HttpFailure::Redirect) << caminho.toStdString();
        EXPECT_EQ(recusado.status, 0);
        EXPECT_FALSE(recusado.errorText.isEmpty());
    }
    EXPECT_TRUE(outro.recebidas().empty());
}

// A redirect that leads back to itself ends the call with what happened, not as a reply.
TEST_F(HttpClientTest, RedirectLoopSaysWhatHappened) {
    RespostaRoteirizada laco = resposta(302, "");
    laco.cabecalhos = {{"Location", "/laco"}};
    servidor.responde("GET", "/laco", laco, true);
    const HttpReply r = cliente.send(pedido("/laco"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_TRUE(r.errorText.contains("redirecionamentos em laço")) << r.errorText.toStdString();
}

// A loop is the same method and address met again. A POST answered "303 See Other" to its own
// address leads on to a GET of it (the usual reply to a form sent); a GET sent back to itself by
// the same status, or a PUT by a 307, is a loop.
TEST_F(HttpClientTest, ARedirectToItsOwnAddressIsALoopOnlyForTheSameMethod) {
    struct Caso {
        HttpMethod metodo;
        std::string nome;
        int status;
        bool laco;
    };
    for (const Caso& c : {Caso{HttpMethod::Post, "POST", 303, false}, Caso{HttpMethod::Post, "POST", 302, false},
                          Caso{HttpMethod::Get, "GET", 303, true}, Caso{HttpMethod::Put, "PUT", 307, true}}) {
        const std::string rotulo = c.nome + " " + std::to_string(c.status);
        servidor.limpa();
        RespostaRoteirizada veja = resposta(c.status, "");
        veja.cabecalhos = {{"Location", "/formulario"}};
        servidor.responde(c.nome, "/formulario", veja, c.laco);
        if (!c.laco) servidor.responde("GET", "/formulario", resposta(200, "recebido"));
        HttpRequest r = pedido("/formulario", c.metodo);
        r.body = "campo=1";
        r.contentType = "application/x-www-form-urlencoded";
        const HttpReply recebida = cliente.send(r);
        const auto pedidos = servidor.recebidas();
        if (c.laco) {
            EXPECT_EQ(recebida.failure, HttpFailure::Network) << rotulo;
            EXPECT_TRUE(recebida.errorText.contains("redirecionamentos em laço")) << rotulo;
            EXPECT_EQ(pedidos.size(), 1u) << rotulo;
            continue;
        }
        EXPECT_TRUE(recebida.ok()) << rotulo << ": " << recebida.errorText.toStdString();
        EXPECT_EQ(recebida.status, 200) << rotulo;
        EXPECT_EQ(recebida.body, "recebido") << rotulo;
        ASSERT_EQ(pedidos.size(), 2u) << rotulo;
        EXPECT_EQ(pedidos[0].metodo, c.nome) << rotulo;
        EXPECT_EQ(pedidos[1].metodo, "GET") << rotulo;
        EXPECT_EQ(pedidos[1].caminho, "/formulario") << rotulo;
    }
}

// What each redirect status does to the request it answers: 301, 302 and 303 lead on with a GET
// without body; 307 and 308 repeat the request, which a POST never is.
TEST_F(HttpClientTest, ARedirectLeadsOnAsItsStatusSays) {
    struct Caso {
        HttpMethod metodo;
        std::string nome;
        int status;
        std::string seguidoCom;  // the method that reached the target; empty: not followed
    };
    for (const Caso& c : {Caso{HttpMethod::Post, "POST", 302, "GET"}, Caso{HttpMethod::Post, "POST", 303, "GET"},
                          Caso{HttpMethod::Put, "PUT", 301, "GET"}, Caso{HttpMethod::Put, "PUT", 307, "PUT"},
                          Caso{HttpMethod::Get, "GET", 308, "GET"}, Caso{HttpMethod::Post, "POST", 307, ""},
                          Caso{HttpMethod::Delete, "DELETE", 308, ""}}) {
        const std::string rotulo = c.nome + " " + std::to_string(c.status);
        servidor.limpa();
        RespostaRoteirizada leva = resposta(c.status, "");
        leva.cabecalhos = {{"Location", "/alvo"}};
        servidor.responde(c.nome, "/origem", leva);
        servidor.responde(c.seguidoCom.empty() ? c.nome : c.seguidoCom, "/alvo", resposta(200, "chegou"));
        HttpRequest r = pedido("/origem", c.metodo);
        r.body = "corpo-do-pedido";
        r.contentType = "text/plain";
        const HttpReply recebida = cliente.send(r);
        const auto pedidos = servidor.recebidas();
        if (c.seguidoCom.empty()) {
            EXPECT_EQ(recebida.failure, HttpFailure::Network) << rotulo;
            EXPECT_TRUE(recebida.errorText.contains("não deu uma resposta final")) << rotulo;
            ASSERT_EQ(pedidos.size(), 1u) << rotulo;
            continue;
        }
        EXPECT_EQ(recebida.status, 200) << rotulo;
        EXPECT_EQ(recebida.body, "chegou") << rotulo;
        ASSERT_EQ(pedidos.size(), 2u) << rotulo;
        EXPECT_EQ(pedidos[1].metodo, c.seguidoCom) << rotulo;
        EXPECT_EQ(pedidos[1].caminho, "/alvo") << rotulo;
        // The same request again, or a GET without body. (The fake reads no body of a GET.)
        const bool mesmoPedido = c.status == 307 || c.status == 308;
        if (c.seguidoCom != "GET") {
            EXPECT_EQ(pedidos[1].corpo, "corpo-do-pedido") << rotulo;
        }
        EXPECT_EQ(pedidos[1].cabecalhos.count("content-type"), mesmoPedido ? 1u : 0u) << rotulo;
    }
}

// A chain of redirects that never ends, through ever new addresses, is given up too.
TEST_F(HttpClientTest, AnEndlessChainOfRedirectsIsGivenUp) {
    for (int i = 0; i < 40; ++i) {
        RespostaRoteirizada proximo = resposta(302, "");
        proximo.cabecalhos = {{"Location", "/passo/" + std::to_string(i + 1)}};
        servidor.responde("GET", "/passo/" + std::to_string(i), proximo);
    }
    const HttpReply r = cliente.send(pedido("/passo/0"));
    EXPECT_EQ(r.failure, HttpFailure::Network);
    EXPECT_TRUE(r.errorText.contains("redirecionamentos em laço")) << r.errorText.toStdString();
    EXPECT_LT(servidor.recebidas().size(), 40u);
}

// A status line no server sends (Qt reads any number) is no reply.
TEST_F(HttpClientTest, AStatusPast999IsNoReply) {
    servidor.responde("GET", "/estranho", resposta(3902, "corpo"));
    const HttpReply r = cliente.send(pedido("/estranho"));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_FALSE(r.errorText.isEmpty());
}

TEST_F(HttpClientTest, NothingListeningIsANetworkFailure) {
    int porta = 0;
    {
        ServidorFalso fechado;
        porta = fechado.porta();
    }
    HttpRequest r;
    r.url = QUrl(QString("http://127.0.0.1:%1/x").arg(porta));
    r.timeoutMs = 5000;
    const HttpReply resposta = cliente.send(r);
    EXPECT_EQ(resposta.failure, HttpFailure::Network);
    EXPECT_EQ(resposta.status, 0);
    EXPECT_EQ(resposta.errorText, QString("Falha de comunicação com http://127.0.0.1:%1: conexão recusada.").arg(porta));
}

// The server announces its body and closes the connection before sending it. However the
// closing reaches the client (an error, or a reply that merely ends), the call is a
// communication failure and no status or body is given: repeated, since the timing varies.
TEST_F(HttpClientTest, AConnectionClosedBeforeTheWholeBodyIsAFailureEveryTime) {
    for (const HttpMethod metodo : {HttpMethod::Get, HttpMethod::Post}) {
        for (const std::string& corpo : {std::string(), std::string(R"({"status":"DONE"})")}) {
            for (int vez = 0; vez < 20; ++vez) {
                SCOPED_TRACE("body of " + std::to_string(corpo.size()) + " bytes, try " + std::to_string(vez));
                servidor.limpa();
                RespostaRoteirizada cortada = resposta(202, corpo);
                cortada.derrubaConexao = true;
                // Kept for every request: Qt may send an idempotent request again on a new connection.
                servidor.responde(metodo == HttpMethod::Get ? "GET" : "POST", "/cortada", cortada, true);
                const HttpReply r = cliente.send(pedido("/cortada", metodo));
                EXPECT_EQ(r.failure, HttpFailure::Network);
                EXPECT_EQ(r.status, 0);
                EXPECT_TRUE(r.body.isEmpty());
                EXPECT_TRUE(r.errorText.startsWith("Falha de comunicação com http://127.0.0.1:")) << r.errorText.toStdString();
            }
        }
    }
}

TEST_F(HttpClientTest, EncodedComponentsReachTheServerAsTheSameValue) {
    struct Caso {
        QString valor;
        QString codificado;
    };
    for (const Caso& c : {Caso{"a/b", "a%2Fb"}, Caso{"São Paulo", "S%C3%A3o%20Paulo"}, Caso{"x&y=z", "x%26y%3Dz"},
                          Caso{"A-z_0.9~", "A-z_0.9~"}, Caso{"50%", "50%25"}, Caso{"a+b?c#", "a%2Bb%3Fc%23"}}) {
        EXPECT_EQ(encodeUrlComponent(c.valor), c.codificado);
        servidor.limpa();
        servidor.responde("GET", "/cidade/" + c.valor.toStdString(), resposta(200, "{}"));
        const HttpReply r =
            cliente.send(pedido("/cidade/" + encodeUrlComponent(c.valor) + "?nome=" + encodeUrlComponent(c.valor)));
        EXPECT_EQ(r.status, 200) << c.valor.toStdString();
        const auto recebidas = servidor.recebidas();
        ASSERT_EQ(recebidas.size(), 1u);
        EXPECT_EQ(recebidas[0].caminho, "/cidade/" + c.codificado.toStdString());
        EXPECT_EQ(recebidas[0].caminhoDecodificado, "/cidade/" + c.valor.toStdString());
        ASSERT_EQ(recebidas[0].parametros.count("nome"), 1u);
        EXPECT_EQ(recebidas[0].parametros.find("nome")->second, c.valor.toStdString());
    }
}

}  // namespace

// A long, repetitive body just under the cap (a service's error page gone wild) is read whole with
// its status: compressed on the way, Qt's zip-bomb guard dropped it and the reply read as empty.
TEST_F(HttpClientTest, AReplyJustUnderTheCapIsReadWhole) {
    const qint64 quase = HttpRequest{}.maxReplyBytes - 1024;
    servidor.responde("GET", "/quase", resposta(400, std::string(static_cast<size_t>(quase), 'x')));
    const HttpReply r = cliente.send(pedido("/quase"));
    EXPECT_EQ(r.failure, HttpFailure::None) << r.errorText.toStdString();
    EXPECT_EQ(r.status, 400);
    EXPECT_EQ(r.body.size(), quase);
    EXPECT_EQ(r.body.count('x'), quase);
}
