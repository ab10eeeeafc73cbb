/*
 * Implements the ISMP interface over a SOAP client. Each operation picks its result type, result
 * namespace and parameter element, then hands a small writing function to the shared private
 * template, which builds the request, posts it, turns faults into errors and reads the reply.
 * GetISMP works out the endpoint, prepares the client and returns the implementation behind the
 * interface. The objects keep no state between calls other than that client.
 */
#include "services/ApisulSmp.h"

#include "frame/InstallationSetting.h"
#include "services/ApisulSmpEscrita.h"
#include "services/ApisulSmpLeitura.h"
#include "services/ServiceSettings.h"

#include <QXmlStreamWriter>

namespace kavro::services {

namespace {

using platform::SoapError;
using platform::SoapFault;

// A message parameter; a null one is sent as a nil element.
template <class T>
void escreveParametro(QXmlStreamWriter& w, const char* ns, const char* nome, const T* valor) {
    // A null pointer and a message with no field set differ on the wire: the first becomes an
    // element marked nil, the second an element without children.
    if (valor) {
        writeSmpMessage(w, ns, nome, *valor);
        return;
    }
    w.writeStartElement(QLatin1String(ns), QLatin1String(nome));
    w.writeAttribute(QLatin1String(platform::kXsiNs), QStringLiteral("nil"), QStringLiteral("true"));
    w.writeEndElement();
}

// Adding an operation means one more override that names the operation and its result namespace
// and writes the parameters after the token. The operation name is also used for the SOAPAction
// and for reading the reply, so it must be spelled as the service spells it.
class ISMPSoap : public ISMP {
public:
    explicit ISMPSoap(std::shared_ptr<platform::SoapClient> cliente) : m_cliente(std::move(cliente)) {}

    std::unique_ptr<RetornoInsereSMP> InsereSMP(qint32 token, const SMPModeloIntegracao* smp) override {
        return chama<RetornoInsereSMP>("InsereSMP", kSmpNsRetorno, token,
                                       [&](QXmlStreamWriter& w) { escreveParametro(w, kSmpNsModelo, "smp", smp); });
    }

    std::unique_ptr<RetornoBuscaSMP> BuscaSMP(qint32 token, const BuscaSMPModeloIntegracao* busca) override {
        return chama<RetornoBuscaSMP>("BuscaSMP", kSmpNsRetorno, token, [&](QXmlStreamWriter& w) {
            escreveParametro(w, kSmpNsChamada, "buscaSMPModeloIntegracao", busca);
        });
    }

    std::unique_ptr<RetornoBuscaListaSMP> BuscaListaSMP(qint32 token) override {
        // The empty braces make an empty std::function, which chama tests before calling; this
        // operation therefore sends the token alone.
        return chama<RetornoBuscaListaSMP>("BuscaListaSMP", kSmpNsRetorno, token, {});
    }

    std::unique_ptr<RetornoCancelaSMP> CancelaSMP(qint32 token, const CancelaSMPModeloIntegracao* cancela) override {
        return chama<RetornoCancelaSMP>("CancelaSMP", kSmpNsRetorno, token, [&](QXmlStreamWriter& w) {
            escreveParametro(w, kSmpNsChamada, "cancelaSMPModeloIntegracao", cancela);
        });
    }

    std::unique_ptr<RetornoInserePontoSMP> InserePontoSMP(qint32 token, const std::vector<SMPPontoModeloIntegracao>* pontos,
                                                          qint64 idSMP) override {
        return chama<RetornoInserePontoSMP>("InserePontoSMP", kSmpNsRetorno, token, [&](QXmlStreamWriter& w) {
            // The list has its own wrapping because a vector is not a message type that
            // escreveParametro could write. Two points give one listPontoSMP holding two elements
            // named after the point type, an empty vector gives listPontoSMP without children, and
            // a null pointer gives it marked nil.
            w.writeStartElement(QLatin1String(kSmpNsModelo), QStringLiteral("listPontoSMP"));
            if (pontos) {
                for (const SMPPontoModeloIntegracao& p : *pontos)
                    writeSmpMessage(w, SMPPontoModeloIntegracao::kNamespace, SMPPontoModeloIntegracao::kTipo, p);
            } else {
                // The attribute has to be written while the start tag is still open, so it sits in
                // the branch that writes no children.
                w.writeAttribute(QLatin1String(platform::kXsiNs), QStringLiteral("nil"), QStringLiteral("true"));
            }
            w.writeEndElement();
            // Written after the list is closed, which makes it a sibling of listPontoSMP and not
            // one of its items.
            w.writeTextElement(QLatin1String(kSmpNsTempuri), QStringLiteral("idSMP"), xsText(idSMP));
        });
    }

    std::unique_ptr<RetornoFinalizaSMP> FinalizaSMP(qint32 token, const FinalizaSMPModeloIntegracao* finaliza) override {
        return chama<RetornoFinalizaSMP>("FinalizaSMP", kSmpNsRetorno, token, [&](QXmlStreamWriter& w) {
            escreveParametro(w, kSmpNsChamada, "finalizaSMPModeloIntegracao", finaliza);
        });
    }

    std::unique_ptr<RetornoBuscaTiposCarga> BuscaTiposCarga(qint32 token, const BuscaTiposCargaModeloIntegracao* busca) override {
        return chama<RetornoBuscaTiposCarga>("BuscaTiposCarga", kSmpNsRetorno, token, [&](QXmlStreamWriter& w) {
            escreveParametro(w, kSmpNsChamada, "buscaTiposCargaModeloIntegracao", busca);
        });
    }

    std::unique_ptr<RetornoBuscaTipoCarga> BuscaTipoCarga(qint32 token, const BuscaTipoCargaModeloIntegracao* busca) override {
        return chama<RetornoBuscaTipoCarga>("BuscaTipoCarga", kSmpNsRetorno, token, [&](QXmlStreamWriter& w) {
            escreveParametro(w, kSmpNsChamada, "buscaTipoCargaModeloIntegracao", busca);
        });
    }

    std::unique_ptr<RetornoBuscaSMPPlanoViagem> BuscaSMPPlanoViagem(qint32 token,
                                                                    const BuscaSMPPlanoViagemModeloIntegracao* busca) override {
        return chama<RetornoBuscaSMPPlanoViagem>("BuscaSMPPlanoViagem", kSmpNsRetorno, token, [&](QXmlStreamWriter& w) {
            escreveParametro(w, kSmpNsChamada, "buscaSMPPlanoViagem", busca);
        });
    }

    std::unique_ptr<RetornoAtualizaPreSMPCarregamento> AtualizaPreSMPCarregamento(
        qint32 token, const PreSMPCarregamentoModeloIntegracao* preSmp) override {
        return chama<RetornoAtualizaPreSMPCarregamento>("AtualizaPreSMPCarregamento", kSmpNsRetorno, token,
                                                        [&](QXmlStreamWriter& w) {
                                                            escreveParametro(w, kSmpNsModelo, "preSMPModeloIntegracao", preSmp);
                                                        });
    }

    std::unique_ptr<RetornoReprogramaSMP> ReprogramaSMP(qint32 token, const ReprogramaSMPModeloIntegracao* reprogramacao) override {
        return chama<RetornoReprogramaSMP>("ReprogramaSMP", kSmpNsRetorno, token, [&](QXmlStreamWriter& w) {
            escreveParametro(w, kSmpNsModelo, "reprogramacaoModeloIntegracao", reprogramacao);
        });
    }

    // Unlike the other operations, the result here is looked up in kSmpNsNegocioRetorno; with
    // kSmpNsRetorno the name and namespace asked of the reader would no longer match this
    // operation's.
    std::unique_ptr<RetornoInserePreSMP> InserePreSMP(qint32 token, const PreSMPModeloIntegracao* preSmp) override {
        return chama<RetornoInserePreSMP>("InserePreSMP", kSmpNsNegocioRetorno, token,
                                          [&](QXmlStreamWriter& w) { escreveParametro(w, kSmpNsPreSmp, "preSMP", preSmp); });
    }

private:
    // Writes the request (the token first, then the operation's parameters), posts it and reads
    // the operation's result.
    template <class R>
    std::unique_ptr<R> chama(const char* operacao, const char* nsResultado, qint32 token,
                             const std::function<void(QXmlStreamWriter&)>& parametros) {
        const QString nome = QLatin1String(operacao);
        // One writer produces both the request that is sent and the masked copy, so the two differ
        // in the token text and nothing else. Parameters are written the same way in both; a new
        // secret parameter would need its own use of mascara.
        const platform::SoapBodyWriter conteudo = [&](QXmlStreamWriter& w, bool mascara) {
            // Has to come before the token, while the operation's start tag is still open: once a
            // child has begun, the declarations could no longer land on this element.
            declareSmpNamespaces(w);
            // The token grants access to the service: the kept copy of a request never holds it.
            w.writeTextElement(QLatin1String(kSmpNsTempuri), QStringLiteral("token"),
                               mascara ? QStringLiteral("***") : xsText(token));
            if (parametros) parametros(w);
        };
        platform::SoapElement resposta;
        try {
            // The SOAPAction is the fixed prefix followed by the operation name, so "BuscaSMP" is
            // sent as the prefix ending in "ISMP/" plus "BuscaSMP".
            resposta = m_cliente->call(QLatin1String(kSmpNsTempuri), nome, conteudo,
                                       QLatin1String(kSmpSoapActionPrefix) + nome);
        } catch (const SoapFault& falha) {
            // The service's own words are the error's text.
            if (falha.faultString().isEmpty()) throw;
            throw SoapError(SoapError::Kind::Fault, falha.faultString());
        }
        // The reader returns the result by value; it is moved to the heap so that the caller owns
        // it independently of the parsed reply.
        return std::make_unique<R>(readSmpReply<R>(resposta, nome, nsResultado));
    }

    // Shared because the client may have been handed in by the caller of GetISMP, who can go on
    // holding it.
    std::shared_ptr<platform::SoapClient> m_cliente;
};

}  // namespace

std::unique_ptr<ISMP> GetISMP(bool UseWSDL, const QString& Addr, std::shared_ptr<platform::SoapClient> HTTPRIO) {
    // The binding is compiled in: the service description (the endpoint followed by
    // "?singleWsdl") would only name the endpoint itself, so the client always talks to that.
    QUrl endereco;
    // UseWSDL plays no part in this branch, since the endpoint is built from the setting and the
    // service path and has no description query to remove.
    if (Addr.isEmpty()) {
        endereco = serviceUrl(frame::installationSetting("KAVRO_APISUL_URL", "apisul_url"), QLatin1String(kSmpSoapPath),
                              QStringLiteral("O endereço do serviço de gerenciamento de risco (ApisulLog) não está "
                                             "configurado (KAVRO_APISUL_URL ou o arquivo apisul_url)."));
    } else {
        endereco = QUrl(Addr, QUrl::StrictMode);
        // A null query removes the question mark too: an address ending in "SMP.svc?singleWsdl"
        // becomes one ending in "SMP.svc". When UseWSDL is false the address keeps whatever query
        // it came with.
        if (UseWSDL) endereco.setQuery(QString());
    }
    if (HTTPRIO) {
        // This changes the caller's own client, so anything else sharing it will also talk to the
        // new endpoint.
        HTTPRIO->setEndpoint(endereco);
    } else {
        HTTPRIO = std::make_shared<platform::SoapClient>(endereco, webServiceTimeoutMs());
        // The reply limits are set on a client created here and left alone on a given one, whose
        // owner has already chosen them.
        HTTPRIO->setReadLimits(smpReadLimits());
    }
    return std::make_unique<ISMPSoap>(std::move(HTTPRIO));
}

}  // namespace kavro::services
