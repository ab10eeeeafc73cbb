/*
 * Builds, before each test, a complete company, API and load list in the database, and clears the
 * screen and the environment variables afterwards. The time zone and the two secret texts are set
 * once, when the program starts, and the rest is done in SetUp, where the API and the company come
 * before the load list. A test creates its screen in the shared pointer, runs an operation, and
 * then reads the load list's trip state back from the database or checks the requests and the
 * visible texts. The row numbers are fixed, so the data is deleted and inserted again each time.
 */
#pragma once
// A Trafegus company and one load list ready to go as a trip, shared by the trip operations' and
// the panel's tests. Company 6 (layout 'T', API 3 at the loopback fake, default PGR "55"); load
// list 5101 with vehicle 710, driver 70, first assistant 71, carrier 31 and three orders:
//   9202 loaded first (the last stop): customer 9004 delivered to its remittance customer 9003 at
//        the order's delivery place 601 in Goiás, invoices 3001 and 3002 (interstate), both under
//        bill of lading 4001 (a cancelled bill 4002 also names 3001);
//   9203 for a customer abroad (left out of the places), invoice 3004;
//   9201 loaded last: customer 9002 at its own address, invoice 3003, no bill of lading.
// The clock is pinned by the base fixture and the time zone here, so the expected start and end
// of the trip are fixed texts.
#include "monitoring/core/FixtureMonitoramento.h"

#include <QTemporaryDir>
#include <ctime>

namespace kavro::test::monitoramento {

// An inline variable is initialised once for the whole program, however many files include this
// header, and this happens before the tests run. The zone therefore applies to the entire process,
// not just to the tests that use this fixture.
inline const bool kFusoDeBrasilia = [] {
    qputenv("TZ", "America/Sao_Paulo");
    // Makes the C library read TZ again; changing the variable alone need not affect conversions
    // to local time.
    tzset();
    return true;
}();

inline const QString kCodigoAppTrafegus = registerSecret("código de aplicação da Trafegus", "917");
// The value expected in the Authorization header: user and password joined by a colon, in base64,
// after the word Basic.
inline const QString kBasicaTrafegus = registerSecret(
    "autorização básica da Trafegus",
    "Basic " + QString::fromLatin1(("usuario.teste:" + kSenhaApi).toUtf8().toBase64()));

// Owns the screen and the temporary settings directory. Each test gets its own fixture object, so
// neither is shared between tests.
class FixtureViagemTrafegus : public FixtureMonitoramento {
protected:
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // unusable settings path.
        ASSERT_TRUE(config.isValid());
        // Settings looked up under the XDG location go to the temporary directory and not to the
        // home of whoever runs the tests.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        qputenv("KAVRO_TRAFEGUS_APP", kCodigoAppTrafegus.toLatin1());
        criaApi({.id = 3, .nome = "Trafegus"});
        // The order matters only for the ids handed out below. In the last two paths :id_viagem is
        // a placeholder for the trip's id.
        const std::pair<const char*, const char*> recursos[] = {
            {"Authenticate", "/login"},
            {"BuscarVeiculo", "/veiculo/"},
            {"EnviarVeiculo", "/veiculo"},
            {"BuscarMotorista", "/motorista/"},
            {"EnviarMotorista", "/motorista"},
            {"BuscarAjudante", "/ajudante/"},
            {"EnviarAjudante", "/ajudante"},
            {"BuscarTransportador", "/transportador/"},
            {"EnviarTransportador", "/transportador"},
            {"InserirViagem", "/viagem"},
            {"AtualizarViagem", "/viagem/:id_viagem/status"},
            {"cancelarViagem", "/viagem/:id_viagem/cancelamento"},
        };
        // Ids follow the order of the table: Authenticate gets 60, InserirViagem 69,
        // AtualizarViagem 70 and cancelarViagem 71. Adding a line in the middle shifts the later
        // ones, so tests should ask idRecurso for the number.
        qint64 id = 60;
        for (const auto& [nome, caminho] : recursos)
            criaRecurso({.id = id++, .api = 3, .nome = nome, .caminho = caminho, .ponteiro = {}});
        configuraEmpresa({.codigo = 6, .layout = "T", .idApiRavex = {}, .idApiTrafegus = 3});
        // Has to come after the company is configured: an UPDATE that finds no row changes nothing
        // and reports no error.
        asOwner("UPDATE kavro_ven.parametros SET codigo_pgr_padrao = '55' WHERE codigo_empresa = 6");
        criaRomaneioViagem();
    }
    void TearDown() override {
        // The screen is destroyed first, while the environment and whatever the base fixture set
        // up are still there. The base TearDown comes last for the same reason.
        tela.reset();
        qunsetenv("KAVRO_TRAFEGUS_APP");
        qunsetenv("XDG_CONFIG_HOME");
        FixtureMonitoramento::TearDown();
    }

    // The resource id of a name above.
    static qint64 idRecurso(const QString& nome) {
        return scalar("SELECT id_integracao_recurso FROM kavro_mat.integracao_recurso WHERE nome_recurso = :n",
                      {{":n", nome}})
            .toLongLong();
    }

    // Can be called again in the middle of a test to put the load list back in its first state,
    // since it removes its own rows before inserting them.
    static void criaRomaneioViagem() {
        // Rows that refer to others are deleted before the rows they refer to: the links of the
        // bills of lading first, then invoices, orders and the load list, and only then customers,
        // people and the vehicle. A new table has to be placed by the same rule.
        for (const char* sql : {
                 "DELETE FROM kavro_fis.cte_viagem_pedido WHERE id_cte_viagem IN (901, 902)",
                 "DELETE FROM kavro_fis.cte_viagem WHERE id_cte_viagem IN (901, 902)",
                 "DELETE FROM kavro_fis.cte WHERE id_cte IN (801, 802)",
                 "DELETE FROM kavro_mat.nota_saida WHERE sequencial_romaneio = 5101",
                 "DELETE FROM kavro_nfe.nota_fiscal WHERE id_nota_fiscal BETWEEN 8101 AND 8104",
                 "DELETE FROM kavro_ven.pedido WHERE sequencial_romaneio = 5101",
                 "DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio = 5101",
                 "DELETE FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = 601",
                 "DELETE FROM kavro_fin.cliente WHERE codigo_cliente BETWEEN 9001 AND 9005",
                 "DELETE FROM kavro_fin.cidade WHERE id_cidade IN (501, 502)",
                 "DELETE FROM kavro_ven.transportadora WHERE sequencial_transportadora = 31",
                 "DELETE FROM kavro_rh.funcionario WHERE codigo_funcionario IN (70, 71)",
                 "DELETE FROM kavro_ven.entidade WHERE id_entidade IN (811, 812, 813)",
                 "DELETE FROM kavro_fro.equipamento WHERE codigo_equipamento = 710",
             })
            asOwner(sql);
        // Company 6 is updated and not inserted, so its row must already exist.
        asOwner("UPDATE kavro_fis.empresa SET nome_fantasia = 'Frigorífico Exemplo', endereco = 'Rua das Indústrias', "
                "numero = '100', bairro = 'Distrito Industrial', cidade = 'Cuiabá', uf = 'MT', cep = '78098-000', "
                "cgc = '11.222.333/0001-44' WHERE codigo_empresa = 6");
        asOwner("INSERT INTO kavro_fro.equipamento (codigo_equipamento, numero_placa, uf_placa, tipo_rodado) "
                "VALUES (710, 'QWE1R23', 'MT', '03')");
        // The driver's and the carrier's tax numbers are stored with punctuation and the
        // assistant's without, so both forms pass through the operations.
        asOwner("INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj) VALUES (811, '111.222.333-44'), "
                "(812, '55566677788'), (813, '12.345.678/0001-90')");
        asOwner("INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES "
                "(70, 'Carlos Motorista', 811), (71, 'Davi Ajudante', 812)");
        asOwner("INSERT INTO kavro_ven.transportadora (sequencial_transportadora, id_entidade, razao_social, cgc) "
                "VALUES (31, 813, 'Transportes Centro-Oeste', '12.345.678/0001-90')");
        asOwner("INSERT INTO kavro_fin.cidade (id_cidade, codigo, descricao, uf, codigo_municipio_ibge) VALUES "
                "(501, 501, 'Cuiabá', 'MT', 5103403), (502, 502, 'Goiânia', 'GO', 5208707)");
        // Customer 9001 has the company's own tax number and holds coordinates but no address.
        // 9002 has spaces around its street and coordinates with ten decimals. 9003 and 9004 have
        // '0' for both coordinates, and 9005 has none at all and the state 'EX'.
        asOwner("INSERT INTO kavro_fin.cliente (codigo_cliente, nome_fantazia, cgc, endereco, numero, bairro, cidade, uf, "
                "cep, codigo_cidade, latitude, longitude) VALUES "
                "(9001, 'Frigorífico Exemplo', '11.222.333/0001-44', NULL, NULL, NULL, NULL, 'MT', NULL, NULL, "
                "'-15.5989', '-56.0949'), "
                "(9002, 'AÇOUGUE SÃO JOÃO E FILHOS LTDA ME', '22.333.444/0001-55', '  Avenida Brasil ', '1500', "
                "'Centro', 'Cuiabá', 'MT', '78005-100', 501, '-15.6012345678', '-56.0987654321'), "
                "(9003, 'Mercado Boa Vista', '33.444.555/0001-66', 'Rua Sem Uso', '1', 'Centro', 'Goiânia', 'GO', "
                "'74000-000', 502, '0', '0'), "
                "(9004, 'Outro Nome', '44.555.666/0001-77', 'Rua Outra', '2', 'Centro', 'Goiânia', 'GO', '74000-001', "
                "502, '0', '0'), "
                "(9005, 'Cliente Exterior', NULL, 'Calle Mayor', '3', 'Centro', 'Asunción', 'EX', NULL, NULL, NULL, NULL)");
        // Belongs to 9003, the remittance customer of order 9202. Its address and coordinates
        // differ from that customer's, so using the wrong source shows in the result.
        asOwner("INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, "
                "cidade, uf, cep, codigo_cidade, latitude, longitude) VALUES (601, 9003, "
                "'RODOVIA DA INTEGRAÇÃO ESTADUAL MT-010 KM QUARENTA E DOIS', 'S/N', 'Zona Rural', 'Goiânia', 'GO', "
                "'74.000-123', 502, '-16.6869', '-49.2648')");
        // The plate has a space here and none in the vehicle's row. The monitoring status starts
        // at 0 and the trip id is left out, so no trip exists yet.
        asOwner("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, codigo_veiculo, placa_veiculo, "
                "sequencial_transportadora, codigo_motorista, codigo_entregador, situacao, polyline_roteirizador, "
                "status_monitoramento) VALUES (5101, 6, 710, 'QWE 1R23', 31, 70, 71, 'A', 'nxq~Fz|kwH', 0)");
        // Loading order and order number disagree on purpose: by number they run 9201, 9202, 9203,
        // by loading 9202, 9203, 9201. The stops run against the loading, so 9201 is delivered
        // first, and sorting by number would be noticed.
        asOwner("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, codigo_cliente, "
                "codigo_cliente_remessa, sequencial_local_entrega, ordem_carregamento) VALUES "
                "(9201, 6, 5101, 9002, NULL, NULL, 3), (9202, 6, 5101, 9004, 9003, 601, 1), "
                "(9203, 6, 5101, 9005, NULL, NULL, 2)");
        // The two invoices of order 9202 add up to 1500.75. With 3003 the total is 1750.75, and
        // 1850.74 if the invoice of the order abroad is counted too.
        asOwner("INSERT INTO kavro_nfe.nota_fiscal (id_nota_fiscal, situacao, numero_documento, valor_total) VALUES "
                "(8101, 'A', 3001, 1000.25), (8102, 'A', 3002, 500.5), (8103, 'A', 3003, 250), (8104, 'A', 3004, 99.99)");
        asOwner("INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, sequencial_romaneio, sequencial_pedido, "
                "id_nota_fiscal, valor_total, uf, uf_dest) VALUES (7101, 5101, 9202, 8101, 1000.25, 'MT', 'GO'), "
                "(7102, 5101, 9202, 8102, 500.5, 'MT', 'GO'), (7103, 5101, 9201, 8103, 250, 'MT', 'MT'), "
                "(7104, 5101, 9203, 8104, 99.99, 'MT', 'MT')");
        asOwner("INSERT INTO kavro_fis.cte (id_cte, situacao, numero_documento, valor_prestacao_servico_total) VALUES "
                "(801, 'A', 4001, 123.45), (802, 'C', 4002, 80)");
        asOwner("INSERT INTO kavro_fis.cte_viagem (id_cte_viagem, id_cte) VALUES (901, 801), (902, 802)");
        // Exit note 7101 is linked to both bills, so a query that does not leave out the cancelled
        // one would return its invoice twice. Note 7103 has no link, the case of an invoice
        // without a bill.
        asOwner("INSERT INTO kavro_fis.cte_viagem_pedido (id_cte_viagem, sequencial_nota_saida) VALUES "
                "(901, 7101), (901, 7102), (902, 7101)");
    }

    // A null status reads as -1, which keeps it apart from the 0 that the load list starts with.
    static int statusRomaneio() {
        return scalar("SELECT COALESCE(status_monitoramento, -1) FROM kavro_ven.romaneio WHERE sequencial_romaneio = 5101")
            .toInt();
    }
    static QString idViagem() {
        return scalar("SELECT id_viagem_trafegus FROM kavro_ven.romaneio WHERE sequencial_romaneio = 5101").toString();
    }
    // Puts the load list directly into a given trip state, without running the operation that
    // would lead there. The id goes through literalSql because it is written into the statement's
    // text.
    static void defineViagem(int status, const QVariant& id) {
        asOwner(QString("UPDATE kavro_ven.romaneio SET status_monitoramento = %1, id_viagem_trafegus = %2 "
                        "WHERE sequencial_romaneio = 5101")
                    .arg(status)
                    .arg(literalSql(id)));
    }

    // Every request went with the basic credentials and the application code.
    void cabecalhosConferem() {
        // With no request received the loop checks nothing and passes, so a test that expects
        // traffic must also check the number of requests.
        for (const auto& r : servidor.recebidas()) {
            SCOPED_TRACE(r.metodo + " " + r.caminho);
            // at() throws if the header is missing, which fails the test just as a wrong value
            // does. The names are looked up in lower case.
            EXPECT_EQ(QString::fromStdString(r.cabecalhos.at("authorization")), kBasicaTrafegus);
            EXPECT_EQ(QString::fromStdString(r.cabecalhos.at("x-app-trafegus")), kCodigoAppTrafegus);
        }
    }
    // Neither the password, the basic credentials nor the application code (as a header) show.
    void semSegredos() {
        // The screen must have been created before this is called, as the pointer is used without
        // a check.
        for (const QString& t : textosVisiveis(*tela)) {
            EXPECT_FALSE(t.contains(kSenhaApi)) << t.toStdString();
            // mid(6) drops the word Basic and its space, so the encoded part is found even when it
            // appears on its own.
            EXPECT_FALSE(t.contains(kBasicaTrafegus.mid(6))) << t.toStdString();
            // Looks for the header's name in any case and not for the code itself, whose few
            // digits could also occur in ordinary text.
            EXPECT_FALSE(t.contains("X-App-Trafegus", Qt::CaseInsensitive)) << t.toStdString();
        }
    }

    QTemporaryDir config;
    std::unique_ptr<monitoring::TF_IntegracaoMonitoramentoViagens> tela;
};

}  // namespace kavro::test::monitoramento
