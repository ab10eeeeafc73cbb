// Visilog's routes asked of its route service on the loopback fake and imported by
// "&Processar Retorno": the request as the service sees it, the reply's "T" rule, every failure
// of the call (nothing written, the password never quoted), and the dispatch as the user drives it.
#include "routing/import/TelaRetornoFixture.h"

#include "platform/DataSet.h"
#include "routing/import/TF_ImportacaoVisilogRotas.h"
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorVisilog.h"

#include <QDateEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QXmlStreamReader>
#include <memory>
#include <nlohmann/json.hpp>

using namespace kavro::routing;
using kavro::platform::ButtonYes;
using kavro::platform::MessageKind;
using kavro::simulator::RespostaRoteirizada;
using kavro::simulator::ServidorFalso;
using kavro::simulator::SimuladorVisilog;
using kavro::test::TestDatabase;
using kavro::test::importacao::TelaRetornoTest;
using kavro::test::importacao::kPerguntaRetorno;
using kavro::test::importacao::criaPedidosPendentes;

namespace {

// The company's Visilog credentials, stored as the suite stores them. The password is a stored
// credential: the server-log scan finds it by the assignment below and counts it in any statement
// but the fixture's own.
const char* kCredenciais = R"(UPDATE kavro_ven.parametros SET layout_exportacao_dados = 2,
  usuario_ws_visilog = 'usuário "roteiro"', senha_ws_visilog = 's"nh\a&<Vis>ã')";
const QString kSenha = QString::fromUtf8(R"(s"nh\a&<Vis>ã)");
const QString kUsuario = QString::fromUtf8(R"(usuário "roteiro")");
const QString kFalha = QString::fromUtf8("Não foi possível consultar as rotas do Visilog: ");
const QString kSemRotas = QString::fromUtf8("Não foi Encontrada rotas Ativas nesse Período!");
const std::string kCaminhoVisilog = SimuladorVisilog::kCaminho;

RespostaRoteirizada resposta(int status, const std::string& corpo) {
    RespostaRoteirizada r;
    r.status = status;
    r.corpo = corpo;
    r.tipoConteudo = "text/xml; charset=utf-8";
    return r;
}

RespostaRoteirizada rotas(const std::string& resultado) { return resposta(200, SimuladorVisilog::envelopeRotas(resultado)); }

std::string envelope(const std::string& corpo) {
    return R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Body>)" + corpo +
           "</soap:Body></soap:Envelope>";
}

// The elements of the operation in the request body: name and text, in order.
QList<QPair<QString, QString>> elementosDaOperacao(const std::string& corpo, QString* operacao) {
    QXmlStreamReader xml(QByteArray::fromStdString(corpo));
    QList<QPair<QString, QString>> elementos;
    int nivel = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++nivel;
            if (nivel == 3) *operacao = xml.namespaceUri().toString() + "|" + xml.name().toString();
            if (nivel == 4) {
                const QString nome = xml.namespaceUri().toString() + "|" + xml.name().toString();
                elementos.append({nome, xml.readElementText()});
                --nivel;
            }
        } else if (xml.isEndElement()) {
            --nivel;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return elementos;
}

class ProcessarRetornoVisilogTest : public TelaRetornoTest {
protected:
    static void SetUpTestSuite() {
        TelaRetornoTest::SetUpTestSuite();
        static bool feito = false;
        if (!feito)
            criaPedidosPendentes(2);
        feito = true;
    }
    void SetUp() override {
        TelaRetornoTest::SetUp();
        ASSERT_TRUE(config.isValid());
        configura();
        TestDatabase::instance().ownerExec(QString::fromUtf8(kCredenciais));
        exec("SELECT pkg_kavro.set_empresa(1)");
    }
    void TearDown() override {
        tela.reset();
        for (const char* v : {"KAVRO_VISILOG_URL", "KAVRO_VISILOG_CONTA", "KAVRO_WS_TIMEOUT_MS", "XDG_CONFIG_HOME"})
            qunsetenv(v);
        TelaRetornoTest::TearDown();
    }

    // The settings pointed at the fake, as an installation that uses Visilog has them.
    void configura() {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("KAVRO_VISILOG_URL", QByteArray::fromStdString(servidor.base()));
        qputenv("KAVRO_VISILOG_CONTA", "042");
        qputenv("KAVRO_WS_TIMEOUT_MS", "4000");
    }

    // The main screen opened, with no message of its opening kept.
    TF_IntegracaoPedidosRoteirizacao& abreTela() {
        TelaRetornoTest::abreTela();
        dialogos.clear();
        return *tela;
    }

    // Answers Yes and records the import screen's grid if it is shown.
    void processa() {
        dialogos.answerNext(ButtonYes);
        dialogos.onModal([this](QDialog& d) {
            if (auto* importacao = qobject_cast<TF_ImportacaoVisilogRotas*>(&d)) {
                daTelaPrincipal = d.parent() == tela.get();
                const QAbstractItemModel* grade = importacao->cxGridPendentes->model();
                for (int r = 0; r < grade->rowCount(); ++r)
                    listadas << grade->index(r, 0).data().toString() + "|" + grade->index(r, 2).data().toString();
            }
            return int(QDialog::Accepted);
        });
        tela->B_ProcessarRetorno->click();
    }

    // The failure's text, or "" when the call answered.
    QString falhaDaConsulta() {
        try {
            tela->consultaRotasVisilog();
        } catch (const kavro::AppError& e) {
            return e.message();
        }
        return QString();
    }

    QTemporaryDir config;
    ServidorFalso servidor;
    QStringList listadas;
    bool daTelaPrincipal = false;
};

// One POST on the service's path with its SOAPAction, the six elements in the service's
// namespace and order, the period as shown, and SeacAut as compact JSON with the password and
// user name escaped for JSON and then for XML.
TEST_F(ProcessarRetornoVisilogTest, ARequisicaoComoOServicoAVe) {
    abreTela();
    tela->edtDataInicial->setDate(QDate(2024, 5, 1));
    tela->edtDataFinal->setDate(QDate(2024, 5, 31));
    servidor.responde("POST", kCaminhoVisilog, rotas("[]"));
    EXPECT_EQ(tela->consultaRotasVisilog(), "[]");

    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].metodo, "POST");
    EXPECT_EQ(recebidas[0].caminho, kCaminhoVisilog);
    EXPECT_EQ(recebidas[0].cabecalhos.at("soapaction"), "\"http://tempuri.org/getRotasPer\"");
    EXPECT_EQ(recebidas[0].cabecalhos.at("content-type"), "text/xml; charset=utf-8");
    QString operacao;
    const auto elementos = elementosDaOperacao(recebidas[0].corpo, &operacao);
    EXPECT_EQ(operacao, "http://tempuri.org/|getRotasPer");
    const QString ns = "http://tempuri.org/|";
    ASSERT_EQ(elementos.size(), 6);
    const QStringList nomes{"SeacAut", "Lote", "status", "codRota", "dateI", "dateF"};
    const QStringList valores{"", "", "", "", "01/05/2024", "31/05/2024"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(elementos[i].first, ns + nomes[i]);
        if (i > 0) {
            EXPECT_EQ(elementos[i].second, valores[i]);
        }
    }
    const QString seacAut = elementos[0].second;
    EXPECT_EQ(seacAut, QString::fromUtf8(R"([{"AUT_CONTA":42,"AUT_LOCAL":"001","AUT_SENHA":"s\"nh\\a&<Vis>ã",)"
                                         R"("AUT_USUARIO":"usuário \"roteiro\""}])"));
    const auto lido = nlohmann::ordered_json::parse(seacAut.toStdString());
    ASSERT_TRUE(lido.is_array() && lido.size() == 1);
    EXPECT_EQ(lido[0]["AUT_SENHA"].get<std::string>(), kSenha.toStdString());
    EXPECT_EQ(lido[0]["AUT_USUARIO"].get<std::string>(), kUsuario.toStdString());
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

// A fault that echoes the request quotes the password as the service read it: inside the
// authentication text, alone, form-encoded or JSON-escaped. The message masks every form.
TEST_F(ProcessarRetornoVisilogTest, FalhaQueEcoaASenhaNaoAMostra) {
    abreTela();
    const struct {
        const char* caso;
        std::string faultstring;  // as the fault's XML carries it
        QString esperado;         // the fault's text as the message quotes it
    } casos[] = {
        {"texto de autenticação ecoado",
         R"(Recusado: [{"AUT_CONTA":42,"AUT_SENHA":"s\"nh\\a&amp;&lt;Vis>)" "\xC3\xA3" R"("}])",
         R"(Recusado: [{"AUT_CONTA":42,"AUT_SENHA":"***"}])"},
        {"senha como está", "Senha s\"nh\\a&amp;&lt;Vis>\xC3\xA3 inv\xC3\xA1lida",
         QString::fromUtf8("Senha *** inválida")},
        {"senha em formulário", "senha=s%22nh%5ca%26%3cVis%3e%c3%a3&amp;conta=042", "senha=***&conta=042"},
        {"senha em \\u", R"(senha: s\u0022nh\u005Ca\u0026\u003cVis\u003E\u00e3.)", "senha: ***."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        servidor.limpa();
        servidor.responde("POST", kCaminhoVisilog,
                          resposta(500, envelope("<soap:Fault><faultcode>soap:Client</faultcode><faultstring>" +
                                                 caso.faultstring + "</faultstring></soap:Fault>")));
        const QString falha = falhaDaConsulta();
        EXPECT_EQ(falha, kFalha + QString::fromUtf8("O serviço SOAP respondeu com a falha: ") + caso.esperado)
            << falha.toStdString();
        EXPECT_FALSE(falha.contains(kSenha)) << falha.toStdString();
    }
}

// A reply starting with "T" loses its first two characters, whatever the second one is.
TEST_F(ProcessarRetornoVisilogTest, RegraDoT) {
    abreTela();
    const struct {
        const char* resultado;
        QString devolvido;
    } casos[] = {{"[]", "[]"}, {"T:[{\"a\":1}]", "[{\"a\":1}]"}, {"TX[]", "[]"}, {"T", ""},
                 {"t[]", "t[]"}, {"", ""},     {"[ ]", "[ ]"},       {"Tudo", "do"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.resultado);
        servidor.responde("POST", kCaminhoVisilog, rotas(caso.resultado));
        EXPECT_EQ(tela->consultaRotasVisilog(), caso.devolvido);
    }
}

// Every failure says what failed, never the password; settings that cannot work stop before
// any request.
TEST_F(ProcessarRetornoVisilogTest, FalhasDaConsulta) {
    const std::string grande(5 * 1024 * 1024, 'x');
    const struct {
        const char* caso;
        std::function<void(ServidorFalso&)> prepara;
        QString causa;  // a part of the text after the prefix
        size_t requisicoes;
    } casos[] = {
        {"sem endereço", [](auto&) { qunsetenv("KAVRO_VISILOG_URL"); },
         QString::fromUtf8("O endereço do serviço de rotas do Visilog não está configurado."), 0},
        {"endereço sem servidor", [](auto&) { qputenv("KAVRO_VISILOG_URL", "http://"); },
         QString::fromUtf8("não é válido"), 0},
        {"conta de dois dígitos", [](auto&) { qputenv("KAVRO_VISILOG_CONTA", "42"); },
         QString::fromUtf8("conta do Visilog não está configurada com três dígitos"), 0},
        {"conta de quatro dígitos", [](auto&) { qputenv("KAVRO_VISILOG_CONTA", "0042"); },
         QString::fromUtf8("três dígitos"), 0},
        {"conta com letra", [](auto&) { qputenv("KAVRO_VISILOG_CONTA", "04a"); }, QString::fromUtf8("três dígitos"), 0},
        {"sem conta", [](auto&) { qunsetenv("KAVRO_VISILOG_CONTA"); }, QString::fromUtf8("três dígitos"), 0},
        {"tempo esgotado",
         [](auto& t) {
             RespostaRoteirizada r = rotas("[]");
             r.atrasoMs = 6000;
             t.responde("POST", kCaminhoVisilog, r);
         },
         "Tempo limite de 4 segundos esgotado", 1},
        {"HTTP 500 sem SOAP",
         [](auto& t) { t.responde("POST", kCaminhoVisilog, resposta(500, "Internal Server Error")); },
         "status HTTP 500", 1},
        {"falha SOAP",
         [](auto& t) {
             t.responde("POST", kCaminhoVisilog,
                                 resposta(500, envelope("<soap:Fault><faultcode>soap:Server</faultcode><faultstring>"
                                                        "Conta bloqueada</faultstring></soap:Fault>")));
         },
         "Conta bloqueada", 1},
        {"XML quebrado", [](auto& t) { t.responde("POST", kCaminhoVisilog, resposta(200, "<soap:Envelope><x>")); },
         "XML mal formado", 1},
        {"DTD",
         [](auto& t) {
             t.responde("POST", kCaminhoVisilog,
                                 resposta(200, "<!DOCTYPE x [<!ENTITY a \"b\">]>" +
                                                   envelope(R"(<getRotasPerResponse xmlns="http://tempuri.org/">)"
                                                            R"(<getRotasPerResult>&a;</getRotasPerResult>)"
                                                            R"(</getRotasPerResponse>)")));
         },
         "(DTD)", 1},
        {"resposta grande demais", [&grande](auto& t) { t.responde("POST", kCaminhoVisilog, rotas(grande)); },
         QString::fromUtf8("passou do tamanho máximo"), 1},
        {"sem o resultado",
         [](auto& t) {
             t.responde("POST", kCaminhoVisilog,
                                 resposta(200, envelope(R"(<getRotasPerResponse xmlns="http://tempuri.org/"/>)")));
         },
         QString::fromUtf8("não traz o resultado de getRotasPer"), 1},
        {"resposta de outra operação",
         [](auto& t) {
             t.responde("POST", kCaminhoVisilog,
                                 resposta(200, envelope(R"(<getRotasResponse xmlns="http://tempuri.org/">)"
                                                        R"(<getRotasResult>[]</getRotasResult></getRotasResponse>)")));
         },
         QString::fromUtf8("não é a resposta de getRotasPer"), 1},
        {"conexão derrubada",
         [](auto& t) {
             RespostaRoteirizada r = rotas("[]");
             r.derrubaConexao = true;
             t.responde("POST", kCaminhoVisilog, r);
         },
         QString::fromUtf8("conexão encerrada"), 1},
    };
    abreTela();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        configura();
        servidor.limpa();
        caso.prepara(servidor);
        const QString falha = falhaDaConsulta();
        EXPECT_TRUE(falha.startsWith(kFalha)) << falha.toStdString();
        EXPECT_TRUE(falha.contains(caso.causa)) << falha.toStdString();
        EXPECT_FALSE(falha.contains(kSenha)) << falha.toStdString();
        EXPECT_FALSE(falha.contains("s\\\"nh")) << falha.toStdString();
        EXPECT_EQ(servidor.recebidas().size(), caso.requisicoes);
    }
    EXPECT_TRUE(dialogos.messages().isEmpty());
}

// "[]" is the service's "no routes": told, nothing written, the screen released, the route
// plans not searched again. An empty list written otherwise is imported as a plan without
// load lists.
TEST_F(ProcessarRetornoVisilogTest, ListaVaziaNaoImportaNada) {
    abreTela();
    servidor.responde("POST", kCaminhoVisilog, rotas("[ ]"));
    servidor.responde("POST", kCaminhoVisilog, rotas("[]"));
    processa();
    EXPECT_EQ(dialogos.messageTexts(), (QStringList{kPerguntaRetorno, QString::fromUtf8(kImportadoComSucesso)}));
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador").toInt(), 1);
    EXPECT_EQ(buscasRetorno, 1);

    dialogos.clear();
    buscasRetorno = 0;
    processa();
    ASSERT_EQ(dialogos.messageTexts(), (QStringList{kPerguntaRetorno, kSemRotas}));
    EXPECT_EQ(dialogos.messages()[1].kind, MessageKind::Warning);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador").toInt(), 1);
    EXPECT_EQ(buscasRetorno, 0);
    EXPECT_TRUE(dialogos.modalShown().isEmpty());
    EXPECT_EQ(telasVivas<TF_ImportacaoVisilogRotas>(), 0);
}

// Routes with inconsistencies: the import screen, a child of the main screen, lists the stored
// rows; the accepted order stays placed; the plan is listed; the screen is released.
TEST_F(ProcessarRetornoVisilogTest, InconsistenciasMostramATelaDeImportacao) {
    TestDatabase::instance().ownerExec("UPDATE kavro_ven.parametros SET frete_padrao = '2'");
    abreTela();
    servidor.responde("POST", kCaminhoVisilog,
                      rotas(R"([{"ROT_CODROTA": 8, "ROT_PLACA": null},
                                {"ROT_CODROTA": 9, "ROT_PLACA": "ABC 1D23", "ROT_LISTPED": [
                                   {"PED_DOC": 1001, "PED_ROTA_SEQ": 1, "PED_ROTA": 9},
                                   {"PED_DOC": 9005, "PED_ROTA_SEQ": 2, "PED_ROTA": 9}]}])"));
    processa();
    EXPECT_EQ(dialogos.messageTexts(), (QStringList{kPerguntaRetorno, QString::fromUtf8(kPedidosComInconsistencias)}));
    ASSERT_EQ(dialogos.modalShown(), QList<QString>{"F_ImportacaoVisilogRotas"});
    EXPECT_TRUE(daTelaPrincipal);
    EXPECT_EQ(listadas, (QStringList{QString::fromUtf8("0|Placa não Cadastrada para a Rota: 8"),
                                     QString::fromUtf8("9005|O pedido está cancelado ou reprovado.")}));
    EXPECT_EQ(scalar("SELECT r.codigo_veiculo || '/' || r.codigo_modalidade_frete || '/' || p.ordem_carregamento "
                     "FROM kavro_ven.pedido p JOIN kavro_ven.romaneio r USING (sequencial_romaneio) "
                     "WHERE p.sequencial_pedido = 1001")
                  .toString(),
              "31/2/2");
    EXPECT_EQ(buscasRetorno, 1);
    EXPECT_EQ(tela->qryRetorno->rowCount(), 1);
    EXPECT_EQ(telasVivas<TF_ImportacaoVisilogRotas>(), 0);
}

// A failed call reaches the error box through the handler: nothing written, nothing searched,
// the screen released. A reply that is not JSON is the importer's error, and the plans are
// searched again as after any import.
TEST_F(ProcessarRetornoVisilogTest, FalhasNoDespacho) {
    abreTela();
    servidor.responde("POST", kCaminhoVisilog, resposta(503, "Service Unavailable"));
    processa();
    ASSERT_EQ(dialogos.messages().size(), 2);
    EXPECT_EQ(dialogos.messages()[1].kind, MessageKind::Error);
    EXPECT_TRUE(dialogos.messages()[1].text.startsWith(kFalha)) << dialogos.messages()[1].text.toStdString();
    EXPECT_EQ(buscasRetorno, 0);
    EXPECT_EQ(telasVivas<TF_ImportacaoVisilogRotas>(), 0);
    EXPECT_EQ(restos(), 0);

    dialogos.clear();
    servidor.responde("POST", kCaminhoVisilog, rotas("<html>manutenção</html>"));
    processa();
    ASSERT_EQ(dialogos.messages().size(), 2);
    EXPECT_EQ(dialogos.messages()[1].text,
              QString::fromUtf8(kErroImportacao) + QString::fromUtf8("O retorno do Visilog não é um JSON válido (erro na posição 1)."));
    EXPECT_TRUE(dialogos.modalShown().isEmpty());
    EXPECT_EQ(buscasRetorno, 1);
    EXPECT_EQ(telasVivas<TF_ImportacaoVisilogRotas>(), 0);
    EXPECT_EQ(restos(), 0);
}

}  // namespace
