// Times the registry check of the ticked orders' customers against a fake registry API on the
// loopback interface, in a database of its own cloned from the schema template:
// 1. 1,000 ticked orders of 250 company customers with an empty cache: one request per customer,
//    the customer's further orders answered by the one-day cache;
// 2. the same orders checked again within the day: every answer comes from the cache, no request.
// Every 25th customer is not enabled: its orders are blocked and unticked. Prints, per stage, the
// requests the fake received, the connections it accepted, seconds, the baseline and memory.
//
// Needs the private cluster's environment (eval "$(scripts/db env)"); scripts/bench builds and runs it.
#include "BenchSupport.h"
#include "LinhaDeBase.h"
#include "platform/DataSet.h"
#include "platform/Query.h"
#include "routing/registry/TF_ConsultaClienteSefazMultiSelecao.h"
#include "routing/registry/TabelaConsultaSefaz.h"
#include "simulator/ServidorFalso.h"

#include <QApplication>
#include <QSet>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

using kavro::bench::confere;
using kavro::bench::run;
using kavro::platform::Query;
using kavro::routing::TF_ConsultaClienteSefazMultiSelecao;

constexpr int kPedidos = 1000;
constexpr int kClientes = 250;
constexpr int kClienteBloqueadoCada = 25;
constexpr qint64 kPrimeiroPedido = 300000;

// A CNPJ with its two check digits, from a 12-digit base.
QString cnpjValido(qint64 base) {
    QString digitos = QString("%1").arg(base, 12, 10, QChar('0'));
    for (const QList<int>& pesos : {QList<int>{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2},
                                    QList<int>{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}}) {
        int soma = 0;
        for (int i = 0; i < pesos.size(); ++i) soma += digitos.at(i).digitValue() * pesos.at(i);
        const int resto = soma % 11;
        digitos += QString::number(resto < 2 ? 0 : 11 - resto);
    }
    return digitos;
}

// Company 1 (NF-e parameters pointing at the fake), 250 company customers in São Paulo and
// 1,000 orders of a category that asks for the check, four per customer.
void semeia(QSqlDatabase owner, const QString& usuario, int porta) {
    QStringList clientes;
    for (int c = 1; c <= kClientes; ++c)
        clientes << QString("(%1, 'Cliente Bench %1', '%2', 'J', 'SP')").arg(c).arg(cnpjValido(40000000 + c * 7L));
    run(owner, QString(R"(
INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1);
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social, cgc, uf) VALUES (1, 'Frigorífico Bench', '11.222.333/0001-81', 'SP');
INSERT INTO kavro_nfe.parametros (codigo_empresa, edoc_host, edoc_porta, edoc_grupo, edoc_usuario, edoc_senha, mensageiro)
  VALUES (1, 'http://127.0.0.1', '%2', 'BENCH', 'bench.edoc', 'bench-senha-ficticia', 'M');
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro)
  VALUES (1, 1, 'L', 'E');
INSERT INTO kavro_mat.estado (uf, nome) VALUES ('SP', 'São Paulo');
INSERT INTO kavro_fin.representante (codigo_representante, razao_social, nome_fantasia) VALUES (1, 'Representações Bench', 'Bench');
INSERT INTO kavro_ven.categoria_pedido (id_categoria_pedido, consulta_sit_cliente_sefaz) VALUES (1, 1);
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, cgc, tipo_pessoa, uf) VALUES %3;
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              codigo_cliente, codigo_representante, id_categoria_pedido)
  SELECT %4 + n, 1, n, 1, 'L', date_trunc('day', kavro.sysdate()), n % %5 + 1, 1, 1
    FROM generate_series(0, %6 - 1) n;
ANALYZE;
)")
                   .arg(usuario)
                   .arg(porta)
                   .arg(clientes.join(", "))
                   .arg(kPrimeiroPedido)
                   .arg(kClientes)
                   .arg(kPedidos));
}

// The registry's answer for one CNPJ: one registration, enabled unless the customer is one of
// those the bench blocks.
kavro::simulator::RespostaRoteirizada respostaRegistro(const std::string& cnpj, bool habilitado) {
    kavro::simulator::RespostaRoteirizada r;
    r.tipoConteudo = "application/xml";
    r.corpo = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<retConsCad versao=\"2.00\"><infCons>"
              "<cStat>111</cStat><xMotivo>Consulta cadastro com uma ocorrência</xMotivo><UF>SP</UF><infCad>"
              "<IE>100000000</IE><CNPJ>" + cnpj + "</CNPJ><UF>SP</UF><cSit>" + (habilitado ? "1" : "0") +
              "</cSit><xNome>CLIENTE BENCH</xNome><xRegApur>NORMAL</xRegApur><CNAE>4711302</CNAE><ender>"
              "<xLgr>RUA XV DE NOVEMBRO</xLgr><nro>100</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
              "<xMun>SAO PAULO</xMun><CEP>01013001</CEP></ender></infCad></infCons></retConsCad>\n";
    return r;
}

using Etapa = kavro::bench::EtapaComRequisicoes;

class Rodada {
public:
    Rodada() : m_banco("bench_consulta_sefaz", kPedidos) {
        QSet<QString> bloqueados;
        for (int c = kClienteBloqueadoCada; c <= kClientes; c += kClienteBloqueadoCada)
            bloqueados << cnpjValido(40000000 + c * 7L);
        m_servidor.trata([bloqueados](const kavro::simulator::RequisicaoRecebida& req)
                             -> std::optional<kavro::simulator::RespostaRoteirizada> {
            if (req.caminhoDecodificado != "/ManagerAPIWeb/nfe/conscad") return std::nullopt;
            const auto cnpj = req.parametros.find("CNPJConsCad");
            if (cnpj == req.parametros.end()) return std::nullopt;
            return respostaRegistro(cnpj->second, !bloqueados.contains(QString::fromStdString(cnpj->second)));
        });
        semeia(m_banco.owner(), kavro::bench::env("KAVRO_PGUSER"), m_servidor.porta());
        Query::execute("SELECT pkg_kavro.set_empresa(1)");
    }

    std::vector<Etapa> mede() {
        std::vector<Etapa> etapas;
        etapas.push_back(etapa("1 cache vazio"));
        confere(etapas.back().requisicoes == kClientes, "one request per customer with an empty cache");
        etapas.push_back(etapa("2 mesmo dia"));
        confere(etapas.back().requisicoes == 0, "no request within the day");
        confere(contagem("kavro_fin.ocorrencia_cliente") == 2 * kPedidos, "an occurrence per order and run");
        confere(contagem("kavro_fin.historico_bloqueio_cliente") == 2 * kPedidos / kClienteBloqueadoCada,
                "a block row per blocked order and run");
        confere(contagem("kavro_ven.pedido WHERE situacao_sintegra = 'B'") == kPedidos / kClienteBloqueadoCada,
                "the blocked customers' orders blocked");
        kavro::bench::medeLinhasDeBase(m_servidor, etapas);
        return etapas;
    }

private:
    // One "&Gerar" with every order ticked: a check screen of its own over a pending list read anew.
    Etapa etapa(const QString& nome) {
        kavro::platform::setDialogs(&m_dialogos);
        const kavro::bench::MarcaDoFalso antes(m_servidor);
        Etapa e;
        e.nome = nome;
        int linhas = 0, desmarcados = 0;
        e.medida = kavro::bench::mede([&] {
            kavro::platform::DataSet pedidos;
            pedidos.setSql(R"SQL(SELECT 1 AS SELECIONADO, CP.CONSULTA_SIT_CLIENTE_SEFAZ AS CONSULTA_SEFAZ,
       P.SEQUENCIAL_PEDIDO, C.CGC, C.UF, C.TIPO_PESSOA, P.CODIGO_EMPRESA, C.CODIGO_CLIENTE,
       RP.NOME_FANTASIA AS REPRESENTANTE
  FROM KAVRO_VEN.PEDIDO P
  JOIN KAVRO_FIN.CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE
  JOIN KAVRO_FIN.REPRESENTANTE RP ON RP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE
  JOIN KAVRO_VEN.CATEGORIA_PEDIDO CP ON CP.ID_CATEGORIA_PEDIDO = P.ID_CATEGORIA_PEDIDO
 ORDER BY P.SEQUENCIAL_PEDIDO)SQL");
            pedidos.open();
            TF_ConsultaClienteSefazMultiSelecao tela;
            tela.Q_Pedidos = &pedidos;
            for (int r = 0; r < pedidos.rowCount(); ++r) tela.linhasPedidos << r;
            tela.consultarDadosSefaz();
            linhas = tela.memPedidos->linhas().size();
            desmarcados = pedidos.rowsWhere("SELECIONADO", 0).size();
        });
        antes.registra(e);
        kavro::platform::setDialogs(nullptr);
        confere(m_dialogos.messages.isEmpty(), nome + ": " + m_dialogos.messages.join(" | "));
        confere(linhas == kPedidos, nome + ": a line per order");
        confere(desmarcados == kPedidos / kClienteBloqueadoCada, nome + ": the blocked orders unticked");
        return e;
    }

    static int contagem(const QString& deOnde) { return Query::scalar("SELECT count(*) FROM " + deOnde).toInt(); }

    kavro::bench::BancoDeBench m_banco;
    kavro::simulator::ServidorFalso m_servidor;
    kavro::bench::SilentDialogs m_dialogos;
};

void imprime(const std::vector<Etapa>& etapas) {
    const QString titulo = QString::asprintf(
        "Registry check of %d ticked orders of %d company customers (fake registry on the loopback)",
        kPedidos, kClientes);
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
