/*
 * Turns the parsed XML tree of a service reply into typed messages. readSmpReply checks the
 * wrapper and finds the result element, readSmpMessage starts from an empty T, and T::campos calls
 * a Leitor for the fields it lists; a field's C++ type picks the overload and with it the parser.
 * List and object fields call readSmpMessage again, so the recursion follows the nesting of the
 * XML. A refused value raises through all levels, so the caller gets no half-read message.
 */
#include "services/ApisulSmpLeitura.h"

namespace kavro::services {

namespace {

using platform::SoapElement;
using platform::SoapError;

// Keeps the list and object overloads to types that carry kTipo, the name that list items are
// matched by.
template <class T>
concept MensagemLida = requires { T::kTipo; };

SoapError respostaInvalidaSmp(const QString& motivo) {
    return SoapError(SoapError::Kind::Malformed,
                     QStringLiteral("A resposta do serviço de gerenciamento de risco é inválida: ") + motivo);
}

// Visitor over the fields of one element. The overloads need distinct field types: two aliases of
// one C++ type would clash here.
class Leitor {
public:
    explicit Leitor(const SoapElement& e) : m_e(e) {}

    void operator()(const char* ns, const char* nome, CampoTexto& c) {
        if (const SoapElement* f = filho(ns, nome)) c = f->text;
    }
    void operator()(const char* ns, const char* nome, CampoBool& c) { le(ns, nome, c, readXsBoolean, "xs:boolean"); }
    void operator()(const char* ns, const char* nome, CampoShort& c) { le(ns, nome, c, readXsShort, "xs:short"); }
    void operator()(const char* ns, const char* nome, CampoInt& c) { le(ns, nome, c, readXsInt, "xs:int"); }
    void operator()(const char* ns, const char* nome, CampoLong& c) { le(ns, nome, c, readXsLong, "xs:long"); }
    void operator()(const char* ns, const char* nome, CampoByte& c) {
        le(ns, nome, c, readXsUnsignedByte, "xs:unsignedByte");
    }
    void operator()(const char* ns, const char* nome, CampoDouble& c) { le(ns, nome, c, readXsDouble, "xs:double"); }
    void operator()(const char* ns, const char* nome, CampoDecimal& c) {
        le(ns, nome, c, XsDecimal::fromText, "xs:decimal");
    }
    void operator()(const char* ns, const char* nome, CampoDataHora& c) {
        le(ns, nome, c, readXsDateTime, "xs:dateTime");
    }
    template <MensagemLida T>
    void operator()(const char* ns, const char* nome, CampoLista<T>& c) {
        const SoapElement* f = filho(ns, nome);
        if (!f) return;
        std::vector<T> itens;
        for (const SoapElement& item : f->children) {
            // The same item name in another namespace is passed over silently, not raised as an
            // error.
            if (item.nil || item.name != QLatin1String(T::kTipo) || item.ns != QLatin1String(T::kNamespace)) continue;
            itens.push_back(readSmpMessage<T>(item));
        }
        // Also reached when no item matched, so an element that is present but has no items
        // assigns an empty list.
        c = std::move(itens);
    }
    template <MensagemLida T>
    void operator()(const char* ns, const char* nome, CampoObjeto<T>& c) {
        // Found by the field's name alone; unlike a list item, the object is not checked against
        // T::kTipo.
        if (const SoapElement* f = filho(ns, nome)) c = readSmpMessage<T>(*f);
    }

private:
    // The field's element; null when it is missing or nil.
    const SoapElement* filho(const char* ns, const char* nome) const {
        const SoapElement* f = m_e.child(QLatin1String(ns), QLatin1String(nome));
        return f && !f->nil ? f : nullptr;
    }

    template <class V, class Leitura>
    void le(const char* ns, const char* nome, std::optional<V>& c, Leitura leitura, const char* tipo) {
        const SoapElement* f = filho(ns, nome);
        if (!f) return;
        if (!f->children.isEmpty())
            throw respostaInvalidaSmp(QStringLiteral("o campo %1 não é um valor simples.").arg(QLatin1String(nome)));
        // A refused text comes back without a value: 40000 in an xs:short field, whose top is
        // 32767, raises below and leaves `c` untouched.
        std::optional<V> valor = leitura(f->text);
        if (!valor)
            throw respostaInvalidaSmp(QStringLiteral("o campo %1 não é um valor %2 aceito.").arg(QLatin1String(nome), QLatin1String(tipo)));
        c = std::move(valor);
    }

    // Borrowed, so the element must outlive the reader; readSmpMessage keeps the reader as a local
    // for this reason.
    const SoapElement& m_e;
};

}  // namespace

platform::SoapReadLimits smpReadLimits() {
    platform::SoapReadLimits limites;
    limites.maxBytes = 8 * 1024 * 1024;
    // Each nested document costs two levels, its ListDocumentoSMP element and the item inside, so
    // 64 holds fewer than 32 documents within one another. For a tree read within it, the limit
    // also bounds the recursion of readSmpMessage.
    limites.maxDepth = 64;
    return limites;
}

template <class T>
T readSmpMessage(const SoapElement& element) {
    T m;
    Leitor leitor(element);
    T::campos(m, leitor);
    return m;
}

template <class T>
T readSmpReply(const SoapElement& response, const QString& operation, const char* resultNamespace) {
    // For the operation InsereSMP the element must be InsereSMPResponse, and its child
    // InsereSMPResult is looked up below.
    if (response.name != operation + QStringLiteral("Response") || response.ns != QLatin1String(kSmpNsTempuri))
        throw respostaInvalidaSmp(QStringLiteral("não é a resposta de %1.").arg(operation));
    const QString nome = operation + QStringLiteral("Result");
    const SoapElement* resultado = response.child(QLatin1String(resultNamespace), nome);
    // Tried only when the first lookup finds nothing; a nil result under `resultNamespace` is
    // final. The fields inside keep their own types' namespaces either way.
    if (!resultado) resultado = response.child(QLatin1String(kSmpNsTempuri), nome);
    if (!resultado || resultado->nil) return T{};
    return readSmpMessage<T>(*resultado);
}

// The templates are defined here and not in the header, so other sources link only against the
// types instantiated below. A new reply type needs its own line in the second list.
#define KAVRO_SMP_INSTANCIA_LEITURA(T) template T readSmpMessage<T>(const SoapElement&);
KAVRO_SMP_TIPOS(KAVRO_SMP_INSTANCIA_LEITURA)

#define KAVRO_SMP_INSTANCIA_RESPOSTA(T) template T readSmpReply<T>(const SoapElement&, const QString&, const char*);
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoInsereSMP)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoBuscaSMP)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoBuscaListaSMP)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoCancelaSMP)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoInserePontoSMP)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoFinalizaSMP)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoBuscaTiposCarga)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoBuscaTipoCarga)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoBuscaSMPPlanoViagem)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoAtualizaPreSMPCarregamento)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoReprogramaSMP)
KAVRO_SMP_INSTANCIA_RESPOSTA(RetornoInserePreSMP)

}  // namespace kavro::services
