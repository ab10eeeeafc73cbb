/*
 * Writes SOAP 1.1 requests and reads the replies. A request is checked first and then streamed
 * between iniciaEnvelope and terminaEnvelope, either from a parameter tree (literal or encoded
 * style) or by a caller's content function. A reply goes through Leitor in two passes: the XML
 * becomes a tree of No, then the Body's first element is copied into SoapElement with its
 * references followed. Bad requests raise SoapError of kind Request, unusable replies Malformed,
 * and a Fault raises SoapFault.
 */
#include "platform/SoapEnvelope.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kavro::platform {

namespace {

// A fault's text is the service's own; a very long one is cut so a message box stays readable.
constexpr qsizetype kMaxFaultText = 1000;

SoapError malformada(const QString& motivo) {
    return SoapError(SoapError::Kind::Malformed, QStringLiteral("A resposta do serviço SOAP é inválida: ") + motivo);
}

// Operation and parameter names come from the typed clients; a name XML cannot carry is a fault
// of the caller, reported before anything is sent.
bool nomeValido(const QString& nome) {
    // A colon is refused as well, so a name cannot bring its own prefix. For example "A2_x"
    // passes, while "2A", "-A", "a:b" and an empty name do not.
    if (nome.isEmpty() || nome[0].isDigit() || nome[0] == '-' || nome[0] == '.') return false;
    for (QChar c : nome)
        if (!(c.isLetterOrNumber() || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

// Walks the UTF-16 units by the rules of XML 1.0: below 0x20 only tab, line feed and carriage
// return may appear, and surrogates must come as a high one followed by a low one.
bool textoXmlValido(const QString& texto) {
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
        if (c == 0xFFFE || c == 0xFFFF) return false;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= texto.size() || !QChar::isLowSurrogate(texto[i + 1].unicode())) return false;
            // Steps over the low half just checked; the next turn would otherwise refuse it as a
            // lone one.
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// A carriage return written as itself would reach the service as a line feed (XML parsers
// normalise line ends): it travels as a character reference.
void escreveTexto(QXmlStreamWriter& w, const QString& texto) {
    // Start of the run not yet written. For "a", CR, LF, "b" the loop writes "a" and the
    // reference, moves this to 2, and the last line writes LF and "b".
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\r') continue;
        if (i > inicio) w.writeCharacters(texto.mid(inicio, i - inicio));
        w.writeEntityReference(QStringLiteral("#13"));
        inicio = i + 1;
    }
    if (inicio < texto.size()) w.writeCharacters(texto.mid(inicio));
}

void iniciaEnvelope(QXmlStreamWriter& w, bool codificado) {
    w.setAutoFormatting(false);
    w.writeStartDocument(QStringLiteral("1.0"));
    // Declared before the start element, so these land on Envelope and hold for the whole
    // document. The "xsd:" inside type values depends on it, being plain text to the writer.
    w.writeNamespace(QLatin1String(kSoapEnvelopeNs), QStringLiteral("soap"));
    w.writeNamespace(QLatin1String(kXsiNs), QStringLiteral("xsi"));
    w.writeNamespace(QLatin1String(kXsdNs), QStringLiteral("xsd"));
    if (codificado) w.writeNamespace(QLatin1String(kSoapEncodingNs), QStringLiteral("soapenc"));
    w.writeStartElement(QLatin1String(kSoapEnvelopeNs), QStringLiteral("Envelope"));
    w.writeStartElement(QLatin1String(kSoapEnvelopeNs), QStringLiteral("Body"));
}

void terminaEnvelope(QXmlStreamWriter& w) {
    w.writeEndElement();  // Body
    w.writeEndElement();  // Envelope
    w.writeEndDocument();
}

// Structures nest as deep as the services' types do, far below this.
constexpr int kMaxProfundidadeParametro = 32;

void validaParametro(const SoapOperation& op, const SoapParameter& p, int profundidade) {
    // The first level is 1, so 32 nested levels pass and the 33rd is refused. A type is asked only
    // of an encoded leaf that is not nil, the one case in which escreveCodificado writes it.
    if (profundidade > kMaxProfundidadeParametro || !nomeValido(p.name) ||
        (op.style == SoapStyle::RpcEncoded && p.children.isEmpty() && !p.nil && !nomeValido(p.xsdType)))
        throw SoapError(SoapError::Kind::Request,
                        QStringLiteral("Parâmetro inválido na operação SOAP %1: \"%2\".").arg(op.name, p.name));
    // Checked even for a nil parameter or one with children, whose value is not written.
    if (!textoXmlValido(p.value))
        throw SoapError(SoapError::Kind::Request,
                        QStringLiteral("O parâmetro %1 da operação SOAP %2 tem um caractere que não pode ser enviado.")
                            .arg(p.name, op.name));
    for (const SoapParameter& filho : p.children) validaParametro(op, filho, profundidade + 1);
}

void escreveNulo(QXmlStreamWriter& w) {
    w.writeAttribute(QLatin1String(kXsiNs), QStringLiteral("nil"), QStringLiteral("true"));
}

// A namespace set on a parameter passes down to its children until one sets its own: under an
// operation in A, a parameter in B has its plain children in B. Nil wins over children, and
// children over the value.
void escreveLiteral(QXmlStreamWriter& w, const SoapParameter& p, const QString& nsPai) {
    const QString ns = p.namespaceUri.isEmpty() ? nsPai : p.namespaceUri;
    w.writeStartElement(ns, p.name);
    if (p.nil) escreveNulo(w);
    else if (!p.children.isEmpty())
        for (const SoapParameter& filho : p.children) escreveLiteral(w, filho, ns);
    else escreveTexto(w, p.value);
    w.writeEndElement();
}

void escreveCodificado(QXmlStreamWriter& w, const SoapParameter& p) {
    w.writeStartElement(p.name);
    if (p.nil) {
        escreveNulo(w);
    } else if (!p.children.isEmpty()) {
        for (const SoapParameter& filho : p.children) escreveCodificado(w, filho);
    } else {
        // Only a leaf carries a type: xsdType "int" is sent as "xsd:int". Attributes must be
        // written before the text, which closes the start tag.
        w.writeAttribute(QLatin1String(kXsiNs), QStringLiteral("type"), QStringLiteral("xsd:") + p.xsdType);
        escreveTexto(w, p.value);
    }
    w.writeEndElement();
}

// An element as read, before references are followed.
struct No {
    QString nome;
    QString ns;
    QString texto;
    QString id;
    QString href;
    bool nulo = false;
    QList<No> filhos;
};

// Two passes are needed because a reference may name an element further on in the Body. The object
// keeps references to the caller's bytes and limits, and m_ids points into a list local to le(),
// so it serves a single le() call and must not outlive its arguments.
class Leitor {
public:
    Leitor(const QByteArray& xml, const SoapReadLimits& limites) : m_xml(xml), m_limites(limites) {}

    SoapElement le() {
        if (m_xml.size() > m_limites.maxBytes)
            throw malformada(QStringLiteral("passou do tamanho máximo aceito (%1 bytes).").arg(m_limites.maxBytes));
        if (m_xml.trimmed().isEmpty()) throw malformada(QStringLiteral("resposta vazia."));
        QXmlStreamReader r(m_xml);
        QList<No> corpo;
        bool temCorpo = false;
        avancaAteRaiz(r);
        if (r.name() != u"Envelope" || r.namespaceUri() != QLatin1String(kSoapEnvelopeNs))
            throw malformada(QStringLiteral("não é um envelope SOAP 1.1."));
        // Envelope is element 1 at depth 1, so its children start at depth 2. With maxElements 3,
        // Envelope, Body and one element inside it pass; a fourth is refused.
        int elementos = 1;
        while (proximoFilho(r)) {
            // Taken before leNo, which moves the reader on to the element's end tag.
            const bool ehCorpo = r.name() == u"Body" && r.namespaceUri() == QLatin1String(kSoapEnvelopeNs);
            // Header and other siblings are read too, which applies the limits to them and brings
            // the reader to their end; their content is then dropped, as is that of a second Body.
            No no = leNo(r, 2, elementos);
            if (ehCorpo && !temCorpo) {
                temCorpo = true;
                corpo = std::move(no.filhos);
            }
        }
        // The rest of the document must be well-formed too.
        while (!r.atEnd()) {
            r.readNext();
            if (r.tokenType() == QXmlStreamReader::StartElement) throw malformada(QStringLiteral("mais de um elemento raiz."));
        }
        verificaErro(r);
        if (!temCorpo) throw malformada(QStringLiteral("o envelope não tem Body."));
        if (corpo.isEmpty()) throw malformada(QStringLiteral("o Body está vazio."));
        const No& primeiro = corpo.first();
        // Looked for before references are indexed, so a Fault's parts are taken as they stand.
        // One that is not the Body's first element is not treated as a failure.
        if (primeiro.nome == u"Fault" && primeiro.ns == QLatin1String(kSoapEnvelopeNs)) lancaFalha(primeiro);
        // Only direct children of the Body can be the target of a reference, and the first of two
        // equal ids wins. corpo must not change from here on, since m_ids holds pointers to its
        // elements.
        for (const No& no : std::as_const(corpo))
            if (!no.id.isEmpty() && !m_ids.contains(no.id)) m_ids.insert(no.id, &no);
        int total = 0;
        QSet<QString> emCurso;
        return converte(primeiro, 1, emCurso, total);
    }

private:
    void verificaErro(const QXmlStreamReader& r) {
        if (!r.hasError()) return;
        throw malformada(QStringLiteral("XML mal formado (linha %1, coluna %2).").arg(r.lineNumber()).arg(r.columnNumber()));
    }

    void avancaAteRaiz(QXmlStreamReader& r) {
        while (!r.atEnd()) {
            r.readNext();
            switch (r.tokenType()) {
            case QXmlStreamReader::DTD:
                // A declared entity could expand without bound, or name an outside resource.
                throw malformada(QStringLiteral("traz uma declaração de tipo de documento (DTD), que não é aceita."));
            case QXmlStreamReader::StartElement: return;
            default: break;
            }
        }
        verificaErro(r);
        throw malformada(QStringLiteral("não tem elemento raiz."));
    }

    // Moves to the next child element of the current one; false at its end.
    bool proximoFilho(QXmlStreamReader& r) {
        while (!r.atEnd()) {
            r.readNext();
            if (r.tokenType() == QXmlStreamReader::StartElement) return true;
            if (r.tokenType() == QXmlStreamReader::EndElement) return false;
        }
        verificaErro(r);
        throw malformada(QStringLiteral("o documento termina antes do fim do envelope."));
    }

    // Starts with the reader on the element's start tag and returns with it on the matching end
    // tag; proximoFilho relies on this to take the next end tag as the parent's. The recursion
    // follows the document's nesting, so the depth limit also bounds the call stack.
    No leNo(QXmlStreamReader& r, int profundidade, int& elementos) {
        if (profundidade > m_limites.maxDepth)
            throw malformada(QStringLiteral("aninhamento de elementos além de %1 níveis.").arg(m_limites.maxDepth));
        if (++elementos > m_limites.maxElements)
            throw malformada(QStringLiteral("mais de %1 elementos.").arg(m_limites.maxElements));
        No no;
        no.nome = r.name().toString();
        no.ns = r.namespaceUri().toString();
        const QXmlStreamAttributes atributos = r.attributes();
        // Both are looked up without a namespace, so a prefixed id or href is not seen.
        no.id = atributos.value(QString(), QStringLiteral("id")).toString();
        no.href = atributos.value(QString(), QStringLiteral("href")).toString();
        const QStringView nulo = atributos.value(QLatin1String(kXsiNs), QStringLiteral("nil"));
        no.nulo = nulo == u"true" || nulo == u"1";
        while (!r.atEnd()) {
            r.readNext();
            switch (r.tokenType()) {
            case QXmlStreamReader::StartElement: no.filhos.append(leNo(r, profundidade + 1, elementos)); break;
            case QXmlStreamReader::Characters:
                if (no.texto.size() + r.text().size() > m_limites.maxBytes) throw malformada(QStringLiteral("texto longo demais."));
                // Appended, because a comment or a CDATA section splits one text into several
                // tokens.
                no.texto += r.text();
                break;
            case QXmlStreamReader::EndElement:
                // With at least one child, all of the element's direct text goes, words as well as
                // blanks. A leaf keeps its text untrimmed.
                if (!no.filhos.isEmpty()) no.texto.clear();  // the blanks between children
                return no;
            default: break;
            }
        }
        verificaErro(r);
        throw malformada(QStringLiteral("o documento termina dentro de um elemento."));
    }

    [[noreturn]] void lancaFalha(const No& falha) {
        QString codigo;
        QString texto;
        // Names are compared without their namespace, and the first part that is not blank wins.
        for (const No& f : falha.filhos) {
            if (f.nome == u"faultcode" && codigo.isEmpty()) codigo = f.texto.trimmed();
            else if (f.nome == u"faultstring" && texto.isEmpty()) texto = f.texto.trimmed();
        }
        // A text of 1500 characters becomes 1001: the first 1000 and the ellipsis.
        if (texto.size() > kMaxFaultText) texto = texto.left(kMaxFaultText) + QStringLiteral("…");
        throw SoapFault(codigo, texto);
    }

    // The element as the caller sees it: a reference (href="#id") read as the element it names.
    SoapElement converte(const No& no, int profundidade, QSet<QString>& emCurso, int& total) {
        if (profundidade > m_limites.maxDepth)
            throw malformada(QStringLiteral("aninhamento de elementos além de %1 níveis.").arg(m_limites.maxDepth));
        // Counted anew, since each use of a reference copies the whole target. If A refers twice
        // to B and B twice to C, C comes out four times; ten such steps would give 1024 copies
        // from a short reply.
        if (++total > m_limites.maxElements)
            throw malformada(QStringLiteral("mais de %1 elementos.").arg(m_limites.maxElements));
        const No* fonte = &no;
        QString referencia;
        if (!no.href.isEmpty()) {
            if (!no.href.startsWith('#')) throw malformada(QStringLiteral("referência a um recurso externo."));
            referencia = no.href.mid(1);
            const auto it = m_ids.constFind(referencia);
            if (it == m_ids.constEnd()) throw malformada(QStringLiteral("referência a um elemento inexistente."));
            // emCurso holds the references being expanded on the way down to this element; meeting
            // one again would never end.
            if (emCurso.contains(referencia)) throw malformada(QStringLiteral("referência circular."));
            emCurso.insert(referencia);
            fonte = it.value();
        }
        SoapElement e;
        // Name and namespace stay those of the referring element, text, nil and children come from
        // the target: an "item" pointing to "#id1" is read as an "item" with the content of id1.
        e.name = no.nome;
        e.ns = no.ns;
        e.text = fonte->texto;
        e.nil = fonte->nulo;
        e.children.reserve(fonte->filhos.size());
        for (const No& filho : fonte->filhos) e.children.append(converte(filho, profundidade + 1, emCurso, total));
        // Taken out on the way back, so two siblings may name the same element without counting as
        // circular.
        if (!referencia.isEmpty()) emCurso.remove(referencia);
        return e;
    }

    const QByteArray& m_xml;
    const SoapReadLimits& m_limites;
    QHash<QString, const No*> m_ids;
};

}  // namespace

// The fault code is not part of the message; a caller that needs it reads it from the exception.
SoapFault::SoapFault(const QString& faultCode, const QString& faultString)
    : SoapError(Kind::Fault, faultString.isEmpty() ? QStringLiteral("O serviço SOAP respondeu com uma falha sem descrição.")
                                                   : QStringLiteral("O serviço SOAP respondeu com a falha: ") + faultString),
      m_faultCode(faultCode),
      m_faultString(faultString) {}

QByteArray writeSoapRequest(const SoapOperation& operation) {
    if (!nomeValido(operation.name))
        throw SoapError(SoapError::Kind::Request, QStringLiteral("Nome de operação SOAP inválido: \"%1\".").arg(operation.name));
    if (operation.namespaceUri.isEmpty())
        throw SoapError(SoapError::Kind::Request, QStringLiteral("A operação SOAP %1 não tem namespace.").arg(operation.name));
    // The whole tree is checked before the writer starts, so the recursive writers can count on
    // valid names and a bounded depth.
    for (const SoapParameter& p : operation.parameters) validaParametro(operation, p, 1);

    QByteArray xml;
    QXmlStreamWriter w(&xml);
    iniciaEnvelope(w, operation.style == SoapStyle::RpcEncoded);
    if (operation.style == SoapStyle::DocumentLiteral) {
        w.writeStartElement(operation.name);
        // Written while the start tag is still open, so it covers the operation element itself and
        // the unprefixed name belongs to this namespace.
        w.writeDefaultNamespace(operation.namespaceUri);
        for (const SoapParameter& p : operation.parameters) escreveLiteral(w, p, operation.namespaceUri);
    } else {
        // The interface's namespace declared on the operation element itself.
        w.writeStartElement(QStringLiteral("ns1:") + operation.name);
        // No default namespace is set in this style, so the parameters, written without a prefix,
        // belong to none.
        w.writeNamespace(operation.namespaceUri, QStringLiteral("ns1"));
        w.writeAttribute(QLatin1String(kSoapEnvelopeNs), QStringLiteral("encodingStyle"), QLatin1String(kSoapEncodingNs));
        for (const SoapParameter& p : operation.parameters) escreveCodificado(w, p);
    }
    w.writeEndElement();  // operation
    terminaEnvelope(w);
    return xml;
}

QByteArray writeSoapRequest(const QString& namespaceUri, const QString& operation, const SoapBodyWriter& content,
                            bool maskSecrets) {
    if (!nomeValido(operation))
        throw SoapError(SoapError::Kind::Request, QStringLiteral("Nome de operação SOAP inválido: \"%1\".").arg(operation));
    if (namespaceUri.isEmpty())
        throw SoapError(SoapError::Kind::Request, QStringLiteral("A operação SOAP %1 não tem namespace.").arg(operation));
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    iniciaEnvelope(w, false);
    w.writeStartElement(operation);
    w.writeDefaultNamespace(namespaceUri);
    // Runs inside the open operation element and must close each element it opens, or the end tags
    // below would close the wrong ones. Masking is left to it: the flag is only passed on. An
    // empty function gives an operation without content.
    if (content) content(w, maskSecrets);
    w.writeEndElement();  // operation
    terminaEnvelope(w);
    return xml;
}

// Gives content functions the same character check and carriage return handling that parameters
// get; element serves only to name the field in the error.
void writeSoapCharacters(QXmlStreamWriter& writer, const QString& text, const QString& element) {
    if (!textoXmlValido(text))
        throw SoapError(SoapError::Kind::Request,
                        QStringLiteral("O campo %1 tem um caractere que não pode ser enviado.").arg(element));
    escreveTexto(writer, text);
}

// Looks at direct children only and takes the first match in any namespace. The pointer leads into
// children, so it lasts no longer than that list stays unchanged.
const SoapElement* SoapElement::child(const QString& localName) const {
    for (const SoapElement& c : children)
        if (c.name == localName) return &c;
    return nullptr;
}

const SoapElement* SoapElement::child(const QString& namespaceUri, const QString& localName) const {
    for (const SoapElement& c : children)
        if (c.name == localName && c.ns == namespaceUri) return &c;
    return nullptr;
}

// A missing child and an empty one both give an empty text; child() tells them apart.
QString SoapElement::childText(const QString& localName) const {
    const SoapElement* c = child(localName);
    return c ? c->text : QString();
}

// The result owns its data, so xml and limits are needed only during the call.
SoapElement readSoapReply(const QByteArray& xml, const SoapReadLimits& limits) {
    return Leitor(xml, limits).le();
}

}  // namespace kavro::platform
