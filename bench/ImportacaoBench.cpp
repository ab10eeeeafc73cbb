// Times the import of a Pathfind return file: 1,000 pending orders on 50 routes and 10,000 on
// 500 (20 orders a route), each size in a database of its own cloned from the schema template.
// Every route has a registered vehicle with an owner, a drawing line and a toll booked as an
// expense; every order line carries valid coordinates, which the company stores (half the orders
// have a delivery place). A second stage imports the same file again: every order is then on a
// load list of the first import, so each one is listed and the import is undone.
// Prints seconds and memory per stage and the 10,000/1,000 ratios.
//
// Needs the private cluster's environment (eval "$(scripts/db env)"); scripts/bench builds and runs it.
#include "BenchSupport.h"
#include "platform/Query.h"
#include "routing/import/ImportacaoPathfind.h"
#include "routing/import/LinhasPathfind.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <map>
#include <stdexcept>

namespace {

using kavro::bench::confere;
using kavro::bench::Medida;
using kavro::bench::run;
using kavro::platform::Query;
namespace pathfind = kavro::test::pathfind;

constexpr int kPedidosPorRota = 20;
constexpr qint64 kPrimeiroPedido = 100000;
constexpr int kTipoDespesaPedagio = 5;

// Company 1 with what a clean import needs: 500 customers each with a delivery place, a vehicle
// with an owner per route, the toll expense type, the trip category and the company's supplier;
// `pedidos` pending orders, the even ones delivered at their customer's place.
void semeia(QSqlDatabase owner, int pedidos, int rotas, const QString& usuario) {
    run(owner, QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1)").arg(usuario));
    run(owner, R"(
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, cgc) VALUES (1, 'Frigorífico Bench', '11.222.333/0001-81');
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro,
                                  frete_padrao, atualizar_coordenadas_cliente, id_categoria_viagem)
  VALUES (1, 3, 'L', 'E', 1, 1, 4);
INSERT INTO kavro_mat.estado (uf, nome) VALUES ('SP', 'São Paulo');
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade) VALUES (1, '11.222.333/0001-81', 'J');
INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (77, 1);
INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao) VALUES (70, 'Frota Própria');
INSERT INTO kavro_fro.tipo_despesa (sequencial_tipo_despesa, id_grupo_despesa, necessita_aprovacao) VALUES (5, 8, 1);
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, situacao, endereco, numero,
                               bairro, cidade, uf, cep)
  SELECT c, 'Cliente Açougue ' || c, 'Fantasia ' || c, lpad(c::text, 14, '0'), 'J', 'A', 'Rua da Consolação', c::text,
         'Centro', 'São Paulo', 'SP', '01304-001'
    FROM generate_series(1, 500) c;
INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade, uf, cep)
  SELECT c, c, 'Avenida das Nações', c::text, 'Centro', 'São Paulo', 'SP', '01304-001'
    FROM generate_series(1, 500) c;
)");
    run(owner, QString(R"(
INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, capacidade_carga, capacidade_m3,
                                   codigo_proprietario)
  SELECT r, 'A', 'BEN ' || lpad(r::text, 4, '0'), 15000, 45, 70 FROM generate_series(1, %2) r;
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              data_entrega, codigo_cliente, sequencial_local_entrega)
  SELECT %3 + n, 1, n, 1, 'L', date_trunc('day', kavro.sysdate()) - interval '2 days',
         date_trunc('day', kavro.sysdate()) + interval '1 day', 1 + n % 500, CASE WHEN n % 2 = 0 THEN 1 + n % 500 END
    FROM generate_series(0, %1 - 1) n;
ANALYZE;
)")
                   .arg(pedidos)
                   .arg(rotas)
                   .arg(kPrimeiroPedido));
}

QString placa(int rota) { return QString("BEN %1").arg(rota + 1, 4, 10, QChar('0')); }

// The planner's answer: each route's header, drawing and orders in loading order.
QByteArray retorno(int pedidos, int rotas) {
    QStringList linhas;
    for (int r = 0; r < rotas; ++r) {
        linhas << pathfind::cabecalho(placa(r), QString::number(kPedidosPorRota), "00123.40", "0012.50");
        linhas << pathfind::linhaDesenho(QString("desenho da rota %1").arg(r + 1));
        for (int i = 0; i < kPedidosPorRota; ++i) {
            const int n = r * kPedidosPorRota + i;
            if (n >= pedidos) break;
            const QString latitude = QString::number(-23.0 - n / 100000.0, 'f', 5);
            const QString longitude = QString::number(-46.0 - n / 100000.0, 'f', 5);
            linhas << pathfind::linhaPedido(kPrimeiroPedido + n, i + 1, 1 + n % 500, latitude, longitude, placa(r));
        }
    }
    return pathfind::arquivo(linhas);
}

class Rodada {
public:
    Rodada(int pedidos, int rotas)
        : m_pedidos(pedidos), m_rotas(rotas), m_banco("bench_importacao", pedidos) {
        semeia(m_banco.owner(), pedidos, rotas, kavro::bench::env("KAVRO_PGUSER"));
        m_arquivo = retorno(pedidos, rotas);
        m_contexto.codigoEmpresa = 1;
        m_contexto.fretePadrao = 1;
        m_contexto.idTipoDespesaPedagio = kTipoDespesaPedagio;
        m_contexto.inconsistencias = &m_lista;
    }

    kavro::bench::Etapas mede() {
        kavro::bench::Etapas etapas;
        double plano = 0;
        etapas["1 importacao pathfind"] = kavro::bench::mede([&] { plano = importa(); });
        confere(plano > 0, "the import ends with its plan: " + m_dialogos.messages.join(" | "));
        confereImportacao(plano);
        double repetida = -1;
        etapas["2 mesma importacao listada"] = kavro::bench::mede([&] { repetida = importa(); });
        confere(repetida == 0 && m_lista.tamanho() == m_pedidos, "the second import lists every order");
        confere(contagem("kavro_ven.retorno_roteirizador") == 1, "the second import is undone");
        return etapas;
    }

private:
    double importa() {
        m_dialogos.messages.clear();
        kavro::platform::setDialogs(&m_dialogos);
        const double resultado = kavro::routing::ImportacaoPathfind(m_contexto).importa("retorno_bench.txt", m_arquivo);
        kavro::platform::setDialogs(nullptr);
        return resultado;
    }

    void confereImportacao(double plano) {
        confere(contagem("kavro_ven.romaneio") == m_rotas, "one load list a route");
        confere(contagem("kavro_ven.retorno_roteirizador_pedido") == m_pedidos, "one plan order an order");
        confere(contagem("kavro_ven.pedido WHERE sequencial_romaneio IS NOT NULL AND ordem_entrega > 0") == m_pedidos,
                "every order placed and renumbered");
        confere(contagem("kavro_fro.item_lancamento_despesa") == m_rotas, "one toll expense a route");
        confere(contagem("kavro_fin.local_entrega WHERE latitude IS NOT NULL") ==
                    contagem("(SELECT DISTINCT sequencial_local_entrega FROM kavro_ven.pedido) p "
                             "WHERE sequencial_local_entrega IS NOT NULL"),
                "delivery places located");
        confere(contagem("kavro_fin.cliente WHERE latitude IS NOT NULL") ==
                    contagem("(SELECT DISTINCT codigo_cliente FROM kavro_ven.pedido "
                             "WHERE sequencial_local_entrega IS NULL) p"),
                "customers without a delivery place located");
        confere(contagem(QString("kavro_ven.retorno_roteirizador WHERE arquivo IS NOT NULL AND id_retorno_roteirizador = %1")
                             .arg(qint64(plano))) == 1,
                "the file stored with its plan");
    }

    static int contagem(const QString& deOnde) { return Query::scalar("SELECT count(*) FROM " + deOnde).toInt(); }

    int m_pedidos;
    int m_rotas;
    kavro::bench::BancoDeBench m_banco;
    QByteArray m_arquivo;
    kavro::bench::SilentDialogs m_dialogos;
    kavro::routing::ListaInconsistencias m_lista;
    kavro::routing::ContextoImportacao m_contexto;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        std::map<int, kavro::bench::Etapas> resultados;
        for (const auto& [pedidos, rotas] : {std::pair{1000, 50}, std::pair{10000, 500}}) {
            kavro::bench::Etapas etapas;
            {
                Rodada rodada(pedidos, rotas);
                etapas = rodada.mede();
            }
            resultados[pedidos] = etapas;
            kavro::bench::imprimeTamanho(
                QString("Pathfind return of %1 orders on %2 routes").arg(pedidos).arg(rotas), etapas);
        }
        kavro::bench::imprimeRazoes(resultados);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
