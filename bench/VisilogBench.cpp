// Times Visilog's route reply of 1,000 pending orders on 50 routes (20 orders a route, each
// route's vehicle owned by a carrier): the reply fetched through the route service's client
// from the route simulator on the loopback, its import, then the same reply imported again
// (every order is then on a load list: each one is stored as an inconsistency and no load list
// is left). Prints requests, connections, seconds, the baseline and memory per stage.
//
// Needs the private cluster's environment (eval "$(scripts/db env)"); scripts/bench builds and runs it.
#include "BenchSupport.h"
#include "LinhaDeBase.h"
#include "platform/Query.h"
#include "routing/import/ImportacaoVisilog.h"
#include "services/VisiLog_Rotas_PRO_WSSoap.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorVisilog.h"

#include <QCoreApplication>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using kavro::bench::confere;
using kavro::bench::run;
using kavro::platform::Query;

constexpr int kPedidos = 1000;
constexpr int kRotas = 50;
// The division must leave no remainder: the database gets kPedidos orders but the reply holds
// kRotas * kPedidosPorRota. With 30 routes it would give 33 * 30 = 990, and the checks for 1,000
// placed orders would fail.
constexpr int kPedidosPorRota = kPedidos / kRotas;
// Shared by the seeded rows and the reply, so both speak of orders 100000 to 100999.
constexpr qint64 kPrimeiroPedido = 100000;

// Company 1 (Visilog) with its pending orders, a vehicle a route whose owner is a carrier.
void semeia(QSqlDatabase owner, const QString& usuario) {
    run(owner, QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1)").arg(usuario));
    // %1 is the number of orders, %2 of routes and %3 the first order. The owner and the carrier's
    // entity of route r carry the same document ('T0000000000007' for r = 7), which ties a vehicle
    // to its carrier. ANALYZE comes last so that the timed queries are planned on the filled
    // tables' statistics.
    run(owner, QString(R"(
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, cgc) VALUES (1, 'Frigorífico Bench', '11.222.333/0001-81');
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro,
                                  frete_padrao)
  VALUES (1, 2, 'L', 'E', '1');
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa, situacao, cidade, uf)
  SELECT c, 'Cliente ' || c, lpad(c::text, 14, '0'), 'J', 'A', 'São Paulo', 'SP' FROM generate_series(1, 250) c;
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade)
  SELECT r, 'T' || lpad(r::text, 13, '0'), 'J' FROM generate_series(1, %2) r;
INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social)
  SELECT r, r, 'Transportadora ' || r FROM generate_series(1, %2) r;
INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao, cnpj_cpf)
  SELECT r, 'Proprietário ' || r, 'T' || lpad(r::text, 13, '0') FROM generate_series(1, %2) r;
INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, codigo_proprietario)
  SELECT r, 'A', 'VIS-' || lpad(r::text, 4, '0'), r FROM generate_series(1, %2) r;
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              data_entrega, codigo_cliente)
  SELECT %3 + n, 1, n, 1, 'L', date_trunc('day', kavro.sysdate()) - interval '2 days',
         date_trunc('day', kavro.sysdate()) + interval '1 day', 1 + n % 250
    FROM generate_series(0, %1 - 1) n;
ANALYZE;
)")
                   .arg(kPedidos)
                   .arg(kRotas)
                   .arg(kPrimeiroPedido));
}

// The planner's reply: each route with its plate and its orders in delivery order.
std::string resposta() {
    nlohmann::ordered_json rotas = nlohmann::ordered_json::array();
    for (int r = 0; r < kRotas; ++r) {
        nlohmann::ordered_json pedidos = nlohmann::ordered_json::array();
        // Numbers and customers follow the same formula as the seeded orders. For r = 3 and i = 5
        // the offset is 65: order 100065, route 7003, position 6, customer 66, just as in
        // kavro_ven.pedido.
        for (int i = 0; i < kPedidosPorRota; ++i)
            pedidos.push_back({{"PED_DOC", kPrimeiroPedido + r * kPedidosPorRota + i},
                               {"PED_ROTA", 7000 + r},
                               {"PED_ROTA_SEQ", i + 1},
                               {"PED_CLIENTE", 1 + (r * kPedidosPorRota + i) % 250}});
        char placa[16];
        std::snprintf(placa, sizeof placa, "VIS%04d", r + 1);
        // The plate goes without the hyphen the database has (VIS0001 against VIS-0001), so the
        // vehicle check in mede() also covers the matching of the two spellings.
        rotas.push_back({{"ROT_CODROTA", 7000 + r}, {"ROT_PLACA", placa}, {"ROT_STATUS", "A"}, {"ROT_LISTPED", pedidos}});
    }
    return rotas.dump();
}

using Etapa = kavro::bench::EtapaComRequisicoes;

// Holds one run's database, simulator and import context. mede() is meant to be called once per
// object: its stages build on each other, and a second call would find the orders already placed
// and fail the check on the plan.
class Rodada {
public:
    Rodada() : m_banco("bench_visilog", kPedidos), m_simulador(resposta()) {
        m_simulador.instala(m_servidor);
        semeia(m_banco.owner(), kavro::bench::env("KAVRO_PGUSER"));
        m_contexto.codigoEmpresa = 1;
        m_contexto.fretePadrao = "1";
        // The context keeps a pointer to the member, and both imports use this context. Nothing
        // here empties the list between them.
        m_contexto.inconsistencias = &m_lista;
    }

    std::vector<Etapa> mede() {
        std::vector<Etapa> etapas;
        QString texto;
        etapas.push_back(etapa("1 consulta ao servico", [&] {
            // The client is built inside the timed work, so its construction counts in the stage.
            const auto servico = kavro::services::GetVisiLog_Rotas_PRO_WSSoap(
                false, QString::fromStdString(m_servidor.base()) + kavro::services::kVisilogPath);
            texto = servico->getRotasPer(R"([{"AUT_CONTA":101,"AUT_LOCAL":"001","AUT_SENHA":"-","AUT_USUARIO":"bench"}])",
                                         {}, {}, {}, "01/05/2024", "31/05/2024");
        }));
        // 40 characters an order is a floor, not the exact size: resposta() writes at least 67 for
        // each, so an empty or badly cut reply fails here, before the import is timed.
        confere(etapas.back().requisicoes == 1 && texto.size() > kPedidos * 40, "one request brings the reply");
        double plano = 0;
        etapas.push_back(etapa("2 importacao visilog", [&] { plano = importa(texto); }));
        // The dialogs' messages are still those of this import, because importa() clears them only
        // at its start.
        confere(plano > 0, "the import ends with its plan: " + m_dialogos.messages.join(" | "));
        confere(contagem("kavro_ven.romaneio WHERE sequencial_transportadora IS NOT NULL AND codigo_veiculo > 0") == kRotas,
                "one load list a route, with its vehicle and carrier");
        confere(contagem("kavro_ven.pedido WHERE sequencial_romaneio IS NOT NULL AND ordem_carregamento > 0") == kPedidos,
                "every order placed with its loading order");
        // Starts at -1 because 0 is the result expected here; plano starts at 0 because there a
        // positive one is.
        double repetida = -1;
        etapas.push_back(etapa("3 mesma resposta listada", [&] { repetida = importa(texto); }));
        confere(repetida == 0 && m_lista.tamanho() == kPedidos, "the second import lists every order");
        // The 50 load lists of the first import must still be there, and no others.
        confere(contagem("kavro_ven.romaneio") == kRotas, "the second import leaves no load list");
        confere(contagem("kavro_ven.retorno_roteirizador_inconsis") == kPedidos, "every refusal stored");
        kavro::bench::medeLinhasDeBase(m_servidor, etapas);
        return etapas;
    }

private:
    // The mark is taken before the work so that registra() can tell this stage's requests from
    // earlier ones. The checks in mede() run between stages, outside the measured time.
    Etapa etapa(const QString& nome, const std::function<void()>& trabalho) {
        const kavro::bench::MarcaDoFalso antes(m_servidor);
        Etapa e;
        e.nome = nome;
        e.medida = kavro::bench::mede(trabalho);
        antes.registra(e);
        return e;
    }

    // Each call makes a new import object, so the second run shares only the context and the
    // database with the first. The dialogs are set globally, hence the reset to null once the
    // import returns.
    double importa(const QString& texto) {
        m_dialogos.messages.clear();
        kavro::platform::setDialogs(&m_dialogos);
        const double resultado = kavro::routing::ImportacaoVisilog(m_contexto).processaRetorno(texto);
        kavro::platform::setDialogs(nullptr);
        return resultado;
    }

    // The argument is pasted after FROM as it stands, which lets callers add a WHERE; pass only
    // fixed text.
    static int contagem(const QString& deOnde) { return Query::scalar("SELECT count(*) FROM " + deOnde).toInt(); }

    // Declaration order matters: members are destroyed in reverse, so the simulator goes before
    // the server it was installed on, and the context before the list it points to.
    kavro::bench::BancoDeBench m_banco;
    kavro::simulator::ServidorFalso m_servidor;
    kavro::simulator::SimuladorVisilog m_simulador;
    kavro::bench::SilentDialogs m_dialogos;
    kavro::routing::ListaInconsistencias m_lista;
    kavro::routing::ContextoImportacao m_contexto;
};

void imprime(const std::vector<Etapa>& etapas) {
    const QString titulo = QString::asprintf(
        "Visilog route reply of %d orders on %d routes (route simulator on the loopback)",
        kPedidos, kRotas);
    kavro::bench::imprimeEtapasComRequisicoes(titulo, etapas);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The run lives inside the lambda, so its server and database are gone before the application
    // object is destroyed.
    return kavro::bench::executaBench([] {
        Rodada rodada;
        imprime(rodada.mede());
    });
}
