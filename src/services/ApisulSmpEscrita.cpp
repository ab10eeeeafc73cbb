/*
 * Turns message structs into XML by letting each type walk its own field list. writeSmpMessage
 * opens the element and passes a visitor to campos; the visitor has one overload per kind of
 * field, and nested objects and list items come back through writeSmpMessage, so depth is handled
 * by recursion. An unset field produces no output at any level.
 */
#include "services/ApisulSmpEscrita.h"

#include "platform/SoapEnvelope.h"

#include <QXmlStreamWriter>

namespace kavro::services {

namespace {

// Satisfied by types declared with KAVRO_SMP_TIPO; it keeps the list and object overloads to types
// that can name their own element.
template <class T>
concept MensagemEscrita = requires { T::kTipo; };

class Escritor {
public:
    explicit Escritor(QXmlStreamWriter& w) : m_w(w) {}

    void operator()(const char* ns, const char* nome, const CampoTexto& c) {
        // Unset text is skipped, while text that is set but empty still gives an empty element.
        if (!c) return;
        inicia(ns, nome);
        platform::writeSoapCharacters(m_w, *c, QLatin1String(nome));
        m_w.writeEndElement();
    }
    void operator()(const char* ns, const char* nome, const CampoBool& c) { folha(ns, nome, c); }
    void operator()(const char* ns, const char* nome, const CampoShort& c) { folha(ns, nome, c); }
    void operator()(const char* ns, const char* nome, const CampoInt& c) { folha(ns, nome, c); }
    void operator()(const char* ns, const char* nome, const CampoLong& c) { folha(ns, nome, c); }
    void operator()(const char* ns, const char* nome, const CampoByte& c) { folha(ns, nome, c); }
    void operator()(const char* ns, const char* nome, const CampoDouble& c) { folha(ns, nome, c); }
    void operator()(const char* ns, const char* nome, const CampoDecimal& c) { folha(ns, nome, c); }
    void operator()(const char* ns, const char* nome, const CampoDataHora& c) {
        if (!c) return;
        // Converted before the start tag is written, so a date that cannot be sent raises the
        // error with nothing of this field in the output.
        const std::optional<QString> texto = xsDateTimeText(*c);
        if (!texto)
            throw platform::SoapError(platform::SoapError::Kind::Request,
                                      QStringLiteral("O campo %1 tem uma data e hora que não pode ser enviada.").arg(QLatin1String(nome)));
        inicia(ns, nome);
        m_w.writeCharacters(*texto);
        m_w.writeEndElement();
    }
    template <MensagemEscrita T>
    void operator()(const char* ns, const char* nome, const CampoLista<T>& c) {
        if (!c) return;
        inicia(ns, nome);
        // Items take their name and namespace from the item type, whereas a nested object below
        // takes the name of the field that holds it.
        for (const T& item : *c) writeSmpMessage(m_w, T::kNamespace, T::kTipo, item);
        m_w.writeEndElement();
    }
    template <MensagemEscrita T>
    void operator()(const char* ns, const char* nome, const CampoObjeto<T>& c) {
        if (c) writeSmpMessage(m_w, ns, nome, *c);
    }

private:
    void inicia(const char* ns, const char* nome) { m_w.writeStartElement(QLatin1String(ns), QLatin1String(nome)); }

    template <class V>
    void folha(const char* ns, const char* nome, const std::optional<V>& c) {
        // Tests presence, not value: a field set to 0 or false is still written.
        if (!c) return;
        inicia(ns, nome);
        m_w.writeCharacters(xsText(*c));
        m_w.writeEndElement();
    }

    QXmlStreamWriter& m_w;
};

}  // namespace

template <class T>
void writeSmpMessage(QXmlStreamWriter& writer, const char* namespaceUri, const char* element, const T& message) {
    writer.writeStartElement(QLatin1String(namespaceUri), QLatin1String(element));
    Escritor escritor(writer);
    // Each field arrives with the namespace of the type that declares it, which may differ from
    // namespaceUri, the namespace of the enclosing element.
    T::campos(message, escritor);
    writer.writeEndElement();
}

void declareSmpNamespaces(QXmlStreamWriter& writer) {
    // The letters are local shorthand; they need to be distinct, and a receiver matches on the
    // namespace they stand for.
    writer.writeNamespace(QLatin1String(kSmpNsModelo), QStringLiteral("a"));
    writer.writeNamespace(QLatin1String(kSmpNsChamada), QStringLiteral("b"));
    writer.writeNamespace(QLatin1String(kSmpNsRetorno), QStringLiteral("c"));
    writer.writeNamespace(QLatin1String(kSmpNsModeloRetorno), QStringLiteral("d"));
    writer.writeNamespace(QLatin1String(kSmpNsFiltro), QStringLiteral("e"));
    writer.writeNamespace(QLatin1String(kSmpNsPreSmp), QStringLiteral("f"));
    writer.writeNamespace(QLatin1String(kSmpNsNegocioRetorno), QStringLiteral("g"));
}

// The template's body is visible in this source file alone, so its instances are generated here
// from the list of types. A message type left out of KAVRO_SMP_TIPOS would compile elsewhere and
// then fail to link.
#define KAVRO_SMP_INSTANCIA_ESCRITA(T) \
    template void writeSmpMessage<T>(QXmlStreamWriter&, const char*, const char*, const T&);
KAVRO_SMP_TIPOS(KAVRO_SMP_INSTANCIA_ESCRITA)

}  // namespace kavro::services
