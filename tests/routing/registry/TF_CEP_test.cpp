// The postal-code lookup against the loopback postal-code fake: which inputs reach the service,
// what an answer fills and records, what every failure gives, and the search screen.
#include "routing/registry/TF_CEP.h"
#include "platform/HandlerGuard.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorCep.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"
#include "support/SecretRegistry.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kavro;
using routing::TF_CEP;
using simulator::EnderecoCep;
using simulator::RespostaRoteirizada;
using simulator::ServidorFalso;
using simulator::SimuladorCep;

namespace {

// Holds characters that XML must escape, so the request body shows whether the value was encoded.
const QString kHash = test::registerSecret("pHashAut do serviço de CEP dos testes", "h4sh-Cep&<Teste>");
const QString kInfo = test::registerSecret("pInfo do serviço de CEP dos testes", "1nfo-Cep-Teste");
const std::string kCaminhoCep = SimuladorCep::kCaminho;

// The tests count on these rows: two share São Paulo, for the reused city and the search with two
// results, and PR has a single one. Postal codes are written without the hyphen, as the service
// sends them.
std::vector<EnderecoCep> enderecos() {
    return {{"01255435", "3550308", "Avenida Paulista", "Bela Vista", "São Paulo", "SP"},
            {"01266842", "3550308", "Rua Augusta", "Jardins", "São Paulo", "SP"},
            {"80508796", "4106902", "Avenida Manoel Ribas", "Santa Felicidade", "Curitiba", "PR"},
            {"13288656", "35X9502", "Rua Barão de Jaguara", "Centro", "Campinas", "SP"}};
}

// The body goes in unescaped, so a test can also wrap malformed XML or a fault.
std::string envelopeCep(const std::string& corpo) {
    return R"(<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" )"
           R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><SOAP-ENV:Body>)" +
           corpo + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The street is made from the postal code; an empty municipio or codigo gives an empty element,
// not a missing one.
std::string item(const std::string& cep, const std::string& municipio, const std::string& codigo = "3550308") {
    return "<item><cod_munic>" + codigo + "</cod_munic><cep>" + cep + "</cep><endereco>Rua " + cep +
           "</endereco><uf>SP</uf><nome_munic>" + municipio + "</nome_munic><bairro>Centro</bairro></item>";
}

RespostaRoteirizada respostaCep(const std::string& itens) {
    RespostaRoteirizada r;
    r.tipoConteudo = "text/xml; charset=utf-8";
    r.corpo = envelopeCep(R"(<NS1:ConsultaCepResponse xmlns:NS1="urn:U_JQZ-IJQZCep"><return>)" + itens +
                       "</return></NS1:ConsultaCepResponse>");
    return r;
}

// Gives each test its own server, simulator and configuration directory, and empty city and
// postal-code tables. The lookup finds the server through environment variables, so a test changes
// its behaviour by setting them again.
class TF_CEPTest : public test::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(config.isValid());
        // Points the configuration directory at an empty temporary one, so settings of the user
        // running the tests play no part.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("KAVRO_CEP_URL", QByteArray::fromStdString(servidor.base()));
        qputenv("KAVRO_CEP_HASH_AUT", kHash.toUtf8());
        qputenv("KAVRO_CEP_INFO", kInfo.toUtf8());
        // Long enough that a slow machine does not fail the ordinary tests.
        qputenv("KAVRO_WS_TIMEOUT_MS", "10000");
        simulador.instala(servidor);
        // Postal codes go first, since their codigo_cidade refers to a city.
        exec("DELETE FROM kavro_fin.cep");
        exec("DELETE FROM kavro_fin.cidade");
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so simulador goes before servidor; clearing the
        // handler first keeps the server from calling a simulator that no longer exists.
        servidor.trata(nullptr);
        // The environment belongs to the process, so values left here would reach the tests that
        // run afterwards.
        for (const char* v : {"KAVRO_CEP_URL", "KAVRO_CEP_HASH_AUT", "KAVRO_CEP_INFO", "KAVRO_WS_TIMEOUT_MS"}) qunsetenv(v);
        DatabaseTest::TearDown();
    }
    // Answers the postal-code path from the queue instead of the simulator.
    void roteirizado(const RespostaRoteirizada& r) {
        // Takes the simulator out before the reply is queued, so the scripted reply is the one
        // that answers.
        servidor.trata(nullptr);
        servidor.responde("POST", kCaminhoCep, r);
    }
    int linhas(const QString& tabela) { return scalar("SELECT count(*) FROM kavro_fin." + tabela).toInt(); }

    QTemporaryDir config;
    ServidorFalso servidor;
    // Takes the addresses, the authentication it expects and whether arrays are sent by reference;
    // here they are inline.
    SimuladorCep simulador{{enderecos(), kHash.toStdString(), false}};
};

}  // namespace

TEST_F(TF_CEPTest, OnlyAWellFormedPostalCodeReachesTheService) {
    // The accepted form is five digits, a hyphen and three digits, with nothing around it. The
    // list breaks one part at a time: hyphen missing or moved, a digit too many or too few, a
    // letter, a space, and a dash that is not the ASCII hyphen.
    const QStringList malformados = {"01255435",   "0125-5435", "01255-4350", "01255-43", "", "0125a-435",
                                     "01255 435",  " 1255-435", "01255-43 ",  "01255–435",
                                     QString::fromUtf8("０1255-435"), "-01255435"};
    TF_CEP tela;
    for (const QString& cep : malformados) {
        // A malformed code counts as not found, not as a failure, and no request is sent for it.
        EXPECT_EQ(tela.Consulta(cep), TF_CEP::kNaoEncontrado) << cep.toStdString();
    }
    EXPECT_TRUE(servidor.recebidas().empty());

    EXPECT_EQ(tela.Consulta("01255-435"), TF_CEP::kEncontrado);
    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    // Header names are looked up in lower case. The quotes belong to the SOAPAction value, so the
    // expected text has them inside.
    EXPECT_EQ(recebidas[0].cabecalhos.at("soapaction"), "\"urn:U_JQZ-IJQZCep#ConsultaCep\"");
    EXPECT_EQ(recebidas[0].cabecalhos.at("content-type"), "text/xml; charset=utf-8");
    const std::string& corpo = recebidas[0].corpo;
    // The hyphen the caller had to type is removed before sending: "01255-435" goes out as
    // 01255435.
    EXPECT_NE(corpo.find(R"(<cep xsi:type="xsd:string">01255435</cep>)"), std::string::npos) << corpo;
    EXPECT_NE(corpo.find(R"(<pInfo xsi:type="xsd:string">1nfo-Cep-Teste</pInfo>)"), std::string::npos) << corpo;
    EXPECT_NE(corpo.find("h4sh-Cep&amp;&lt;Teste&gt;"), std::string::npos) << corpo;
}

TEST_F(TF_CEPTest, AFoundPostalCodeFillsDadosAndRecordsCityAndPostalCode) {
    TF_CEP tela;
    ASSERT_EQ(tela.Consulta("01255-435"), TF_CEP::kEncontrado);
    EXPECT_EQ(tela.Dados.CEP, "01255-435");
    EXPECT_EQ(tela.Dados.CodigoMunicipio, "3550308");
    EXPECT_EQ(tela.Dados.Endereco, "Avenida Paulista");
    EXPECT_EQ(tela.Dados.Bairro, "Bela Vista");
    EXPECT_EQ(tela.Dados.Municipio, QStringLiteral("São Paulo"));
    EXPECT_EQ(tela.Dados.UF, "SP");
    // A city created by the lookup is numbered from 100000 upwards, apart from the small numbers
    // other tests insert by hand.
    EXPECT_GE(tela.Dados.IDCidade, 100000.0);

    platform::Query cidade("SELECT codigo, descricao, uf, codigo_municipio_ibge FROM kavro_fin.cidade WHERE id_cidade = :id");
    // IDCidade is a double, so it is turned into an integer before being compared with the key.
    cidade.bind("id", static_cast<qlonglong>(tela.Dados.IDCidade)).exec();
    ASSERT_TRUE(cidade.next());
    // The new row uses one number both as id_cidade and as codigo, and the postal code's
    // codigo_cidade below holds the same number.
    EXPECT_EQ(cidade.value(0).toDouble(), tela.Dados.IDCidade);
    EXPECT_EQ(cidade.value(1).toString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(cidade.value(2).toString(), "SP");
    EXPECT_EQ(cidade.value(3).toLongLong(), 3550308);
    platform::Query cep("SELECT logradouro, codigo_cidade, bairro FROM kavro_fin.cep WHERE cep = '01255-435'");
    cep.exec();
    ASSERT_TRUE(cep.next());
    EXPECT_EQ(cep.value(0).toString(), "Avenida Paulista");
    EXPECT_EQ(cep.value(1).toDouble(), tela.Dados.IDCidade);
    EXPECT_EQ(cep.value(2).toString(), "Bela Vista");

    // A second postal code of the same city reuses the city written by the first.
    const double primeiraCidade = tela.Dados.IDCidade;
    ASSERT_EQ(tela.Consulta("01266-842"), TF_CEP::kEncontrado);
    // The first lookup wrote São Paulo, so the second finds it and adds a postal code only: one
    // city, two postal codes.
    EXPECT_EQ(tela.Dados.IDCidade, primeiraCidade);
    EXPECT_EQ(linhas("cidade"), 1);
    EXPECT_EQ(linhas("cep"), 2);
}

TEST_F(TF_CEPTest, ACityAndAPostalCodeAlreadyPresentAreNotWrittenAgain) {
    // The second Curitiba has another state and another municipality code, so a match on the name
    // alone could pick the wrong row.
    exec("INSERT INTO kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) VALUES "
         "(6, 6, 'Curitiba', 'PR', 4106902), (7, 7, 'Curitiba', 'SC', 1)");
    exec("INSERT INTO kavro_fin.cep (cep, logradouro, codigo_cidade, bairro) VALUES ('80508-796', 'Logradouro antigo', 6, 'Antigo')");
    TF_CEP tela;
    ASSERT_EQ(tela.Consulta("80508-796"), TF_CEP::kEncontrado);
    EXPECT_EQ(tela.Dados.IDCidade, 6.0);
    EXPECT_EQ(tela.Dados.Endereco, "Avenida Manoel Ribas");  // the service's answer, not the table's
    EXPECT_EQ(linhas("cidade"), 2);
    EXPECT_EQ(linhas("cep"), 1);
    // The stored street stays as it was although the service sent another one: an existing row is
    // not updated.
    EXPECT_EQ(scalar("SELECT logradouro FROM kavro_fin.cep WHERE cep = '80508-796'").toString(), "Logradouro antigo");
}

TEST_F(TF_CEPTest, AnswersDecideTheResultAndWhatIsRecorded) {
    struct Caso {
        const char* nome;
        std::string itens;
        int resultado;
        QString cepDados;  // Dados.CEP afterwards
        int cidades;       // rows written
        int ceps;
    };
    // The postal code in the answer must be eight bare digits, otherwise the result is a failure
    // and Dados.CEP stays empty. A bad municipality code or a missing city name does not spoil the
    // answer: "35503O8", with a letter O, still gives kEncontrado and 01310-100. But no city can
    // be written from it, and without a city the postal code is not written either.
    const QList<Caso> casos = {
        {"empty array", "", TF_CEP::kNaoEncontrado, "", 0, 0},
        {"two elements: the first", item("01310100", "São Paulo") + item("20040002", "Rio de Janeiro"), TF_CEP::kEncontrado,
         "01310-100", 1, 1},
        {"cep of seven digits", item("0131010", "São Paulo"), TF_CEP::kFalha, "", 0, 0},
        {"cep with its hyphen", item("01310-100", "São Paulo"), TF_CEP::kFalha, "", 0, 0},
        {"cep with letters", item("0131010A", "São Paulo"), TF_CEP::kFalha, "", 0, 0},
        {"cep absent", "<item><uf>SP</uf></item>", TF_CEP::kFalha, "", 0, 0},
        {"municipality code not a number", item("01310100", "São Paulo", "35503O8"), TF_CEP::kEncontrado, "01310-100", 0, 0},
        {"municipality code empty", item("01310100", "São Paulo", ""), TF_CEP::kEncontrado, "01310-100", 0, 0},
        {"city without name", item("01310100", ""), TF_CEP::kEncontrado, "01310-100", 0, 0},
    };
    for (const Caso& c : casos) {
        // Each case counts rows from zero, so what the previous one wrote has to go.
        exec("DELETE FROM kavro_fin.cep");
        exec("DELETE FROM kavro_fin.cidade");
        roteirizado(respostaCep(c.itens));
        TF_CEP tela;
        EXPECT_EQ(tela.Consulta("01310-100"), c.resultado) << c.nome;
        EXPECT_EQ(tela.Dados.CEP, c.cepDados) << c.nome;
        EXPECT_EQ(linhas("cidade"), c.cidades) << c.nome;
        EXPECT_EQ(linhas("cep"), c.ceps) << c.nome;
    }
    // A code that is no number still names a city already there, and writes nothing.
    exec("INSERT INTO kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) VALUES (1, 1, 'São Paulo', 'SP', 3550308)");
    // The code "x" matches nothing, so the city can only have been found by its name and state.
    // Its id is given back, yet the postal code is not recorded.
    roteirizado(respostaCep(item("01310100", "São Paulo", "x")));
    TF_CEP tela;
    EXPECT_EQ(tela.Consulta("01310-100"), TF_CEP::kEncontrado);
    EXPECT_EQ(tela.Dados.IDCidade, 1.0);
    EXPECT_EQ(tela.Dados.CodigoMunicipio, "x");
    EXPECT_EQ(linhas("cep"), 0);
}

TEST_F(TF_CEPTest, EncodedReferencesAreReadLikeInlineArrays) {
    // The last argument makes this simulator send the array's elements as references to be
    // followed. Installing it replaces the fixture's simulator on the same server.
    SimuladorCep comReferencias({enderecos(), kHash.toStdString(), true});
    comReferencias.instala(servidor);
    TF_CEP tela;
    ASSERT_EQ(tela.Consulta("80508-796"), TF_CEP::kEncontrado);
    EXPECT_EQ(tela.Dados.Municipio, "Curitiba");
    EXPECT_EQ(tela.Dados.Bairro, "Santa Felicidade");
    // This simulator is local and is gone before TearDown runs, so its handler is removed while it
    // still exists.
    servidor.trata(nullptr);
}

TEST_F(TF_CEPTest, EveryFailureIsNineAndRecordsNothing) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
    };
    const auto resposta = [](int status, const std::string& corpo, int atraso = 0) {
        RespostaRoteirizada r;
        r.status = status;
        r.corpo = corpo;
        r.tipoConteudo = "text/xml";
        r.atrasoMs = atraso;
        return r;
    };
    // Each entry spoils one thing in a setup that otherwise works, so the failure has a single
    // cause. A fault counts as a failure even with status 200, and so does a well-formed answer
    // that belongs to another operation.
    const QList<Caso> casos = {
        {"wrong authentication (fault)", [&] { qputenv("KAVRO_CEP_HASH_AUT", "outra"); }},
        {"fault with 200",
         [&] { roteirizado(resposta(200, envelopeCep("<SOAP-ENV:Fault><faultstring>x</faultstring></SOAP-ENV:Fault>"))); }},
        {"500 without fault", [&] { roteirizado(resposta(500, "erro")); }},
        {"empty body", [&] { roteirizado(resposta(200, "")); }},
        {"malformed", [&] { roteirizado(resposta(200, envelopeCep("<a><b></a>"))); }},
        {"dtd", [&] { roteirizado(resposta(200, "<!DOCTYPE a [<!ENTITY b \"c\">]>" + envelopeCep("<a/>"))); }},
        {"another operation's answer",
         [&] { roteirizado(resposta(200, envelopeCep(R"(<n:ConsultaEnderecoResponse xmlns:n="urn:U_JQZ-IJQZCep"/>)"))); }},
        {"item that is no structure", [&] { roteirizado(respostaCep("<item>01310100</item>")); }},
        {"time-out",
         [&] {
             // The answer is a good one but comes after 1000 ms, while the client waits 300 ms, so
             // it is the wait that fails.
             qputenv("KAVRO_WS_TIMEOUT_MS", "300");
             roteirizado(resposta(200, respostaCep(item("01255435", "São Paulo")).corpo, 1000));
         }},
        {"dropped connection",
         [&] {
             // The content would be accepted; the dropped connection alone makes the case fail.
             RespostaRoteirizada r = respostaCep(item("01255435", "São Paulo"));
             r.derrubaConexao = true;
             roteirizado(r);
         }},
        {"no address setting", [&] { qputenv("KAVRO_CEP_URL", ""); }},
        {"address setting without a host", [&] { qputenv("KAVRO_CEP_URL", "http://"); }},
    };
    for (const Caso& c : casos) {
        // Undoes what the previous case changed: roteirizado took the simulator out, and some
        // cases alter a variable.
        simulador.instala(servidor);
        qputenv("KAVRO_CEP_URL", QByteArray::fromStdString(servidor.base()));
        qputenv("KAVRO_CEP_HASH_AUT", kHash.toUtf8());
        qputenv("KAVRO_WS_TIMEOUT_MS", "10000");  // only the time-out case shortens it
        c.prepara();
        // Created after the case is prepared, so the form works with the changed settings whether
        // it reads them when built or when asked.
        TF_CEP tela;
        EXPECT_EQ(tela.Consulta("01255-435"), TF_CEP::kFalha) << c.nome;
        EXPECT_EQ(tela.Dados.IDCidade, 0.0) << c.nome;
        EXPECT_EQ(linhas("cidade"), 0) << c.nome;
        EXPECT_EQ(linhas("cep"), 0) << c.nome;
    }
    // A service that nobody answers any more.
    std::string base;
    {
        // The inner block closes this server before the query. Its address is copied out first, so
        // the request goes to a port where it no longer listens.
        ServidorFalso fechado;
        base = fechado.base();
    }
    qputenv("KAVRO_CEP_URL", QByteArray::fromStdString(base));
    TF_CEP tela;
    EXPECT_EQ(tela.Consulta("01255-435"), TF_CEP::kFalha);
}

TEST_F(TF_CEPTest, PesquisaSearchesTheAddressAndAsksThePostalCodeOfTheChosenRow) {
    test::ScriptedDialogs dialogos;
    TF_CEP tela;
    // Runs while Pesquisa has its dialog open, and plays the user. The value returned stands for
    // how the dialog was closed.
    dialogos.onModal([](QDialog& d) {
        auto& t = static_cast<TF_CEP&>(d);
        QTest::keyClicks(t.edtMunic, "paulo");
        QTest::keyClicks(t.edtUf, "sp");
        t.spnLimite->setValue(5);
        t.B_Localiza->click();
        // The text was typed in small letters; the field itself turns it into capitals, and that
        // is what the request carries.
        EXPECT_EQ(t.edtMunic->text(), "PAULO");
        EXPECT_EQ(t.CDS->rowCount(), 2);
        EXPECT_EQ(t.CDS->headerData(0, Qt::Horizontal).toString(), "CEP");
        EXPECT_EQ(t.CDS->index(1, 0).data().toString(), "01266-842");
        EXPECT_EQ(t.CDS->index(1, 1).data().toString(), "Rua Augusta");
        EXPECT_EQ(t.CDS->index(1, 3).data().toString(), QStringLiteral("São Paulo"));
        EXPECT_EQ(t.CDS->index(1, 4).data().toString(), "SP");
        // Picks a cell in column 2 of the second row: the row decides, not the column, so any cell
        // selects 01266-842.
        t.cxGrid1->setCurrentIndex(t.CDS->index(1, 2));
        t.B_OK->click();
        return d.result();
    });
    EXPECT_EQ(tela.Pesquisa(), TF_CEP::kEncontrado);
    EXPECT_EQ(tela.Dados.CEP, "01266-842");
    EXPECT_EQ(tela.Dados.Endereco, "Rua Augusta");
    const auto recebidas = servidor.recebidas();
    // The search gives the rows for the grid, and after OK a second request asks for the chosen
    // postal code. Dados is filled from that second answer.
    ASSERT_EQ(recebidas.size(), 2u);
    EXPECT_EQ(recebidas[0].cabecalhos.at("soapaction"), "\"urn:U_JQZ-IJQZCep#ConsultaEndereco\"");
    const std::string& corpo = recebidas[0].corpo;
    // The street was left blank and is sent as an empty element, not left out; the limit goes as
    // an integer.
    for (const char* parte : {R"(<nome_munic xsi:type="xsd:string">PAULO</nome_munic>)", R"(<uf xsi:type="xsd:string">SP</uf>)",
                              R"(<limit xsi:type="xsd:int">5</limit>)", R"(<endereco xsi:type="xsd:string"/>)"})
        EXPECT_NE(corpo.find(parte), std::string::npos) << parte << "\n" << corpo;
}

TEST_F(TF_CEPTest, PesquisaClosedWithoutOkIsMinusTwoWithoutAQuery) {
    test::ScriptedDialogs dialogos;
    TF_CEP tela;
    // The three ways out are the cancel button, the Escape key, and a search followed by cancel;
    // having rows in the grid must not turn a cancel into a choice.
    const QList<std::function<int(QDialog&)>> fechamentos = {
        [](QDialog& d) { static_cast<TF_CEP&>(d).B_Cancela->click(); return d.result(); },
        [](QDialog& d) {
            // The dialog is shown first so that it can take the key press.
            d.show();
            QTest::keyClick(&d, Qt::Key_Escape);
            return d.result();
        },
        [](QDialog& d) {
            auto& t = static_cast<TF_CEP&>(d);
            QTest::keyClicks(t.edtUf, "PR");
            t.B_Localiza->click();
            t.B_Cancela->click();
            return d.result();
        },
    };
    for (const auto& f : fechamentos) {
        dialogos.onModal(f);
        EXPECT_EQ(tela.Pesquisa(), TF_CEP::kCancelado);
    }
    // Only the search of the third closing reached the service; no postal code was asked.
    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].cabecalhos.at("soapaction"), "\"urn:U_JQZ-IJQZCep#ConsultaEndereco\"");
    EXPECT_EQ(linhas("cep"), 0);
}

TEST_F(TF_CEPTest, ASearchThatFailsReachesTheExceptionHandlerAndKeepsTheGrid) {
    TF_CEP tela;
    QTest::keyClicks(tela.edtUf, "PR");
    tela.B_Localiza->click();
    // Gives the grid one known row, without which the last check could not tell a kept grid from
    // an empty one.
    ASSERT_EQ(tela.CDS->rowCount(), 1);
    QStringList erros;
    // An error raised inside the click is delivered to this handler instead of leaving click().
    // The lambda refers to the local list, so the handler is removed again before the test ends.
    platform::setExceptionHandler([&](const std::exception& e) { erros << QString::fromUtf8(e.what()); });
    RespostaRoteirizada falha;
    falha.status = 500;
    falha.corpo = envelopeCep("<SOAP-ENV:Fault><faultstring>Serviço em manutenção</faultstring></SOAP-ENV:Fault>");
    roteirizado(falha);
    tela.B_Localiza->click();
    platform::setExceptionHandler(nullptr);
    ASSERT_EQ(erros.size(), 1);
    // The user is told the service's own fault text, although the status was 500.
    EXPECT_TRUE(erros[0].contains(QStringLiteral("Serviço em manutenção"))) << erros[0].toStdString();
    EXPECT_FALSE(erros[0].contains(kHash));
    // The earlier row is still there: a failed search does not clear the previous result.
    EXPECT_EQ(tela.CDS->rowCount(), 1);
}
