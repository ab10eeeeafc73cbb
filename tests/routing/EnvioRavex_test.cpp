// The main screen of a Ravex company hands its actions to the trip-monitoring screen: "Enviar"
// sends the ticked orders, the vehicle page's "Enviar" each ticked vehicle, "&Processar Retorno"
// imports the routes. Each run shows the monitoring screen's log modally, then the main screen
// reads its lists again.
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include "monitoring/ravex/DadosPedidosRavex.h"
#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "routing/screen/PainelProgresso.h"

#include <QDateEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <gmock/gmock.h>

namespace kavro::test::monitoramento {
namespace {

using monitoring::TF_IntegracaoMonitoramentoViagens;
using routing::TF_IntegracaoPedidosRoteirizacao;
using ::testing::Contains;
using ::testing::ElementsAre;

constexpr qint64 kPedidoRavex = 5001;

// What the monitoring screen looked like while its log was shown modally.
struct VistaModal {
    QPointer<QDialog> tela;
    QString nome;
    bool cabecalhoVisivel = true;
    bool operacoesVisiveis = true;
    double pedido = 0;
    int empresa = 0;
    QStringList linhas;
    bool pedidoEnviado = false;
    int pedidosNaLista = -1;
    bool retornosAbertos = true;
};

class EnvioRavexTelaPrincipal : public FixturePedidosRavex {
protected:
    void SetUp() override {
        FixturePedidosRavex::SetUp();
        asOwner("DELETE FROM kavro_ven.retorno_roteirizador");
        asOwner("UPDATE kavro_ven.parametros SET layout_exportacao_dados = 4, roteirizar_pedidos = 'L', "
                "roteirizar_pedidos_filtro = 'E' WHERE codigo_empresa = 4");
        exec("SELECT pkg_kavro.set_empresa(4)");
        criaTipoFrota(40, "TV-1");
    }
    void TearDown() override {
        tela.reset();
        FixturePedidosRavex::TearDown();
    }

    TF_IntegracaoPedidosRoteirizacao& abreTela() {
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->show();
        tela->edtDataInicial->setDate(QDate(2025, 2, 1));
        tela->edtDataFinal->setDate(QDate(2025, 3, 31));
        return *tela;
    }

    // Records the monitoring screen as the user sees it when it shows modally, then closes it.
    void observaModal() {
        dialogos->onModal([this](QDialog& d) {
            auto& m = static_cast<TF_IntegracaoMonitoramentoViagens&>(d);
            vista.tela = &d;
            vista.nome = d.objectName();
            vista.cabecalhoVisivel = m.pnlRomaneio->isVisibleTo(&m);
            vista.operacoesVisiveis = m.pnlOperacoes->isVisibleTo(&m);
            vista.pedido = m.vSequencialPedido;
            vista.empresa = m.vCodigoEmpresa;
            vista.linhas = textosLinhas(m);
            vista.pedidoEnviado =
                scalar("SELECT count(*) FROM kavro_ven.pedido_integracao WHERE situacao_integracao = 'E'").toInt() > 0;
            vista.pedidosNaLista = tela->Q_Pedidos->rowCount();
            vista.retornosAbertos = tela->qryRetorno->isOpen();
            return int(QDialog::Accepted);
        });
    }

    // An order whose customer and product are at Ravex already: the order and its item are sent.
    void pedidoNovo() {
        criaTipoCliente({.id = 1, .ravex = "GR-1"});
        criaCliente({.codigo = 100, .tipo = 1, .ravex = "PR-1", .ufRavex = "UF-SP", .cidadeRavex = "CID-SP"});
        criaProduto({.id = 201, .codigo = "A-01", .ravex = "PROD-A"});
        criaPedido({.id = kPedidoRavex, .cliente = 100});
        criaItem({.id = 7001, .pedido = kPedidoRavex, .produto = 201});
        // What the pending list joins: the customer's state, the representative, the category.
        asOwner("INSERT INTO kavro_mat.estado (uf, nome) VALUES ('SP', 'São Paulo') ON CONFLICT DO NOTHING");
        asOwner("INSERT INTO kavro_fin.representante (codigo_representante, razao_social, nome_fantasia) "
                "VALUES (1, 'Representações Silva Ltda', 'Silva') ON CONFLICT DO NOTHING");
        asOwner("INSERT INTO kavro_ven.categoria_pedido (id_categoria_pedido) VALUES (1) ON CONFLICT DO NOTHING");
        asOwner("UPDATE kavro_ven.pedido SET situacao = 'L', fechado = 1, codigo_representante = 1, "
                "id_categoria_pedido = 1");
    }

    QString idVeiculo(qint64 codigo) {
        return texto("SELECT id_integracao_ravex FROM kavro_fro.equipamento WHERE codigo_equipamento = :c", {{":c", codigo}});
    }

    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;
    VistaModal vista;
};

TEST_F(EnvioRavexTelaPrincipal, EnviarMandaOsPedidosMarcadosPelaTelaDeMonitoramento) {
    pedidoNovo();
    aceita("POST", "/api/pedido", "PED-9");
    aceita("POST", "/api/pedido/PED-9/itens", "IT-1");
    auto& t = abreTela();
    ASSERT_EQ(t.B_Gerar->text(), "Enviar");
    t.B_Localizar->click();
    ASSERT_EQ(t.Q_Pedidos->rowCount(), 1);
    t.b_SelecionarTodos->click();
    observaModal();

    t.B_Gerar->click();

    EXPECT_THAT(requisicoes(), ElementsAre("POST /api/pedido", "POST /api/pedido/PED-9/itens"));
    ASSERT_EQ(dialogos->modalShown(), QStringList({"F_IntegracaoMonitoramentoViagens"}));
    EXPECT_FALSE(vista.cabecalhoVisivel);
    EXPECT_FALSE(vista.operacoesVisiveis);
    EXPECT_EQ(vista.empresa, 4);
    EXPECT_EQ(vista.pedido, kPedidoRavex);
    EXPECT_THAT(vista.linhas, Contains("Pedido 5001 integrado com sucesso..."));
    // Sent before the log showed; the lists searched again only once it was closed.
    EXPECT_TRUE(vista.pedidoEnviado);
    EXPECT_EQ(vista.pedidosNaLista, 1);
    EXPECT_TRUE(vista.tela.isNull()) << "the monitoring screen is released";
    EXPECT_EQ(texto("SELECT situacao_integracao FROM kavro_ven.pedido_integracao WHERE sequencial_pedido = 5001"), "E");
    EXPECT_EQ(t.Q_Pedidos->rowCount(), 0) << "the sent order left the pending list";
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
    EXPECT_TRUE(dialogos->messages().isEmpty());
}

// Vehicles 1 and 3 ticked, 2 not: each ticked one sent as the list's current row, on one screen.
TEST_F(EnvioRavexTelaPrincipal, EnviarDaPaginaDeVeiculosMandaCadaVeiculoMarcado) {
    criaProprietario({.codigo = 900, .cnpj = QVariant(), .ravex = "TR-1"});
    for (qint64 codigo : {1, 2, 3})
        criaVeiculo({.codigo = codigo, .proprietario = 900, .tipo = 40, .placa = QString("ABC000%1").arg(codigo)});
    aceita("POST", "/api/veiculo", "VEI-1");
    aceita("POST", "/api/veiculo", "VEI-3");
    auto& t = abreTela();
    t.pgPrincipal->setCurrentWidget(t.tbCargaInicial);
    ASSERT_EQ(t.pgCargaInicial->currentWidget(), t.tbVeiculos);
    ASSERT_EQ(t.btnCargaVeiculos->text(), "Enviar");
    ASSERT_EQ(t.qryVeiculos->rowCount(), 3);
    for (int linha : {0, 2}) t.qryVeiculos->setValue(linha, "SELECIONADO", 1);
    t.qryVeiculos->setCurrentRow(1);
    observaModal();
    dialogos->answerNext(platform::ButtonYes);

    t.btnCargaVeiculos->click();

    EXPECT_EQ(dialogos->messageTexts(), QStringList({"Deseja gerar a carga inicial dos veículos selecionados?"}));
    EXPECT_THAT(requisicoes(), ElementsAre("POST /api/veiculo", "POST /api/veiculo"));
    EXPECT_EQ(idVeiculo(1), "VEI-1");
    EXPECT_EQ(idVeiculo(2), "");
    EXPECT_EQ(idVeiculo(3), "VEI-3");
    ASSERT_EQ(dialogos->modalShown(), QStringList({"F_IntegracaoMonitoramentoViagens"}));
    EXPECT_EQ(vista.linhas.count("Veículo enviado com sucesso..."), 2);
    EXPECT_TRUE(vista.tela.isNull());
    // The list read again: ticks cleared, the new ids shown, the current row given back.
    QList<int> marcas;
    QStringList ids;
    for (int linha = 0; linha < t.qryVeiculos->rowCount(); ++linha) {
        marcas << t.qryVeiculos->value(linha, "SELECIONADO").toInt();
        ids << t.qryVeiculos->value(linha, "ID_INTEGRACAO_RAVEX").toString();
    }
    EXPECT_EQ(marcas, QList<int>({0, 0, 0}));
    EXPECT_EQ(ids, QStringList({"VEI-1", "", "VEI-3"}));
    EXPECT_EQ(t.qryVeiculos->currentRow(), 1);
    EXPECT_FALSE(t.pnlProgressBar->isVisible());
}

TEST_F(EnvioRavexTelaPrincipal, ProcessarRetornoImportaPelaTelaDeMonitoramentoELeOsPlanos) {
    criaRecurso({.id = 40, .api = 1, .nome = "obterRotas", .caminho = "/api/rotas?"});
    responde("GET", "/api/rotas", 200, R"({"data":[],"success":true})");
    auto& t = abreTela();
    // A plan of today, imported elsewhere: listed once the plans are read again.
    asOwner("INSERT INTO kavro_ven.retorno_roteirizador (id_retorno_roteirizador, codigo_empresa, data_importacao, "
            "situacao) VALUES (77, 4, DATE '2025-03-10', 'F')");
    observaModal();
    dialogos->answerNext(platform::ButtonYes);

    t.B_ProcessarRetorno->click();

    EXPECT_EQ(dialogos->messageTexts(), QStringList({"Deseja Confirmar o Processo de Retorno?"}));
    ASSERT_EQ(dialogos->modalShown(), QStringList({"F_IntegracaoMonitoramentoViagens"}));
    EXPECT_THAT(vista.linhas, Contains("Nenhuma Roteirização Disponível..."));
    EXPECT_FALSE(vista.retornosAbertos) << "the plans are read after the log was closed";
    EXPECT_FALSE(vista.cabecalhoVisivel);
    EXPECT_FALSE(vista.operacoesVisiveis);
    EXPECT_TRUE(vista.tela.isNull());
    ASSERT_TRUE(t.qryRetorno->isOpen());
    EXPECT_EQ(t.qryRetorno->rowCount(), 1);
}

}  // namespace
}  // namespace kavro::test::monitoramento
