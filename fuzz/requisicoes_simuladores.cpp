// What the demo's simulators read from a request: the SOAP request's leaf elements, the Basic
// credentials and the path's segments. Whatever the text, they return; the first element's
// text is the first of all of them, and a request never yields more elements than it has tags.
#include "FuzzText.h"
#include "simulator/CaminhoRest.h"
#include "simulator/LeituraSoap.h"

#include <algorithm>
#include <string>

using namespace kavro;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string texto(reinterpret_cast<const char*>(data), size);
    const QString entrada = fuzz::textOf(data, size);
    for (const char* nome : {"token", "Placa", "NumeroSMP", "SMPPontoModeloIntegracao"}) {
        const auto textos = simulator::textosDosElementos(texto, nome);
        require(textos.size() <= static_cast<std::size_t>(std::count(texto.begin(), texto.end(), '<')),
                "no more elements than tags", entrada);
        require(simulator::textoDoElemento(texto, nome) == (textos.empty() ? std::string() : textos.front()),
                "the first element's text is the first text", entrada);
    }

    simulator::RequisicaoRecebida r;
    r.cabecalhos["authorization"] = "Basic " + texto;
    if (const auto credenciais = simulator::credenciaisBasicas(r))
        require(credenciais->first.find(':') == std::string::npos, "the user ends at the first colon", entrada);
    r.caminho = texto;
    for (const std::string& segmento : simulator::segmentosDoCaminho(r))
        require(!segmento.empty(), "a segment is never empty", entrada);
    return 0;
}
