// SOAP envelopes: what the writer puts on the wire for both styles, and what the reader makes of
// replies, faults and hostile or broken documents.
#include "platform/SoapEnvelope.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace kavro::platform;

namespace {

// Checks SOAP 1.1 writing and reading by sending text through writeSoapRequest and readSoapReply
// and comparing the results. Written requests are parsed twice: elementosDe flattens them with a
// plain XML reader to show namespaces and attributes, and readSoapReply then shows that the values
// survive. Replies are built by hand here, with the body placed inside a fixed envelope that
// declares the soap, xsi and xsd prefixes, and a prolog can go in front. Refused input goes
// through tipoDoErro, which turns the exception into a kind to compare.
QByteArray envelopeCom(const QByteArray& corpo, const QByteArray& antes = {}) {
    return antes + R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/" )"
                   R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">)"
                   "<soap:Body>" +
           corpo + "</soap:Body></soap:Envelope>";
}

// The elements of a written envelope as (namespace, local name, xsi:type, encodingStyle) lines.
QStringList elementosDe(const QByteArray& xml) {
    QStringList r;
    QXmlStreamReader x(xml);
    while (!x.atEnd()) {
        // Text, comments and end tags are skipped, so the list follows document order by start tag
        // and says nothing about nesting.
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = x.attributes();
        // An absent attribute gives an empty field, so "ns|Body||" also asserts that the element
        // has neither xsi:type nor encodingStyle.
        r << QStringLiteral("%1|%2|%3|%4")
                 .arg(x.namespaceUri(), x.name(), a.value(QLatin1String(kXsiNs), QStringLiteral("type")),
                      a.value(QLatin1String(kSoapEnvelopeNs), QStringLiteral("encodingStyle")));
    }
    // A parse error also makes atEnd() true and ends the loop. Without this check, a broken
    // document would look like a short but valid list.
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return r;
}

// Reports how a document was refused. A SoapFault is caught first and answered as Kind::Fault
// without asking it for its kind. Acceptance counts as a test failure, and the value returned
// then, Kind::Request, also differs from the Malformed that the callers expect.
SoapError::Kind tipoDoErro(const QByteArray& xml, const SoapReadLimits& limites = {}) {
    try {
        readSoapReply(xml, limites);
    } catch (const SoapFault&) {
        return SoapError::Kind::Fault;
    } catch (const SoapError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "a resposta foi aceita: " << xml.left(200).toStdString();
    return SoapError::Kind::Request;
}

}  // namespace

TEST(SoapEnvelope, DocumentLiteralWrapsTheParametersInOrderInTheServiceNamespace) {
    // Holds the characters that need escaping, plus a carriage return followed by a line feed. XML
    // parsers turn a literal CR LF into a single LF, so the pair survives only if the writer sends
    // the CR as a character reference.
    const QString senha = QStringLiteral(R"(a"b\c&d<e>'f)") + QChar('\r') + "\ng\tç";
    SoapOperation op{SoapStyle::DocumentLiteral, "http://tempuri.org/", "getRotasPer",
                     {{"SeacAut", senha}, {"Lote", ""}, {"status", ""}, {"codRota", ""}, {"dateI", "01/02/2026"},
                      {"dateF", "28/02/2026"}}};
    const QByteArray xml = writeSoapRequest(op);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.toStdString();
    // Parameters must keep the order of the list, and empty ones must still be written as
    // elements. The operation's namespace reaches its parameters, and this style carries no type
    // or encodingStyle.
    EXPECT_EQ(elementosDe(xml), (QStringList{QStringLiteral("%1|Envelope||").arg(kSoapEnvelopeNs),
                                           QStringLiteral("%1|Body||").arg(kSoapEnvelopeNs),
                                           "http://tempuri.org/|getRotasPer||", "http://tempuri.org/|SeacAut||",
                                           "http://tempuri.org/|Lote||", "http://tempuri.org/|status||",
                                           "http://tempuri.org/|codRota||", "http://tempuri.org/|dateI||",
                                           "http://tempuri.org/|dateF||"}));
    // Read back, every value comes out as it went in (the carriage return included).
    const SoapElement lido = readSoapReply(xml);
    // A request has the same envelope shape as a reply, so the reader can be used on it. It
    // returns the element inside the Body, here the operation itself.
    EXPECT_EQ(lido.name, "getRotasPer");
    // An assertion rather than an expectation, because children[0] is indexed next.
    ASSERT_EQ(lido.children.size(), 6);
    EXPECT_EQ(lido.children[0].text, senha);
    EXPECT_EQ(lido.childText("dateI"), "01/02/2026");
    EXPECT_EQ(lido.childText("dateF"), "28/02/2026");
    EXPECT_EQ(lido.childText("Lote"), "");
}

TEST(SoapEnvelope, RpcEncodedTypesEveryParameterUnderTheInterfaceNamespace) {
    // The third field of a parameter is its type. Where it is left out, as for pHashAut, the
    // expected result is xsd:string.
    SoapOperation op{SoapStyle::RpcEncoded, "urn:U_JQZ-IJQZCep", "ConsultaEndereco",
                     {{"pHashAut", "h&<"}, {"endereco", "RUA A"}, {"limit", "30", "int"}, {"pInfo", "i"}}};
    const QByteArray xml = writeSoapRequest(op);
    // The XML Schema namespace, to which the xsd prefix must be bound. The namespace of the type
    // attribute itself is kXsiNs.
    const QString xsi = QStringLiteral("http://www.w3.org/2001/XMLSchema");
    // The operation is in the interface namespace and alone carries encodingStyle, while the
    // parameters have no namespace at all. Types are compared as raw text such as "xsd:int", which
    // is why the binding of the prefix needs a check of its own.
    EXPECT_EQ(elementosDe(xml), (QStringList{QStringLiteral("%1|Envelope||").arg(kSoapEnvelopeNs),
                                           QStringLiteral("%1|Body||").arg(kSoapEnvelopeNs),
                                           QStringLiteral("urn:U_JQZ-IJQZCep|ConsultaEndereco||%1").arg(kSoapEncodingNs),
                                           "|pHashAut|xsd:string|", "|endereco|xsd:string|", "|limit|xsd:int|",
                                           "|pInfo|xsd:string|"}));
    // The xsd prefix of the types is the XML Schema namespace.
    EXPECT_TRUE(xml.contains(("xmlns:xsd=\"" + xsi + "\"").toUtf8()));
    const SoapElement lido = readSoapReply(xml);
    EXPECT_EQ(lido.childText("pHashAut"), "h&<");
    EXPECT_EQ(lido.childText("limit"), "30");
}

TEST(SoapEnvelope, DocumentLiteralStructuresCarryTheirOwnNamespacesListsAndNils) {
    const QString modelo = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo";
    // The fields are name, value, type, children and namespace, with a nil flag as the sixth. The
    // namespace is left empty here, so the structure takes that of the parameter around it.
    SoapParameter motorista{"MotoristaModeloIntegracao", "", "string",
                            {{"Ativo", "true"}, {"IdMotorista", "12"}}, {}};
    SoapParameter smp{"smp", "", "string",
                      {{"AnoSMP", "2026"}, {"CNPJEmbarcador", "", "string", {}, {}, true},
                       {"Motoristas", "", "string", {motorista, motorista}, {}}},
                      modelo};
    SoapOperation op{SoapStyle::DocumentLiteral, "http://tempuri.org/", "InsereSMP", {{"token", "77"}, smp}};
    const QByteArray xml = writeSoapRequest(op);
    // mid(2) drops Envelope and Body. The token stays in the service namespace, while smp changes
    // to its own and passes it down to the fields and to both list entries. Nil is not part of
    // these lines, so it is checked after reading back.
    EXPECT_EQ(elementosDe(xml).mid(2),
              (QStringList{"http://tempuri.org/|InsereSMP||", "http://tempuri.org/|token||", modelo + "|smp||",
                           modelo + "|AnoSMP||", modelo + "|CNPJEmbarcador||", modelo + "|Motoristas||",
                           modelo + "|MotoristaModeloIntegracao||", modelo + "|Ativo||", modelo + "|IdMotorista||",
                           modelo + "|MotoristaModeloIntegracao||", modelo + "|Ativo||", modelo + "|IdMotorista||"}));
    const SoapElement lido = readSoapReply(xml);
    const SoapElement* s = lido.child("smp");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ns, modelo);
    EXPECT_TRUE(s->child("CNPJEmbarcador")->nil);
    EXPECT_FALSE(s->child("AnoSMP")->nil);
    ASSERT_EQ(s->child("Motoristas")->children.size(), 2);
    // Two siblings with the same name stay separate entries in order; index 1 is the second one.
    EXPECT_EQ(s->child("Motoristas")->children[1].childText("IdMotorista"), "12");
    // Under rpc/encoded a structure's fields are typed, the structure itself is not.
    SoapOperation rpc{SoapStyle::RpcEncoded, "urn:x", "op", {{"s", "", "string", {{"a", "1", "int"}}, {}}}};
    EXPECT_EQ(elementosDe(writeSoapRequest(rpc)).mid(2), (QStringList{QStringLiteral("urn:x|op||%1").arg(kSoapEncodingNs),
                                                                   "|s||", "|a|xsd:int|"}));
}

// Each case must raise Kind::Request, and the message must not contain the value, since a
// parameter may be a password.
TEST(SoapEnvelope, RefusesWhatXmlCannotCarryWithoutQuotingTheValue) {
    struct Caso {
        SoapOperation op;
        const char* porque;
    };
    // XML 1.0 does not allow U+0001 even as a character reference, so escaping cannot help and
    // refusal is the remaining choice.
    const QString segredo = QStringLiteral("s3gr3do") + QChar(0x01);
    // Where the name or the type is at fault, the value is still the marker text, so those
    // messages are checked for quoting it too. The last case puts the bad character one level
    // down, which shows that nested fields are checked as well.
    const QList<Caso> casos = {
        {{SoapStyle::DocumentLiteral, "urn:x", "op", {{"senha", segredo}}}, "control character"},
        {{SoapStyle::DocumentLiteral, "urn:x", "op", {{"senha", QString("s3gr3do") + QChar(0xFFFF)}}}, "non-character"},
        {{SoapStyle::DocumentLiteral, "urn:x", "op", {{"senha", QString("s3gr3do") + QChar(0xD800)}}}, "lone surrogate"},
        {{SoapStyle::DocumentLiteral, "urn:x", "o p", {}}, "operation name"},
        {{SoapStyle::DocumentLiteral, "urn:x", "op", {{"a<b", "s3gr3do"}}}, "parameter name"},
        {{SoapStyle::RpcEncoded, "urn:x", "op", {{"a", "s3gr3do", "int\"x"}}}, "type"},
        {{SoapStyle::DocumentLiteral, "", "op", {}}, "namespace"},
        {{SoapStyle::DocumentLiteral, "urn:x", "op", {{"s", "", "string", {{"senha", segredo}}}}}, "nested value"},
    };
    for (const Caso& c : casos) {
        try {
            writeSoapRequest(c.op);
            // Reached only when nothing was raised; the loop then goes on with the remaining
            // cases.
            ADD_FAILURE() << c.porque;
        } catch (const SoapError& e) {
            EXPECT_EQ(e.kind(), SoapError::Kind::Request) << c.porque;
            EXPECT_FALSE(e.message().contains("s3gr3do")) << c.porque;
        }
    }
}

TEST(SoapEnvelope, ReadsTheResponseElementAndItsChildren) {
    // A document/literal answer, with a header and comments around.
    const SoapElement doc = readSoapReply(envelopeCom(
        R"(<getRotasPerResponse xmlns="http://tempuri.org/"><getRotasPerResult>T;[{"a":1}]</getRotasPerResult></getRotasPerResponse>)",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><!-- c -->"));
    // The name is the local one, without prefix or namespace.
    EXPECT_EQ(doc.name, "getRotasPerResponse");
    ASSERT_EQ(doc.children.size(), 1);
    EXPECT_EQ(doc.children[0].text, R"(T;[{"a":1}])");

    // An rpc/encoded array of structs written inline, an element nil, CDATA and entities.
    const SoapElement rpc = readSoapReply(envelopeCom(
        R"(<NS1:ConsultaCepResponse xmlns:NS1="urn:U_JQZ-IJQZCep"><return xsi:type="SOAP-ENC:Array">)"
        R"(<item><cod_munic>3550308</cod_munic><cep>01001000</cep><endereco><![CDATA[Praça da Sé]]></endereco></item>)"
        R"(<item><cep xsi:nil="true"/><bairro>A &amp; B</bairro></item></return></NS1:ConsultaCepResponse>)"));
    // SOAP-ENC is not declared in this document. It appears only inside an attribute value, so the
    // XML is still well formed and the reader must not fail on it.
    ASSERT_EQ(rpc.children.size(), 1);
    const SoapElement& itens = rpc.children[0];
    ASSERT_EQ(itens.children.size(), 2);
    EXPECT_EQ(itens.children[0].childText("cod_munic"), "3550308");
    EXPECT_EQ(itens.children[0].childText("endereco"), QStringLiteral("Praça da Sé"));
    // A nil element exists and is flagged, whereas an absent one, such as uf below, gives a null
    // pointer.
    EXPECT_TRUE(itens.children[1].child("cep")->nil);
    EXPECT_EQ(itens.children[1].childText("bairro"), "A & B");
    EXPECT_EQ(itens.children[1].child("uf"), nullptr);
}

TEST(SoapEnvelope, FollowsSoapEncodingReferencesAcrossTheBody) {
    // The first Body child is the answer and the others are targets for references: return leads
    // to #1, the array, whose items lead to #2 and #3.
    const SoapElement r = readSoapReply(envelopeCom(
        R"(<NS1:ConsultaCepResponse xmlns:NS1="urn:U_JQZ-IJQZCep"><return href="#1"/></NS1:ConsultaCepResponse>)"
        R"(<SOAP-ENC:Array xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/" id="1"><item href="#2"/><item href="#3"/></SOAP-ENC:Array>)"
        R"(<NS2:CepStruct xmlns:NS2="urn:ActionWebService" id="2"><cep>01001000</cep></NS2:CepStruct>)"
        R"(<NS2:CepStruct xmlns:NS2="urn:ActionWebService" id="3"><cep>20040002</cep></NS2:CepStruct>)"));
    EXPECT_EQ(r.name, "ConsultaCepResponse");
    ASSERT_EQ(r.children.size(), 1);
    // The referring element keeps its own name, "return", and takes over the children of its
    // target, so callers see the same tree as with an inline answer.
    EXPECT_EQ(r.children[0].name, "return");
    ASSERT_EQ(r.children[0].children.size(), 2);
    EXPECT_EQ(r.children[0].children[0].childText("cep"), "01001000");
    EXPECT_EQ(r.children[0].children[1].childText("cep"), "20040002");
}

TEST(SoapEnvelope, AFaultRaisesWithItsText) {
    try {
        readSoapReply(envelopeCom("<soap:Fault><faultcode>soap:Server</faultcode>"
                               "<faultstring>Chave de autentica&#231;&#227;o inv&#225;lida</faultstring>"
                               "<detail><x>1</x></detail></soap:Fault>"));
        FAIL() << "a falha foi aceita";
    } catch (const SoapFault& f) {
        // The numeric references in the text are decoded, and the raw fault string is kept apart
        // from the message, which puts a Portuguese introduction before it.
        EXPECT_EQ(f.faultCode(), "soap:Server");
        EXPECT_EQ(f.faultString(), QStringLiteral("Chave de autenticação inválida"));
        EXPECT_EQ(f.message(), QStringLiteral("O serviço SOAP respondeu com a falha: Chave de autenticação inválida"));
    }
    // A very long fault text is cut.
    try {
        // This fault has no faultcode, and it must still raise as a fault.
        readSoapReply(envelopeCom("<soap:Fault><faultstring>" + QByteArray(5000, 'x') + "</faultstring></soap:Fault>"));
        FAIL() << "a falha foi aceita";
    } catch (const SoapFault& f) {
        // 5000 characters go in and 1001 come out, so the cut applies to faultString() itself.
        EXPECT_EQ(f.faultString().size(), 1001);
    }
}

TEST(SoapEnvelope, RefusesBrokenAndHostileReplies) {
    // With the 40 wrappers, the Envelope and the Body, this nests 42 elements, which the default
    // depth limit must refuse.
    QByteArray fundo = "<x>1</x>";
    for (int i = 0; i < 40; ++i) fundo = "<a>" + fundo + "</a>";
    QByteArray muitos;
    for (int i = 0; i < 60; ++i) muitos += "<i/>";
    struct Caso {
        const char* nome;
        QByteArray xml;
    };
    // The truncated case keeps 90 bytes, which ends inside the Envelope start tag. In the circular
    // case r leads to #1, whose child b leads back to #1, so following it without a check would
    // not end.
    const QList<Caso> casos = {
        {"empty", ""},
        {"blanks", "  \r\n "},
        {"not xml", "Service Unavailable"},
        {"json", R"({"erro":"x"})"},
        {"html", "<html><body>erro</body></html>"},
        {"dtd with entities",
         "<?xml version=\"1.0\"?><!DOCTYPE lol [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>" +
             envelopeCom("<r><x>&b;</x></r>")},
        {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>" + envelopeCom("<r>&x;</r>")},
        {"undeclared entity", envelopeCom("<r>&x;</r>")},
        {"soap 1.2 envelope",
         R"(<e:Envelope xmlns:e="http://www.w3.org/2003/05/soap-envelope"><e:Body><r/></e:Body></e:Envelope>)"},
        {"no body", R"(<soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"><soap:Header/></soap:Envelope>)"},
        {"empty body", envelopeCom("")},
        {"truncated", envelopeCom("<r><x>1</x></r>").left(90)},
        {"tags crossed", envelopeCom("<r><x></r></x>")},
        {"two roots", envelopeCom("<r/>") + "<outro/>"},
        {"too deep", envelopeCom(fundo)},
        {"missing reference", envelopeCom(R"(<r><item href="#9"/></r>)")},
        {"circular reference", envelopeCom(R"(<r href="#1"/><a id="1"><b href="#1"/></a>)")},
        {"outside reference", envelopeCom(R"(<r><item href="http://127.0.0.1/x"/></r>)")},
    };
    for (const Caso& c : casos) EXPECT_EQ(tipoDoErro(c.xml), SoapError::Kind::Malformed) << c.nome;

    SoapReadLimits pequeno;
    pequeno.maxBytes = 200;
    // The document has 315 bytes: 208 of envelope and 107 of body.
    EXPECT_EQ(tipoDoErro(envelopeCom("<r>" + QByteArray(100, 'x') + "</r>"), pequeno), SoapError::Kind::Malformed);
    SoapReadLimits poucos;
    poucos.maxElements = 50;
    EXPECT_EQ(tipoDoErro(envelopeCom("<r>" + muitos + "</r>"), poucos), SoapError::Kind::Malformed);
    // References that multiply (each element naming the next one twice) stop at the same limit.
    QByteArray cadeia = R"(<r href="#0"/>)";
    // Expanded in full, 30 levels of doubling would give 2^30, over a thousand million, copies of
    // the last element from fewer than 100 written ones. The limit must therefore count expanded
    // elements.
    for (int i = 0; i < 30; ++i)
        cadeia += QStringLiteral(R"(<a id="%1"><b href="#%2"/><b href="#%2"/></a>)").arg(i).arg(i + 1).toUtf8();
    cadeia += R"(<a id="30">fim</a>)";
    SoapReadLimits fundoBastante;
    // The depth limit is raised so that the element count is what stops the chain.
    fundoBastante.maxDepth = 100;
    EXPECT_EQ(tipoDoErro(envelopeCom(cadeia), fundoBastante), SoapError::Kind::Malformed);
    // Just within the limits, the same shapes are read.
    SoapReadLimits folgado;
    folgado.maxBytes = 1000;
    EXPECT_NO_THROW(readSoapReply(envelopeCom("<r>" + QByteArray(100, 'x') + "</r>"), folgado));
    QByteArray raso = "<x>1</x>";
    // 28 wrappers, x, Envelope and Body nest 31 elements, which the default limit accepts.
    for (int i = 0; i < 28; ++i) raso = "<a>" + raso + "</a>";
    EXPECT_NO_THROW(readSoapReply(envelopeCom(raso)));
}
