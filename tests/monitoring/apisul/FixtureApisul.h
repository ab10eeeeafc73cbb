#pragma once
// An ApisulLog company and one load list ready for its risk-management request (SMP): company 4
// on layout 'A' with API 7 and its resource "SMP", the service's address on the loopback fake,
// and load list 520 with a tractor and two trailers, a driver, and three customer orders (plus
// one abroad) making two customer stops after the company.
#include "monitoring/core/FixtureMonitoramento.h"
#include "services/XmlCanonico.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace kavro::test::monitoramento {

// The service's access token: kept in the API row, never shown, logged or copied.
inline const QString kTokenApisul = registerSecret("token do serviço de SMP (monitoramento)", "60417329");
inline const std::string kCaminhoSmp = "/ApisulLog.Integracao.SMP.svc";
inline const std::string kNsRetorno = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo.Retorno";
inline const std::string kNsModeloRetorno = "http://schemas.datacontract.org/2004/07/ApisulLog.Modelo.Retorno";
inline const std::string kNsModelo = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo";

// A reply of the service to `operacao` whose result holds `conteudo`, prefixes as the service
// writes them: a: the operation's reply, b: the base reply, m: the SMP model.
inline simulator::RespostaRoteirizada respostaSmp(const std::string& operacao, const std::string& conteudo,
                                                  int status = 200, int atrasoMs = 0) {
    simulator::RespostaRoteirizada r;
    r.status = status;
    r.atrasoMs = atrasoMs;
    r.tipoConteudo = "text/xml; charset=utf-8";
    r.corpo = R"(<?xml version="1.0" encoding="utf-8"?><s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><)" +
              operacao + R"(Response xmlns="http://tempuri.org/"><a:)" + operacao + R"(Result xmlns:a=")" + kNsRetorno +
              R"(" xmlns:b=")" + kNsModeloRetorno + R"(" xmlns:m=")" + kNsModelo +
              R"(" xmlns:i="http://www.w3.org/2001/XMLSchema-instance">)" + conteudo + "</a:" + operacao + "Result></" +
              operacao + "Response></s:Body></s:Envelope>";
    return r;
}

inline simulator::RespostaRoteirizada falhaSoap(const std::string& texto, int status = 500) {
    simulator::RespostaRoteirizada r;
    r.status = status;
    r.tipoConteudo = "text/xml; charset=utf-8";
    r.corpo = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring>)" +
              texto + "</faultstring></s:Fault></s:Body></s:Envelope>";
    return r;
}

// One message item of a reply list.
inline std::string mensagemSmp(int codigo, const std::string& texto) {
    return "<b:RetornoMensagem><b:Codigo>" + std::to_string(codigo) + "</b:Codigo><b:Mensagem>" + texto +
           "</b:Mensagem></b:RetornoMensagem>";
}

// The load list's SMP as stored: its monitoring status (-1 for null) and text ("<null>" for none).
struct SmpGravado {
    int status = 0;
    QString texto;
    bool operator==(const SmpGravado&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const SmpGravado& s) {
    return os << "{" << s.status << ", " << s.texto.toStdString() << "}";
}

class FixtureApisul : public FixtureMonitoramento {
protected:
    void SetUp() override {
        FixtureMonitoramento::SetUp();
        ASSERT_TRUE(configuracao.isValid());
        // The service's address is an installation setting; a private folder keeps any file
        // setting of the machine out.
        qputenv("XDG_CONFIG_HOME", configuracao.path().toUtf8());
        qputenv("KAVRO_APISUL_URL", QByteArray::fromStdString(servidor.base()));
        criaApi({.id = 7, .nome = "ApisulLog", .token = kTokenApisul});
        criaRecurso({.id = 71, .api = 7, .nome = "SMP", .caminho = QString::fromStdString(kCaminhoSmp)});
        configuraEmpresa({.layout = "A", .idApiRavex = QVariant(), .idApiApisul = 7});
        apagaRomaneio();
        asOwner("UPDATE kavro_fis.empresa SET razao_social = 'FRIGORIFICO KAVRO', endereco = 'RUA DAS INDUSTRIAS', "
                "numero = '100', cidade = 'CHAPECO', uf = 'SC', cep = '89801000' WHERE codigo_empresa = 4");
        asOwner("UPDATE kavro_ven.parametros SET cnpj_embarcador_apisullog = '11222333000181' WHERE codigo_empresa = 4");
        asOwner("INSERT INTO kavro_ven.transportadora (sequencial_transportadora, razao_social, cgc) "
                "VALUES (901, 'TRANSPORTES OESTE', '44555666000199')");
        asOwner("INSERT INTO kavro_ven.tipo_operacao_transp (id_tipo_operacao_transp, codigo_integracao_apisullog) "
                "VALUES (31, 3)");
        asOwner("INSERT INTO kavro_fro.tipo_frota (codigo_tipo, descricao) VALUES (41, 'CAVALO MECANICO')");
        asOwner("INSERT INTO kavro_fro.equipamento (codigo_equipamento, numero_placa, codigo_tipo, rastreador, "
                "id_fabricante, id_tipo_comunicacao) VALUES (661, 'ABC1D23', 41, 'RST-998877', 12, 255)");
        asOwner("INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade) VALUES (951, '12345678909', 'F')");
        asOwner("INSERT INTO kavro_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES (961, 'JOÃO DA SILVA', 951)");
        asOwner("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa, data_saida, horario_saida, observacoes, "
                "sequencial_transportadora, id_tipo_operacao_transp, codigo_veiculo, placa_veiculo, placa_carreta, "
                "placa_carreta2, codigo_motorista, status_monitoramento) VALUES (520, 4, '2026-03-05', "
                "'1899-12-30 07:30:00', 'Carga <resfriada> & \"frágil\"', 901, 31, 661, 'ABC-1D23', 'CAR 0001', "
                "'CAR0002', 961, 0)");
        asOwner("INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, endereco, numero, cidade, uf, cep) VALUES "
                "(5001, 'MERCADO CENTRAL', 'AV BRASIL', '2000', 'XANXERE', 'SC', '89820-000'), "
                "(5002, 'AÇOUGUE SÃO JOÃO & CORAÇÕES', 'RUA SEM USO', '1', 'CHAPECO', 'SC', '89801-000'), "
                "(5003, 'COMPRADOR CENTRAL', 'RUA DO COMPRADOR', '5', 'CHAPECO', 'SC', '89801-000'), "
                "(5004, 'IMPORTADOR DEL SUR', 'CALLE 9', '9', 'ASUNCION', 'ex', NULL)");
        asOwner("INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, cidade, "
                "uf, cep) VALUES (5101, 5002, 'AVENIDA PRESIDENTE GETÚLIO DORNELLES VARGAS NORTE', ' 1234 ', "
                "'SÃO MIGUEL DO OESTE DISTRITO DE GUARACIABA', 'SC', '89900-000')");
        // Two orders of one customer at one delivery place and loading order make one stop; the
        // third is bought by 5003 for 5001, the fourth goes abroad.
        asOwner("INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, sequencial_romaneio, codigo_cliente, "
                "codigo_cliente_remessa, sequencial_local_entrega, ordem_carregamento) VALUES "
                "(9201, 4, 520, 5002, NULL, 5101, 1), (9202, 4, 520, 5002, NULL, 5101, 1), "
                "(9203, 4, 520, 5003, 5001, NULL, 2), (9204, 4, 520, 5004, NULL, NULL, 3)");
        asOwner("INSERT INTO kavro_mat.nota_saida (sequencial_nota_saida, sequencial_romaneio, sequencial_pedido, "
                "valor_total) VALUES (9301, 520, 9201, 1000.50), (9302, 520, 9202, 234.06), (9303, 520, 9202, NULL), "
                "(9304, 520, 9204, 999)");
        tela = novaTela(4, 7);
        tela->vSequencialRomaneio = 520;
    }
    void TearDown() override {
        tela.reset();
        qunsetenv("KAVRO_APISUL_URL");
        qunsetenv("XDG_CONFIG_HOME");
        FixtureMonitoramento::TearDown();
    }

    static void apagaRomaneio() {
        asOwner("DELETE FROM kavro_mat.nota_saida WHERE sequencial_nota_saida BETWEEN 9300 AND 9399");
        asOwner("DELETE FROM kavro_ven.pedido WHERE sequencial_pedido BETWEEN 9200 AND 9299");
        asOwner("DELETE FROM kavro_ven.romaneio WHERE sequencial_romaneio = 520");
        asOwner("DELETE FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = 5101");
        asOwner("DELETE FROM kavro_fin.cliente WHERE codigo_cliente BETWEEN 5001 AND 5004");
        asOwner("DELETE FROM kavro_rh.funcionario WHERE codigo_funcionario = 961");
        asOwner("DELETE FROM kavro_ven.entidade WHERE id_entidade = 951");
        asOwner("DELETE FROM kavro_fro.equipamento WHERE codigo_equipamento = 661");
        asOwner("DELETE FROM kavro_fro.tipo_frota WHERE codigo_tipo = 41");
        asOwner("DELETE FROM kavro_ven.tipo_operacao_transp WHERE id_tipo_operacao_transp = 31");
        asOwner("DELETE FROM kavro_ven.transportadora WHERE sequencial_transportadora = 901");
    }

    SmpGravado smpGravado() {
        QSqlQuery q(db);
        q.exec("SELECT COALESCE(status_monitoramento, -1), COALESCE(id_integracao_apisul, '<null>') "
               "FROM kavro_ven.romaneio WHERE sequencial_romaneio = 520");
        if (!q.next()) return {-2, QString()};
        return {q.value(0).toInt(), q.value(1).toString()};
    }
    static void defineSmp(int status, const QVariant& smp) {
        asOwner(QString("UPDATE kavro_ven.romaneio SET status_monitoramento = %1, id_integracao_apisul = %2 "
                        "WHERE sequencial_romaneio = 520")
                    .arg(status)
                    .arg(literalSql(smp)));
    }

    void respondeSmp(const simulator::RespostaRoteirizada& r) { servidor.responde("POST", kCaminhoSmp, r); }

    // The SOAPAction of every request the fake received, in order.
    std::vector<std::string> acoes() const {
        std::vector<std::string> a;
        for (const auto& r : servidor.recebidas())
            if (r.caminho == kCaminhoSmp) a.push_back(r.cabecalhos.count("soapaction") ? r.cabecalhos.at("soapaction") : "");
        return a;
    }
    QString copiaRequisicao() const { return tela->mmRequest->toPlainText(); }

    // No text a user or the console can read holds the token, nor does the request copy.
    void tokenNuncaVisivel() {
        std::vector<QString> textos = textosVisiveis(*tela);
        textos.push_back(copiaRequisicao());
        for (const QString& t : textos) EXPECT_FALSE(t.contains(kTokenApisul)) << t.toStdString();
    }

    QTemporaryDir configuracao;
    std::unique_ptr<monitoring::TF_IntegracaoMonitoramentoViagens> tela;
};

}  // namespace kavro::test::monitoramento
