// A secret echoed back by a service in any of the forms it may take (as it is, JSON-escaped in any
// mix, percent- or form-encoded in either case of hex, XML references, one inside another) leaves
// no trace; the readings the masking searches point back to the escapes they came from.
#include "platform/LeituraSemEscapes.h"
#include "platform/MascaraSegredos.h"

#include <gtest/gtest.h>

namespace {

using kavro::platform::Escape;
using kavro::platform::LeituraSemEscapes;
using kavro::platform::mascaraSegredos;

// A blank, "/", "+", a quote, a letter outside ASCII and one beyond the basic plane: every kind
// of character an encoder writes differently.
const QString kSenhaDasFormas = QString::fromUtf8("P\xC3\xA1 ss/w+rd\"\xF0\x9F\x98\x80");

struct FormaEcoada {
    const char* forma;
    const char* texto;     // UTF-8
    const char* esperado;  // UTF-8
};

const FormaEcoada kFormas[] = {
    {"como está", "eco P\xC3\xA1 ss/w+rd\"\xF0\x9F\x98\x80 fim", "eco *** fim"},
    {"JSON como os serializadores escrevem", R"({"p":"P)" "\xC3\xA1" R"( ss/w+rd\")" "\xF0\x9F\x98\x80" R"("})",
     R"({"p":"***"})"},
    {"JSON com \\/", R"({"p":"P)" "\xC3\xA1" R"( ss\/w+rd\")" "\xF0\x9F\x98\x80" R"("})", R"({"p":"***"})"},
    {"JSON, todo caractere em \\u minúsculo",
     R"({"p":"\u0050\u00e1\u0020\u0073\u0073\u002f\u0077\u002b\u0072\u0064\u0022\ud83d\ude00"})", R"({"p":"***"})"},
    {"JSON, todo caractere em \\u maiúsculo",
     R"({"p":"\u0050\u00E1\u0020\u0073\u0073\u002F\u0077\u002B\u0072\u0064\u0022\uD83D\uDE00"})", R"({"p":"***"})"},
    {"JSON, só o que não é ASCII", R"({"p":"P\u00e1 ss/w+rd\"\ud83d\ude00"})", R"({"p":"***"})"},
    {"JSON misturado", R"({"p":"\u0050\u00E1 s\u0073\/w+rd\u0022\uD83D\ude00"})", R"({"p":"***"})"},
    {"URL, hex maiúsculo e %20", "senha=P%C3%A1%20ss%2Fw%2Brd%22%F0%9F%98%80&x=1", "senha=***&x=1"},
    {"formulário, + e hex minúsculo", "senha=P%c3%a1+ss%2fw%2brd%22%f0%9f%98%80&x=1", "senha=***&x=1"},
    {"formulário, todo caractere escapado", "senha=%50%C3%A1%20%73%73%2F%77%2B%72%64%22%F0%9F%98%80", "senha=***"},
    {"formulário em Latin-1", "senha=P%E1+ss%2Fw%2Brd%22%F0%9F%98%80", "senha=***"},
    {"formulário dentro de JSON", R"({"corpo":"senha=P%c3%a1+ss%2fw%2brd%22%f0%9f%98%80&x=1"})",
     R"({"corpo":"senha=***&x=1"})"},
    {"JSON dentro de formulário", "q=%7B%22p%22%3A%22P%5Cu00e1+ss%5C%2Fw%2Brd%5C%22%5Cud83d%5Cude00%22%7D",
     "q=%7B%22p%22%3A%22***%22%7D"},
    {"JSON de JSON", R"({"eco":"{\"p\":\"P\\u00e1 ss\\/w+rd\\\"\\ud83d\\ude00\"}"})", R"({"eco":"{\"p\":\"***\"}"})"},
    {"formulário de formulário", "senha=P%25C3%25A1%2Bss%252Fw%252Brd%2522%25F0%259F%2598%2580", "senha=***"},
    {"XML", "<senha>P\xC3\xA1 ss/w+rd&quot;\xF0\x9F\x98\x80</senha>", "<senha>***</senha>"},
    {"XML, referências numéricas", "<senha>P&#225; ss/w+rd&#x22;&#x1F600;</senha>", "<senha>***</senha>"},
    {"JSON dentro de XML",
     "<SeacAut>[{&quot;AUT_SENHA&quot;:&quot;P\\u00e1 ss/w+rd\\&quot;\xF0\x9F\x98\x80&quot;}]</SeacAut>",
     "<SeacAut>[{&quot;AUT_SENHA&quot;:&quot;***&quot;}]</SeacAut>"},
    {"duas formas no mesmo texto", "a P\xC3\xA1 ss/w+rd\"\xF0\x9F\x98\x80 b P%C3%A1+ss%2Fw%2Brd%22%F0%9F%98%80 c",
     "a *** b *** c"},
    // What only resembles the secret, and escapes of other texts, stay as they came.
    {"um caractere diferente", R"({"p":"P\u00e1 ss\/w+rd\"\ud83d\ude01"})", R"({"p":"P\u00e1 ss\/w+rd\"\ud83d\ude01"})"},
    {"escapes de outros textos", R"({"cidade":"S\u00e3o Paulo","q":"a%2Fb+c","x":"&amp;"})",
     R"({"cidade":"S\u00e3o Paulo","q":"a%2Fb+c","x":"&amp;"})"},
};

TEST(MascaraSegredosFormas, NenhumaFormaDoSegredoFica) {
    for (const FormaEcoada& f : kFormas) {
        const QString mascarado = mascaraSegredos(QString::fromUtf8(f.texto), {kSenhaDasFormas});
        EXPECT_EQ(mascarado, QString::fromUtf8(f.esperado)) << f.forma;
        EXPECT_FALSE(mascarado.contains(kSenhaDasFormas)) << f.forma;
    }
}

// A secret that holds what reads as escapes is found as it is and in its own escaped forms.
TEST(MascaraSegredosFormas, SegredoQueContemEscapes) {
    const QString segredo = QStringLiteral(R"(10%+\u&amp;)");
    const struct {
        const char* forma;
        QString texto;
    } casos[] = {
        {"como está", R"(x 10%+\u&amp; y)"},
        {"JSON", R"(x 10%+\\u&amp; y)"},
        {"formulário", "x 10%25%2B%5Cu%26amp%3B y"},
        {"XML", "x 10%+\\u&amp;amp; y"},
    };
    for (const auto& c : casos) EXPECT_EQ(mascaraSegredos(c.texto, {segredo}), "x *** y") << c.forma;
}

// A reply that echoes secrets over and over: the stretches that touch or overlap make one mask,
// those apart stay apart, across a text long enough that positions are looked up far from where
// each reading starts, with escapes of every kind on the way.
TEST(MascaraSegredosFormas, EcosRepetidos) {
    const QString escapes = QStringLiteral(R"( \u00e1 \/ %2F &amp; )");
    const auto vezes = [](const QString& unidade, int n) { return unidade.repeated(n); };
    const struct {
        const char* caso;
        QStringList segredos;
        QString texto;
        QString esperado;
    } casos[] = {
        {"colados, escapes no meio", {"s3Kr"}, vezes("s3Kr", 500) + escapes + vezes("s3Kr", 500), "***" + escapes + "***"},
        {"colados em \\u", {"s3Kr"}, vezes(R"(\u0073\u0033\u004B\u0072)", 200) + escapes, "***" + escapes},
        {"colados, uma forma atrás da outra", {"s3Kr"},
         escapes + vezes(R"(s3Kr%73%33%4b%72&#115;&#51;&#x4B;&#114;\u0073\u0033\u004b\u0072)", 50) + "!", escapes + "***!"},
        {"separados por um caractere", {"s3Kr"}, vezes("s3Kr-", 300) + escapes, vezes("***-", 300) + escapes},
        {"um caractere, como está e escapado", {"a"}, vezes("a%61b", 300) + escapes, vezes("***b", 300) + R"( \u00e1 \/ %2F &***mp; )"},
        {"ocorrências sobrepostas", {"aba"}, vezes("ab", 300), vezes("***b", 150)},
        {"dois segredos encavalados", {"s3Kr", "r9s3"}, vezes("s3Kr9", 300) + escapes, "***9" + escapes},
    };
    for (const auto& c : casos) EXPECT_EQ(mascaraSegredos(c.texto, c.segredos), c.esperado) << c.caso;
}

// Half of a pair that one escape gives spells nothing of the text on its own: found there, it
// leaves a mask where the escape starts (once, however often it is found), one with a stretch
// that starts or ends there, and takes none of the escape.
TEST(MascaraSegredosFormas, MetadeDeUmParDentroDeUmEscape) {
    const QString metade(QChar(0xD83D));
    const struct {
        QStringList segredos;
        QString texto;
        QString esperado;
    } casos[] = {
        {{metade}, "x%F0%9F%98%80y&#x1F600;", "x***%F0%9F%98%80y***&#x1F600;"},
        {{metade, "x"}, "x%F0%9F%98%80", "***%F0%9F%98%80"},
        {{metade, "y"}, "%F0%9F%98%80y", "***%F0%9F%98%80***"},
        {{metade, QString::fromUtf8("\xF0\x9F\x98\x80")}, "a%F0%9F%98%80b", "a***b"},
    };
    for (const auto& c : casos) EXPECT_EQ(mascaraSegredos(c.texto, c.segredos), c.esperado) << c.texto.toStdString();
}

// A token pair or a credential header echoed inside a JSON string: the whole value goes, also
// when the value holds an escaped "/" or the JSON is escaped twice.
TEST(MascaraSegredosFormas, ParesECabecalhosDentroDeJson) {
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {R"({"eco":"{\"access_token\":\"abc\/d\u00e9f\",\"n\":1}"})", R"({"eco":"{\"access_token\":\"***\",\"n\":1}"})"},
        {R"({"eco":"{\\\"token\\\":\\\"x1\\\"}"})", R"({"eco":"{\\\"token\\\":\\\"***\\\"}"})"},
        {R"({"authorization":"Bearer ab\/cd"})", R"({"authorization":"***"})"},
        {R"({"eco":"{\"Authorization\":\"Basic dXNl\/cjpw\"}"})", R"({"eco":"{\"Authorization\":\"***\"}"})"},
    };
    for (const auto& c : casos) EXPECT_EQ(mascaraSegredos(c.texto), c.esperado) << c.texto.toStdString();
}

// --- the readings ---

struct PosicaoLida {
    qsizetype naLeitura;
    qsizetype noTexto;
};

struct CasoLeitura {
    const char* caso;
    QString texto;
    std::vector<Escape> camadas;  // undone in this order
    QString lido;
    std::vector<PosicaoLida> posicoes;
};

TEST(LeituraSemEscapes, CadaCaracterApontaParaOEscapeDeOndeVeio) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const CasoLeitura casos[] = {
        {"JSON", R"(a\u00e1b\/)", {Escape::Json}, QString::fromUtf8("aáb/"), {{0, 0}, {1, 1}, {2, 7}, {3, 8}, {4, 10}}},
        {"JSON, par de \\u", R"(\uD83D\ude00!)", {Escape::Json}, emoji + "!", {{0, 0}, {1, 6}, {2, 12}, {3, 13}}},
        {"formulário, UTF-8 de quatro bytes", "%F0%9F%98%80x+", {Escape::Percentual}, emoji + "x ",
         {{0, 0}, {2, 12}, {3, 13}, {4, 14}}},
        {"formulário, Latin-1", "%e1%2f", {Escape::Percentual}, QString::fromUtf8("á/"), {{0, 0}, {1, 3}, {2, 6}}},
        {"XML", "&lt;&#225;&#x1F600;", {Escape::Xml}, "<" + QString::fromUtf8("á") + emoji,
         {{0, 0}, {1, 4}, {2, 10}, {4, 19}}},
        {"JSON dentro de XML", R"(&quot;\u00e1&quot;)", {Escape::Xml, Escape::Json}, QString::fromUtf8("\"á\""),
         {{0, 0}, {1, 6}, {2, 12}, {3, 18}}},
    };
    for (const CasoLeitura& c : casos) {
        SCOPED_TRACE(c.caso);
        std::vector<std::optional<LeituraSemEscapes>> leituras;
        leituras.reserve(c.camadas.size() + 1);  // each reading points to the one before: never moved
        leituras.emplace_back(LeituraSemEscapes(c.texto));
        for (Escape e : c.camadas) {
            leituras.push_back(leituras.back()->desfaz(e));
            ASSERT_TRUE(leituras.back().has_value());
        }
        const LeituraSemEscapes& lida = *leituras.back();
        EXPECT_EQ(lida.texto(), c.lido);
        for (const PosicaoLida& p : c.posicoes) EXPECT_EQ(lida.origem(p.naLeitura), p.noTexto) << p.naLeitura;
    }
}

// A text of hundreds of pieces (characters copied and escapes of every length, one beyond the
// basic plane among them) in a mixed order: each character of the reading points to the start of
// the piece it came from, also far from where the reading starts.
struct PecaLida {
    const char* escrita;  // UTF-8
    const char* lida;     // UTF-8
};

struct TextoDePecas {
    Escape escape;
    std::vector<PecaLida> pecas;
};

TEST(LeituraSemEscapes, TextoLongoApontaCadaCaracterParaSuaPeca) {
    const TextoDePecas casos[] = {
        {Escape::Json, {{"a", "a"}, {R"(\u00e1)", "\xC3\xA1"}, {R"(\/)", "/"}, {"xyz", "xyz"}, {R"(\ud83d)", "\xED\xA0\xBD"}, {R"(\")", "\""}}},
        {Escape::Percentual, {{"a", "a"}, {"%2f", "/"}, {"+", " "}, {"%C3%A1", "\xC3\xA1"}, {"%F0%9F%98%80", "\xF0\x9F\x98\x80"}, {"%E1", "\xC3\xA1"}}},
        {Escape::Xml, {{"a", "a"}, {"&amp;", "&"}, {"&#x1F600;", "\xF0\x9F\x98\x80"}, {"&#225;", "\xC3\xA1"}, {"bc", "bc"}}},
    };
    for (const TextoDePecas& c : casos) {
        QString texto, lido;
        std::vector<qsizetype> origens;
        for (int i = 0; i < 400; ++i) {
            const PecaLida& peca = c.pecas[(i * 7 + i / 3) % c.pecas.size()];
            const QString lida = QString::fromUtf8(peca.lida);
            // A lone half of a pair is no UTF-8: written here as the one unit it reads as.
            const QString unidades = lida == QString::fromUtf8("\xED\xA0\xBD") ? QString(QChar(0xD83D)) : lida;
            for (qsizetype k = 0; k < unidades.size(); ++k)
                origens.push_back(texto.size() + (unidades.size() == QString::fromUtf8(peca.escrita).size() ? k : 0));
            texto += QString::fromUtf8(peca.escrita);
            lido += unidades;
        }
        origens.push_back(texto.size());
        const LeituraSemEscapes recebido(texto);
        const auto leitura = recebido.desfaz(c.escape);
        ASSERT_TRUE(leitura.has_value());
        ASSERT_EQ(leitura->texto(), lido);
        for (qsizetype p = 0; p <= lido.size(); ++p) ASSERT_EQ(leitura->origem(p), origens[p]) << p;
    }
}

// Where a reading goes on one for one with the received text: as far as each character starts as
// far on as it is in the reading, no further than asked, in readings of one and two layers.
TEST(LeituraSemEscapes, TrechoUmParaUmVaiAteOPrimeiroEscape) {
    const QString unidade = QStringLiteral(R"(abc%2Fdef\u0025\u0032\u0046ghij%2541&lt;klm\/)");
    const QString texto = unidade.repeated(20);
    const LeituraSemEscapes recebido(texto);
    std::vector<std::optional<LeituraSemEscapes>> leituras;
    leituras.reserve(5);  // each reading points to the one before: never moved
    leituras.push_back(recebido.desfaz(Escape::Json));
    leituras.push_back(leituras[0]->desfaz(Escape::Percentual));
    leituras.push_back(recebido.desfaz(Escape::Percentual));
    leituras.push_back(leituras[2]->desfaz(Escape::Percentual));
    leituras.push_back(leituras[2]->desfaz(Escape::Xml));
    for (std::size_t l = 0; l < leituras.size(); ++l) {
        ASSERT_TRUE(leituras[l].has_value()) << l;
        const LeituraSemEscapes& leitura = *leituras[l];
        const qsizetype tamanho = leitura.texto().size();
        for (qsizetype p = 0; p <= tamanho; ++p) {
            for (const qsizetype alcance : {0, 3, 40, 1000}) {
                qsizetype ate = p;
                while (ate < std::min(tamanho, p + alcance) && leitura.origem(ate + 1) == leitura.origem(p) + (ate + 1 - p)) ++ate;
                const LeituraSemEscapes::Trecho trecho = leitura.trecho(p, alcance);
                ASSERT_EQ(trecho.noTexto, leitura.origem(p)) << l << " " << p;
                ASSERT_EQ(trecho.umParaUmAte, ate) << l << " " << p << " " << alcance;
            }
        }
    }
}

TEST(LeituraSemEscapes, TextoSemEscapeDoTipoNaoGeraLeitura) {
    const struct {
        QString texto;
        Escape escape;
    } casos[] = {
        {"abc", Escape::Json},      {R"(a\qb\)", Escape::Json},    {R"(\u12G4)", Escape::Json},
        {"100%", Escape::Percentual}, {"%zz%4", Escape::Percentual}, {"a & b &amp c", Escape::Xml},
        {"&#0; &#xD800; &#x110000;", Escape::Xml},
    };
    for (const auto& c : casos) {
        const LeituraSemEscapes leitura(c.texto);
        EXPECT_FALSE(leitura.desfaz(c.escape).has_value()) << c.texto.toStdString();
    }
}

}  // namespace
