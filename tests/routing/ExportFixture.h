#pragma once
// A small company with three pending orders for the export tests, written as the cluster's owner,
// and a pending list filled by the tests themselves.
#include "platform/DataSet.h"
#include "platform/Query.h"
#include "routing/export/ExportacaoPedidos.h"
#include "routing/export/ProgressoExportacao.h"
#include "support/DatabaseTest.h"
#include "support/Files.h"
#include "support/TestDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace kavro::test::exportacao {

// Company 1 (its parameters' layout and folder are set by each test), states, a representative,
// a registration type, two customers (200 at its own address, 201 delivered at place 60), four
// products (P40 inactive) and three orders:
//   9001 customer 200, delivery 2024-05-20: P10 4 units × 2.5 kg at 50.00/kg, P20 10 units × 0.8 kg at 12.50
//   9002 customer 200, delivery 2024-05-20: P10 2 units × 2.5 kg at 50.00/kg
//   9003 customer 201 at place 60, no delivery date (issued 2024-05-15): P30 7.5 kg at 20.00, a
//        product without net weight (volume divisor 0)
// Vehicles 31 (active, 15000 kg, 45.5 m3), 32 (inactive) and 33 (active, too big for the file).
inline void criaCadastros() {
    const QString usuario = TestDatabase::instance().env().user;
    owner(QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1)").arg(usuario));
    owner(R"(
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico Exporta');
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro)
  VALUES (1, 1, 'L', 'E');
INSERT INTO kavro_mat.estado (uf, nome) VALUES ('SP', 'São Paulo'), ('PR', 'Paraná');
INSERT INTO kavro_fin.representante (codigo_representante, razao_social, nome_fantasia)
  VALUES (7, 'REPRESENTAÇÃO SUL LTDA', 'Sul');
INSERT INTO kavro_ven.categoria_pedido (id_categoria_pedido, consulta_sit_cliente_sefaz) VALUES (1, NULL);
INSERT INTO kavro_fin.tipo_cadastro (id_tipo_cadastro, codigo) VALUES (3, 'VAREJO1');
INSERT INTO kavro_ven.entidade (id_entidade, cpf_cnpj, tipo_entidade, telefone)
  VALUES (1, '11.222.333/0001-81', 'J', '(11) 3456-7890');
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, situacao, endereco,
                               numero, bairro, cidade, uf, cep, latitude, longitude, id_entidade, id_tipo_cadastro)
  VALUES (200, 'Açougue São João Ltda', 'Açougue SJ', '11.222.333/0001-81', 'J', 'A', 'Rua da Consolação', '1500',
          'Consolação', 'São Paulo', 'SP', '01304-001', '-23.5505199', '-46.6333094', 1, 3),
         (201, 'Mercado Estrela', 'Estrela', '123.456.789-09', 'F', 'I', 'Rua Qualquer', '1', 'Centro',
          'Curitiba', 'PR', '80000-000', NULL, NULL, NULL, NULL);
INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade, uf, cep)
  VALUES (60, 201, 'Avenida das Nações', '12-B', 'Jardim Botânico', 'Curitiba', 'PR', '80210-170');
INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, situacao, sequencial_linha,
                               quantidade_caixa, peso_bruto, peso_liquido, codigo_unidade_peso, codigo_unidade_medida)
  VALUES (10, 'P10', 'Picanha Bovina Resfriada kg', 0, 4, 12, 2.6, 2.5, 'KG', 'KG'),
         (20, 'P20', 'Linguiça Toscana Pacote 1kg', 0, 5, 120, 0.85, 0.8, NULL, 'UN'),
         (30, 'P30', 'Miúdos Congelados', 0, 6, 0.5, NULL, 0, NULL, 'KG'),
         (40, 'P40', 'Produto Inativo', 1, 7, 1, 1, 1, NULL, 'UN');
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              data_entrega, codigo_cliente, sequencial_local_entrega, codigo_representante,
                              id_categoria_pedido)
  VALUES (9001, 1, 501, 1, 'L', '2024-05-15', '2024-05-20', 200, NULL, 7, 1),
         (9002, 1, 502, 1, 'L', '2024-05-15', '2024-05-20', 200, NULL, 7, 1),
         (9003, 1, 503, 1, 'L', '2024-05-15', NULL, 201, 60, 7, 1);
INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, expedido,
                                   tipo_unidade_medida, quantidade, valor_unitario)
  VALUES (1, 9001, 10, 0, 'U', 4, 50),
         (2, 9001, 20, 0, 'U', 10, 12.5),
         (3, 9002, 10, 0, 'U', 2, 50),
         (4, 9003, 30, 0, 'P', 7.5, 20),
         (5, 9003, 40, 0, 'U', 1, 3);
INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, capacidade_carga, capacidade_m3)
  VALUES (31, 'A', 'ABC 1D23', 15000, 45.5), (32, 'I', 'XYZ9Z99', 1000, 10), (33, 'A', 'BIG0001', 123456789.5, 1);
)");
}

// The question "&Gerar" asks before writing the planner's files.
inline const QString kConfirmacaoGeracao =
    "Confirma a geração dos Arquivos de Roteirização de Remessa para os pedidos selecionados?";

// The server's clock set to 2026-12-14 12:00:00, the day the expected export files carry.
inline void relogioDasExportacoes() {
    owner("SELECT kavro.define_deslocamento_relogio(timestamp '2026-12-14 12:00:00' - localtimestamp)");
}

inline void apagaIntegracao() {
    owner("DELETE FROM kavro_ven.pedido_integracao; DELETE FROM kavro_ven.cliente_integracao;");
}

inline void defineLayout(int layout, const QString& pasta) {
    owner(QString("UPDATE kavro_ven.parametros SET layout_exportacao_dados = %1, caminho_gravacao_arquivo_exp = %2")
              .arg(layout)
              .arg(pasta.isNull() ? QString("NULL") : "'" + QString(pasta).replace("'", "''") + "'"));
}

// One row of the pending list as the tests fill it.
struct LinhaPendente {
    qint64 pedido;
    int selecionado = 1;
    qint64 cliente = 200;
    QString razaoSocial = "Açougue São João Ltda";
    QString endereco = "Rua da Consolação, 1500";
    QString cidade = "São Paulo";
    QString estado = "São Paulo";
    QString cep = "01304001";
    QString telefone = "1134567890";
    QString totalPeso = "18";
    QString totalQtde = "14";
    QString situacao = "L";
};

inline QString literal(const QString& texto) { return "'" + QString(texto).replace("'", "''") + "'"; }

// The pending list (`Q_Pedidos`) with the given rows, in that order, as a select of literals.
inline void abrePendentes(platform::DataSet& pendentes, const QList<LinhaPendente>& linhas) {
    QStringList selects;
    for (const LinhaPendente& l : linhas)
        selects << QString("SELECT %1 AS SELECIONADO, %2::bigint AS SEQUENCIAL_PEDIDO, %3::text AS SITUACAO, "
                           "NULL::text AS PEDIDO_INATIVO, %4::bigint AS CODIGO_CLIENTE, %5::text AS RAZAO_SOCIAL, "
                           "'Fantasia'::text AS NOME_FANTAZIA, %6::text AS ENDERECO, '1500'::text AS NUMERO, "
                           "'Centro'::text AS BAIRRO, %7::text AS CIDADE, 'SP'::text AS UF, %8::text AS ESTADO, "
                           "%9::text AS CEP, %10::text AS TELEFONE, %10::text AS FAX, "
                           "TIMESTAMP '2024-05-20 00:00:00' AS DATA_ENTREGA, %11::numeric AS TOTAL_PESO, "
                           "%12::numeric AS TOTAL_QTDE, 625::numeric AS VALOR_TOTAL, 20::numeric AS TEMPO_SERVICO, "
                           "7::bigint AS SEQUENCIAL_REGIAO_VENDA, 'Capital'::text AS NOME")
                       .arg(l.selecionado)
                       .arg(l.pedido)
                       .arg(literal(l.situacao))
                       .arg(l.cliente)
                       .arg(literal(l.razaoSocial), literal(l.endereco), literal(l.cidade), literal(l.estado),
                            literal(l.cep), literal(l.telefone))
                       .arg(l.totalPeso.isEmpty() ? "NULL" : l.totalPeso, l.totalQtde);
    pendentes.setSql(selects.join(" UNION ALL "));
    pendentes.open();
}

// The company's parameters row (`Q_Parametros`).
inline void abreParametros(platform::DataSet& parametros) {
    parametros.setSql("SELECT * FROM kavro_ven.parametros WHERE codigo_empresa = :CODIGO_EMPRESA");
    parametros.setParam("CODIGO_EMPRESA", 1);
    parametros.open();
}

// A progress panel that remembers what it was told.
class ProgressoGravado : public routing::ProgressoExportacao {
public:
    void inicia(int maximo, const QString& texto) override { eventos << QString("inicia %1 %2").arg(maximo).arg(texto); }
    void legenda(const QString& texto) override { eventos << "legenda " + texto; }
    void avanca(int posicao) override { eventos << QString("avanca %1").arg(posicao); }
    void oculta() override { eventos << "oculta"; }
    QStringList eventos;
};

// A test of an export run of company 1 over the pending list the test fills, with a folder of
// its own.
class ExportacaoTest : public DatabaseTest {
protected:
    // Nothing recorded as sent; layout `layout` writing to `pastaExportacao`; the parameters row
    // read and the run's context set.
    void preparaExportacao(int layout, const QString& pastaExportacao) {
        apagaIntegracao();
        defineLayout(layout, pastaExportacao);
        abreParametros(parametros);
        contexto.pedidos = &pendentes;
        contexto.parametros = &parametros;
        contexto.codigoEmpresa = 1;
        contexto.progresso = &progresso;
    }
    // How many orders are recorded as sent.
    static int integrados() { return scalar("SELECT count(*) FROM kavro_ven.pedido_integracao").toInt(); }

    QTemporaryDir pasta;
    platform::DataSet pendentes, parametros;
    ProgressoGravado progresso;
    routing::ContextoExportacao contexto;
};

// The file's lines, each with its CR LF.
inline QList<QByteArray> linhasComFim(const QByteArray& bytes) {
    QList<QByteArray> linhas;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        qsizetype fim = bytes.indexOf("\r\n", inicio);
        if (fim < 0) {
            linhas << bytes.mid(inicio);
            break;
        }
        linhas << bytes.mid(inicio, fim + 2 - inicio);
        inicio = fim + 2;
    }
    return linhas;
}

}  // namespace kavro::test::exportacao
