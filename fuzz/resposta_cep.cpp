// The postal-code service's replies: the SOAP envelope reader and the address array read from it.
// Whatever the reply, reading either gives a result or raises the SOAP error (never crashes,
// never recurses without bound), twice the same way, a reply that is read holds no more
// elements than the reader's limit (references included), and a DTD is always refused.
#include "FuzzText.h"
#include "services/IJQZCep.h"

#include <QXmlStreamReader>

using namespace kavro;
using fuzz::require;

namespace {

int elementos(const platform::SoapElement& e) {
    int n = 1;
    for (const auto& c : e.children) n += elementos(c);
    return n;
}

// Whether the document declares a DTD before its root element.
bool temDtd(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::DTD) return true;
        if (t == QXmlStreamReader::StartElement || t == QXmlStreamReader::Invalid) return false;
    }
    return false;
}

// What one reading gave, to compare two readings.
QString leitura(const QByteArray& xml) {
    try {
        const platform::SoapElement r = platform::readSoapReply(xml);
        // References may repeat a subtree, so only the reader's own limit bounds the elements.
        require(elementos(r) <= platform::SoapReadLimits{}.maxElements, "no more elements than the limit",
                QString::fromUtf8(xml));
        QString texto = QString::number(elementos(r));
        for (const services::CepStruct& c : services::readCepStructArray(r, QStringLiteral("ConsultaCep")))
            texto += '|' + c.cep + '|' + c.cod_munic + '|' + c.endereco + '|' + c.uf + '|' + c.nome_munic + '|' + c.bairro;
        return texto;
    } catch (const platform::SoapFault& f) {
        require(f.faultString().size() <= 1001, "a fault's text is cut", QString::fromUtf8(xml));
        return QStringLiteral("fault:") + f.faultString();
    } catch (const platform::SoapError& e) {
        return QStringLiteral("error:") + e.message();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString primeira = leitura(xml);
    require(primeira == leitura(xml), "the same reply reads the same way", QString::fromUtf8(xml));
    if (temDtd(xml)) require(primeira.startsWith(QStringLiteral("error:")), "a DTD is refused", QString::fromUtf8(xml));
    return 0;
}
