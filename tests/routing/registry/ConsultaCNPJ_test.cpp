// The registry query as the registry check runs it: the request the document manager's API
// receives, the one-day cache, every way of getting no usable answer (result 9, with its reason,
// and no second request in the same instance), hostile values and the NF-e kit.
#include "FixtureSefaz.h"

#include "platform/MascaraSegredos.h"
#include "routing/registry/ApiCadastro.h"
#include "routing/registry/ParametrosNFe.h"
#include "routing/registry/RespostaCadastro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kavro;
using namespace kavro::test::sefaz;

namespace {

// Runs ConsultaCNPJ against a fake HTTP server, a real cache table and, for messenger N, a
// scripted kit. A case stores its parameters, scripts the reply, calls the query and then compares
// the result code, the parsed answer, the requests received and the cached rows. An enabled
// taxpayer gives 0, one not enabled 1, another status -1, and no usable answer 9. The cache
// outlives a screen and a screen remembers its failure, so cases that must reach the server empty
// the table and build a new screen first.
class ConsultaCNPJTest : public FixtureSefaz {};

// A missing header reads as "<ausente>", which keeps it apart from one sent empty and shows in the
// failure text. The lookup is exact, and the tests ask by lower-case names.
std::string cabecalhoCnpj(const RequisicaoRecebida& r, const std::string& nome) {
    const auto it = r.cabecalhos.find(nome);
    return it == r.cabecalhos.end() ? std::string("<ausente>") : it->second;
}

// Works on the decoded parameters: "17.111.357%2F0001-40" in the raw query is read here with its
// slash. Checks of the encoding itself have to use r.consulta.
std::string parametro(const RequisicaoRecebida& r, const std::string& nome) {
    const auto it = r.parametros.find(nome);
    return it == r.parametros.end() ? std::string("<ausente>") : it->second;
}

}  // namespace

TEST_F(ConsultaCNPJTest, TheApiRequestCarriesHeadersAndBasicAuthenticationOnlyWithMessengerM) {
    // Built by hand from user, colon and password in base64, so the header is compared with the
    // HTTP rule and not with the product's own helper.
    const std::string basic =
        "Basic " + (kUsuarioEdoc + ":" + senhaEdoc()).toUtf8().toBase64().toStdString();
    struct Caso {
        QVariant mensageiro;
        bool cabecalhos;
    };
    // The empty QVariant stands for a messenger that was never filled in; it must behave like "S",
    // with the request sent but none of the four headers.
    const Caso casos[] = {{"M", true}, {"S", false}, {QVariant(), false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensageiro.toString().toStdString());
        ParametrosTeste p;
        p.mensageiro = c.mensageiro;
        configura(p);
        servidor.limpa();
        servidor.responde("GET", kCaminho, xml(respostaUnica("1")));
        // A reply kept from the previous case would answer this one without a request, and the
        // count of one below would fail.
        asOwner("DELETE FROM kavro.cache_cadastro");
        tela = std::make_unique<routing::TF_SEFAZ>();

        EXPECT_EQ(tela->ConsultaCNPJ(1, kCnpjCliente, "SP"), 0);

        const auto recebidas = servidor.recebidas();
        ASSERT_EQ(recebidas.size(), 1u);
        const RequisicaoRecebida& r = recebidas[0];
        EXPECT_EQ(r.metodo, "GET");
        EXPECT_EQ(r.caminhoDecodificado, kCaminho);
        // The raw query fixes the order of the parameters and their encoding: the slash of a CNPJ
        // becomes %2F, while dots and hyphens stay as they are.
        EXPECT_EQ(r.consulta, "grupo=G1&cnpj=45.923.178%2F0001-42&CNPJConsCad=17.111.357%2F0001-40&UF=SP");
        EXPECT_EQ(parametro(r, "CNPJConsCad"), kCnpjCliente.toStdString());
        EXPECT_EQ(cabecalhoCnpj(r, "encode"), c.cabecalhos ? "true" : "<ausente>");
        EXPECT_EQ(cabecalhoCnpj(r, "cnpj"), c.cabecalhos ? kCnpjEmpresa.toStdString() : "<ausente>");
        EXPECT_EQ(cabecalhoCnpj(r, "grupo"), c.cabecalhos ? "G1" : "<ausente>");
        EXPECT_EQ(cabecalhoCnpj(r, "authorization"), c.cabecalhos ? basic : "<ausente>");
    }
}

TEST_F(ConsultaCNPJTest, AnEnabledTaxpayerFillsTheAnswerAndTheScreen) {
    servidor.responde("GET", kCaminho, xml(respostaUnica("1")));
    ASSERT_EQ(tela->ConsultaCNPJ(1, kCnpjCliente, "SP"), 0);
    const routing::TXMLCadastro& c = tela->cadastro();
    EXPECT_EQ(c.SituacaoRetorno, "111");
    EXPECT_EQ(c.MotivoRetorno, "Consulta cadastro com uma ocorrencia");
    EXPECT_EQ(c.Nome, "MERCADO P&Q");
    EXPECT_EQ(c.CEP, "01001-000");
    // The answer keeps the reply byte for byte beside the parsed fields.
    EXPECT_EQ(c.XML.toStdString(), respostaUnica("1"));
    EXPECT_EQ(tela->LProgresso->text(), "Retorno: 111 - Consulta cadastro com uma ocorrencia");
    EXPECT_EQ(tela->L_nome->text(), "MERCADO P&Q");
    // The name comes from the reply. Plain text makes the label show characters such as & or <
    // literally instead of reading them as markup.
    EXPECT_EQ(tela->L_nome->textFormat(), Qt::PlainText);
    EXPECT_EQ(tela->R_endereco1->text(), "RUA A 10 CENTRO SAO PAULO-SP");
    EXPECT_EQ(tela->L_cep->text(), "01001-000");
    EXPECT_EQ(tela->_Documento, kCnpjCliente);
    semSegredos();
}

// The manager may echo the credentials it was sent in its reason, as they are or escaped: the
// reason as shown and the screen hold none; the answer itself, read and kept for the customer's
// record and in the day's cache, stays as it came.
TEST_F(ConsultaCNPJTest, CredentialsEchoedInTheAnswerAreMaskedWhereShownOnly) {
    // The cached xml is going to hold the echoed password as it came, as checked at the end of the
    // loop, so the echo is registered before the first reply is stored.
    test::registerStoredEcho("senha EDOC_SENHA guardada na resposta (teste da consulta cadastral)", senhaEdoc());
    const std::string basica = platform::credencialBasica(kUsuarioEdoc, senhaEdoc()).toStdString();
    const struct {
        const char* caso;
        std::string motivo;  // xMotivo as the manager wrote it
        QString esperado;
    } casos[] = {
        {"como está", "Consulta de edoc.teste com senha Edoc-T3ste-9q4Z", "Consulta de edoc.teste com senha ***"},
        {"formulário", "senha=Edoc%2dT3ste%2D9q4Z grupo=G1", "senha=*** grupo=G1"},
        {"JSON", R"({"senha":"Edoc\u002dT3ste\u002D9q4Z"})", R"({"senha":"***"})"},
        {"credencial básica", "credencial " + basica + " aceita", "credencial *** aceita"},
    };
    const std::string motivoPadrao = "Consulta cadastro com uma ocorrencia";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        asOwner("DELETE FROM kavro.cache_cadastro");
        std::string resposta = respostaUnica("1");
        // Swaps the reason inside the standard reply. If respostaUnica stopped using this exact
        // text, find would return npos and replace would throw, so the two must stay in step.
        resposta.replace(resposta.find(motivoPadrao), motivoPadrao.size(), c.motivo);
        servidor.limpa();
        servidor.responde("GET", kCaminho, xml(resposta));
        tela = std::make_unique<routing::TF_SEFAZ>();
        ASSERT_EQ(tela->ConsultaCNPJ(1, kCnpjCliente, "SP"), 0);
        // cadastro() holds the reason as received and motivoMostrado() the masked one; the
        // progress label must be built from the second.
        EXPECT_EQ(tela->cadastro().MotivoRetorno.toStdString(), c.motivo);
        EXPECT_EQ(tela->motivoMostrado(), c.esperado);
        EXPECT_EQ(tela->LProgresso->text(), "Retorno: 111 - " + c.esperado);
        EXPECT_EQ(tela->cadastro().XML.toStdString(), resposta);
        EXPECT_EQ(scalar("SELECT xml FROM kavro.cache_cadastro").toString().toStdString(), resposta);
        semSegredos();
    }
}

TEST_F(ConsultaCNPJTest, RepliesAreCachedForADayAndOnlyTaxpayerAnswers) {
    const std::string longa = respostaUnica("1", "<xFant>" + std::string(4000, 'F') + "</xFant>");
    // Pads the reply to exactly 4000 characters: the digits needed are 4000 less the length of the
    // same reply with an empty CNAE. If that were 600, 3400 digits would be added. Measuring with
    // status "1" and building with "0" is fine, as both are one character long.
    const std::string complemento = "<CNAE>" + std::string(4000 - respostaUnica("1", "<CNAE></CNAE>").size(), '4') + "</CNAE>";
    const std::string exata = respostaUnica("0", complemento);
    ASSERT_EQ(exata.size(), 4000u);
    // One character after the closing tag gives 4001, the first length that is not cached, without
    // changing what the reply says.
    const std::string umAMais = respostaUnica("0", complemento + "x");
    struct Caso {
        const char* nome;
        std::string corpo;
        int resultado;
        bool guardada;
    };
    // Length decides only whether a reply is kept, not its result: 4000 and 4001 characters both
    // give 1. Status 259 is an answer (-1) yet is not cached, and a 111 without cSit counts as no
    // answer at all (9).
    const Caso casos[] = {
        {"111 habilitado", respostaUnica("1"), 0, true},
        {"111 não habilitado, 4000 caracteres", exata, 1, true},
        {"4001 caracteres", umAMais, 1, false},
        {"longa", longa, 0, false},
        {"outra situação", "<retConsCad><cStat>259</cStat><xMotivo>Nao cadastrado</xMotivo></retConsCad>", -1, false},
        {"111 sem cSit", "<retConsCad><cStat>111</cStat><infCad><IE>1</IE></infCad></retConsCad>", 9, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        asOwner("DELETE FROM kavro.cache_cadastro");
        servidor.limpa();
        // The reply has to serve two requests, because a case that is not cached asks once for
        // each of the two screens.
        servidor.responde("GET", kCaminho, xml(c.corpo), true);
        tela = std::make_unique<routing::TF_SEFAZ>();
        EXPECT_EQ(tela->ConsultaCNPJ(1, kCnpjCliente, "SP"), c.resultado);
        EXPECT_EQ(linhasCache(), c.guardada ? 1 : 0);
        // A second screen within the day: from the cache when it was kept, else asked again
        // (a failure is not asked again by the same screen only).
        routing::TF_SEFAZ outra;
        EXPECT_EQ(outra.ConsultaCNPJ(1, kCnpjCliente, "SP"), c.resultado);
        EXPECT_EQ(servidor.recebidas().size(), c.guardada ? 1u : 2u);
        // For the cached cases this text came from the table, so it also shows that storing and
        // reading back changes nothing.
        EXPECT_EQ(outra.cadastro().XML.toStdString(), c.corpo);
        if (c.guardada)
            EXPECT_EQ(scalar("SELECT cnpj || ' ' || uf FROM kavro.cache_cadastro").toString(), kCnpjCliente + " SP");
    }
}

TEST_F(ConsultaCNPJTest, AnOldOrIncompleteCachedReplyIsIgnoredAndTheWriteReplacesAndPrunes) {
    struct Caso {
        const char* nome;
        const char* idade;
        const char* texto;
        bool usada;
    };
    // The cached text says cSit 0 (result 1) and the server says 1 (result 0), so the result alone
    // tells which of them answered. The ages 23 and 25 hours lie on either side of the one-day
    // limit; the last row is fresh but has no cStat.
    const Caso casos[] = {
        {"23 horas", "23 hours", "<cStat>111</cStat><infCad><cSit>0</cSit></infCad>", true},
        {"25 horas", "25 hours", "<cStat>111</cStat><infCad><cSit>0</cSit></infCad>", false},
        {"sem cStat", "1 hour", "<infCad><cSit>0</cSit></infCad>", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        asOwner("DELETE FROM kavro.cache_cadastro");
        // The age is taken from the database's own kavro.sysdate(), so the test machine's clock
        // does not shift the 23 and 25 hour cases.
        asOwner(QString("INSERT INTO kavro.cache_cadastro (cnpj, uf, xml, data) VALUES (%1, 'SP', %2, "
                        "kavro.sysdate() - interval '%3')")
                    .arg(test::literalSql(kCnpjCliente), test::literalSql(QString(c.texto)), c.idade));
        // A row of another CNPJ three days old goes with the next write.
        asOwner("INSERT INTO kavro.cache_cadastro (cnpj, uf, xml, data) VALUES ('1', 'SP', '<cStat>111</cStat>', "
                "kavro.sysdate() - interval '3 days')");
        servidor.limpa();
        servidor.responde("GET", kCaminho, xml(respostaUnica("1")), true);
        tela = std::make_unique<routing::TF_SEFAZ>();
        const int r = tela->ConsultaCNPJ(1, kCnpjCliente, "SP");
        EXPECT_EQ(r, c.usada ? 1 : 0) << tela->cadastro().MotivoRetorno.toStdString();
        EXPECT_EQ(servidor.recebidas().size(), c.usada ? 0u : 1u);
        // A hit writes nothing, so both inserted rows remain, even the three-day-old one. A miss
        // stores the new reply over the customer's row and prunes the old one, leaving one.
        EXPECT_EQ(linhasCache(), c.usada ? 2 : 1);
        if (!c.usada)
            EXPECT_EQ(scalar("SELECT xml FROM kavro.cache_cadastro WHERE cnpj = :c", {{"c", kCnpjCliente}}).toString()
                          .toStdString(),
                      respostaUnica("1"));
    }
}

TEST_F(ConsultaCNPJTest, QueriesWithoutAUsableAnswerGiveNineWithTheReasonAndAreNotAskedAgain) {
    // Starts a server just to learn a port and lets the inner block destroy it, so that nothing
    // listens there when the refused-connection case runs.
    int portaFechada = 0;
    {
        ServidorFalso fechado;
        portaFechada = fechado.porta();
    }
    struct Caso {
        const char* nome;
        // Empty when the query must end before reaching the fake server, which is then given no
        // reply to send.
        std::optional<RespostaRoteirizada> resposta;
        ParametrosTeste parametros;
        QString cnpj = kCnpjCliente;
        QString uf = "SP";
        bool semParametros = false;
        // Requests the server has seen after the first call, and still the same number after the
        // second.
        size_t pedidos = 1;
        QString motivo;  // what the reason holds
    };
    ParametrosTeste recusado;
    recusado.porta = QString::number(portaFechada);
    ParametrosTeste hostInvalido;
    hostInvalido.host = "httpx://127.0.0.1";
    // Several replies would be usable but for one thing: the HTTP 500 carries a complete good
    // body, and the DTD one holds cStat 111. The blank body is not zero bytes long, yet counts as
    // empty. In the exception case "Grupo; inexistente" must reach the reason without its
    // semicolon. The oversized body is 1 MiB plus 10 bytes.
    const Caso casos[] = {
        {"tempo esgotado", xml(respostaUnica("1"), 200, 1500), {}, kCnpjCliente, "SP", false, 1, "Tempo limite"},
        {"HTTP 500", xml(respostaUnica("1"), 500), {}, kCnpjCliente, "SP", false, 1, "código HTTP 500"},
        {"HTTP 404", xml("", 404), {}, kCnpjCliente, "SP", false, 1, "código HTTP 404"},
        {"corpo vazio", xml("  \r\n"), {}, kCnpjCliente, "SP", false, 1, "não retornou conteúdo"},
        {"grande demais", xml(std::string(1024 * 1024 + 10, 'x')), {}, kCnpjCliente, "SP", false, 1, "tamanho máximo"},
        {"malformado", xml("<html><body>Bad gateway</body></html>"), {}, kCnpjCliente, "SP", false, 1,
         routing::kMotivoSemCStat},
        {"exceção", xml("EspdManNFeException|Grupo; inexistente"), {}, kCnpjCliente, "SP", false, 1, "Grupo inexistente"},
        {"DTD", xml("<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><cStat>111</cStat>"), {}, kCnpjCliente,
         "SP", false, 1, routing::kMotivoComDtd},
        {"conexão recusada", std::nullopt, recusado, kCnpjCliente, "SP", false, 0, "conexão recusada"},
        {"endereço inválido", std::nullopt, hostInvalido, kCnpjCliente, "SP", false, 0, "EDOC_HOST"},
        {"sem parâmetros", std::nullopt, {}, kCnpjCliente, "SP", true, 0, routing::kMotivoSemParametros},
        {"dígitos errados", std::nullopt, {}, "17.111.357/0001-41", "SP", false, 0, "CNPJ inválido"},
        {"UF inválida", std::nullopt, {}, kCnpjCliente, "XX", false, 0, "UF inválida"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        configura(c.parametros);
        // Has to follow configura, which would otherwise put the parameters back.
        if (c.semParametros) asOwner("DELETE FROM kavro_nfe.parametros");
        servidor.limpa();
        if (c.resposta) servidor.responde("GET", kCaminho, *c.resposta, true);
        tela = std::make_unique<routing::TF_SEFAZ>();
        // Only the late reply meets the short time-out; the others have all the time they need.
        tela->setTempoLimiteMs(c.resposta && c.resposta->atrasoMs > 0 ? 400 : 10000);
        // The second pass uses the same screen: it must give the same 9 and the same reason from
        // memory, with the request count unchanged.
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_EQ(tela->ConsultaCNPJ(1, c.cnpj, c.uf), routing::kConsultaSemResposta);
            EXPECT_TRUE(tela->cadastro().MotivoRetorno.contains(c.motivo))
                << tela->cadastro().MotivoRetorno.toStdString();
            // Nothing from a refused reply may leak into the answer, even when its body named a
            // taxpayer, as in the HTTP 500 case.
            EXPECT_TRUE(tela->cadastro().SituacaoCadastro.isEmpty());
            EXPECT_TRUE(tela->cadastro().Nome.isEmpty());
            EXPECT_EQ(servidor.recebidas().size(), c.pedidos);  // the second time: nothing asked
        }
        EXPECT_EQ(linhasCache(), 0);
        semSegredos();
    }
}

TEST_F(ConsultaCNPJTest, HostileValuesArePercentEncodedOrRefused) {
    struct Caso {
        const char* nome;
        QVariant grupo;
        QVariant mensageiro;
        // False when the value must stop the query before a request leaves.
        bool enviado;
        const char* consultaGrupo;  // the group as the raw query carries it
    };
    // The messenger decides what a line break does. With "M" the group also goes into a header,
    // which cannot carry CR LF, so the query is refused; with "S" it travels just in the address,
    // where it becomes %0D%0A. The accented letter is encoded as its two UTF-8 bytes, %C3%A3, and
    // a blank as %20, not as a plus sign. The closing & in the expected text proves that the value
    // ends there.
    const Caso casos[] = {
        {"& / aspas", "G&1/2'\"x=y", "M", true, "grupo=G%261%2F2%27%22x%3Dy&"},
        {"espaço e acento", "Grupo ã", "M", true, "grupo=Grupo%20%C3%A3&"},
        {"CR LF no cabeçalho", "G1\r\nX-Injetado: 1", "M", false, ""},
        {"CR LF só no endereço", "G1\r\nX-Injetado: 1", "S", true, "grupo=G1%0D%0AX-Injetado%3A%201&"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ParametrosTeste p;
        p.grupo = c.grupo;
        p.mensageiro = c.mensageiro;
        configura(p);
        servidor.limpa();
        asOwner("DELETE FROM kavro.cache_cadastro");
        servidor.responde("GET", kCaminho, xml(respostaUnica("1")), true);
        tela = std::make_unique<routing::TF_SEFAZ>();
        const int r = tela->ConsultaCNPJ(1, kCnpjCliente, "SP");
        const auto recebidas = servidor.recebidas();
        if (!c.enviado) {
            EXPECT_EQ(r, routing::kConsultaSemResposta);
            EXPECT_TRUE(recebidas.empty());
            EXPECT_TRUE(tela->cadastro().MotivoRetorno.contains("caracteres de controle"));
            // No request was received, so recebidas[0] below would be out of range.
            continue;
        }
        EXPECT_EQ(r, 0);
        ASSERT_EQ(recebidas.size(), 1u);
        // rfind with position 0 tries just the start of the string, so this is a prefix test: the
        // group must come first in the query.
        EXPECT_TRUE(recebidas[0].consulta.rfind(c.consultaGrupo, 0) == 0) << recebidas[0].consulta;
        EXPECT_EQ(parametro(recebidas[0], "grupo"), c.grupo.toString().toStdString());
        // The line break stayed inside the value and did not start a header of its own.
        EXPECT_EQ(recebidas[0].cabecalhos.count("x-injetado"), 0u);
    }
}

// Of the three registrations the second must win: "300.000" reduced to its digits equals its IE,
// 300000. The first has the same cSit 0, so the name is what shows the right one was picked, and
// the third has cSit 1, which would give result 0. Its city is "-", so the name is looked up by
// the code 3599999.
TEST_F(ConsultaCNPJTest, SeveralRegistrationsUseTheCustomersStateRegistrationAndTheCityCode) {
    // The customer's registration is "300.000": compared by its digits.
    const std::string corpo =
        "<retConsCad><infCons><cStat>112</cStat><xMotivo>Varias</xMotivo>"
        "<infCad><IE>100</IE><UF>SP</UF><cSit>0</cSit><xNome>PRIMEIRO</xNome></infCad>"
        "<infCad><IE>300000</IE><UF>SP</UF><cSit>0</cSit><xNome>DO CLIENTE</xNome><ender><xLgr>RUA C</xLgr>"
        "<nro>5</nro><xBairro>B</xBairro><xMun>-</xMun><cMun>3599999</cMun><CEP>01001000</CEP></ender></infCad>"
        "<infCad><IE>400</IE><UF>SP</UF><cSit>1</cSit><xNome>TERCEIRO</xNome></infCad></infCons></retConsCad>";
    servidor.responde("GET", kCaminho, xml(corpo));
    EXPECT_EQ(tela->ConsultaCNPJ(1, kCnpjCliente, "SP"), 1);
    EXPECT_EQ(tela->cadastro().Nome, "DO CLIENTE");
    EXPECT_EQ(tela->cadastro().Cidade, "Cidade do Código");
    EXPECT_EQ(tela->R_endereco1->text(), "RUA C 5 B Cidade do Código-SP");
    // A reply with status 112 is cached just as one with 111 is.
    EXPECT_EQ(linhasCache(), 1);
}

// Needs no server or stored parameters, so it runs without the fixture.
TEST(EnderecoEdoc, BaseAddressRule) {
    struct Caso {
        const char* host;
        const char* porta;
        const char* base;
    };
    // Blanks around the host are trimmed, a scheme already there is kept and http is added where
    // there is none. The port always follows a colon, so an empty port leaves the address ending
    // in ":".
    const Caso casos[] = {
        {"edoc.local", "8080", "http://edoc.local:8080"},
        {"  edoc.local ", "8080", "http://edoc.local:8080"},
        {"http://edoc.local", "8080", "http://edoc.local:8080"},
        {"https://edoc.local", "443", "https://edoc.local:443"},
        {"https://edoc.local", "", "https://edoc.local:"},
        {"edoc.local", "", "http://edoc.local:"},
    };
    for (const Caso& c : casos) EXPECT_EQ(routing::enderecoBaseEdoc(c.host, c.porta), QString(c.base)) << c.host;

    // The registry's read time-out is the same whatever the messenger.
    routing::ParametrosNFe p;
    p.edocHost = "https://edoc.local";
    p.edocPorta = "443";
    for (const char* mensageiro : {"M", "S", ""}) {
        p.mensageiro = mensageiro;
        const auto r = routing::montaRequisicaoCadastro(p, kCnpjCliente, "SP", routing::TF_SEFAZ::kTempoLimitePadraoMs);
        EXPECT_EQ(r.timeoutMs, 12000);
        EXPECT_EQ(r.url.scheme(), "https");
    }
    // A screen on which setTempoLimiteMs was not called starts from the same 12 seconds.
    EXPECT_EQ(routing::TF_SEFAZ().tempoLimiteMs(), 12000);
}

// With messenger N the query goes to the kit and the fake server must see nothing. The
// configuration file is optional: without it the kit still answers, but receives none of the
// issuer's data.
TEST_F(ConsultaCNPJTest, TheKitAnswersWithMessengerN) {
    ParametrosTeste p;
    p.mensageiro = "N";
    configura(p);
    QTemporaryDir pasta;
    const QString ini = QDir(pasta.path()).filePath("nfeConfig.ini");
    struct Caso {
        const char* nome;
        bool comConfiguracao;
        bool falha;
        int resultado;
    };
    const Caso casos[] = {
        {"com nfeConfig.ini", true, false, 1},
        {"sem nfeConfig.ini", false, false, 1},
        {"falha do kit", true, true, 9},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        asOwner("DELETE FROM kavro.cache_cadastro");
        // The file of the previous case would otherwise still be there for the case that runs
        // without one.
        QFile::remove(ini);
        if (c.comConfiguracao) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[Servico]\nEndereco=http://127.0.0.1:1\n");
        }
        // Shared with the kit that the factory creates, so what the kit recorded can still be read
        // if the screen has already released it.
        auto registro = std::make_shared<KitRoteirizado::Registro>();
        tela = std::make_unique<routing::TF_SEFAZ>();
        tela->setArquivoConfiguracaoKit(ini);
        // Has to be set before the query, so that the scripted kit is used and not the product's
        // own client.
        tela->setFabricaKit([&] {
            return std::make_unique<KitRoteirizado>(registro, QString::fromStdString(respostaUnica("0")), c.falha);
        });
        EXPECT_EQ(tela->ConsultaCNPJ(1, kCnpjCliente, "MG"), c.resultado);
        // MG is the state being asked about; the uf recorded further down is the issuer's, SP, and
        // the two must not be mixed up.
        EXPECT_EQ(registro->consultas, QStringList{kCnpjCliente + "|CNPJ|MG"});
        EXPECT_EQ(registro->configuracoes, c.comConfiguracao ? QStringList{ini} : QStringList{});
        EXPECT_FALSE(registro->diagnostico);
        EXPECT_FALSE(registro->atualizaServidores);
        EXPECT_EQ(registro->tempoLimite, 12000);
        EXPECT_EQ(registro->cnpj, c.comConfiguracao ? kCnpjEmpresa : QString());
        EXPECT_EQ(registro->uf, c.comConfiguracao ? "SP" : "");
        EXPECT_EQ(registro->caminho, c.comConfiguracao ? "/certificados/empresa.pfx" : "");
        EXPECT_EQ(registro->senha, c.comConfiguracao ? senhaCertificado() : QString());
        if (c.falha) EXPECT_EQ(tela->cadastro().MotivoRetorno, "Kit: certificado digital vencido");
        // Kit answers go through the same cache as the API's: the good answer leaves one row, the
        // failure none.
        EXPECT_EQ(linhasCache(), c.resultado == 1 ? 1 : 0);
        EXPECT_TRUE(servidor.recebidas().empty());
        semSegredos();
    }
}

// Uses the product's kit client itself, with the fake server in the place of the service named in
// the file.
TEST_F(ConsultaCNPJTest, TheProductsKitClientAsksTheServiceOfItsConfiguration) {
    QTemporaryDir pasta;
    const QString ini = QDir(pasta.path()).filePath("nfeConfig.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The address ends in a slash and the request is expected at /kit/consultacadastro, so
        // joining the two must not double it. The block closes the file before LoadConfig reads
        // it.
        f.write(("[Servico]\nEndereco=" + servidor.base() + "/kit/\n").c_str());
    }
    servidor.responde("GET", "/kit/consultacadastro", xml(respostaUnica("1")));
    routing::ClienteKitNFe kit;
    kit.CNPJ = kCnpjEmpresa;
    kit.UF = "SP";
    kit.SenhaCertificado = senhaCertificado();
    kit.LoadConfig(ini);
    EXPECT_EQ(kit.ConsultarCadastro(kCnpjCliente, "CNPJ", "RS").toStdString(), respostaUnica("1"));
    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(parametro(recebidas[0], "documento"), kCnpjCliente.toStdString());
    EXPECT_EQ(parametro(recebidas[0], "tipoDocumento"), "CNPJ");
    // The state passed to the call, not the issuer's SP set on the kit.
    EXPECT_EQ(parametro(recebidas[0], "uf"), "RS");
    EXPECT_EQ(parametro(recebidas[0], "cnpjEmitente"), kCnpjEmpresa.toStdString());
    // The certificate's password is set on the kit but must not appear in the address.
    EXPECT_EQ(recebidas[0].consulta.find(senhaCertificado().toStdString()), std::string::npos);

    routing::ClienteKitNFe semConfiguracao;
    // Outside the try, so a missing file must not throw here; the error is expected from the
    // query.
    semConfiguracao.LoadConfig(QDir(pasta.path()).filePath("nao-existe.ini"));
    try {
        semConfiguracao.ConsultarCadastro(kCnpjCliente, "CNPJ", "RS");
        ADD_FAILURE() << "a kit without its service's address answered";
    } catch (const AppError& e) {
        // The message names nfeConfig.ini although the path given was nao-existe.ini, so it tells
        // the user the usual file name and not the path tried.
        EXPECT_TRUE(e.message().contains("nfeConfig.ini"));
    }
    // Still the one request of the first kit: the second failed before sending anything.
    EXPECT_EQ(servidor.recebidas().size(), 1u);
}
