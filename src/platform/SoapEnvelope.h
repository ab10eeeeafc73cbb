#pragma once
#include "platform/Errors.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class QXmlStreamWriter;

// SOAP 1.1 envelopes, written and read once for every SOAP client of the library.
namespace kavro::platform {

inline constexpr const char* kSoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kSoapEncodingNs = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kXsdNs = "http://www.w3.org/2001/XMLSchema";

enum class SoapStyle {
    // document/literal, wrapped: an element named after the operation in the service's namespace
    // holds one element per parameter, in order, in the same namespace.
    DocumentLiteral,
    // rpc/encoded (SOAP encoding): an element named after the operation in the interface's
    // namespace holds one unqualified element per parameter, in order, each with its xsi:type.
    RpcEncoded,
};

struct SoapParameter {
    QString name;
    QString value;
    // The parameter's schema type, written as xsi:type under rpc/encoded ("string", "int", ...,
    // in the XML Schema namespace) on elements holding text; not written under document/literal.
    QString xsdType = QStringLiteral("string");
    // A structure or a list: the child elements, in order (the value is then not written).
    QList<SoapParameter> children{};
    // Under document/literal, the element's namespace; empty: its parent's (the operation's for
    // a parameter). Under rpc/encoded parameters are unqualified and this is not used.
    QString namespaceUri{};
    // Written as xsi:nil="true" with no content.
    bool nil = false;

    // A parameter holding text, of that schema type.
    static SoapParameter text(const QString& name, const QString& value,
                              const QString& xsdType = QStringLiteral("string")) {
        SoapParameter p;
        p.name = name;
        p.value = value;
        p.xsdType = xsdType;
        return p;
    }
};

struct SoapOperation {
    SoapStyle style = SoapStyle::DocumentLiteral;
    QString namespaceUri;  // the service's (document) or the interface's (rpc) namespace
    QString name;          // the operation
    QList<SoapParameter> parameters;
};

// Why a SOAP call gave no result. The message is the user's Portuguese text; it never holds the
// request envelope (it may carry passwords) nor the reply.
class SoapError : public AppError {
public:
    enum class Kind { Request, Transport, Http, Fault, Malformed };
    SoapError(Kind kind, const QString& message) : AppError(message), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// A SOAP Fault answered by the service; the message carries its faultstring.
class SoapFault : public SoapError {
public:
    SoapFault(const QString& faultCode, const QString& faultString);
    const QString& faultCode() const { return m_faultCode; }
    const QString& faultString() const { return m_faultString; }

private:
    QString m_faultCode;
    QString m_faultString;
};

// Writes the request envelope (UTF-8, with its XML declaration). A value that XML 1.0 cannot
// carry (control characters other than tab, line feed and carriage return) is refused with a
// SoapError of kind Request naming the parameter, never its value.
QByteArray writeSoapRequest(const SoapOperation& operation);

// Writes the content of a document/literal operation element (its parameter elements, with any
// structure) for a typed client. With `maskSecrets` set, secret values (tokens, passwords) are
// written as "***": that is the copy of a request that is kept or shown, never sent.
using SoapBodyWriter = std::function<void(QXmlStreamWriter& writer, bool maskSecrets)>;

// Writes a document/literal request envelope whose Body holds the element `operation` in
// `namespaceUri` (the default namespace from there on) filled by `content`. The envelope
// declares the prefixes "soap", "xsi" and "xsd"; `content` may declare more on the operation
// element before writing its first child. Names are checked as for the flat form; a SoapError
// raised by `content` (a value it refuses) leaves the call before anything is sent.
QByteArray writeSoapRequest(const QString& namespaceUri, const QString& operation, const SoapBodyWriter& content,
                            bool maskSecrets = false);

// Writes a text as character data of the current element: refused with a SoapError of kind
// Request naming `element` (never the value) when XML 1.0 cannot carry one of its characters; a
// carriage return travels as a character reference so that it reaches the service unchanged.
void writeSoapCharacters(QXmlStreamWriter& writer, const QString& text, const QString& element);

// One element of a reply: its local name, its text (a leaf's), its children in order.
struct SoapElement {
    QString name;
    QString ns;  // the element's namespace URI (empty when unqualified)
    QString text;
    bool nil = false;  // xsi:nil="true"
    QList<SoapElement> children;

    // The first child of that local name, or null.
    const SoapElement* child(const QString& localName) const;
    // That child's text; empty when there is none.
    QString childText(const QString& localName) const;
    // The first child of that namespace and local name, or null.
    const SoapElement* child(const QString& namespaceUri, const QString& localName) const;
};

struct SoapReadLimits {
    qint64 maxBytes = 4 * 1024 * 1024;
    int maxDepth = 32;          // element nesting, the envelope included
    int maxElements = 200000;   // elements in the whole reply
};

// Reads a reply envelope and returns the Body's first element (the operation's response) with
// its children. Under SOAP encoding, an element referring to another one (href="#id") is read
// as the element it refers to, wherever it stands in the Body. A Fault raises SoapFault; a
// reply that is not a SOAP 1.1 envelope, holds a DTD, passes the limits or has an empty Body
// raises SoapError of kind Malformed.
SoapElement readSoapReply(const QByteArray& xml, const SoapReadLimits& limits = {});

}  // namespace kavro::platform
