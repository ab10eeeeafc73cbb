// Times the Ravex order send and route import of the monitoring screen against the demo's Ravex
// simulator on the loopback fake, in a database of its own cloned from the schema template:
// 1. 1,000 orders, each of a new customer (state, city and reference point to send) with three
//    new products, sent through the order send: every customer, product, order and item;
// 2. the same orders sent again: everything is at Ravex already, so no request is made;
// 3. the route import of those 1,000 orders, which the simulator planned in 50 routes of 20;
// 4. the route import again, answered by a failure whose body is just under the HTTP client's
//    16 MB cap: the action must end (its line cut, its pending row written) in reasonable time.
// Prints, per stage, the requests the simulator received and the connections it accepted, seconds,
// the baseline (the same requests sent again by a bare keep-alive loop) and memory.
//
// Needs the private cluster's environment (eval "$(scripts/db env)"); scripts/bench builds and runs it.
#include "BenchSupport.h"
#include "LinhaDeBase.h"
#include "monitoring/screen/TF_IntegracaoMonitoramentoViagens.h"
#include "platform/Query.h"
#include "simulator/ServidorFalso.h"
#include "simulator/SimuladorRavex.h"

#include <QApplication>
#include <QStringList>
#include <QTextEdit>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using kavro::bench::confere;
using kavro::bench::literal;
using kavro::bench::run;
using kavro::monitoring::TF_IntegracaoMonitoramentoViagens;
using kavro::platform::Query;

constexpr int kPedidos = 1000;
constexpr int kRotas = 50;
constexpr int kProdutosPorPedido = 3;
constexpr qint64 kPrimeiroPedido = 200000;
constexpr int kApi = 1;

QString placa(int rota) { return QString("BRV%1").arg(rota + 1, 4, 10, QChar('0')); }

// The Ravex API at the simulator's address, every resource the simulator answers; the route
// window starts a day ago.
void semeiaConfiguracao(QSqlDatabase owner, const QString& url) {
    run(owner, QString("INSERT INTO kavro_mat.integracao_api (id_integracao_api, nome, usuario, senha, url) "
                       "VALUES (%1, 'Ravex bench', 'bench.integracao', 'bench-senha-ficticia', %2)")
                   .arg(kApi)
                   .arg(literal(url)));
    QStringList linhas;
    int id = 0;
    for (const auto& recurso : kavro::simulator::recursosRavex()) {
        const QString nome = recurso.nome;
        const QString ponteiro = nome == "obterRotas"
                                     ? "to_char(kavro.sysdate() - interval '1 day', 'DD/MM/YYYY HH24:MI:SS')"
                                     : "NULL";
        linhas << QString("(%1, %2, %3, %4, %5)")
                      .arg(++id)
                      .arg(kApi)
                      .arg(literal(nome), literal(recurso.caminho), ponteiro);
    }
    run(owner, "INSERT INTO kavro_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, "
               "stored_procedure, ponteiro_integracao) VALUES " + linhas.join(", "));
}

// Company 1 (Ravex planner and monitoring) with 1,000 pending orders, each of its own customer
// (nothing of it at Ravex) and with three products of its own; a vehicle per route.
void semeia(QSqlDatabase owner, const QString& usuario, const QString& url) {
    semeiaConfiguracao(owner, url);
    run(owner, QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES (%1, 1)").arg(literal(usuario)));
    run(owner, QString(R"(
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, cgc) VALUES (1, 'Aves Bench Ltda', '11.222.333/0001-81');
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro,
                                  frete_padrao, layout_integracao, id_api_ravex, id_empresa_ravex, id_embarcador_ravex)
  VALUES (1, 4, 'L', 'E', '0', 'X', %1, '3104', '877');
INSERT INTO kavro_fin.tipo_cliente (sequencial_tipo_cliente, descricao) VALUES (1, 'Supermercado');
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, situacao, endereco, numero,
                               bairro, cidade, uf, cep, sequencial_tipo_cliente)
  SELECT c, 'Cliente Bench ' || c, 'Fantasia ' || c, lpad(c::text, 14, '0'), 'J', 'A', 'Rua XV de Novembro', c::text,
         'Centro', 'Joinville', 'SC', '89201-600', 1
    FROM generate_series(1, %2) c;
INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, situacao, peso_bruto, peso_liquido,
                               codigo_unidade_medida, unidade_medida_indea, preco_venda)
  SELECT p, 'PB' || lpad(p::text, 5, '0'), 'Produto bench ' || p, 0, 1.25, 1.2, 'KG', 'KG', 10.5
    FROM generate_series(1, %2 * %3) p;
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              data_entrega, codigo_cliente, valor)
  SELECT %4 + n, 1, n, 1, 'L', date_trunc('day', kavro.sysdate()) - interval '1 day',
         date_trunc('day', kavro.sysdate()) + interval '1 day', n + 1, 315.0
    FROM generate_series(0, %2 - 1) n;
INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, expedido,
                                   tipo_unidade_medida, quantidade, valor_unitario)
  SELECT n * %3 + i, %4 + n, n * %3 + i, 0, 'K', 10, 10.5
    FROM generate_series(0, %2 - 1) n, generate_series(1, %3) i;
INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao) VALUES (1, 'Frota Própria');
INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, capacidade_carga, capacidade_m3,
                                   codigo_proprietario)
  SELECT r, 'A', 'BRV' || lpad(r::text, 4, '0'), 12000, 45, 1 FROM generate_series(1, %5) r;
ANALYZE;
)")
                   .arg(kApi)
                   .arg(kPedidos)
                   .arg(kProdutosPorPedido)
                   .arg(kPrimeiroPedido)
                   .arg(kRotas));
}

kavro::simulator::ConfiguracaoRavex configuracaoRavex() {
    kavro::simulator::ConfiguracaoRavex c;
    for (int r = 0; r < kRotas; ++r) c.placas.push_back(placa(r).toStdString());
    c.pedidosPorRota = kPedidos / kRotas;
    return c;
}

using Etapa = kavro::bench::EtapaComRequisicoes;

class Rodada {
public:
    Rodada() : m_banco("bench_monitoramento", kPedidos), m_ravex(configuracaoRavex()) {
        m_ravex.instala(m_servidor);
        semeia(m_banco.owner(), kavro::bench::env("KAVRO_PGUSER"), QString::fromStdString(m_servidor.base()));
        // The ticked orders, in the key list of the session that sends them.
        Query::execute("INSERT INTO kavro.clausula_in (chave, numero) SELECT 1, sequencial_pedido FROM kavro_ven.pedido");
    }

    std::vector<Etapa> mede() {
        std::vector<Etapa> etapas;
        etapas.push_back(etapa("1 envio de pedidos", [&](TF_IntegracaoMonitoramentoViagens& tela) {
            tela.OperacaoEnviaPedido(tela.vIdApi, tela.layoutIntegracao());
        }));
        confere(contagem("kavro_ven.pedido_integracao WHERE situacao_integracao = 'E'") == kPedidos,
                "every order recorded as sent");
        confere(contagem("kavro_ven.item_pedido WHERE id_integracao_ravex IS NULL") == 0, "every item at Ravex");
        etapas.push_back(etapa("2 mesmos pedidos", [&](TF_IntegracaoMonitoramentoViagens& tela) {
            tela.OperacaoEnviaPedido(tela.vIdApi, tela.layoutIntegracao());
        }));
        confere(etapas.back().requisicoes == 0, "the second send makes no request");
        etapas.push_back(etapa("3 importacao de rotas", [&](TF_IntegracaoMonitoramentoViagens& tela) {
            tela.OperacaoRoteirizadorRetorno(tela.vIdApi, tela.layoutIntegracao());
        }));
        confere(contagem("kavro_ven.romaneio WHERE id_integracao_ravex IS NOT NULL") == kRotas, "a load list a route");
        confere(contagem("kavro_ven.pedido WHERE sequencial_romaneio IS NOT NULL") == kPedidos, "every order placed");
        kavro::bench::medeLinhasDeBase(m_servidor, etapas);
        // Every request now fails with a body just under the client's cap.
        const std::string grande(16 * 1024 * 1024 - 1024, 'x');
        m_servidor.trata([grande](const kavro::simulator::RequisicaoRecebida&) {
            kavro::simulator::RespostaRoteirizada r;
            r.status = 400;
            r.corpo = grande;
            r.tipoConteudo = "text/plain";
            return std::optional<kavro::simulator::RespostaRoteirizada>(r);
        });
        // Through the button's handler, which ends the failed action as the user sees it.
        etapas.push_back(etapa("4 falha com resposta de 16 MB",
                               [&](TF_IntegracaoMonitoramentoViagens& tela) { tela.btnProcessaRetornoClick(); }));
        confere(contagem("kavro_mat.integracao_log WHERE resolve_integracao = 1 AND length(json_retorno) = 2000") >= 1,
                "the failure's pending row keeps the reply's first 2000 characters");
        return etapas;
    }

private:
    // One stage on a screen of its own, as each press of "Enviar" or "&Processar Retorno" opens one.
    Etapa etapa(const QString& nome, const std::function<void(TF_IntegracaoMonitoramentoViagens&)>& acao) {
        kavro::platform::setDialogs(&m_dialogos);
        const kavro::bench::MarcaDoFalso antes(m_servidor);
        Etapa e;
        e.nome = nome;
        e.medida = kavro::bench::mede([&] {
            auto tela = std::make_unique<TF_IntegracaoMonitoramentoViagens>();
            tela->vCodigoEmpresa = 1;
            tela->FormShow();
            try {
                acao(*tela);
            } catch (const std::exception& falha) {
                // The screen's last lines say which call failed.
                throw std::runtime_error(nome.toStdString() + ": " + falha.what() + "\n" +
                                         tela->memoRetorno->toPlainText().right(800).toStdString());
            }
        });
        antes.registra(e);
        kavro::platform::setDialogs(nullptr);
        confere(m_dialogos.messages.isEmpty(), nome + ": " + m_dialogos.messages.join(" | "));
        return e;
    }

    static int contagem(const QString& deOnde) { return Query::scalar("SELECT count(*) FROM " + deOnde).toInt(); }

    kavro::bench::BancoDeBench m_banco;
    kavro::simulator::SimuladorRavex m_ravex;  // outlives the server that calls it
    kavro::simulator::ServidorFalso m_servidor;
    kavro::bench::SilentDialogs m_dialogos;
};

void imprime(const std::vector<Etapa>& etapas) {
    const QString titulo = QString::asprintf(
        "Ravex order send and route import of %d orders (%d products each) on %d routes",
        kPedidos, kProdutosPorPedido, kRotas);
    kavro::bench::imprimeEtapasComRequisicoes(titulo, etapas);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kavro::bench::executaBench([] {
        Rodada rodada;
        imprime(rodada.mede());
    });
}
