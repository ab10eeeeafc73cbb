// The import core driven as an importer drives it: the orders read ahead (all of them, none, or
// only some), the checks answered from them and from what the import placed, the writes held
// until the routes end and then written over all their rows, and the ends that follow.
#include "routing/import/ImportacaoFixture.h"
#include "routing/import/TextosImportacao.h"

#include "platform/DataSet.h"
#include "routing/screen/DesfazerRoteirizacao.h"

#include <libpq-fe.h>

#include <atomic>
#include <thread>

using namespace kavro::routing;
using namespace kavro::test::pathfind;
using kavro::test::importacao::ImportacaoTest;
using kavro::test::importacao::desfazImportacoes;

namespace {


// How the importer reads its orders ahead.
enum class Leitura { Todos, Nenhum, SoOPrimeiro };

const char* nomeNucleo(Leitura leitura) {
    switch (leitura) {
    case Leitura::Todos: return "every order read ahead";
    case Leitura::Nenhum: return "no order read ahead";
    case Leitura::SoOPrimeiro: return "only the first order read ahead";
    }
    return "";
}

constexpr Leitura kLeituras[] = {Leitura::Todos, Leitura::Nenhum, Leitura::SoOPrimeiro};

struct Rota {
    QString placa = "ABC 1D23";
    QVector<qint64> pedidos;
    std::optional<RotaMonitoramento> monitoramento = {};
};

class NucleoImportacaoTest : public ImportacaoTest {
protected:
    // Each accepted order at position n of the file (from 1) gets the coordinates "-n.5" and
    // "-4n.25", so the last one written to a place can be told apart.
    double importaRotas(const QVector<Rota>& rotas, Leitura leitura,
                        const std::function<void(ImportacaoRotas&)>& depois = {},
                        Roteirizador roteirizador = Roteirizador::Pathfind) {
        ImportacaoRotas importacao(contexto, roteirizador);
        return importacao.executa("nucleo.txt", "conteudo", [&] {
            QVector<qint64> todos;
            for (const Rota& r : rotas) todos += r.pedidos;
            if (leitura == Leitura::Todos) importacao.preparaPedidos(todos);
            if (leitura == Leitura::SoOPrimeiro) importacao.preparaPedidos(todos.mid(0, 1));
            int posicao = 0;
            for (const Rota& r : rotas) {
                const RomaneioRota romaneio = importacao.criaRomaneio(r.placa, 10, 0);
                romaneios << qint64(romaneio.sequencialRomaneio);
                int ordem = 0;
                for (qint64 pedido : r.pedidos) {
                    ++posicao;
                    if (!importacao.pedidoAceito(romaneio, pedido)) continue;
                    const qint64 local = importacao.vinculaPedido(romaneio, pedido, "P" + QString::number(pedido),
                                                                  ++ordem, r.monitoramento);
                    importacao.atualizaCoordenadas(local, 200, QString("-%1.5").arg(posicao),
                                                   QString("-%1.25").arg(4 * posicao));
                }
            }
            if (depois) depois(importacao);
        });
    }

    // "order|message" for each row of the list, in the order raised.
    QStringList linhasDaLista() const {
        QStringList linhas;
        for (const Inconsistencia& i : lista.linhas())
            linhas << QString("%1|%2").arg(qint64(i.sequencialPedido)).arg(i.descricao);
        return linhas;
    }

    static void criaFalha(const QString& condicao) {
        asOwner("CREATE OR REPLACE FUNCTION kavro_ven.falha_provocada() RETURNS trigger LANGUAGE plpgsql AS "
                "$$ BEGIN RAISE EXCEPTION 'falha provocada'; END $$");
        asOwner("CREATE TRIGGER falha " + condicao + " EXECUTE FUNCTION kavro_ven.falha_provocada()");
    }
    static void removeFalha(const QString& tabela) { asOwner("DROP TRIGGER IF EXISTS falha ON " + tabela); }

    QVector<qint64> romaneios;  // the load lists of the last import, in route order
};

TEST_F(NucleoImportacaoTest, CadaVerificacaoRespondeDoQueFoiLidoOuColocado) {
    struct Caso {
        const char* nome;
        QVector<Rota> rotas;
        qint64 pedido;        // the order that fails
        QString mensagem;     // its message; %1 is the first route's load list
    };
    const Caso casos[] = {
        {"another company's order", {{.pedidos = {9001, 9100}}}, 9100, "O pedido não é da empresa selecionada."},
        {"an unknown order", {{.pedidos = {9001, 99999}}}, 99999, "O pedido não é da empresa selecionada."},
        {"an order on an earlier load list", {{.pedidos = {9001, 9006}}}, 9006,
         "O pedido já está vinculado ao romaneio 555."},
        {"a cancelled order", {{.pedidos = {9001, 9004}}}, 9004, "O pedido está cancelado ou reprovado."},
        {"a refused order", {{.pedidos = {9001, 9005}}}, 9005, "O pedido está cancelado ou reprovado."},
        {"the same order on two routes", {{.pedidos = {9001}}, {.pedidos = {9002, 9001}}}, 9001,
         "O pedido já está vinculado ao romaneio %1."},
        {"the same order twice on a route", {{.pedidos = {9001, 9002, 9001}}}, 9001,
         "O pedido já está vinculado ao romaneio %1."},
    };
    for (Leitura leitura : kLeituras)
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(nomeNucleo(leitura)) + ": " + c.nome);
            dialogos.clear();
            romaneios.clear();
            EXPECT_EQ(importaRotas(c.rotas, leitura), 0);
            ASSERT_FALSE(romaneios.isEmpty());
            const QString mensagem = QString(c.mensagem).replace("%1", QString::number(romaneios.first()));
            EXPECT_EQ(linhasDaLista(), QStringList{QString("%1|%2").arg(c.pedido).arg(mensagem)});
            EXPECT_EQ(mensagens(), QStringList{QString::fromUtf8(kPedidosComInconsistencias)});
            EXPECT_EQ(restos(), 0);
            EXPECT_FALSE(kavro::platform::Session::inTransaction());
        }
}

TEST_F(NucleoImportacaoTest, VinculosGuardadosAteOFimSaoAsLinhasDeUmAUm) {
    asOwner("UPDATE kavro_ven.parametros SET atualizar_coordenadas_cliente = 1");
    asOwner("UPDATE kavro_ven.pedido SET sequencial_local_entrega = 60 WHERE sequencial_pedido = 9002");
    for (Leitura leitura : kLeituras) {
        SCOPED_TRACE(nomeNucleo(leitura));
        desfazImportacoes();
        asOwner("UPDATE kavro_ven.parametros SET atualizar_coordenadas_cliente = 1");
        romaneios.clear();
        const qint64 antes = scalar("SELECT nextval('kavro_ven.sq_retorno_roteirizador_pedido')").toLongLong();
        const double plano = importaRotas({{.pedidos = {9001, 9003}}, {.pedidos = {9002}}, {.pedidos = {}}}, leitura);
        ASSERT_GT(plano, 0) << linhasDaLista().join("\n").toStdString();
        ASSERT_EQ(romaneios.size(), 3);

        // Plan orders: ids from the sequence, one after another in the order the orders were accepted.
        EXPECT_EQ(coluna(QString("SELECT concat_ws('|', id_retorno_roteirizador_pedido - %1, id_retorno_roteirizador, "
                                 "codigo_empresa, placa, ordem_carregamento, sequencial_pedido) "
                                 "FROM kavro_ven.retorno_roteirizador_pedido ORDER BY id_retorno_roteirizador_pedido")
                             .arg(antes)),
                  (QStringList{QString("1|%1|1|P9001|1|9001").arg(plano), QString("2|%1|1|P9003|2|9003").arg(plano),
                               QString("3|%1|1|P9002|1|9002").arg(plano)}));
        // Orders on their load lists, with the database user and the server's time.
        EXPECT_EQ(coluna("SELECT concat_ws('|', sequencial_pedido, sequencial_romaneio, "
                         "usuario_inclusao_romaneio = session_user, data_inclusao_romaneio IS NOT NULL) "
                         "FROM kavro_ven.pedido WHERE sequencial_romaneio IS NOT NULL AND sequencial_pedido <> 9006 "
                         "ORDER BY 1"),
                  (QStringList{QString("9001|%1|t|t").arg(romaneios[0]), QString("9002|%1|t|t").arg(romaneios[1]),
                               QString("9003|%1|t|t").arg(romaneios[0])}));
        // Key lists: every load list; the orders of the last route (none).
        EXPECT_EQ(coluna("SELECT numero::bigint FROM kavro.clausula_in WHERE chave = 2 ORDER BY numero"),
                  (QStringList{QString::number(romaneios[0]), QString::number(romaneios[1]),
                               QString::number(romaneios[2])}));
        EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave = 3").toInt(), 0);
        // Place 60 gets the last of its two orders' coordinates (9002, third in the file); the
        // customer gets 9001's, its only order without a place.
        EXPECT_EQ(coluna("SELECT latitude || ' ' || longitude FROM kavro_fin.local_entrega WHERE sequencial_local_entrega = 60"),
                  QStringList{"-3.5 -12.25"});
        EXPECT_EQ(coluna("SELECT latitude || ' ' || longitude FROM kavro_fin.cliente WHERE codigo_cliente = 200"),
                  QStringList{"-1.5 -4.25"});
    }
    asOwner("UPDATE kavro_ven.pedido SET sequencial_local_entrega = NULL WHERE sequencial_pedido = 9002");
}

TEST_F(NucleoImportacaoTest, ListaDaRotaFicaComOsPedidosDaUltimaRota) {
    ASSERT_GT(importaRotas({{.pedidos = {9001}}, {.pedidos = {9002, 9003}}}, Leitura::Todos), 0);
    EXPECT_EQ(coluna("SELECT numero::bigint FROM kavro.clausula_in WHERE chave = 3 ORDER BY numero"),
              (QStringList{"9002", "9003"}));
}

TEST_F(NucleoImportacaoTest, ColunasDeMonitoramentoSoNosPedidosQueAsTem) {
    asOwner("UPDATE kavro_ven.pedido SET rota_monitoramento_id = 'VELHO', rota_monitoramento_codigo = 'V', "
            "rota_monitoramento_poi = 'V' WHERE sequencial_pedido IN (9001, 9002, 9003)");
    const double plano = importaRotas(
        {{.pedidos = {9001}, .monitoramento = RotaMonitoramento{"ID-1", "R\"1", "POI\\1"}},
         {.pedidos = {9002}},
         {.pedidos = {9003}, .monitoramento = RotaMonitoramento{"ID-1", "", "P3"}}},
        Leitura::Todos);
    EXPECT_GT(plano, 0);
    EXPECT_EQ(coluna("SELECT concat_ws('|', sequencial_pedido, rota_monitoramento_id, "
                     "coalesce(rota_monitoramento_codigo, 'nulo'), rota_monitoramento_poi) "
                     "FROM kavro_ven.pedido WHERE sequencial_pedido IN (9001, 9002, 9003) ORDER BY 1"),
              (QStringList{"9001|ID-1|R\"1|POI\\1", "9002|VELHO|V|V", "9003|ID-1|nulo|P3"}));
    asOwner("UPDATE kavro_ven.pedido SET rota_monitoramento_id = NULL, rota_monitoramento_codigo = NULL, "
            "rota_monitoramento_poi = NULL");
}

TEST_F(NucleoImportacaoTest, PedidosRoadnetRecebemOrdemDeCarregamentoEEntrega) {
    // A trigger keeps what the import set before the renumbering replaces it.
    asOwner("CREATE TABLE kavro_ven.ordens_vistas (pedido bigint, carregamento integer, entrega integer)");
    asOwner("GRANT SELECT, INSERT ON kavro_ven.ordens_vistas TO PUBLIC");
    asOwner("CREATE FUNCTION kavro_ven.guarda_ordens() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF NEW.sequencial_romaneio IS DISTINCT FROM OLD.sequencial_romaneio THEN "
            "INSERT INTO kavro_ven.ordens_vistas VALUES (NEW.sequencial_pedido, NEW.ordem_carregamento, NEW.ordem_entrega); "
            "END IF; RETURN NEW; END $$");
    asOwner("CREATE TRIGGER guarda_ordens BEFORE UPDATE ON kavro_ven.pedido FOR EACH ROW "
            "EXECUTE FUNCTION kavro_ven.guarda_ordens()");
    const double plano = importaRotas({{.pedidos = {9001, 9003, 9002}}}, Leitura::Todos, {}, Roteirizador::Roadnet);
    asOwner("DROP TRIGGER guarda_ordens ON kavro_ven.pedido");
    EXPECT_GT(plano, 0);
    EXPECT_EQ(coluna("SELECT concat_ws('|', pedido, carregamento, entrega) FROM kavro_ven.ordens_vistas ORDER BY 1"),
              (QStringList{"9001|1|1", "9002|3|3", "9003|2|2"}));
    asOwner("DROP TABLE kavro_ven.ordens_vistas");
    asOwner("DROP FUNCTION kavro_ven.guarda_ordens()");
}

// A held write the database refuses when it is finally written ends the import as an error
// with nothing left, whatever the routes counted.
TEST_F(NucleoImportacaoTest, GravacaoGuardadaRecusadaNoFimNaoDeixaNada) {
    struct Caso {
        const char* nome;
        QString tabela;
        QString gatilho;
        qint64 pedidoRuim;  // an order that also fails a check (0: none)
    };
    // The Nth plan-order row of the import is refused (N = 1, 2, 3).
    const auto enesimo = [](int n) {
        return QString("BEFORE INSERT ON kavro_ven.retorno_roteirizador_pedido FOR EACH ROW WHEN ("
                       "kavro_ven.planos_pedidos_gravados(NEW.id_retorno_roteirizador) = %1)")
            .arg(n - 1);
    };
    asOwner("CREATE FUNCTION kavro_ven.planos_pedidos_gravados(p_plano bigint) RETURNS bigint LANGUAGE sql AS "
            "$$ SELECT count(*) FROM kavro_ven.retorno_roteirizador_pedido WHERE id_retorno_roteirizador = p_plano $$");
    const Caso casos[] = {
        {"first plan order", "kavro_ven.retorno_roteirizador_pedido", enesimo(1), 0},
        {"second plan order", "kavro_ven.retorno_roteirizador_pedido", enesimo(2), 0},
        {"third plan order", "kavro_ven.retorno_roteirizador_pedido", enesimo(3), 0},
        {"third plan order, a cancelled order counted", "kavro_ven.retorno_roteirizador_pedido", enesimo(3), 9004},
        {"an order's link", "kavro_ven.pedido",
         "BEFORE UPDATE ON kavro_ven.pedido FOR EACH ROW WHEN (NEW.sequencial_pedido = 9002)", 0},
        {"a place's coordinates", "kavro_fin.local_entrega", "BEFORE UPDATE ON kavro_fin.local_entrega FOR EACH ROW", 0},
    };
    asOwner("UPDATE kavro_ven.parametros SET atualizar_coordenadas_cliente = 1");
    for (Leitura leitura : {Leitura::Todos, Leitura::Nenhum})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(nomeNucleo(leitura)) + ": " + c.nome);
            dialogos.clear();
            criaFalha(c.gatilho);
            QVector<qint64> segunda{9003, 9002};
            if (c.pedidoRuim) segunda << c.pedidoRuim;
            const double resultado = importaRotas({{.pedidos = {9001}}, {.pedidos = segunda}}, leitura);
            removeFalha(c.tabela);
            EXPECT_EQ(resultado, -1);
            ASSERT_EQ(mensagens().size(), 1);
            EXPECT_TRUE(mensagens()[0].startsWith(kErro + "ERROR:  falha provocada")) << mensagens()[0].toStdString();
            EXPECT_EQ(restos(), 0);
            // Cleared when the import starts; what it added is rolled back.
            EXPECT_EQ(scalar("SELECT count(*) FROM kavro.clausula_in WHERE chave IN (1, 2)").toInt(), 0);
            EXPECT_FALSE(kavro::platform::Session::inTransaction());
        }
    asOwner("DROP FUNCTION kavro_ven.planos_pedidos_gravados(bigint)");
}

// When the routes stop on an error, a held write made before it that the database refuses is
// the error reported, as it would have stopped the import first.
TEST_F(NucleoImportacaoTest, GravacaoGuardadaRecusadaAntesDeOutroErroEhAInformada) {
    struct Caso {
        const char* nome;
        bool falhaNoVinculo;
        QString mensagem;
    };
    const Caso casos[] = {
        {"a link refused, then an error", true, kErro + "ERROR:  falha provocada"},
        {"an error alone", false, kErro + "parada depois das rotas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogos.clear();
        if (c.falhaNoVinculo)
            criaFalha("BEFORE INSERT ON kavro_ven.retorno_roteirizador_pedido FOR EACH ROW WHEN (NEW.sequencial_pedido = 9001)");
        const double resultado = importaRotas({{.pedidos = {9001, 9002}}}, Leitura::Todos, [](ImportacaoRotas&) {
            throw kavro::AppError("parada depois das rotas");
        });
        removeFalha("kavro_ven.retorno_roteirizador_pedido");
        EXPECT_EQ(resultado, -1);
        ASSERT_EQ(mensagens().size(), 1);
        EXPECT_TRUE(mensagens()[0].startsWith(c.mensagem)) << mensagens()[0].toStdString();
        EXPECT_EQ(restos(), 0);
        EXPECT_FALSE(kavro::platform::Session::inTransaction());
    }
}

// The reading ahead locks the orders: an import that meets an order another one is placing
// waits for it, then lists the order on the other's new load list instead of moving it.
TEST_F(NucleoImportacaoTest, PedidoColocadoPorOutraImportacaoEsperaEEhListado) {
    for (Leitura leitura : {Leitura::Todos, Leitura::Nenhum}) {
        SCOPED_TRACE(nomeNucleo(leitura));
        desfazImportacoes();
        dialogos.clear();
        const QByteArray conexao = kavro::test::TestDatabase::instance().connectionString().toUtf8();
        PGconn* outra = PQconnectdb(conexao.constData());
        ASSERT_EQ(PQstatus(outra), CONNECTION_OK) << PQerrorMessage(outra);
        const auto executa = [outra](const char* sql) {
            PGresult* r = PQexec(outra, sql);
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
            const QString valor = PQntuples(r) > 0 ? QString::fromUtf8(PQgetvalue(r, 0, 0)) : QString();
            PQclear(r);
            if (!ok) throw std::runtime_error(PQerrorMessage(outra));
            return valor;
        };
        executa("BEGIN");
        executa("INSERT INTO kavro_ven.romaneio (sequencial_romaneio, codigo_empresa) VALUES (777, 1)");
        executa("UPDATE kavro_ven.pedido SET sequencial_romaneio = 777 WHERE sequencial_pedido = 9002");
        // The other import commits once this one waits for its order (or has ended without waiting).
        std::atomic<bool> terminou = false;
        std::string erroDaOutra;
        std::thread outraImportacao([&] {
            try {
                while (!terminou && executa("SELECT count(*) FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                                            "WHERE NOT l.granted AND a.datname = current_database()") == "0")
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                executa("COMMIT");
            } catch (const std::exception& e) {
                erroDaOutra = e.what();
            }
        });
        const double resultado = importaRotas({{.pedidos = {9001, 9002}}}, leitura);
        terminou = true;
        outraImportacao.join();
        PQfinish(outra);
        ASSERT_EQ(erroDaOutra, "");
        EXPECT_EQ(resultado, 0);
        EXPECT_EQ(linhasDaLista(), QStringList{"9002|O pedido já está vinculado ao romaneio 777."});
        EXPECT_EQ(scalar("SELECT sequencial_romaneio FROM kavro_ven.pedido WHERE sequencial_pedido = 9002").toInt(), 777);
    }
}

// Undoing a plan removes every load list its import made, also a route's that holds no order.
TEST_F(NucleoImportacaoTest, DesfazerOPlanoRemoveSeusRomaneiosVazios) {
    const double plano = importa({cabecalho("ABC 1D23", "01"), linhaPedido(9001, 1), cabecalho("ABC 1D23", "00")});
    ASSERT_GT(plano, 0);
    ASSERT_EQ(scalar("SELECT count(*) FROM kavro_ven.romaneio WHERE sequencial_romaneio <> 555").toInt(), 2);
    EXPECT_EQ(scalar(QString("SELECT count(*) FROM kavro_ven.romaneio WHERE id_retorno_roteirizador = %1").arg(plano))
                  .toInt(),
              2);

    kavro::platform::DataSet retornos;
    retornos.setSql("SELECT id_retorno_roteirizador FROM kavro_ven.retorno_roteirizador ORDER BY 1");
    retornos.open();
    dialogos.clear();
    dialogos.answerNext(kavro::platform::ButtonYes);
    desfazRotaImportada(retornos, 3, "Integração", [&] {
        retornos.close();
        retornos.open();
    });
    EXPECT_EQ(mensagens().last(), "Processo desfazer rota concluído.");
    EXPECT_EQ(restos(), 0);
}

}  // namespace
