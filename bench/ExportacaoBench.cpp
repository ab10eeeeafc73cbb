// Times the pending-list search and the generic-planner, Pathfind and Visilog (two .xls
// workbooks) exports of every pending order, for 1,000 and 10,000 orders of 5 items each, each size in a database of its own cloned
// from the schema template. Prints seconds and memory per stage and the 10,000/1,000 ratios.
// As the floor of the Pathfind export it also times a bare COPY (query) TO a file of the rows
// the export reads (its four queries, on the same session and key list), and prints the
// export/COPY ratio.
//
// Needs the private cluster's environment (eval "$(scripts/db env)"); scripts/bench builds and runs it.
#include "BenchSupport.h"
#include "platform/DataSet.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"
#include "platform/Session.h"
#include "routing/screen/ConsultasPedidos.h"
#include "routing/export/ConsultasRemessaPathfind.h"
#include "routing/export/ExportacaoPedidos.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <libpq-fe.h>
#include <unistd.h>

namespace {

using kavro::bench::confere;
using kavro::bench::Medida;
using kavro::bench::run;
using kavro::platform::DataSet;

// One company with 500 customers, 20 products and `pedidos` pending orders of 5 items each.
void semeia(QSqlDatabase owner, int pedidos, const QString& usuario) {
    run(owner, QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1)").arg(usuario));
    run(owner, R"(
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico Bench');
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro)
  VALUES (1, 1, 'L', 'E');
INSERT INTO kavro_mat.estado (uf, nome) VALUES ('SP', 'São Paulo');
INSERT INTO kavro_fin.representante (codigo_representante, razao_social, nome_fantasia) VALUES (1, 'REPRESENTAÇÃO BENCH', 'Bench');
INSERT INTO kavro_ven.categoria_pedido (id_categoria_pedido, consulta_sit_cliente_sefaz) VALUES (1, 0);
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, nome_fantazia, cgc, tipo_pessoa, situacao, endereco, numero,
                               bairro, cidade, uf, cep)
  SELECT c, 'Cliente Açougue ' || c, 'Fantasia ' || c, lpad(c::text, 14, '0'), 'J', 'A', 'Rua da Consolação', c::text,
         'Centro', 'São Paulo', 'SP', '01304-001'
    FROM generate_series(1, 500) c;
INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, situacao, sequencial_linha, quantidade_caixa,
                               peso_bruto, peso_liquido, codigo_unidade_peso, codigo_unidade_medida)
  SELECT p, 'P' || lpad(p::text, 4, '0'), 'Produto ' || p, 0, 1, 12, 1.1, 1.0, CASE WHEN p % 2 = 0 THEN 'KG' END, 'UN'
    FROM generate_series(1, 20) p;
)");
    // Both %1 markers take the order count, while "% 500" and "% 20" stay SQL modulo because a
    // space follows the percent sign. Item keys are n * 10 + i, unique because i stops at 5: order
    // 7 gets 71 to 75. Its products are 9 to 13, so no order repeats a product. Customers wrap
    // around, order 500 going to customer 1. ANALYZE gives the query planner statistics on the
    // freshly loaded rows.
    run(owner, QString(R"(
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, fechado, situacao, data_emissao,
                              data_entrega, codigo_cliente, codigo_representante, id_categoria_pedido)
  SELECT 100000 + n, 1, n, 1, 'L', date_trunc('day', kavro.sysdate()) - interval '2 days',
         date_trunc('day', kavro.sysdate()) + interval '1 day', 1 + n % 500, 1, 1
    FROM generate_series(1, %1) n;
INSERT INTO kavro_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, expedido,
                                   tipo_unidade_medida, quantidade, valor_unitario)
  SELECT n * 10 + i, 100000 + n, 1 + (n + i) % 20, 0, CASE WHEN i % 2 = 0 THEN 'U' ELSE 'P' END, 2 + i, 9.9
    FROM generate_series(1, %1) n, generate_series(1, 5) i;
ANALYZE;
)").arg(pedidos));
}

// One data size from seeding to the last check. The stages share the pending list and the
// database, so each builds on the state the one before it left.
class Rodada {
public:
    Rodada(int pedidos, const QString& pasta)
        : m_pedidos(pedidos), m_pasta(pasta), m_banco("bench_exportacao", pedidos), m_owner(m_banco.owner()),
          m_app(m_banco.app()) {
        semeia(m_owner, pedidos, kavro::bench::env("KAVRO_PGUSER"));
    }
    // The list is closed here, while the session it reads through is still open; m_banco closes
    // that session later, when the members are destroyed.
    ~Rodada() { m_pendentes.close(); }

    // Runs the stages in a fixed order and checks each export's effect outside its timing. The
    // number that starts each key keeps the sorted map in the order of execution.
    std::map<QString, Medida> mede() {
        std::map<QString, Medida> etapas;
        etapas["1 lista pendentes"] = kavro::bench::mede([&] { abreLista(); });
        confere(m_pendentes.rowCount() == m_pedidos, "the pending list holds every seeded order");
        etapas["2 exportacao generica"] = kavro::bench::mede([&] { exporta(1); });
        confere(arquivosCom("PED") == 1 && contagem("pedido_integracao") == m_pedidos, "generic export written and recorded");
        // Clears the orders recorded by the generic export, so the count checked after the next
        // one can come only from that export. The list is then searched again to start from the
        // same state.
        run(m_owner, "DELETE FROM kavro_ven.pedido_integracao");
        abreLista();
        etapas["3 exportacao pathfind"] = kavro::bench::mede([&] { exporta(3); });
        confere(arquivosCom("REMESSA_PEDIDO") == 1 && contagem("pedido_integracao") == m_pedidos,
                "Pathfind export written and recorded");
        // Key list 1 still holds the exported orders: the same rows, read by COPY alone.
        etapas["4 copy consultas pathfind"] = kavro::bench::mede([&] { copiaConsultasPathfind(); });
        // The two Visilog workbooks: every order, and every customer (none sent before).
        run(m_owner, "DELETE FROM kavro_ven.pedido_integracao; DELETE FROM kavro_ven.cliente_integracao");
        abreLista();
        etapas["5 exportacao visilog"] = kavro::bench::mede([&] { exporta(2); });
        // The customer count is a fixed 500 because even the smallest size, 1,000 orders, spreads
        // over all 500 customers, two orders each.
        confere(QDir(m_pasta).entryList({"*.xls"}, QDir::Files).size() == 2 && contagem("pedido_integracao") == m_pedidos &&
                    contagem("cliente_integracao") == 500,
                "Visilog workbooks written and orders and customers recorded");
        return etapas;
    }

private:
    // Also serves as the refresh callback that exporta hands to the export, so a search made from
    // there counts in that export's time. Both seeded dates, two days ago and tomorrow, fall
    // inside the window set here, which runs from 30 days back to tomorrow.
    void abreLista() {
        m_pendentes.close();
        m_pendentes.setSql(kavro::routing::sqlPedidosPendentes());
        m_pendentes.setParam("CODIGO_EMPRESA", 1);
        const QDate hoje = QDate::currentDate();
        m_pendentes.setParam("DATA_INICIAL", hoje.addDays(-30));
        m_pendentes.setParam("DATA_FINAL", hoje.addDays(1));
        m_pendentes.setParam("ID_JANELA_ENTREGA", 0);
        m_pendentes.open();
    }

    // "&Gerar" on every order of the list, as the screen runs it (the list searched again after recording).
    void exporta(int layout) {
        // The layout and the target folder reach the export through the company's parameter row,
        // so this update has to come before parametros is opened below.
        run(m_owner, QString("UPDATE kavro_ven.parametros SET layout_exportacao_dados = %1, caminho_gravacao_arquivo_exp = '%2'")
                         .arg(layout)
                         .arg(m_pasta));
        DataSet parametros;
        parametros.setSql(kavro::routing::sqlParametros());
        parametros.setParam("CODIGO_EMPRESA", 1);
        parametros.open();
        // Every row is ticked on each call, because the list has been read anew since any earlier
        // export.
        for (int r = 0; r < m_pendentes.rowCount(); ++r) m_pendentes.setValue(r, "SELECIONADO", 1);
        kavro::routing::ContextoExportacao contexto;
        contexto.pedidos = &m_pendentes;
        contexto.parametros = &parametros;
        contexto.codigoEmpresa = 1;
        contexto.atualizaListas = [this] { abreLista(); };
        kavro::bench::SilentDialogs dialogs;
        kavro::platform::setDialogs(&dialogs);
        const bool gerado = kavro::routing::geraArquivosRemessa(contexto);
        // The dialogs object is local, so the global pointer is cleared before it goes out of
        // scope. Its messages stay readable for the failure text below.
        kavro::platform::setDialogs(nullptr);
        confere(gerado, ("export of layout " + QString::number(layout) + ": " + dialogs.messages.join(" | ")).toStdString().c_str());
    }

    // The Pathfind export's four queries, each written by the server straight to a file.
    void copiaConsultasPathfind() {
        // The driver's handle is a variant that stores the PGconn pointer itself, so constData
        // gives the address of that pointer and one dereference is needed. This is the connection
        // Qt already uses, still owned by Qt, so it must not be closed here.
        PGconn* conn = *static_cast<PGconn* const*>(m_app.driver()->handle().constData());
        const QString arquivo = QDir(m_pasta).filePath("copia.txt");
        FILE* saida = std::fopen(QFile::encodeName(arquivo).constData(), "wb");
        confere(saida != nullptr, "COPY target file");
        for (const QString& sql : {kavro::routing::sqlRemessaCliente(), kavro::routing::sqlRemessaProduto(),
                                   kavro::routing::sqlRemessaPedido(), kavro::routing::sqlRemessaItensPedido()}) {
            // COPY takes no bound parameters, so the company code is written into the text. The
            // replacement changes its string in place, hence the copy of the const sql.
            const QByteArray copia = ("COPY (" + QString(sql).replace(":CODIGO_EMPRESA", "1") + ") TO STDOUT").toUtf8();
            PGresult* inicio = PQexec(conn, copia.constData());
            confere(PQresultStatus(inicio) == PGRES_COPY_OUT, PQerrorMessage(conn));
            PQclear(inicio);
            char* linha = nullptr;
            int tamanho = 0;
            // With the last argument 0 the call blocks until a row arrives. It returns the row's
            // length, -1 at the end and -2 on an error; both negatives leave the loop, and the
            // results read next tell them apart. Each row's buffer is allocated by libpq and must
            // be freed with PQfreemem.
            while ((tamanho = PQgetCopyData(conn, &linha, 0)) > 0) {
                std::fwrite(linha, 1, size_t(tamanho), saida);
                PQfreemem(linha);
            }
            // Results must be read until null before the connection accepts another command, here
            // the COPY of the next query.
            while (PGresult* fim = PQgetResult(conn)) {
                confere(PQresultStatus(fim) == PGRES_COMMAND_OK, PQerrorMessage(conn));
                PQclear(fim);
            }
        }
        std::fclose(saida);
        QFile::remove(arquivo);
    }

    // The pattern is matched from the start of the name, so "PED*" does not count a file whose
    // name begins with REMESSA_PEDIDO, and both exports can share the folder.
    int arquivosCom(const QString& prefixo) const {
        return QDir(m_pasta).entryList({prefixo + "*"}, QDir::Files).size();
    }
    int contagem(const QString& tabela) const {
        return kavro::platform::Query::scalar("SELECT count(*) FROM kavro_ven." + tabela).toInt();
    }
    int m_pedidos;
    QString m_pasta;
    // The order of declaration matters: m_owner and m_app are taken from m_banco, so it is built
    // first and destroyed after them, which puts the drop of the database last.
    kavro::bench::BancoDeBench m_banco;
    QSqlDatabase m_owner, m_app;
    DataSet m_pendentes;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        std::map<int, std::map<QString, Medida>> resultados;
        for (int pedidos : {1000, 10000}) {
            // A new folder for each size keeps the file counts exact, as the files of the previous
            // size are gone with theirs.
            QTemporaryDir pasta;
            std::map<QString, Medida> etapas;
            {
                // The inner block destroys the round before anything is printed, so its database
                // is dropped before the next size begins and while the export folder still exists.
                Rodada rodada(pedidos, pasta.path());
                etapas = rodada.mede();
            }
            resultados[pedidos] = etapas;
            kavro::bench::imprimeTamanho(QString("%1 pending orders, 5 items each").arg(pedidos), etapas);
            // The keys must match those set in mede letter for letter, since operator[] would
            // quietly add an empty measure for an unknown one. An export of 1.2 s against a COPY
            // of 0.3 s prints 4.00.
            std::printf("  Pathfind export / COPY of its rows: %.2f\n",
                        etapas["3 exportacao pathfind"].segundos / etapas["4 copy consultas pathfind"].segundos);
        }
        kavro::bench::imprimeRazoes(resultados);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
