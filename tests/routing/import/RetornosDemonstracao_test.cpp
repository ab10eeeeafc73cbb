// The demo's planner returns and imported plans, on a database loaded with the demo data: the
// hand-written returns that the run command hands to the user import as a user would expect
// (the clean ones succeed, the others end with their list or their error), and the files stored
// with the demo's plans read back as the load lists the demo gives those plans. The files are
// written by hand from the planners' layouts; what is checked here is that the demo data, the
// files and the importers agree.
#include "platform/Query.h"
#include "routing/import/CrossDocking.h"
#include "routing/import/ImportacaoPathfind.h"
#include "routing/import/ImportacaoRoadnet.h"
#include "support/QStringPrinter.h"
#include "routing/import/RetornoPathfind.h"
#include "routing/import/RetornoRoadnet.h"
#include "support/DatabaseTest.h"
#include "support/ScriptedDialogs.h"

#include <QFile>

using namespace kavro::routing;
using kavro::platform::Query;
using kavro::test::DatabaseTest;
using kavro::test::ScriptedDialogs;
using kavro::test::TestDatabase;

namespace {

QString arquivoDemo(const QString& nome) { return QString(KAVRO_SOURCE_DIR) + "/db/demo/" + nome; }

QByteArray conteudo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) throw std::runtime_error("cannot read " + caminho.toStdString());
    return arquivo.readAll();
}

// One inconsistency as the list shows it: order, plate, message.
QStringList linhas(const ListaInconsistencias& lista) {
    QStringList resultado;
    for (const Inconsistencia& linha : lista.linhas())
        resultado << QString("%1 | %2 | %3").arg(qint64(linha.sequencialPedido)).arg(linha.placa, linha.descricao);
    return resultado;
}

class RetornosDemonstracaoTest : public DatabaseTest {
protected:
    // The demo is loaded once: each test imports orders no other test imports, so they do not
    // depend on their order.
    static void SetUpTestSuite() {
        static bool carregado = false;
        if (!carregado) TestDatabase::instance().ownerExec(QString::fromUtf8(conteudo(arquivoDemo("10_demo.sql"))));
        carregado = true;
    }

    // What "&Processar Retorno" hands an importer for the company: its parameters' default freight
    // mode and toll expense type.
    ContextoImportacao contextoDaEmpresa(int empresa) {
        Query parametros("SELECT frete_padrao, id_tipo_despesa_pedagio FROM kavro_ven.parametros "
                         "WHERE codigo_empresa = :empresa");
        parametros.bind("empresa", empresa).exec();
        if (!parametros.next()) throw std::runtime_error("company without parameters");
        ContextoImportacao contexto;
        contexto.codigoEmpresa = empresa;
        contexto.fretePadrao = parametros.value("frete_padrao");
        contexto.idTipoDespesaPedagio = parametros.value("id_tipo_despesa_pedagio").toDouble();
        contexto.inconsistencias = &lista;
        return contexto;
    }

    static int planos() { return scalar("SELECT count(*) FROM kavro_ven.retorno_roteirizador").toInt(); }
    static int romaneios() { return scalar("SELECT count(*) FROM kavro_ven.romaneio").toInt(); }

    // The plan's load lists in number order, each as
    // "vehicle plate | distance | toll | drawing | order:loading order, ...", the orders in the
    // loading order the plan gave them.
    static QStringList romaneiosDoPlano(double plano) {
        Query consulta(
            "SELECT e.numero_placa, ro.km_final, ro.valor_pedagio, COALESCE(ro.polyline_roteirizador, '') AS desenho, "
            "       string_agg(p.sequencial_pedido || ':' || r.ordem_carregamento, ',' "
            "                  ORDER BY r.ordem_carregamento, p.sequencial_pedido) AS pedidos "
            "  FROM kavro_ven.retorno_roteirizador_pedido r "
            "  JOIN kavro_ven.pedido p ON p.sequencial_pedido = r.sequencial_pedido "
            "  JOIN kavro_ven.romaneio ro ON ro.sequencial_romaneio = p.sequencial_romaneio "
            "  LEFT JOIN kavro_fro.equipamento e ON e.codigo_equipamento = ro.codigo_veiculo "
            " WHERE r.id_retorno_roteirizador = :plano "
            " GROUP BY ro.sequencial_romaneio, e.numero_placa "
            " ORDER BY ro.sequencial_romaneio");
        consulta.bind("plano", plano).exec();
        QStringList resultado;
        while (consulta.next())
            resultado << QString("%1 | %2 | %3 | %4 | %5")
                             .arg(consulta.value("numero_placa").toString())
                             .arg(consulta.value("km_final").toDouble())
                             .arg(consulta.value("valor_pedagio").toDouble())
                             .arg(consulta.value("desenho").toString(), consulta.value("pedidos").toString());
        return resultado;
    }

    ScriptedDialogs dialogos;
    ListaInconsistencias lista;
};

TEST_F(RetornosDemonstracaoTest, PathfindExemploImportaTresRotasComPedagiosECoordenadas) {
    ImportacaoPathfind importacao(contextoDaEmpresa(3));
    const double plano = importacao.processaRetorno(arquivoDemo("retorno_pathfind_exemplo.txt"));

    EXPECT_EQ(dialogos.messageTexts(), QStringList{"Arquivo importado com sucesso!"});
    EXPECT_EQ(linhas(lista), QStringList{});
    ASSERT_GT(plano, 0);
    EXPECT_EQ(scalar("SELECT nome_arquivo FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = :id",
                     {{"id", plano}})
                  .toString(),
              "retorno_pathfind_exemplo.txt");
    // The company's own vehicle, found with the plate written with a hyphen, and two others.
    EXPECT_EQ(romaneiosDoPlano(plano),
              (QStringList{"IXP-2G64 | 38.6 | 0 | ~z_qDv{jwHiHM}Fm[qZdeAxk@ih@ | 3001:1,3003:2,3002:3",
                           "BRA2E19 | 131.7 | 19.4 | ~z_qDv{jwHz`b@geNzy`Aj}Fl|{@dqJl~DrgD | 3004:1,3005:2",
                           "RVT4C27 | 598.3 | 52.6 | ~z_qDv{jwH~wcBg`}Dw}iFgiuGgvkDozk@sz{Fls~@ | 3006:1,3007:2"}));

    // The two tolls booked for the vehicles' owners, on the company's trip category, with the
    // company's own supplier, approved; the route without toll books nothing.
    Query despesas(
        "SELECT string_agg(concat_ws('/', l.codigo_equipamento, l.codigo_proprietario, l.id_categoria_viagem, "
        "       l.quantidade_entrega, l.km_final, i.sequencial_tipo_despesa, i.id_grupo_despesa, i.valor_despesa, "
        "       i.codigo_fornecedor, i.situacao_aprovacao, i.origem), ',' ORDER BY l.sequencial_romaneio) "
        "  FROM kavro_fro.lancamento_despesa l "
        "  JOIN kavro_fro.item_lancamento_despesa i ON i.sequencial_controle = l.sequencial_controle "
        " WHERE l.sequencial_romaneio IN (SELECT p.sequencial_romaneio FROM kavro_ven.pedido p "
        "        JOIN kavro_ven.retorno_roteirizador_pedido r ON r.sequencial_pedido = p.sequencial_pedido "
        "       WHERE r.id_retorno_roteirizador = :plano)");
    despesas.bind("plano", plano).exec();
    ASSERT_TRUE(despesas.next());
    EXPECT_EQ(despesas.value(0).toString(), "1/1/1/2/131.7/7/2/19.4/31/A/A,2/2/1/2/598.3/7/2/52.6/31/A/A");

    // The company updates its customers' coordinates from the planner.
    EXPECT_EQ(scalar("SELECT string_agg(codigo_cliente || ' ' || latitude || ' ' || longitude, ',' "
                     "ORDER BY codigo_cliente) FROM kavro_fin.cliente WHERE codigo_cliente BETWEEN 117 AND 123")
                  .toString(),
              "117 -29.166512 -51.178925,118 -29.160833 -51.185610,119 -29.165240 -51.174380,"
              "120 -29.996510 -51.201130,121 -30.027140 -51.228110,122 -27.596640 -48.551320,"
              "123 -26.301980 -48.877150");
}

TEST_F(RetornosDemonstracaoTest, PathfindComInconsistenciasTerminaComALista) {
    const int planosAntes = planos(), romaneiosAntes = romaneios();
    ImportacaoPathfind importacao(contextoDaEmpresa(3));
    const double resultado = importacao.processaRetorno(arquivoDemo("retorno_pathfind_com_inconsistencias.txt"));

    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(dialogos.messageTexts(), QStringList{QString::fromUtf8(kPedidosComInconsistencias)});
    EXPECT_EQ(linhas(lista),
              (QStringList{"2003 | IXP-2G64 | O pedido não é da empresa selecionada.",
                           "3013 | IXP-2G64 | O pedido está cancelado ou reprovado.",
                           "3008 | IXP-2G64 | O pedido já está vinculado ao romaneio 1.",
                           "0 | XPT4E77 | Veículo não cadastrado."}));
    // Nothing of it remains: the orders that passed the checks are not placed either.
    EXPECT_EQ(planos(), planosAntes);
    EXPECT_EQ(romaneios(), romaneiosAntes);
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_ven.pedido WHERE sequencial_pedido IN (3011, 3012) "
                     "AND sequencial_romaneio IS NOT NULL")
                  .toInt(),
              0);
    EXPECT_EQ(scalar("SELECT sequencial_romaneio FROM kavro_ven.pedido WHERE sequencial_pedido = 3008").toInt(), 1);
}

TEST_F(RetornosDemonstracaoTest, RoadnetExemploImportaDuasRotas) {
    ImportacaoRoadnet importacao(contextoDaEmpresa(5));
    const double plano = importacao.processaRetorno(arquivoDemo("retorno_roadnet_exemplo.txt"));

    EXPECT_EQ(dialogos.messageTexts(), QStringList{"Arquivo importado com sucesso!"});
    EXPECT_EQ(linhas(lista), QStringList{});
    ASSERT_GT(plano, 0);
    // The second vehicle is found although the file writes its plate with a hyphen.
    EXPECT_EQ(romaneiosDoPlano(plano), (QStringList{"AYR9F14 | 62.4 | 0 |  | 5001:1,5005:2,5002:3",
                                                    "MMX5B02 | 388.9 | 0 |  | 5003:1,5006:2,5004:3"}));
    EXPECT_EQ(scalar("SELECT string_agg(sequencial_pedido || ':' || ordem_carregamento || '/' || ordem_entrega, ',' "
                     "ORDER BY sequencial_pedido) FROM kavro_ven.pedido WHERE sequencial_pedido BETWEEN 5001 AND 5006")
                  .toString(),
              "5001:1/1,5002:3/3,5003:1/1,5004:3/3,5005:2/2,5006:2/2");
}

TEST_F(RetornosDemonstracaoTest, RoadnetComDataInvalidaTerminaComErroSemGravarNada) {
    const int planosAntes = planos(), romaneiosAntes = romaneios();
    ImportacaoRoadnet importacao(contextoDaEmpresa(5));
    const double resultado = importacao.processaRetorno(arquivoDemo("retorno_roadnet_data_invalida.txt"));

    EXPECT_EQ(resultado, -1);
    EXPECT_EQ(dialogos.messageTexts(),
              QStringList{QString::fromUtf8(kErroImportacao) + "Linha 3: a data (campo 4) não é uma data válida."});
    EXPECT_EQ(linhas(lista), QStringList{});
    EXPECT_EQ(planos(), planosAntes);
    EXPECT_EQ(romaneios(), romaneiosAntes);
}

// The files stored with the demo's Pathfind plans read back, route by route, as the load lists
// the demo gives those plans.
TEST_F(RetornosDemonstracaoTest, ArquivosGuardadosDosPlanosPathfindDescrevemSeusRomaneios) {
    for (const int plano : {1, 4}) {
        SCOPED_TRACE(plano);
        const RetornoPathfind retorno = interpretaRetornoPathfind(
            scalar("SELECT arquivo FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = :id",
                   {{"id", plano}})
                .toByteArray());
        QStringList doArquivo;
        for (const RotaPathfind& rota : retorno.rotas) {
            QStringList pedidos;
            for (const PedidoPathfind& pedido : rota.pedidos)
                pedidos << QString("%1:%2").arg(pedido.pedido).arg(pedido.ordemCarregamento);
            doArquivo << QString("%1 | %2 | %3 | %4 | %5")
                             .arg(rota.placa)
                             .arg(rota.distancia)
                             .arg(rota.pedagio)
                             .arg(rota.desenho.value_or(QString()), pedidos.join(','));
        }
        EXPECT_FALSE(doArquivo.isEmpty());
        EXPECT_EQ(doArquivo, romaneiosDoPlano(plano));
    }
}

TEST_F(RetornosDemonstracaoTest, ArquivoGuardadoDoPlanoRoadnetDescreveSeuRomaneio) {
    const RetornoRoadnet retorno = interpretaRetornoRoadnet(
        scalar("SELECT arquivo FROM kavro_ven.retorno_roteirizador WHERE id_retorno_roteirizador = 3").toByteArray());
    QStringList doArquivo;
    for (const RotaRoadnet& rota : retorno.rotas) {
        QStringList pedidos;
        for (const PedidoRoadnet& pedido : rota.pedidos)
            pedidos << QString("%1:%2").arg(pedido.pedido).arg(pedido.ordemCarregamento);
        doArquivo << QString("%1 | %2 | 0 |  | %3").arg(rota.placa).arg(rota.distancia).arg(pedidos.join(','));
    }
    EXPECT_EQ(doArquivo, QStringList{"AYR9F14 | 18.4 | 0 |  | 5007:1"});
    EXPECT_EQ(doArquivo, romaneiosDoPlano(3));
}

// Switched off, the cross-docking plan's load lists load each order in the reverse of its
// delivery order, so switching cross-docking on (the details screen's switch) changes what the
// user sees.
TEST_F(RetornosDemonstracaoTest, PlanoDeCrossDockingMudaAOrdemDeCarregamentoAoLigar) {
    EXPECT_EQ(scalar("SELECT roteirizacao_crossdocking FROM kavro_ven.parametros p "
                     "JOIN kavro_ven.retorno_roteirizador r ON r.codigo_empresa = p.codigo_empresa "
                     "WHERE r.id_retorno_roteirizador = 4")
                  .toInt(),
              1);
    // "load list cross-docking: order loading/delivery, ..." by delivery order.
    const auto ordens = [] {
        return scalar("SELECT string_agg(ro.sequencial_romaneio || ' ' || COALESCE(ro.cross_docking, 0) || ': ' || "
                      "p.sequencial_pedido || ' ' || p.ordem_carregamento || '/' || p.ordem_entrega, ', ' "
                      "ORDER BY ro.sequencial_romaneio, p.ordem_entrega) "
                      "FROM kavro_ven.retorno_roteirizador_pedido r "
                      "JOIN kavro_ven.pedido p ON p.sequencial_pedido = r.sequencial_pedido "
                      "JOIN kavro_ven.romaneio ro ON ro.sequencial_romaneio = p.sequencial_romaneio "
                      "WHERE r.id_retorno_roteirizador = 4")
            .toString();
    };
    EXPECT_EQ(ordens(), "5 0: 3014 3/1, 5 0: 3015 2/2, 5 0: 3016 1/3, 6 0: 3017 2/1, 6 0: 3018 1/2");

    EXPECT_EQ(ativaCrossDocking(5), ResultadoCrossDocking::Alterado);
    EXPECT_EQ(ordens(), "5 1: 3014 1/1, 5 1: 3015 2/2, 5 1: 3016 3/3, 6 0: 3017 2/1, 6 0: 3018 1/2");
}

}  // namespace
