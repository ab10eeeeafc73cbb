// Replies as large as the HTTP client hands over (its reply size cap, less a kilobyte), for the
// tests of each service's JSON readers: a valid one (a long list, or a long text) and one cut
// before its end. The bodies are built once for a test file: each is as large as the cap.
#pragma once
#include "monitoring/core/ObjetoResposta.h"
#include "monitoring/core/OperacaoRest.h"
#include "platform/HttpClient.h"

#include <QString>
#include <vector>

namespace kavro::test::monitoramento {

// A body near the cap: the members every reader looks for, then `data` holding either one route
// with a text that fills the body, or a list of short texts that does.
struct CorpoPertoDoLimite {
    const char* nome;
    QString texto;
    bool completo;       // false: cut before its end
    size_t itensEmData;  // the length of "data" when complete
};

inline const std::vector<CorpoPertoDoLimite>& corposPertoDoLimite() {
    static const std::vector<CorpoPertoDoLimite> corpos = [] {
        const size_t tamanho = static_cast<size_t>(platform::HttpRequest{}.maxReplyBytes) - 1024;
        const std::string inicio = R"({"success":true,"status":"DONE","codigo":"V-1","data":[{"id":"R1")";
        std::string textoLongo = inicio + R"(,"nota":")";
        textoLongo.append(tamanho - textoLongo.size() - 4, 'x');
        const std::string cortado = textoLongo;
        textoLongo += "\"}]}";

        const std::string item = ",\"" + std::string(62, 'y') + "\"";
        std::string listaLonga = inicio + "}";
        const size_t itens = (tamanho - listaLonga.size() - 2) / item.size();
        listaLonga.reserve(tamanho);
        for (size_t i = 0; i < itens; ++i) listaLonga += item;
        listaLonga += "]}";
        return std::vector<CorpoPertoDoLimite>{
            {"texto_longo", QString::fromStdString(textoLongo), true, 1},
            {"lista_longa", QString::fromStdString(listaLonga), true, itens + 1},
            {"cortado_no_fim", QString::fromStdString(cortado), false, 0},
        };
    }();
    return corpos;
}

// The bodies a reader's test takes: one read whole, and the cut one (each parse of a body this
// large costs seconds in the unoptimised test build, so each reader reads two).
inline std::vector<const CorpoPertoDoLimite*> corposDoLeitor(const char* completo) {
    std::vector<const CorpoPertoDoLimite*> r;
    for (const CorpoPertoDoLimite& c : corposPertoDoLimite())
        if (!c.completo || QLatin1String(c.nome) == QLatin1String(completo)) r.push_back(&c);
    return r;
}

inline monitoring::RespostaRest respostaPertoDoLimite(const QString& texto) {
    monitoring::RespostaRest r;
    r.lida = true;
    r.status = 200;
    r.texto = texto;
    r.objeto = monitoring::objetoDaResposta(texto.toUtf8());
    return r;
}

}  // namespace kavro::test::monitoramento
