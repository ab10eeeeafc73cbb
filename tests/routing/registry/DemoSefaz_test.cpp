// The demo's registry: the simulator serving db/demo/sefaz behind the document manager's path,
// and what the registry query makes of each of its replies.
#include "FixtureSefaz.h"

#include "routing/registry/RespostaCadastro.h"
#include "simulator/SimuladorSefaz.h"

using namespace kavro;
using namespace kavro::test::sefaz;
using simulator::SimuladorSefaz;

namespace {

class DemoSefazTest : public FixtureSefaz {
protected:
    // The literal joins KAVRO_SOURCE_DIR at compile time, so that macro has to be a quoted string.
    // Building the simulator does not attach it to the server: a test either calls atende directly
    // or installs it first.
    SimuladorSefaz simulador{KAVRO_SOURCE_DIR "/db/demo/sefaz"};
};

// Builds the request by hand, so atende can be tried without a connection. An empty CNPJ leaves
// the parameter out altogether instead of sending it blank.
RequisicaoRecebida pedido(const std::string& caminho, const std::string& cnpj, const std::string& uf = "SP") {
    RequisicaoRecebida r;
    r.metodo = "GET";
    r.caminhoDecodificado = caminho;
    if (!cnpj.empty()) r.parametros.emplace("CNPJConsCad", cnpj);
    r.parametros.emplace("UF", uf);
    return r;
}

}  // namespace

TEST_F(DemoSefazTest, TheSimulatorServesTheReplyFileOfTheCnpj) {
    struct Caso {
        const char* nome;
        RequisicaoRecebida requisicao;
        bool atende;
        const char* cStat;
    };
    // Punctuated and bare CNPJs reach the same kind of reply, and a CNPJ wrapped in path
    // characters gets the 111 of its digits. An unknown or absent CNPJ is still answered, with 259
    // or 215 inside a 200; an unrelated path gives no value.
    const Caso casos[] = {
        {"arquivo pela pontuação", pedido(SimuladorSefaz::kCaminho, "17.111.357/0001-40"), true, "111"},
        {"arquivo pelos dígitos", pedido(SimuladorSefaz::kCaminho, "01147705000107", "MG"), true, "112"},
        {"com prefixo", pedido(std::string("/edoc") + SimuladorSefaz::kCaminho, "38120444000133"), true, "111"},
        {"desconhecido", pedido(SimuladorSefaz::kCaminho, "11.222.333/0001-81"), true, "259"},
        {"caminho no CNPJ", pedido(SimuladorSefaz::kCaminho, "../../17111357000140/.."), true, "111"},
        {"sem CNPJ", pedido(SimuladorSefaz::kCaminho, ""), true, "215"},
        {"outro caminho", pedido("/ManagerAPIWeb/nfe/outra", "17111357000140"), false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = simulador.atende(c.requisicao);
        ASSERT_EQ(r.has_value(), c.atende);
        if (!r) continue;
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(routing::GetValueTag("cStat", QString::fromStdString(r->corpo)), QString(c.cStat));
    }
    // Path and CNPJ are those of an answered GET, so the method alone explains the refusal.
    RequisicaoRecebida post = pedido(SimuladorSefaz::kCaminho, "17111357000140");
    post.metodo = "POST";
    EXPECT_FALSE(simulador.atende(post).has_value());
}

TEST_F(DemoSefazTest, TheDemoCustomersGiveEnabledBlockedSeveralAndNoAnswer) {
    // The third customer's expected city is spelled as in this row, not in capitals like the
    // cities of the first two.
    asOwner("INSERT INTO kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) "
            "VALUES (90004, 4, 'Belo Horizonte', 'MG', 3106200) ON CONFLICT DO NOTHING");
    simulador.instala(servidor);
    struct Caso {
        const char* cnpj;
        const char* uf;
        int resultado;
        const char* nome;
        const char* cidade;
    };
    // The last two customers give 9 and -1, and both must leave name and city empty.
    const Caso casos[] = {
        {"17.111.357/0001-40", "SP", 0, "SUPERMERCADO BOM JESUS LTDA", "RIBEIRÃO PRETO"},
        {"38.120.444/0001-33", "SP", 1, "COMERCIAL DE ALIMENTOS IRMÃOS TAVARES LTDA", "RIBEIRÃO PRETO"},
        {"01.147.705/0001-07", "MG", 0, "SUPERMERCADO MINEIRÃO LTDA", "Belo Horizonte"},
        {"08.150.734/0001-69", "MG", 9, "", ""},
        {"15.153.763/0001-40", "MG", -1, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cnpj);
        routing::TF_SEFAZ t;
        EXPECT_EQ(t.ConsultaCNPJ(1, c.cnpj, c.uf), c.resultado) << t.cadastro().MotivoRetorno.toStdString();
        EXPECT_EQ(t.cadastro().Nome, QString::fromUtf8(c.nome));
        EXPECT_EQ(t.cadastro().Cidade, QString::fromUtf8(c.cidade));
    }
    routing::TF_SEFAZ t;
    t.ConsultaCNPJ(1, "08.150.734/0001-69", "MG");
    EXPECT_EQ(t.cadastro().MotivoRetorno,
              "Falha ao acessar o webservice de consulta cadastral da SEFAZ-MG: tempo de resposta esgotado");
    // Five cases plus the repeated CNPJ make six requests: the query that timed out was sent
    // again, not answered from a stored result.
    EXPECT_EQ(servidor.recebidas().size(), 6u);
}
