#pragma once
// The billed trip the Ravex trip tests send, written as the cluster's owner.
//
// Load list 600 of company 4, vehicle 660 (Ravex id V-660) of carrier 70 (T-70), 321,5 km.
// Orders: 9101 (loaded first, customer 110 of Curitiba/PR, reference point PR-110) and 9102
// (loaded last, so delivery 1: customer 111 at delivery place 610 in Londrina/PR whose district
// and longitude are the customer's, reference point PR-111).
// Invoices: 7001 of 9101 (number 1501, series 1, items 7101 in KG and 7102 in boxes of 5,5 kg)
// and 7002 of 9102 (number 1502, series 2, an active transport document 333 issued 06/03/2025
// 10:20:30 and a cancelled one, item 7201); 7003 of 9102 is cancelled (only in the trip totals).
#include "monitoring/core/FixtureMonitoramento.h"
#include "monitoring/core/LeituraPainel.h"

#include <string>
#include <vector>

namespace kavro::test::monitoramento {

// The ids Ravex gives in these tests; the trip's carries a "/" so addresses show its encoding.
inline const char* const kIdViagem = "V/900";
inline const char* const kViagemNaUrl = "V%2F900";

// The calls of one "Envia" of this trip from its look-up on: the trip's create when it is still
// to be made, then each delivery looked up (9101's by `pontoDe9101`) and created, and each
// invoice with its items.
inline std::vector<Chamada> chamadasDoEnvioDaViagem(bool criaViagem, const std::string& pontoDe9101 = "PR-110") {
    const std::string v = std::string("/viagens/") + kViagemNaUrl;
    std::vector<Chamada> chamadas{{"GET", "/viagens/identificador/600"}};
    if (criaViagem) chamadas.push_back({"POST", "/viagens"});
    const std::vector<Chamada> resto = {{"GET", v + "/entregas/PR-111"},
                                        {"POST", v + "/entregas"},
                                        {"GET", v + "/entregas/" + pontoDe9101},
                                        {"POST", v + "/entregas"},
                                        {"POST", v + "/entregas/E-2/notas"},
                                        {"POST", v + "/entregas/E-2/notas/N-1/itens"},
                                        {"POST", v + "/entregas/E-2/notas/N-1/itens"},
                                        {"POST", v + "/entregas/E-1/notas"},
                                        {"POST", v + "/entregas/E-1/notas/N-2/itens"}};
    chamadas.insert(chamadas.end(), resto.begin(), resto.end());
    return chamadas;
}

class FixtureViagemFaturada : public FixtureMonitoramento {
protected:
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        configuraEmpresa({.idApiRavex = QVariant()});  // its API comes with the resources
        apagaViagem();
        criaViagem();
    }

    static void apagaViagem() {
        asOwner("DELETE FROM kavro_fis.cte_viagem_pedido WHERE id_cte_viagem IN (91, 93)");
        asOwner("DELETE FROM kavro_fis.cte_viagem WHERE id_cte_viagem IN (91, 93)");
        asOwner("DELETE FROM kavro_fis.cte WHERE id_cte IN (90, 92)");
        asOwner("DELETE FROM kavro_mat.nota_devolucao WHERE id_nota_devolucao = 95");
        asOwner("DELETE FROM kavro_nfe.item_nota WHERE id_item_nota IN (7101, 7102, 7201)");
        asOwner("DELETE FROM kavro_mat.nota_saida WHERE sequencial_nota_saida IN (8001, 8002, 8003)");
        asOwner("DELETE FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal IN (7001, 7002, 7003)");
        asOwner("DELETE FROM kavro_ven.pedido WHERE sequencial_pedido IN (9101, 9102)");
        asOwner("DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio = 600");
        asOwner("DELETE FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = 610");
        asOwner("DELETE FROM kavro_fin.cliente WHERE codigo_cliente IN (110, 111)");
        asOwner("DELETE FROM kavro_fin.tipo_cliente WHERE sequencial_tipo_cliente IN (17, 18)");
        asOwner("DELETE FROM kavro_ven.produto WHERE sequencial_produto IN (7171, 7172)");
        asOwner("DELETE FROM kavro_fro.equipamento WHERE codigo_equipamento = 660");
        asOwner("DELETE FROM kavro_fro.proprietario WHERE codigo_proprietario = 70");
    }

    static void criaViagem() {
        asOwner("INSERT INTO kavro.config_kavro (codigo_pais_empresa) SELECT 1058 "
                "WHERE NOT EXISTS (SELECT 1 FROM kavro.config_kavro)");
        asOwner("INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao, id_integracao_ravex) "
                "VALUES (70, 'Transportes Serra', 'T-70')");
        asOwner("INSERT INTO kavro_fro.equipamento (codigo_equipamento, numero_placa, codigo_proprietario, "
                "id_integracao_ravex) VALUES (660, 'QWE4R56', 70, 'V-660')");
        asOwner("INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, peso_bruto, "
                "id_integracao_ravex) VALUES (7171, 'P-71', 'Picanha', 1, 'PD-71'), (7172, 'P-72', 'Linguiça', 5.5, 'PD-72')");
        asOwner("INSERT INTO kavro_fin.tipo_cliente (sequencial_tipo_cliente, descricao) VALUES (17, 'Supermercado'), "
                "(18, 'Atacado')");
        asOwner("INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, bairro, cidade, uf, latitude, longitude, "
                "sequencial_tipo_cliente, id_integracao_ravex) VALUES "
                "(110, 'Mercado Curitiba', 'Centro', 'Curitiba', 'PR', '-25,43', '-49,27', 17, 'PR-110'), "
                "(111, 'Atacado Norte', 'Porto', 'Cuiabá', 'MT', '-15,6', '-56,09', 18, 'PR-111')");
        asOwner("INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, bairro, cidade, uf, "
                "latitude, longitude) VALUES (610, 111, NULL, 'Londrina', 'PR', '-23,31', NULL)");
        asOwner("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, codigo_veiculo, placa_veiculo, "
                "km_final, data_saida, situacao, transbordo_carga) "
                "VALUES (600, 4, 660, 'QWE4R56', 321.5, '2025-03-07 06:00:00', NULL, 0)");
        asOwner("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, codigo_cliente, sequencial_local_entrega, "
                "sequencial_romaneio, ordem_carregamento) VALUES (9101, 4, 110, NULL, 600, 1), (9102, 4, 111, 610, 600, 2)");
        asOwner("INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, situacao, numero_documento, serie, peso_bruto, "
                "peso_liquido, valor_total, quantidade_volumes) VALUES "
                "(7001, 'A', 1501, '1', 120.5, 118, 1500.75, 10), (7002, 'A', 1502, '2', 80, 79.25, 990, 4), "
                "(7003, 'C', 1503, '2', 5, 5, 10, 1)");
        asOwner("INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, sequencial_romaneio, sequencial_pedido, "
                "id_nota_fiscal, peso_bruto, peso_liquido, valor_total, quantidade_volumes) VALUES "
                "(8001, 600, 9101, 7001, 120.5, 118, 1500.75, 10), (8002, 600, 9102, 7002, 80, 79.25, 990, 4), "
                "(8003, 600, 9102, 7003, 5, 5, 10, 1)");
        asOwner("INSERT INTO kavro_nfe.item_nota (id_item_nota, id_nota_fiscal, codigo_produto, descricao, unidade_medida, "
                "valor_unitario, quantidade, quantidade_volumes) VALUES "
                "(7101, 7001, 'P-71', 'Picanha', 'KG', 59.9, 12.5, 2), (7102, 7001, 'P-72', 'Linguiça', 'CX', 45, 3, 3), "
                "(7201, 7002, 'P-71', 'Picanha', 'KG', 59.9, 8, 1)");
        asOwner("INSERT INTO kavro_fis.cte (id_cte, situacao, numero_documento, data_emissao, valor_total_carga) VALUES "
                "(90, 'A', 333, '2025-03-06 10:20:30', 990.5), (92, 'C', 334, '2025-03-05 08:00:00', 1)");
        asOwner("INSERT INTO kavro_fis.cte_viagem (id_cte_viagem, id_cte) VALUES (91, 90), (93, 92)");
        asOwner("INSERT INTO kavro_fis.cte_viagem_pedido (id_cte_viagem, sequencial_nota_saida) VALUES (91, 8002), (93, 8002)");
    }

    // Every record of the trip as Ravex would have it after a complete send.
    static void marcaTudoIntegrado() {
        asOwner(QString("UPDATE kavro_ven.romaneio SET id_viagem_monitoramento = '%1' WHERE sequencial_romaneio = 600")
                    .arg(kIdViagem));
        asOwner("UPDATE kavro_ven.pedido SET id_entrega_monitoramento = CASE sequencial_pedido WHEN 9102 THEN 'E-1' "
                "ELSE 'E-2' END WHERE sequencial_pedido IN (9101, 9102)");
        asOwner("UPDATE kavro_nfe.nota_fiscal SET id_integracao_monitoramento = CASE id_nota_fiscal WHEN 7001 THEN 'N-1' "
                "ELSE 'N-2' END WHERE id_nota_fiscal IN (7001, 7002)");
        asOwner("UPDATE kavro_nfe.item_nota SET id_integracao_monitoramento = 'I-' || id_item_nota "
                "WHERE id_item_nota IN (7101, 7102, 7201)");
    }

    // The Ravex ids on the trip's rows, in a fixed order: trip, orders 9101 and 9102, invoices
    // 7001 to 7003, items 7101, 7102 and 7201 ("" for none).
    static QStringList idsGravados() {
        QStringList ids;
        auto le = [&](const QString& sql) { ids << scalar(sql).toString(); };
        le("SELECT id_viagem_monitoramento FROM kavro_ven.romaneio WHERE sequencial_romaneio = 600");
        for (int pedido : {9101, 9102})
            le(QString("SELECT id_entrega_monitoramento FROM kavro_ven.pedido WHERE sequencial_pedido = %1").arg(pedido));
        for (int nota : {7001, 7002, 7003})
            le(QString("SELECT id_integracao_monitoramento FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal = %1").arg(nota));
        for (int item : {7101, 7102, 7201})
            le(QString("SELECT id_integracao_monitoramento FROM kavro_nfe.item_nota WHERE id_item_nota = %1").arg(item));
        return ids;
    }
    static QStringList todosIntegrados() {
        return {kIdViagem, "E-2", "E-1", "N-1", "N-2", "", "I-7101", "I-7102", "I-7201"};
    }
    static QStringList nenhumIntegrado() { return {"", "", "", "", "", "", "", "", ""}; }

    // Both customers at one reference point, PR-111: Ravex's look-up by it answers with whichever
    // delivery of the two orders it finds.
    static void mesmoPontoDeReferencia() {
        asOwner("UPDATE kavro_fin.cliente SET id_integracao_ravex = 'PR-111' WHERE codigo_cliente IN (110, 111)");
    }

    // The trip under which orders 9101 and 9102 sent a delivery create that got no answer ("" for
    // none).
    static QStringList enviosSemResposta() {
        QStringList r;
        for (int pedido : {9101, 9102})
            r << scalar(QString("SELECT envio_entrega_sem_resposta FROM kavro_ven.pedido WHERE sequencial_pedido = %1")
                            .arg(pedido))
                     .toString();
        return r;
    }

    // The red line of an order whose delivery may exist at Ravex and cannot be told from the one
    // another order holds.
    static QString linhaEntregaIndistinta(const QString& pedido, const QString& outro) {
        return "Atenção! A entrega do pedido " + pedido +
               " pode já existir na Ravex: o último envio dela ficou sem resposta e a localização pelo ponto de "
               "referência do cliente encontrou a entrega do pedido " +
               outro +
               ", sem distinguir as duas. O pedido fica pendente; confira a viagem na Ravex e, para enviá-la de "
               "novo, use \"Cancela\" e depois \"Envia\".";
    }

    // API 1 at the fake with the billed-trip resources (ids 41 to 49) and company 4 on Ravex.
    void configuraRecursosViagem(const QVariant& token = {}, const QVariant& ponteiroToken = {}) {
        configuraRavex(token, ponteiroToken);
        criaRecurso({.id = 41, .nome = "localizarViagemFaturadaIdentificador", .caminho = "/viagens/identificador/"});
        criaRecurso({.id = 42, .nome = "enviarViagemFaturada", .caminho = "/viagens"});
        criaRecurso({.id = 43, .nome = "localizarEntrega",
                     .caminho = "/viagens/:id_viagem_monitoramento/entregas/:id_integracao_ravex_pedido"});
        criaRecurso({.id = 44, .nome = "enviarEntregas", .caminho = "/viagens/:id_viagem_monitoramento/entregas"});
        criaRecurso({.id = 45, .nome = "enviarNotasFiscais",
                     .caminho = "/viagens/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas"});
        criaRecurso({.id = 46, .nome = "enviarItensNotasFiscais",
                     .caminho = "/viagens/:id_viagem_monitoramento/entregas/:id_entrega_monitoramento/notas/"
                                ":id_integracao_monitoramento_nota/itens"});
        criaRecurso({.id = 47, .nome = "cancelarViagemFaturada", .caminho = "/viagens/:id_viagem_monitoramento/cancelar"});
        criaRecurso({.id = 48, .nome = "cancelarRota", .caminho = "/rotas/:roteiro_integracao_ravex/cancelar"});
        criaRecurso({.id = 49, .nome = "cancelarPedido", .caminho = "/rotas/:roteiro_integracao_ravex/pedidos/cancelar"});
    }

    // An accepted Ravex reply carrying an id.
    static std::string aceito(const std::string& id) { return R"({"success":true,"data":")" + id + R"("})"; }

    // Replies of a complete first send; nothing is found by the look-ups (the fake's 404).
    void respondeEnvioCompleto() {
        responde("POST", "/viagens", 200, aceito(kIdViagem));
        responde("POST", "/viagens/V/900/entregas", 200, aceito("E-1"));
        responde("POST", "/viagens/V/900/entregas", 200, aceito("E-2"));
        respondeNotasEItens();
    }

    // Replies of the invoices and items of a send whose deliveries are E-2 (order 9101) and E-1 (9102).
    void respondeNotasEItens() {
        responde("POST", "/viagens/V/900/entregas/E-2/notas", 200, aceito("N-1"));
        responde("POST", "/viagens/V/900/entregas/E-2/notas/N-1/itens", 200, aceito("I-7101"));
        responde("POST", "/viagens/V/900/entregas/E-2/notas/N-1/itens", 200, aceito("I-7102"));
        responde("POST", "/viagens/V/900/entregas/E-1/notas", 200, aceito("N-2"));
        responde("POST", "/viagens/V/900/entregas/E-1/notas/N-2/itens", 200, aceito("I-7201"));
    }

    // How a send's reply is lost after the service did what it asked.
    enum class Perda {
        Reinicio,      // the connection reset, no byte of reply
        Corte,         // the reply's head, then the connection dropped
        TempoEsgotado  // no reply within the time-out (the caller shortens it)
    };
    void respondePerdida(const std::string& metodo, const std::string& caminho, Perda perda) {
        simulator::RespostaRoteirizada r;
        r.corpo = aceito("perdido");
        r.reiniciaConexao = perda == Perda::Reinicio;
        r.derrubaConexao = perda == Perda::Corte;
        r.atrasoMs = perda == Perda::TempoEsgotado ? 1500 : 0;
        servidor.responde(metodo, caminho, r);
    }

    // What Ravex answers a trip sent again while the first one stands.
    void respondeViagemJaCadastrada() {
        responde("POST", "/viagens", 200,
                 std::string(R"({"success":false,"message":"Viagem Faturada 600 já cadastrada com o id )") + kIdViagem +
                     R"("})");
    }
};

}  // namespace kavro::test::monitoramento
