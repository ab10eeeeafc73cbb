#pragma once
// An import that writes everything it can: a toll booked as an expense, coordinates updated, in
// either Pathfind layout, read from a file on disk as the screen reads it.
#include "routing/import/ImportacaoFixture.h"
#include "routing/import/LinhasPathfind146.h"
#include "routing/import/RetratoImportacao.h"

#include <QFile>
#include <QTemporaryDir>

namespace kavro::test::importacao {

struct Layout {
    const char* nome;
    routing::LayoutPathfind layout;
};

inline constexpr Layout kLayouts[] = {{"plain", routing::LayoutPathfind::Simples},
                                      {"monitoring", routing::LayoutPathfind::Monitoramento}};

class ImportacaoCompletaTest : public ImportacaoTest {
protected:
    static void SetUpTestSuite() {
        ImportacaoTest::SetUpTestSuite();
        static bool feito = false;
        if (!feito)
            comoDono({"INSERT INTO kavro_fro.tipo_despesa (sequencial_tipo_despesa, id_grupo_despesa, "
                      "necessita_aprovacao) VALUES (5, 8, 1)",
                      "INSERT INTO kavro_mat.fornecedor (codigo_fornecedor, id_entidade) VALUES (77, 1)"});
        feito = true;
    }
    void SetUp() override {
        ImportacaoTest::SetUp();
        limpa();
        contexto.idTipoDespesaPedagio = 5;
    }
    // The state every case starts from: no import, tolls and coordinates on.
    static void limpa() {
        desfazImportacoes();
        comoDono({"UPDATE kavro_ven.pedido SET rota_monitoramento_id = NULL, rota_monitoramento_codigo = NULL, "
                  "rota_monitoramento_poi = NULL",
                  "UPDATE kavro_ven.parametros SET id_categoria_viagem = 4, atualizar_coordenadas_cliente = 1"});
    }

    // An order line of the layout, with its coordinates.
    static QString linhaPedidoDo(const Layout& l, qint64 pedido, int ordem, qint64 cliente, const QString& latitude,
                                 const QString& longitude) {
        if (l.layout == routing::LayoutPathfind::Simples)
            return pathfind::linhaPedido(pedido, ordem, cliente, latitude, longitude);
        pathfind::Pedido146 p;
        p.pedido = pedido;
        p.ordem = ordem;
        p.cliente = cliente;
        p.latitude = latitude;
        p.longitude = longitude;
        return p.linha();
    }
    // One route with a toll and orders 9001 (customer 200) and 9003 (delivery place 60).
    static QStringList linhasValidas(const Layout& l) {
        return {pathfind::cabecalho("ABC 1D23", "02", "00123.40", "0045.90"),
                linhaPedidoDo(l, 9001, 2, 200, "-22.90000", "-43.20000"),
                linhaPedidoDo(l, 9003, 1, 201, "-25.44190", "-49.27600")};
    }

    // Writes `conteudo` under `nome` in the test's folder and returns its path.
    QString gravaArquivo(const QString& nome, const QByteArray& conteudo) {
        const QString caminho = pasta.filePath(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
            ADD_FAILURE() << "could not write " << caminho.toStdString();
        return caminho;
    }
    // The screen's call for the layout.
    double processa(const Layout& l, const QString& caminho) {
        routing::ImportacaoPathfind importacao(contexto);
        return l.layout == routing::LayoutPathfind::Simples ? importacao.processaRetorno(caminho)
                                                            : importacao.processaRetorno14_6(caminho);
    }

    QTemporaryDir pasta;
};

}  // namespace kavro::test::importacao
