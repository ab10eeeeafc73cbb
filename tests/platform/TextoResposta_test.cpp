// Reply texts made safe to keep and show, and secrets masked in every form they come back in.
#include "platform/MascaraSegredos.h"
#include "platform/TextoResposta.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

namespace plataformaTexto = kavro::platform;

// Each replaced control becomes one U+FFFD, so the text keeps its length; tab, CR and LF pass
// through.
TEST(TextoResposta, ControlesSaoTrocadosMenosTabulacaoEQuebras) {
    // The NUL goes in as a QChar because a plain literal would end at it.
    const QString texto = QString("a") + QChar(0) + "b\x01\x1f\tc\r\nd";
    EXPECT_EQ(plataformaTexto::limpaControles(texto), QString("a") + QChar(0xFFFD) + "b" + QChar(0xFFFD) + QChar(0xFFFD) + "\tc\r\nd");
    EXPECT_FALSE(plataformaTexto::temControle("id-123"));
    EXPECT_TRUE(plataformaTexto::temControle(QString("A") + QChar(0) + "B"));
    // This check is stricter than the cleaning: a line break, which limpaControles keeps, counts
    // as a control here.
    EXPECT_TRUE(plataformaTexto::temControle("A\nB"));
}

TEST(TextoResposta, TextoLongoEhCortadoComMarcador) {
    // The limit is inclusive: exactly 2000 characters come back without a marker.
    EXPECT_EQ(plataformaTexto::cortaTexto(QString(2000, 'x')), QString(2000, 'x'));
    EXPECT_EQ(plataformaTexto::cortaTexto(QString(2500, 'x')), QString(2000, 'x') + " [... mais 500 caracteres omitidos]");
    // A pair of surrogates counts once and is never split.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // The kept part is 1999 + 1 = 2000 characters but 2001 UTF-16 units. The marker counts the
    // units left over, 2003 - 2001 = 2, so the one dropped emoji shows as 2.
    const QString cortado = plataformaTexto::cortaTexto(QString(1999, 'x') + emoji + emoji);
    EXPECT_TRUE(cortado.startsWith(QString(1999, 'x') + emoji + " [... mais 2 caracteres omitidos]"));
    EXPECT_EQ(plataformaTexto::textoOuRespostaVazia(""), "(resposta vazia)");
    EXPECT_EQ(plataformaTexto::textoOuRespostaVazia("x"), "x");
}

TEST(TextoResposta, ErroDoBancoSemOComando) {
    struct Caso {
        const char* mensagem;
        const char* esperado;
    };
    // The position and the statement excerpt go, since the excerpt can carry values; a number that
    // belongs to the message, as in varying(25), stays.
    const Caso casos[] = {
        {"unterminated quoted string at or near \"'A\"\nLINE 1: ...VALUES (1, 2, 'A\n                       ^",
         "unterminated quoted string"},
        {"syntax error at character 15", "syntax error"},
        {"value too long for type character varying(25)", "value too long for type character varying(25)"},
    };
    for (const Caso& c : casos) EXPECT_EQ(plataformaTexto::mensagemSemComando(c.mensagem), c.esperado) << c.mensagem;
}

TEST(MascaraSegredos, CadaFormaDoSegredoEhMascarada) {
    // The "/" and "+" make the percent-encoded and JSON-escaped forms of the password differ from
    // the raw one.
    const QString usuario = "usuario.teste", senha = "s3nh4/M+0";
    const QString base64 = plataformaTexto::credencialBasica(usuario, senha);
    EXPECT_EQ(base64, QString::fromLatin1(QByteArray("usuario.teste:s3nh4/M+0").toBase64()));
    // "xyz", "qwe", "917" and "zzz" are not listed, so those cases pass by the header or key name
    // alone; the bare 917 under "n" therefore stays.
    const QStringList segredos{senha, base64, "tok-abc"};
    struct Caso {
        QString texto;
        QString esperado;
    };
    // The base64 of these 23 bytes ends in "=", which percent-encoding turns into "%3D", so its
    // encoded case is a distinct text.
    const Caso casos[] = {
        {"Authorization: Basic " + base64 + "\n", "Authorization: ***\n"},
        {"authorization: Bearer tok-abc", "authorization: ***"},
        {R"({"authorization":"Bearer xyz"})", R"({"authorization":"***"})"},
        {R"({"Authorization":["Basic qwe"]})", R"({"Authorization":["***"]})"},
        {"X-App-Trafegus: 917", "X-App-Trafegus: ***"},
        {R"({"x-app-trafegus":"917","n":917})", R"({"x-app-trafegus":"***","n":917})"},
        {"eco " + base64, "eco ***"},
        {"eco " + QString::fromLatin1(QUrl::toPercentEncoding(base64)), "eco ***"},
        {"senha=" + QString::fromLatin1(QUrl::toPercentEncoding(senha)), "senha=***"},
        {R"({"p":"s3nh4\/M+0"})", R"({"p":"***"})"},
        {R"({"access_token":"zzz"})", R"({"access_token":"***"})"},
    };
    for (const Caso& c : casos) EXPECT_EQ(plataformaTexto::mascaraSegredos(c.texto, segredos), c.esperado) << c.texto.toStdString();
}

}  // namespace
