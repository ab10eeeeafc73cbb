// Reading the tax registry's replies: the tag search, the entity decoding, the document checks
// and the rules that make a reply a result (0 enabled, 1 not enabled, -1 another status, 9 no
// usable answer).
#include "routing/registry/ApiCadastro.h"
#include "routing/registry/RespostaCadastro.h"

#include <gtest/gtest.h>

using namespace kavro::routing;

namespace {

// A reply as the registry writes it; `cadastros` are the infCad blocks.
QString respostaCadastro(const QString& cStat, const QString& cadastros, const QString& motivo = "Consulta") {
    // The pieces are joined without escaping, which lets a test pass incomplete blocks. The UF
    // outside the blocks is there even when no infCad is.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><retConsCad versao=\"2.00\"><infCons><verAplic>T</verAplic>"
           "<cStat>" + cStat + "</cStat><xMotivo>" + motivo + "</xMotivo><UF>SP</UF>" + cadastros +
           "</infCons></retConsCad>";
}

// A null cSit leaves the element out, while an empty string would write an empty element. The name
// repeats the registration, as in "NOME 100", so a test can tell which block was read.
QString bloco(const QString& ie, const QString& cSit, const QString& extra = QString()) {
    return "<infCad><IE>" + ie + "</IE><CNPJ>17111357000140</CNPJ><UF>SP</UF>" +
           (cSit.isNull() ? QString() : "<cSit>" + cSit + "</cSit>") + "<xNome>NOME " + ie + "</xNome>" + extra +
           "</infCad>";
}

// Carries both the city's name and its code, so a reply with this address needs no city look-up.
const QString kEndereco =
    "<ender><xLgr>RUA A</xLgr><nro>10</nro><xCpl>SALA 2</xCpl><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
    "<xMun>SAO PAULO</xMun><CEP>01001000</CEP></ender>";

// Stands in for the two look-ups the evaluation may need and records their use, so a test can
// check the result and also whether a look-up was made at all.
struct Apoio {
    QStringList cidadesPedidas;
    int iesPedidas = 0;
    QString ieCliente = "200";
    // The lambdas capture this, so the Apoio must outlive the object returned here. They read
    // ieCliente when called, so a test may change it beforehand.
    ConsultasApoioCadastro consultas() {
        ConsultasApoioCadastro a;
        a.cidadePorCodigoIbge = [this](const QString& codigo, const QString& uf) {
            cidadesPedidas << codigo + "/" + uf;
            return codigo == "3550308" && uf == "SP" ? QString("São Paulo") : QString();
        };
        a.inscricaoEstadualCliente = [this](const QString&) {
            ++iesPedidas;
            return ieCliente;
        };
        return a;
    }
};

}  // namespace

// The opening tag must match up to its closing bracket. A missing, empty or unclosed tag gives the
// same empty string, so a caller cannot tell these cases apart.
TEST(RespostaCadastro, GetValueTagFindsOnlyTheExactOpeningForm) {
    struct Caso {
        const char* tag;
        const char* xml;
        const char* valor;
    };
    const Caso casos[] = {
        {"cStat", "<a><cStat>111</cStat></a>", "111"},
        {"cStat", "<cStat>1</cStat><cStat>2</cStat>", "1"},               // the first one
        {"cStat", "<cStat versao=\"1\">111</cStat>", ""},                // with attributes: not found
        {"cStat", "<nfe:cStat>111</nfe:cStat>", ""},                     // with a prefix: not found
        {"cStat", "<cStat>111", ""},                                     // no closing tag
        {"cStat", "</cStat><cStat>111", ""},                             // closing before opening
        {"CNPJ", "<CNPJConsCad>1</CNPJConsCad><CNPJ>2</CNPJ>", "2"},     // a longer name is another tag
        {"xNome", "<xNome></xNome>", ""},
        {"IE", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.xml);
        EXPECT_EQ(GetValueTag(c.tag, c.xml), QString(c.valor));
    }
    // The text sought comes first and the text searched second.
    EXPECT_TRUE(FindString("EXC", "xEXCx"));
    EXPECT_FALSE(FindString("exception", "EXCEPTION"));  // case-sensitive
}

TEST(RespostaCadastro, EntitiesAreDecodedInOnePass) {
    struct Caso {
        const char* texto;
        const char* decodificado;
    };
    // In "&amp;lt;" the reference "&amp;" becomes "&" and reading goes on after it, so "lt;" stays
    // plain text; a second pass would turn it into "<". The number 1114112 is 0x110000, one past
    // the last Unicode code point, and 0xD800 is half of a surrogate pair, so both stay as
    // written. In "&&amp;" the first ampersand starts no reference and is kept.
    const Caso casos[] = {
        {"P&amp;G", "P&G"},
        {"&amp;lt;", "&lt;"},  // one pass: what a reference produced is not read again
        {"&lt;b&gt;x&lt;/b&gt;", "<b>x</b>"},
        {"Jo&atilde;o &Aacute;vila &ccedil;&ordm;", "João Ávila çº"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#0;&#13;&#x7F;", "&#0;&#13;&#x7F;"},  // control characters stay written
        {"&#xD800;&#1114112;&#xZZ;", "&#xD800;&#1114112;&#xZZ;"},
        {"&naoexiste; & ; &;", "&naoexiste; & ; &;"},
        {"sem referências", "sem referências"},
        {"&amp", "&amp"},
        {"&&amp;", "&&"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(decodificaEntidades(QString::fromUtf8(c.texto)), QString::fromUtf8(c.decodificado));
    }
}

TEST(RespostaCadastro, DocumentChecks) {
    struct Caso {
        const char* cnpj;
        const char* uf;
        bool valido;
    };
    // For 171113570001 the weights 5,4,3,2,9,8,7,6,5,4,3,2 give 150; 150 mod 11 is 7, and 11 - 7
    // makes the first check digit 4. With that 4 added and the weights starting at 6, the sum is
    // 177, whose remainder 1 gives 0, hence the ending 40. Fourteen zeros would satisfy this sum,
    // so they need a rule of their own.
    const Caso casos[] = {
        {"17.111.357/0001-40", "SP", true},
        {"17111357000140", "MG", true},
        {"17.111.357/0001-41", "SP", false},    // wrong second check digit
        {"17.111.357/0001-50", "SP", false},    // wrong first check digit
        {"1711135700014", "SP", false},         // 13 digits
        {"171113570001400", "SP", false},       // 15 digits
        {"00000000000000", "SP", false},
        {"17111357000140&x=1", "SP", false},    // anything but digits and ". / -"
        {"17111357000140\r\n", "SP", false},
        {"", "SP", false},
        {"17111357000140", "sp", false},
        {"17111357000140", "EX", false},
        {"17111357000140", "", false},
        {"17111357000140", "SP&", false},
    };
    // The function returns a reason, so an empty string means that both CNPJ and UF are accepted.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cnpj) + " " + c.uf);
        EXPECT_EQ(motivoDocumentoInvalido(c.cnpj, c.uf).isEmpty(), c.valido);
    }
    // Twenty-six states and the Federal District; "EX" is not among them.
    EXPECT_EQ(ufsBrasileiras().size(), 27);
    // Eight characters are split as five and three; a text of another length comes back unchanged.
    EXPECT_EQ(cepComHifen("12345678"), "12345-678");
    EXPECT_EQ(cepComHifen("12345"), "12345");
    EXPECT_EQ(cepComHifen(""), "");
}

TEST(RespostaCadastro, RepliesGiveTheirResults) {
    struct Caso {
        const char* nome;
        QString xml;
        int resultado;
        const char* situacaoRetorno;
        QString motivo;  // null: the reply's xMotivo
        const char* nomeContribuinte;
    };
    // The expected reason is "Falha ao acessar a SEFAZ": the exception words and the separators
    // around them are dropped and the rest is kept.
    const QString excecao = "EspdManNFeException|EXCEPTION; Falha; ao acessar a SEFAZ|exception";
    // A reply as large as the client hands over (its cap less a kilobyte), whole and cut before its end.
    const QString vazia = respostaCadastro("111", bloco("100", "1", kEndereco + "<xFant></xFant>"));
    // The empty xFant measured the fixed part. Filling it with the cap less 1024 less that size
    // brings the whole reply to exactly 1024 characters under the cap.
    const QString grande = respostaCadastro(
        "111", bloco("100", "1", kEndereco + "<xFant>" + QString(kTamanhoMaximoResposta - 1024 - vazia.size(), 'x') +
                                     "</xFant>"));
    // The closing tags after the padding take 40 characters, so cutting 200 removes the end of
    // infCad: cStat is still read as 111, but the cSit of an unfinished block does not count, and
    // the result is 9. An exception word or a DTD outranks the status: both give 9 with an empty
    // SituacaoRetorno although a 111 is present. Within a 111, cSit 1 gives 0, while 0 and 2 give
    // 1.
    const Caso casos[] = {
        {"perto do limite", grande, 0, "111", {}, "NOME 100"},
        {"perto do limite, cortada", grande.left(grande.size() - 200), 9, "111", kMotivoSemCSit, ""},
        {"111 habilitado", respostaCadastro("111", bloco("100", "1", kEndereco)), 0, "111", {}, "NOME 100"},
        {"111 não habilitado", respostaCadastro("111", bloco("100", "0", kEndereco)), 1, "111", {}, "NOME 100"},
        {"111 situação 2", respostaCadastro("111", bloco("100", "2")), 1, "111", {}, "NOME 100"},
        {"111 sem cSit", respostaCadastro("111", bloco("100", QString())), 9, "111", kMotivoSemCSit, ""},
        {"111 sem infCad", respostaCadastro("111", ""), 9, "111", kMotivoSemCSit, ""},
        {"sem cStat", "<retConsCad><xMotivo>x</xMotivo></retConsCad>", 9, "", kMotivoSemCStat, ""},
        {"texto vazio", "", 9, "", kMotivoSemCStat, ""},
        {"texto sem XML", "Service Unavailable", 9, "", kMotivoSemCStat, ""},
        {"outra situação", respostaCadastro("259", "", "Rejeicao: nao cadastrado"), -1, "259", {}, ""},
        {"situação com atributo", "<cStat a=\"1\">111</cStat>", 9, "", kMotivoSemCStat, ""},
        {"exceção", excecao, 9, "", "Falha ao acessar a SEFAZ", ""},
        {"exceção só com palavras", "EXCEPTION|;", 9, "", kMotivoExcecaoVazia, ""},
        {"exceção num 111", respostaCadastro("111", bloco("100", "1", "<xFant>EXCEPTION</xFant>")), 9, "", {}, ""},
        {"DTD", "<!DOCTYPE r [<!ENTITY e \"x\">]>" + respostaCadastro("111", bloco("100", "1")), 9, "", kMotivoComDtd, ""},
        {"112 sem bloco completo", respostaCadastro("112", "<infCad><cSit>1</cSit>"), 9, "112", kMotivoSemInfCad, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Apoio apoio;
        const AvaliacaoCadastro a = avaliaRespostaCadastro(c.xml, "17111357000140", apoio.consultas());
        EXPECT_EQ(a.resultado, c.resultado);
        // The reply is kept exactly as received, also when it could not be used.
        EXPECT_EQ(a.cadastro.XML, c.xml);
        EXPECT_EQ(a.cadastro.SituacaoRetorno, QString(c.situacaoRetorno));
        // Null and empty differ here: a case written with {} is compared with the reply's own
        // xMotivo.
        const QString motivo = c.motivo.isNull() ? GetValueTag("xMotivo", c.xml) : c.motivo;
        // This case has no fixed reason to compare, so it is enough that the marker word is gone.
        // The check goes by the case's name, so renaming the case would send it to the other
        // branch.
        if (QString(c.nome) == "exceção num 111") EXPECT_FALSE(a.cadastro.MotivoRetorno.contains("EXCEPTION"));
        else EXPECT_EQ(a.cadastro.MotivoRetorno, motivo);
        EXPECT_EQ(a.cadastro.Nome, QString(c.nomeContribuinte));
    }
}

TEST(RespostaCadastro, OneRegistrationFillsEveryField) {
    // Mixes references with a letter written directly, as in "&lt;b&gt;ÁGUA", so decoding must
    // leave the accented letter alone.
    const QString xml = respostaCadastro(
        "111", "<infCad><IE>100</IE><CNPJ>17111357000140</CNPJ><UF>SP</UF><cSit>1</cSit>"
               "<xNome>P&amp;G &Aacute;GUA LTDA</xNome><xFant>&lt;b&gt;ÁGUA</xFant><xRegApur>NORMAL</xRegApur>"
               "<CNAE>4711302</CNAE>" + kEndereco + "</infCad>");
    Apoio apoio;
    const AvaliacaoCadastro a = avaliaRespostaCadastro(xml, "17111357000140", apoio.consultas());
    // The field checks below mean nothing unless the reply was accepted, so the test stops here
    // otherwise.
    ASSERT_EQ(a.resultado, 0);
    const TXMLCadastro& c = a.cadastro;
    EXPECT_EQ(c.SituacaoCadastro, "1");
    EXPECT_EQ(c.Nome, "P&G ÁGUA LTDA");
    EXPECT_EQ(c.Fantasia, "<b>ÁGUA");
    EXPECT_EQ(c.CNPJ, "17111357000140");
    EXPECT_EQ(c.IE, "100");
    // Street and complement are joined with a comma; the number is kept in its own field.
    EXPECT_EQ(c.Endereco, "RUA A, SALA 2");
    EXPECT_EQ(c.Numero, "10");
    EXPECT_EQ(c.Bairro, "CENTRO");
    EXPECT_EQ(c.Cidade, "SAO PAULO");
    EXPECT_EQ(c.CEP, "01001-000");
    EXPECT_EQ(c.UF, "SP");
    EXPECT_EQ(c.RegimeApuracao, "NORMAL");
    EXPECT_EQ(c.CNAE, "4711302");
    EXPECT_TRUE(apoio.cidadesPedidas.isEmpty());  // the reply named its city
    // With one registration there is nothing to choose between, so the customer's own is not asked
    // for.
    EXPECT_EQ(apoio.iesPedidas, 0);
}

TEST(RespostaCadastro, CityFromTheMunicipalityCodeWhenTheReplyNamesNone) {
    struct Caso {
        const char* nome;
        const char* ender;
        const char* cidade;
        const char* consulta;  // the look-up made, "" for none
    };
    // A dash, an empty name and a missing name are treated alike when there is a code. A code
    // unknown to the table is looked up and leaves the city empty; one that is not a number is not
    // looked up and also leaves it empty. With no code at all, the dash of the reply stays.
    const Caso casos[] = {
        {"xMun -", "<xMun>-</xMun><cMun>3550308</cMun><CEP>01.001-000</CEP>", "São Paulo", "3550308/SP"},
        {"xMun vazio", "<xMun></xMun><cMun>3550308</cMun>", "São Paulo", "3550308/SP"},
        {"sem xMun", "<cMun>3550308</cMun>", "São Paulo", "3550308/SP"},
        {"código desconhecido", "<cMun>9999999</cMun>", "", "9999999/SP"},
        {"código não numérico", "<xMun>-</xMun><cMun>35' OR '1</cMun>", "", ""},
        {"sem cMun", "<xMun>-</xMun>", "-", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Apoio apoio;
        const QString xml = respostaCadastro("111", bloco("100", "1", QString("<ender>") + c.ender + "</ender>"));
        const AvaliacaoCadastro a = avaliaRespostaCadastro(xml, "17111357000140", apoio.consultas());
        EXPECT_EQ(a.resultado, 0);
        EXPECT_EQ(a.cadastro.Cidade, QString::fromUtf8(c.cidade));
        // Joining the list also checks the count: a second look-up would add a comma and another
        // entry.
        EXPECT_EQ(apoio.cidadesPedidas.join(","), QString(c.consulta));
    }
    Apoio apoio;
    const auto a = avaliaRespostaCadastro(respostaCadastro("111", bloco("1", "1", "<ender><CEP>01.001-000</CEP></ender>")),
                                          "17111357000140", apoio.consultas());
    EXPECT_EQ(a.cadastro.CEP, "01001-000");  // digits only, then the dash
}

TEST(RespostaCadastro, SeveralRegistrationsPickTheEnabledOrTheCustomersOwn) {
    // Differs from kEndereco in its postal code, so the CEP shown tells which address was read.
    const QString outroEndereco = "<ender><xLgr>RUA B</xLgr><nro>2</nro><xBairro>VILA</xBairro><xMun>CAMPINAS</xMun>"
                                  "<CEP>13000000</CEP></ender>";
    struct Caso {
        const char* nome;
        QString cadastros;
        int resultado;
        const char* ie;       // the block shown
        const char* cep;
        int iesPedidas;
    };
    // Blocks are read in order until one is enabled or is the customer's, here 200. In the second
    // case 100 is passed over and 200 matches, so the enabled 300 is not reached and the result is
    // 1. In the third nothing matches: the last block gives IE 300, while the CEP stays that of
    // block 100 because 300 has no address. A customer's block without cSit ends in 9 even with an
    // enabled one after it, and an unfinished block is ignored.
    const Caso casos[] = {
        {"primeiro habilitado: para", bloco("100", "1", kEndereco) + bloco("200", "0", outroEndereco), 0, "100",
         "01001-000", 0},
        {"segundo é o do cliente", bloco("100", "0", kEndereco) + bloco("200", "0", outroEndereco) + bloco("300", "1"),
         1, "200", "13000-000", 1},
        {"nenhum do cliente, todos 0", bloco("100", "0", kEndereco) + bloco("300", "0"), 1, "300", "01001-000", 1},
        {"último sem cSit", bloco("100", "0") + bloco("300", QString()), 9, "", "", 1},
        {"bloco do cliente sem cSit", bloco("200", QString()) + bloco("100", "1"), 9, "", "", 1},
        {"bloco incompleto no fim", bloco("100", "0") + "<infCad><IE>200</IE><cSit>1</cSit>", 1, "100", "", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Apoio apoio;
        const AvaliacaoCadastro a = avaliaRespostaCadastro(respostaCadastro("112", c.cadastros), "17111357000140",
                                                           apoio.consultas());
        EXPECT_EQ(a.resultado, c.resultado);
        EXPECT_EQ(a.cadastro.IE, QString(c.ie));
        EXPECT_EQ(a.cadastro.CEP, QString(c.cep));
        EXPECT_EQ(a.cadastro.SituacaoRetorno, "112");
        // The customer's registration is asked for at most once, however many blocks are compared,
        // and not at all when the first is enabled.
        EXPECT_EQ(apoio.iesPedidas, c.iesPedidas);
    }
    // A customer without a registration is matched by no block, not by one without an IE.
    Apoio semIe;
    semIe.ieCliente = "";
    const auto a = avaliaRespostaCadastro(respostaCadastro("112", bloco("", "0") + bloco("300", "0")), "17111357000140",
                                          semIe.consultas());
    EXPECT_EQ(a.resultado, 1);
    // Had the empty registration matched the first block, reading would have stopped there with an
    // empty IE; 300 shows that it went on to the last.
    EXPECT_EQ(a.cadastro.IE, "300");
}
