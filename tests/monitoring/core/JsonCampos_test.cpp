// The forgiving look-up of the services' replies: cases worked by hand, each naming the rule it
// shows (pair order, first array element, empty matches, names around blanks, non-JSON text).
#include "monitoring/core/JsonCampos.h"

#include <gtest/gtest.h>

#include <QString>

namespace kavro::test {
namespace {

using monitoring::getCamposJsonString;

struct Caso {
    const char* regra;
    QString json;
    QString chave;
    QString esperado;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.regra; }

class JsonCamposTest : public ::testing::TestWithParam<Caso> {};

TEST_P(JsonCamposTest, devolveOValorDoPrimeiroParEscalar) {
    const Caso& c = GetParam();
    EXPECT_EQ(getCamposJsonString(c.json, c.chave), c.esperado) << c.regra << "\n" << c.json.toStdString();
}

const Caso kCasos[] = {
    // Depth-first, pairs in the order of the text.
    {"nested id before the top-level one", R"({"data":{"id":5},"id":7})", "id", "5"},
    {"top-level id before the nested one", R"({"id":7,"data":{"id":5}})", "id", "7"},
    {"deeper nesting still searched in order", R"({"a":{"b":{"c":{"id":"x"}}},"id":"y"})", "id", "x"},
    // Names.
    {"name in capitals", R"({"ID":12})", "id", "12"},
    {"key in capitals", R"({"id":12})", "ID", "12"},
    {"name with blanks around", R"({" id ":13})", "id", "13"},
    {"name with tab and newline around", "{\"\\tid\\n\":14}", "id", "14"},
    {"blanks inside the name do not match", R"({"i d":15})", "id", ""},
    {"the key is not trimmed", R"({"id":16})", " id", ""},
    {"only a-z fold: the name with an accent is '?'", R"({"situação":"ok"})", "situa??o", "ok"},
    {"only a-z fold: a key with an accent never matches", R"({"situação":"ok"})", "situação", ""},
    // Values as text.
    {"true", R"({"success":true})", "success", "true"},
    {"false", R"({"success":false})", "success", "false"},
    {"null", R"({"data":null})", "data", "null"},
    {"number kept as written", R"({"peso":1.50})", "peso", "1.50"},
    {"exponent kept as written", R"({"n":-1.5E+3})", "n", "-1.5E+3"},
    {"large integer not rounded", R"({"id":123456789012345678901234567890})", "id", "123456789012345678901234567890"},
    {"string unquoted and unescaped", R"({"msg":"a \"b\" \\ c\/d\n"})", "msg", "a \"b\" \\ c/d\n"},
    {"unicode escape decoded", R"({"msg":"S\u00e3o"})", "msg", "São"},
    {"accented letters become '?'", R"({"cidade":"São Conceição"})", "cidade", "S?o Concei??o"},
    {"a character beyond the basic plane is one '?'", QString::fromUtf8(R"({"x":"a😀b"})"), "x", "a?b"},
    {"empty string value", R"({"id":""})", "id", ""},
    // Objects and arrays are never matched by their own name.
    {"key naming an object gives its first matching scalar", R"({"data":{"data":"inner"}})", "data", "inner"},
    {"key naming an object without that key inside", R"({"data":{"id":1},"x":2})", "data", ""},
    {"key naming an array is not matched", R"({"data":[1,2],"other":3})", "data", ""},
    // Arrays: first element only.
    {"array of objects searched in its first element", R"({"data":[{"id":9},{"id":8}],"id":3})", "id", "9"},
    {"second element never searched", R"({"data":[{"x":1},{"id":8}],"id":3})", "id", "3"},
    {"nested array in the first element", R"({"a":[{"b":[{"id":"deep"}]}]})", "id", "deep"},
    // An array that cannot be searched is passed over and the search goes on.
    {"empty array skipped", R"({"data":[],"success":true})", "success", "true"},
    {"array of numbers skipped", R"({"data":[1,2],"id":4})", "id", "4"},
    {"array of strings skipped", R"({"data":["id"],"id":4})", "id", "4"},
    {"array of arrays skipped", R"({"data":[[{"id":1}]],"id":4})", "id", "4"},
    {"array with null first skipped", R"({"data":[null,{"id":1}],"id":4})", "id", "4"},
    // Empty matches.
    {"nested empty match does not stop the enclosing object", R"({"data":{"id":""},"id":"7"})", "id", "7"},
    {"empty match ends its own object", R"({"data":{"id":"","id":"6"},"id":"7"})", "id", "7"},
    {"empty match only everywhere", R"({"data":{"id":""},"id":""})", "id", ""},
    {"first of duplicate names", R"({"id":1,"id":2})", "id", "1"},
    // Texts that are no object.
    {"top level array", R"([{"id":1}])", "id", ""},
    {"top level number", "5", "id", ""},
    {"top level string", R"("id")", "id", ""},
    {"not JSON", "Internal Server Error", "id", ""},
    {"empty text", "", "id", ""},
    {"HTML error page", "<html><body>id</body></html>", "id", ""},
    {"truncated reply", R"({"id":1,"data":{)", "id", ""},
    {"trailing text after the object", R"({"id":1} x)", "id", ""},
    {"missing comma", R"({"id":1 "x":2})", "id", ""},
    {"trailing comma", R"({"id":1,})", "id", ""},
    {"single quotes", "{'id':1}", "id", ""},
    {"unquoted name", "{id:1}", "id", ""},
    {"bad escape", R"({"id":"\q"})", "id", ""},
    {"bad unicode escape", R"({"id":"\u12G4"})", "id", ""},
    {"leading zero", R"({"id":01})", "id", ""},
    {"bare minus", R"({"id":-})", "id", ""},
    {"misspelt literal", R"({"id":tru})", "id", ""},
    {"blanks around the document", "  \r\n{\"id\" : 2 }\n ", "id", "2"},
    {"empty object", "{}", "id", ""},
    {"empty key never matches a named pair", R"({"id":1})", "", ""},
    {"empty key matches an empty name", R"({"":"v"})", "", "v"},
};

INSTANTIATE_TEST_SUITE_P(Casos, JsonCamposTest, ::testing::ValuesIn(kCasos));

// The look-up of a value that must be one scalar: what campoJson finds, except that where it
// finds nothing or an empty text, a pair of the name holding an object or a list that the search
// went through is told apart (Composto), at whatever depth.
TEST(JsonCamposEscalar, umObjetoOuUmaListaNoCaminhoNaoPassaPorAusencia) {
    using Tipo = monitoring::CampoJson::Tipo;
    struct CasoEscalar {
        const char* regra;
        QString json;
        Tipo tipo;
        QString texto;
    };
    const CasoEscalar casos[] = {
        {"absent", R"({"x":1})", Tipo::Nenhum, ""},
        {"no object", R"([{"id":{"a":1}}])", Tipo::Nenhum, ""},
        {"empty text", R"({"id":""})", Tipo::Texto, ""},
        {"empty text nested", R"({"d":{"id":""}})", Tipo::Texto, ""},
        {"number", R"({"id":5})", Tipo::Numero, "5"},
        {"null nested", R"({"d":{"id":null}})", Tipo::Literal, "null"},
        {"object at the top", R"({"id":{"a":1}})", Tipo::Composto, ""},
        {"list at the top", R"({"id":[7]})", Tipo::Composto, ""},
        {"empty list at the top", R"({"id":[]})", Tipo::Composto, ""},
        {"object one level down", R"({"d":{"id":{"a":1}}})", Tipo::Composto, ""},
        {"list one level down", R"({"d":{"id":[7]}})", Tipo::Composto, ""},
        {"object deeper", R"({"a":{"b":{"c":{"id":{}}}}})", Tipo::Composto, ""},
        {"object in a list's first item", R"({"d":[{"id":{"a":1}},{"x":1}]})", Tipo::Composto, ""},
        {"name in capitals and blanks", R"({"d":{" ID ":{"a":1}}})", Tipo::Composto, ""},
        {"empty text after an object", R"({"d":{"id":{"a":1}},"id":""})", Tipo::Composto, ""},
        {"object after an empty text nested", R"({"d":{"id":""},"id":[1]})", Tipo::Composto, ""},
        // A scalar found wins, as the look-up reads it.
        {"scalar inside the object of the name", R"({"id":{"id":5}})", Tipo::Numero, "5"},
        {"scalar after an object", R"({"id":{"a":1},"d":{"id":"T-5"}})", Tipo::Texto, "T-5"},
        // Only where the search goes.
        {"object in a list's second item", R"({"d":[{"x":1},{"id":{"a":1}}]})", Tipo::Nenhum, ""},
        {"object after an empty text of its own object", R"({"id":"","id":{"a":1}})", Tipo::Texto, ""},
        {"not JSON", "id: {}", Tipo::Nenhum, ""},
    };
    for (const CasoEscalar& c : casos) {
        SCOPED_TRACE(c.regra);
        const monitoring::CampoJson lido = monitoring::campoJsonEscalar(c.json, "id");
        EXPECT_EQ(lido.tipo, c.tipo);
        EXPECT_EQ(lido.texto, c.texto);
        // The plain look-up is unchanged: a list or an object is never a value of its own.
        const monitoring::CampoJson simples = monitoring::campoJson(c.json, "id");
        if (c.tipo == Tipo::Composto) {
            EXPECT_TRUE(simples.texto.isEmpty());
            EXPECT_NE(simples.tipo, Tipo::Composto);
        } else {
            EXPECT_EQ(simples.tipo, c.tipo);
            EXPECT_EQ(simples.texto, c.texto);
        }
    }
}

// A reply nested deeper than any service writes reads as no object, without exhausting the
// stack; a reasonably deep one is still searched.
TEST(JsonCamposProfundidade, aninhamentoExtremoNaoEncontraNemEstoura) {
    const int niveis = 1'000'000;
    const QString profundo = QString("{\"a\":").repeated(niveis) + "{\"id\":1}" + QString("}").repeated(niveis);
    EXPECT_EQ(getCamposJsonString(profundo, "id"), "");
    const QString listas = "{\"a\":" + QString("[").repeated(niveis) + QString("]").repeated(niveis) + ",\"id\":2}";
    EXPECT_EQ(getCamposJsonString(listas, "id"), "");
}

TEST(JsonCamposProfundidade, aninhamentoModeradoAindaEncontra) {
    const int niveis = 100;
    const QString json = QString("{\"a\":").repeated(niveis) + "{\"id\":1}" + QString("}").repeated(niveis);
    EXPECT_EQ(getCamposJsonString(json, "id"), "1");
}

// A large reply (a window of routes) is read whole: the key after it is found.
TEST(JsonCamposTamanho, respostaGrandeLidaAteOFim) {
    QString itens;
    for (int i = 0; i < 20000; ++i) itens += QString("{\"id\":%1},").arg(i);
    itens.chop(1);
    const QString json = "{\"data\":{\"rotas\":[" + itens + "],\"nada\":0},\"success\":true}";
    EXPECT_EQ(getCamposJsonString(json, "success"), "true");
    EXPECT_EQ(getCamposJsonString(json, "id"), "0");
}

}  // namespace
}  // namespace kavro::test
