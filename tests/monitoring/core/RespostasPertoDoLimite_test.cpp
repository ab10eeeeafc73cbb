// Replies as large as the HTTP client hands over (its reply size cap, less a kilobyte): each JSON
// reader of the monitoring services reads a valid one whole (a long list for Ravex's, a long text
// for the others) and refuses one cut before its end with its clear error, never hanging nor
// crashing. The bodies are built once for the file: each is as large as the cap.
#include "monitoring/core/JsonCampos.h"
#include "monitoring/core/ObjetoResposta.h"
#include "monitoring/core/OperacaoRest.h"
#include "monitoring/pathfind/RespostasPathfind.h"
#include "monitoring/ravex/RespostasRavex.h"
#include "monitoring/trafegus/RespostasTrafegus.h"
#include "platform/Errors.h"
#include "platform/HttpClient.h"

#include <gtest/gtest.h>

namespace kavro::test::monitoramento {
namespace {

// A body near the cap: the members every reader looks for, then `data` holding either one route
// with a text that fills the body, or a list of short texts that does.
struct CorpoPertoDoLimite {
    const char* nome;
    QString texto;
    bool completo;       // false: cut before its end
    size_t itensEmData;  // the length of "data" when complete
};

const std::vector<CorpoPertoDoLimite>& corposPertoDoLimite() {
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
std::vector<const CorpoPertoDoLimite*> corposDoLeitor(const char* completo) {
    std::vector<const CorpoPertoDoLimite*> r;
    for (const CorpoPertoDoLimite& c : corposPertoDoLimite())
        if (!c.completo || QLatin1String(c.nome) == QLatin1String(completo)) r.push_back(&c);
    return r;
}

monitoring::RespostaRest respostaPertoDoLimite(const QString& texto) {
    monitoring::RespostaRest r;
    r.lida = true;
    r.status = 200;
    r.texto = texto;
    r.objeto = monitoring::objetoDaResposta(texto.toUtf8());
    return r;
}

TEST(RespostasPertoDoLimite, Ravex) {
    for (const CorpoPertoDoLimite* corpo : corposDoLeitor("lista_longa")) {
        const CorpoPertoDoLimite& c = *corpo;
        SCOPED_TRACE(c.nome);
        EXPECT_GT(c.texto.size(), platform::HttpRequest{}.maxReplyBytes - 2048);
        // The forgiving look-up reads a whole document only.
        EXPECT_EQ(monitoring::chaveDaResposta(c.texto), c.completo ? "R1" : "");
        if (!c.completo) {
            EXPECT_THROW(monitoring::dadosDaResposta(c.texto), AppError);
            continue;
        }
        const auto dados = monitoring::dadosDaResposta(c.texto);
        ASSERT_EQ(dados.size(), c.itensEmData);
        EXPECT_EQ(monitoring::leRotaRavex(dados[0]).id, "R1");
    }
}

TEST(RespostasPertoDoLimite, Trafegus) {
    for (const CorpoPertoDoLimite* corpo : corposDoLeitor("texto_longo")) {
        const CorpoPertoDoLimite& c = *corpo;
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(monitoring::getCamposJsonString(c.texto, "codigo"), c.completo ? "V-1" : "");
        const auto objeto = monitoring::objetoTrafegus(c.texto);
        ASSERT_EQ(objeto.has_value(), c.completo);
        if (!objeto) continue;
        EXPECT_EQ(monitoring::membroDoTopo(*objeto, "codigo").value_or(""), "V-1");
        const auto data = monitoring::textoDoMembro(*objeto, "data", true);
        ASSERT_TRUE(data.has_value());
        EXPECT_EQ(data->size(), c.texto.size() - c.texto.indexOf("[{") - 1);
    }
}

TEST(RespostasPertoDoLimite, Pathfind) {
    for (const CorpoPertoDoLimite* corpo : corposDoLeitor("texto_longo")) {
        const CorpoPertoDoLimite& c = *corpo;
        SCOPED_TRACE(c.nome);
        const monitoring::RespostaRest resposta = respostaPertoDoLimite(c.texto);
        if (c.completo) EXPECT_EQ(monitoring::statusDaRespostaPathfind(resposta), "DONE");
        else EXPECT_THROW(monitoring::statusDaRespostaPathfind(resposta), AppError);
    }
}

}  // namespace
}  // namespace kavro::test::monitoramento
