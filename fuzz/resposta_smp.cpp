// The risk-management service's replies, as the service (or anything answering in its place)
// sends them: the envelope read within the client's limits, then the reply of whichever of the
// twelve operations it names. A reply that is read must go back on the wire and read again to
// the very same request text: nothing read is lost or changed by the writers.
#include "FuzzText.h"
#include "platform/SoapEnvelope.h"
#include "services/ApisulSmpEscrita.h"
#include "services/ApisulSmpLeitura.h"

#include <QXmlStreamWriter>

#include <ctime>

using namespace kavro;
using namespace kavro::services;
using fuzz::require;

namespace {

// The reply written back as the service would send it.
template <class R>
QByteArray reescreve(const R& resposta, const QString& operacao, const char* ns) {
    const QByteArray resultado = (operacao + QStringLiteral("Result")).toLatin1();
    return platform::writeSoapRequest(QLatin1String(kSmpNsTempuri), operacao + QStringLiteral("Response"),
                                      [&](QXmlStreamWriter& w, bool) {
                                          declareSmpNamespaces(w);
                                          writeSmpMessage(w, ns, resultado.constData(), resposta);
                                      });
}

template <class R>
void confere(const platform::SoapElement& corpo, const char* operacao, const char* ns, const QString& amostra) {
    const QString nome = QLatin1String(operacao);
    R lida;
    try {
        lida = readSmpReply<R>(corpo, nome, ns);
    } catch (const platform::SoapError& e) {
        require(e.kind() == platform::SoapError::Kind::Malformed, "a reply is refused as malformed", amostra);
        require(!e.message().isEmpty(), "a refusal says why", amostra);
        return;
    }
    QByteArray primeira;
    try {
        primeira = reescreve(lida, nome, ns);
    } catch (const platform::SoapError& e) {
        // A value read that the service could not be sent back (a date-time that leaves the
        // years 1 to 9999 once made local) is refused by name, never written broken.
        require(e.kind() == platform::SoapError::Kind::Request && !e.message().isEmpty(), "writing refuses by name",
                amostra);
        return;
    }
    const R relida = readSmpReply<R>(platform::readSoapReply(primeira, smpReadLimits()), nome, ns);
    require(reescreve(relida, nome, ns) == primeira, "a reply written back reads to the same reply", amostra);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Date-times without a zone are local time: one fixed zone keeps the runs reproducible.
    static const bool fusoFixo = [] {
        qputenv("TZ", "UTC");
        tzset();
        return true;
    }();
    (void)fusoFixo;
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString amostra = fuzz::textOf(data, std::min<size_t>(size, 300));
    platform::SoapElement corpo;
    try {
        corpo = platform::readSoapReply(xml, smpReadLimits());
    } catch (const platform::SoapError& e) {
        require(!e.message().isEmpty(), "an unreadable reply says why", amostra);
        return 0;
    }
    confere<RetornoInsereSMP>(corpo, "InsereSMP", kSmpNsRetorno, amostra);
    confere<RetornoBuscaSMP>(corpo, "BuscaSMP", kSmpNsRetorno, amostra);
    confere<RetornoBuscaListaSMP>(corpo, "BuscaListaSMP", kSmpNsRetorno, amostra);
    confere<RetornoCancelaSMP>(corpo, "CancelaSMP", kSmpNsRetorno, amostra);
    confere<RetornoInserePontoSMP>(corpo, "InserePontoSMP", kSmpNsRetorno, amostra);
    confere<RetornoFinalizaSMP>(corpo, "FinalizaSMP", kSmpNsRetorno, amostra);
    confere<RetornoBuscaTiposCarga>(corpo, "BuscaTiposCarga", kSmpNsRetorno, amostra);
    confere<RetornoBuscaTipoCarga>(corpo, "BuscaTipoCarga", kSmpNsRetorno, amostra);
    confere<RetornoBuscaSMPPlanoViagem>(corpo, "BuscaSMPPlanoViagem", kSmpNsRetorno, amostra);
    confere<RetornoAtualizaPreSMPCarregamento>(corpo, "AtualizaPreSMPCarregamento", kSmpNsRetorno, amostra);
    confere<RetornoReprogramaSMP>(corpo, "ReprogramaSMP", kSmpNsRetorno, amostra);
    confere<RetornoInserePreSMP>(corpo, "InserePreSMP", kSmpNsNegocioRetorno, amostra);
    return 0;
}
