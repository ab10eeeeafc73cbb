// Structured document/literal requests written by a typed client: the envelope around its
// content, the masked copy a before-send hook receives before the request goes, and the
// namespace of every element read from a reply.
#include "platform/SoapClient.h"
#include "simulator/ServidorFalso.h"
#include "support/SecretRegistry.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <gtest/gtest.h>

using namespace kavro::platform;
using kavro::simulator::RespostaRoteirizada;
using kavro::simulator::ServidorFalso;

namespace {

const QString kChave = kavro::test::registerSecret("chave do teste de SOAP estruturado", "Ch4ve-Estrut&<urada>");
const QString kNs = QStringLiteral("http://tempuri.org/");
const QString kNsTipos = QStringLiteral("urn:tipos");

// A parameter holding a structure, the secret first.
void conteudo(QXmlStreamWriter& w, bool mascara) {
    // Declared before the first element that needs it, so the writer uses the prefix t for this
    // namespace instead of making one up.
    w.writeNamespace(kNsTipos, QStringLiteral("t"));
    // The flag changes this value and nothing else, so the copy keeps the structure and the other
    // texts of the real request.
    w.writeTextElement(kNs, QStringLiteral("chave"), mascara ? QStringLiteral("***") : kChave);
    w.writeStartElement(kNsTipos, QStringLiteral("pedido"));
    w.writeStartElement(kNsTipos, QStringLiteral("Obs"));
    writeSoapCharacters(w, QStringLiteral("linha 1\r\nlinha 2 & <3>"), QStringLiteral("Obs"));
    w.writeEndElement();
    w.writeEndElement();
}

// The elements as "{namespace}name=text" lines in document order, each with its own text.
QStringList elementos(const QByteArray& xml) {
    QStringList r;
    // Positions in r of the elements still open, the innermost last. Text is added to the last
    // one, so a parent's text stays apart from its child's: <a>x<b>y</b>z</a> gives "{}a=xz" and
    // "{}b=y".
    QList<qsizetype> abertos;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            // Taken before the append below, so the size is the position the new entry is about to
            // get.
            abertos.append(r.size());
            r << '{' + x.namespaceUri().toString() + '}' + x.name().toString() + '=';
            break;
        case QXmlStreamReader::Characters:
            // With no element open, last() would be called on an empty list.
            if (!abertos.isEmpty()) r[abertos.last()] += x.text();
            break;
        case QXmlStreamReader::EndElement: abertos.removeLast(); break;
        default: break;
        }
    }
    // Malformed XML fails the test here, but the elements read so far are still returned, so the
    // list may be short.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return r;
}

RespostaRoteirizada respostaOk() {
    RespostaRoteirizada r;
    // Two children share the local name r: the prefixed one is in urn:tipos with 1, the other
    // takes the default namespace with 2. A lookup by name alone could not tell them apart.
    r.corpo = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><opResponse xmlns="http://tempuri.org/"><t:r xmlns:t="urn:tipos">1</t:r><r>2</r></opResponse></s:Body></s:Envelope>)";
    r.tipoConteudo = "text/xml; charset=utf-8";
    return r;
}

}  // namespace

TEST(SoapDocumento, TheEnvelopeWrapsTheWrittenContentAndItsCopyMasksTheSecret) {
    const QByteArray enviado = writeSoapRequest(kNs, QStringLiteral("op"), conteudo);
    const QString soap = QStringLiteral("{http://schemas.xmlsoap.org/soap/envelope/}");
    // The whole list is compared as one text, which checks the order and the nesting sequence as
    // well as the values, and prints readably when it differs.
    EXPECT_EQ(elementos(enviado).join('\n').toStdString(),
              QStringList({soap + "Envelope=", soap + "Body=", "{http://tempuri.org/}op=", "{http://tempuri.org/}chave=" + kChave,
                           "{urn:tipos}pedido=", "{urn:tipos}Obs=linha 1\r\nlinha 2 & <3>"})
                  .join('\n')
                  .toStdString());
    // An XML reader turns a raw CR LF into a single LF, so without the reference the text of Obs
    // would come back without its carriage return.
    EXPECT_TRUE(enviado.contains("&#13;")) << "a carriage return travels as a reference";

    const QByteArray copia = writeSoapRequest(kNs, QStringLiteral("op"), conteudo, true);
    // Envelope, Body, op, chave, pedido and Obs make six, which puts the secret at index 3. The
    // size is asserted first because the next line indexes the list.
    ASSERT_EQ(elementos(copia).size(), 6);
    EXPECT_EQ(elementos(copia)[3], "{http://tempuri.org/}chave=***");
    EXPECT_FALSE(copia.contains(kChave.toUtf8()));
    // The secret has characters that XML escapes, so the search for the whole value could miss it.
    // This beginning has none and reads the same in either form.
    EXPECT_FALSE(copia.contains("Ch4ve"));

    // Bad names and unsendable text are refused before anything is written.
    for (const QString& nome : {QString(""), QString("1op"), QString("o p")})
        EXPECT_THROW(writeSoapRequest(kNs, nome, conteudo), SoapError) << nome.toStdString();
    // The names above are empty, start with a digit or hold a space, and none of these is an XML
    // name. An operation without a namespace is refused too.
    EXPECT_THROW(writeSoapRequest(QString(), QStringLiteral("op"), conteudo), SoapError);
    try {
        writeSoapRequest(kNs, QStringLiteral("op"), [](QXmlStreamWriter& w, bool) {
            w.writeStartElement(QStringLiteral("Campo"));
            // XML 1.0 cannot carry the character 0x07, not even as a reference. The last argument
            // is the field name that the error message must show.
            writeSoapCharacters(w, QStringLiteral("a") + QChar(0x07), QStringLiteral("Campo"));
        });
        ADD_FAILURE() << "aceito";
    } catch (const SoapError& e) {
        EXPECT_EQ(e.kind(), SoapError::Kind::Request);
        EXPECT_TRUE(e.message().contains("Campo")) << e.message().toStdString();
    }
}

TEST(SoapDocumento, TheHookGetsTheMaskedCopyBeforeTheRequestGoesAndTheReplyKeepsNamespaces) {
    ServidorFalso servidor;
    servidor.responde("POST", "/svc", respostaOk(), true);
    SoapClient cliente(QUrl(QString::fromStdString(servidor.base() + "/svc")), 5000);
    QList<QPair<QString, QByteArray>> copias;
    // Starts at a value the test does not expect, so a hook that never ran cannot pass for a count
    // of 0.
    size_t recebidasNaHora = 99;
    cliente.setBeforeExecute([&](const QString& op, const QByteArray& copia) {
        copias.append({op, copia});
        // The count must be read inside the hook: once the call has returned, the server has its
        // request and the order can no longer be seen.
        recebidasNaHora = servidor.recebidas().size();
    });
    const SoapElement r = cliente.call(kNs, QStringLiteral("op"), conteudo, QStringLiteral("urn:acao/op"));
    ASSERT_EQ(copias.size(), 1);
    EXPECT_EQ(copias[0].first, "op");
    EXPECT_EQ(recebidasNaHora, 0u);
    EXPECT_FALSE(copias[0].second.contains("Ch4ve"));
    const auto recebidas = servidor.recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].cabecalhos.at("soapaction"), "\"urn:acao/op\"");
    // On the wire the secret is whole; the copy differs from it only there.
    const QByteArray corpo = QByteArray::fromStdString(recebidas[0].corpo);
    ASSERT_EQ(elementos(corpo).size(), 6);
    EXPECT_EQ(elementos(corpo)[3], "{http://tempuri.org/}chave=" + kChave);
    // The copy comes from the same content function as the body, run with the mask on, so the
    // secret sits at the same index in both.
    EXPECT_EQ(elementos(copias[0].second)[3], "{http://tempuri.org/}chave=***");
    EXPECT_EQ(elementos(copias[0].second).mid(4), elementos(corpo).mid(4));

    EXPECT_EQ(r.ns, kNs);
    ASSERT_EQ(r.children.size(), 2);
    EXPECT_EQ(r.children[0].ns, kNsTipos);
    EXPECT_EQ(r.children[1].ns, kNs);
    // Asserted before the next line follows the pointer, which is null when no child has both this
    // namespace and this name.
    ASSERT_NE(r.child(kNs, QStringLiteral("r")), nullptr);
    EXPECT_EQ(r.child(kNs, QStringLiteral("r"))->text, "2");
    EXPECT_EQ(r.child(kNsTipos, QStringLiteral("r"))->text, "1");
    EXPECT_EQ(r.child(QStringLiteral("urn:outro"), QStringLiteral("r")), nullptr);

    // The flat form of a call has no masked copy to give: the hook is not run.
    SoapParameter parametro;
    parametro.name = QStringLiteral("p");
    parametro.value = QStringLiteral("v");
    SoapOperation plano{SoapStyle::DocumentLiteral, kNs, QStringLiteral("op"), {parametro}};
    cliente.call(plano, QStringLiteral("urn:acao/op"));
    // Still the one copy from the structured call above.
    EXPECT_EQ(copias.size(), 1);
}

TEST(SoapDocumento, AValueRefusedByTheContentStopsTheCallBeforeTheHookAndTheRequest) {
    ServidorFalso servidor;
    SoapClient cliente(QUrl(QString::fromStdString(servidor.base() + "/svc")), 5000);
    int copias = 0;
    cliente.setBeforeExecute([&](const QString&, const QByteArray&) { ++copias; });
    // The exception rises while the content is being written. The hook needs the finished copy and
    // the request the finished envelope, so neither can happen, and the error reaches the caller
    // as a SoapError.
    EXPECT_THROW(cliente.call(kNs, QStringLiteral("op"),
                              [](QXmlStreamWriter&, bool) {
                                  throw SoapError(SoapError::Kind::Request, QStringLiteral("O campo X não pode ser enviado."));
                              },
                              QStringLiteral("urn:acao/op")),
                 SoapError);
    EXPECT_EQ(copias, 0);
    // The server was given no reply to send, as no request may reach it.
    EXPECT_TRUE(servidor.recebidas().empty());
}
