// The "Carga Inicial" page of the main screen driven as a user drives it: the lists, the three
// selection buttons on a filtered grid, the product load matched by the ticked (family, group)
// pairs, the vehicle and customer loads per planner and their refusals.
#include "routing/screen/TF_IntegracaoPedidosRoteirizacao.h"

#include "platform/DataGridView.h"
#include "platform/DataSet.h"
#include "routing/screen/PainelProgresso.h"
#include "support/DatabaseTest.h"
#include "support/Files.h"
#include "support/ScriptedDialogs.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

namespace kavro::test {
namespace {

using platform::ButtonNo;
using platform::ButtonYes;
using platform::MessageKind;
using routing::TF_IntegracaoPedidosRoteirizacao;

// Company 1 with two families of two active groups each (and one inactive group), one product
// per (family, group) pair plus an inactive one; three vehicles (one inactive); customers with
// two delivery places, without any, abroad, and one reached only by a cancelled or an old order.
void criaCadastrosCarga() {
    // Links the database user of the test run to company 1, the one company these tests work with.
    owner(QString("INSERT INTO kavro.usuario_empresa (usuario, codigo_empresa) VALUES ('%1', 1)")
              .arg(TestDatabase::instance().env().user));
    // The rows are chosen so that a wrong filter shows. Group codes 10 and 20 exist in both
    // families, so a match by group alone would take too much. Product P111 shares material 110
    // with P110 but is inactive. Vehicle 33 has no model, owner or denomination. Customer 202 has
    // its state in lower case, "ex". The orders are 10, 20 and 400 days old, on both sides of the
    // screen's default period of 360 days.
    owner(R"(
INSERT INTO kavro_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico Carga');
INSERT INTO kavro_ven.parametros (codigo_empresa, layout_exportacao_dados, roteirizar_pedidos, roteirizar_pedidos_filtro)
  VALUES (1, 3, 'L', 'E');
INSERT INTO kavro_mat.familia (codigo_familia, nome) VALUES (1, 'Carnes'), (2, 'Laticínios');
INSERT INTO kavro_mat.grupo (codigo_familia, codigo_grupo, nome, ativo)
  VALUES (1, 10, 'Bovinos', 1), (1, 20, 'Suínos', 1), (2, 10, 'Queijos', 1), (2, 20, 'Iogurtes', 1),
         (2, 30, 'Fora de Linha', 0);
INSERT INTO kavro_mat.material (codigo_material, codigo_familia, codigo_grupo)
  VALUES (110, 1, 10), (120, 1, 20), (210, 2, 10), (220, 2, 20);
INSERT INTO kavro_ven.produto (sequencial_produto, codigo_produto, descricao, situacao, sequencial_linha, codigo_material,
                               quantidade_caixa, peso_bruto, peso_liquido)
  VALUES (1, 'P110', 'Alcatra bovina', 0, 1, 110, 12, 2.6, 2.5),
         (2, 'P120', 'Costela suína', 0, 1, 120, 10, 1.2, 1),
         (3, 'P210', 'Queijo minas', 0, 2, 210, 6, 0.55, 0.5),
         (4, 'P220', 'Iogurte natural', 0, 2, 220, 24, 0.2, 0.17),
         (5, 'P111', 'Acém bovino inativo', 1, 1, 110, 1, 1, 1);
INSERT INTO kavro_fro.modelo (codigo_modelo, descricao) VALUES (1, 'Atego 2426');
INSERT INTO kavro_fro.proprietario (codigo_proprietario, descricao) VALUES (1, 'Transportes Rápido');
INSERT INTO kavro_fro.denominacao (codigo_denominacao, descricao) VALUES (1, 'Truck baú');
INSERT INTO kavro_fro.equipamento (codigo_equipamento, ativo_inativo, numero_placa, uf_placa, capacidade_carga,
                                   capacidade_m3, codigo_modelo, codigo_proprietario, codigo_denominacao,
                                   id_integracao_ravex)
  VALUES (31, 'A', 'ABC1D23', 'SP', 15000, 45.5, 1, 1, 1, 'rv-31'),
         (32, 'I', 'XYZ9Z99', 'PR', 1000, 10, NULL, NULL, NULL, NULL),
         (33, 'A', 'DEF4G56', 'MG', 8000, 30, NULL, NULL, NULL, NULL);
INSERT INTO kavro_fin.cliente (codigo_cliente, razao_social, cgc, situacao, endereco, numero, bairro, cidade, uf, cep,
                               latitude, longitude)
  VALUES (200, 'Açougue Dois Locais', '11.222.333/0001-81', 'A', 'Rua Sede', '1', 'Centro', 'São Paulo', 'SP',
          '01304-001', '-23.55', '-46.63'),
         (201, 'Mercado Sem Local', '123.456.789-09', 'A', 'Rua Única', '2', 'Centro', 'Curitiba', 'PR',
          '80000-000', NULL, NULL),
         (202, 'Importadora Exterior', NULL, 'A', 'Street', '3', 'Downtown', 'Miami', 'ex', '33101', NULL, NULL),
         (203, 'Cliente Só Cancelado', NULL, 'A', 'Rua C', '4', 'Centro', 'Santos', 'SP', '11000-000', NULL, NULL),
         (204, 'Cliente Antigo', NULL, 'A', 'Rua D', '5', 'Centro', 'Campinas', 'SP', '13000-000', NULL, NULL);
INSERT INTO kavro_fin.local_entrega (sequencial_local_entrega, codigo_cliente, endereco, numero, bairro, cidade, uf,
                                     cep, latitude, longitude)
  VALUES (60, 200, 'Rodovia Norte', 'km 5', 'Industrial', 'Guarulhos', 'SP', '07000-000', '-23.40', '-46.50'),
         (61, 200, 'Avenida Sul', '900', 'Porto', 'Santos', 'SP', '11010-000', NULL, NULL);
INSERT INTO kavro_ven.pedido (sequencial_pedido, codigo_empresa, fechado, situacao, data_emissao, codigo_cliente)
  VALUES (9001, 1, 1, 'L', kavro.sysdate() - interval '10 days', 200),
         (9002, 1, 1, 'L', kavro.sysdate() - interval '20 days', 201),
         (9003, 1, 1, 'L', kavro.sysdate() - interval '10 days', 202),
         (9004, 1, 1, 'C', kavro.sysdate() - interval '10 days', 203),
         (9005, 1, 1, 'L', kavro.sysdate() - interval '400 days', 204);
)");
}

// Each test builds the real screen on master data shared by the suite and writes its exports to a
// temporary folder of its own. Dialogs are answered from a script, and what they said is kept for
// the checks.
class CargaInicialTest : public DatabaseTest {
protected:
    static void SetUpTestSuite() {
        // The flag outlives the suite: if the tests are repeated in one process, the same rows are
        // not inserted a second time.
        static bool criados = false;
        if (criados) return;
        criados = true;
        criaCadastrosCarga();
    }

    void SetUp() override {
        DatabaseTest::SetUp();
        exec("SELECT pkg_kavro.set_empresa(1)");
        ASSERT_TRUE(pasta.isValid());
        // Tests change the layout in the shared table, so each one starts again from 3. The call
        // also stores the path of this test's new folder.
        defineLayout(3);
    }

    void TearDown() override {
        // The screen and its data sets go before the base class tears down the database side they
        // work on.
        tela.reset();
        DatabaseTest::TearDown();
    }

    // Writes the layout and the export folder to the parameters. Call it before abreCargaInicial,
    // as the tests do, so that the screen is built for that layout.
    void defineLayout(int layout) {
        owner(QString("UPDATE kavro_ven.parametros SET layout_exportacao_dados = %1, caminho_gravacao_arquivo_exp = '%2'")
                  .arg(layout)
                  .arg(pasta.path()));
    }

    // The screen shown, on the "Carga Inicial" tab and the given page.
    TF_IntegracaoPedidosRoteirizacao& abreCargaInicial(QWidget* TF_IntegracaoPedidosRoteirizacao::*pagina = nullptr) {
        // The new screen is built first and then the previous one is destroyed, so a reference
        // from an earlier call must not be used after this line.
        tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->show();
        tela->pgPrincipal->setCurrentWidget(tela->tbCargaInicial);
        // pagina is a pointer to a member, so a test can name the page before the screen exists.
        // Without one, the page stays as the screen chose it. Showing the product or vehicle page
        // is what loads its list.
        if (pagina) tela->pgCargaInicial->setCurrentWidget((*tela).*pagina);
        return *tela;
    }

    // The only file of the export folder whose name starts with `prefixo`, as lines.
    QStringList linhasDoArquivo(const QString& prefixo) const {
        const QStringList nomes = fileNames(pasta.path()).filter(QRegularExpression("^" + prefixo));
        // With no file or several, the result is one line such as "<0 files REMESSA_PRODUTO>",
        // which makes the caller's check fail with the reason in its message.
        if (nomes.size() != 1) return {QString("<%1 files %2>").arg(nomes.size()).arg(prefixo)};
        // In Latin-1 one byte is one character, so the length of a line is also its length in
        // bytes in the file.
        const QString texto = QString::fromLatin1(fileBytes(pasta.filePath(nomes[0])));
        QStringList linhas = texto.split("\r\n");
        // The line break that ends the file leaves one empty piece after the split. Just that one
        // is dropped, so a blank line too many would still be noticed.
        if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
        return linhas;
    }

    // Reads the ticks from the data and not from the grid, so rows hidden by a filter are
    // included. An unset tick counts as 0.
    static QList<int> marcas(const platform::DataSet& lista) {
        QList<int> m;
        for (int r = 0; r < lista.rowCount(); ++r) m << lista.value(r, "SELECIONADO").toInt();
        return m;
    }

    // Ticks the rows whose key is listed and leaves the others as they are; a key that is not in
    // the list is passed over silently.
    static void marca(platform::DataSet& lista, const QString& campo, const QList<qint64>& chaves) {
        for (int r = 0; r < lista.rowCount(); ++r)
            if (chaves.contains(lista.value(r, campo).toLongLong())) lista.setValue(r, "SELECIONADO", 1);
    }

    // Both codes must match: group 10 is "Bovinos" in family 1 and "Queijos" in family 2.
    static void marcaPar(platform::DataSet& produtos, qint64 familia, qint64 grupo) {
        for (int r = 0; r < produtos.rowCount(); ++r)
            if (produtos.value(r, "CODIGO_FAMILIA").toLongLong() == familia &&
                produtos.value(r, "CODIGO_GRUPO").toLongLong() == grupo)
                produtos.setValue(r, "SELECIONADO", 1);
    }

    // The address is added because a customer has one row per delivery place: customer 200 appears
    // twice with the same code.
    static QStringList codigos(const platform::DataSet& clientes) {
        QStringList c;
        for (int r = 0; r < clientes.rowCount(); ++r)
            c << clientes.value(r, "CODIGO_CLIENTE").toString() + " " + clientes.value(r, "ENDERECO").toString();
        return c;
    }

    QTemporaryDir pasta;
    ScriptedDialogs dialogos;
    // Declared last, so it is destroyed before the dialogs and the folder if it is still there
    // when the fixture goes.
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> tela;
};

TEST_F(CargaInicialTest, PaginasEColunasSeguemOPlanejador) {
    // Layout 3 shows the three pages, layout 4 just the vehicles, with their Ravex id and an
    // "Enviar" button, and layout 5 the products and customers without the vehicles.
    const struct {
        int layout;
        bool produtos, veiculos, clientes, idRavex;
        const char* botaoVeiculos;
    } casos[] = {{3, true, true, true, false, "Gerar Carga"},
                 {4, false, true, false, true, "Enviar"},
                 {5, true, false, true, false, "Gerar Carga"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.layout);
        defineLayout(c.layout);
        auto& t = abreCargaInicial();
        auto visivel = [&t](QWidget* pagina) { return t.pgCargaInicial->isTabVisible(t.pgCargaInicial->indexOf(pagina)); };
        EXPECT_EQ(visivel(t.tbProdutos), c.produtos);
        EXPECT_EQ(visivel(t.tbVeiculos), c.veiculos);
        EXPECT_EQ(visivel(t.tbCargaClientes), c.clientes);
        EXPECT_EQ(t.btnCargaVeiculos->text(), c.botaoVeiculos);
        const int idRavex = t.cxGridDBTableView1->dataModel()->columnOf("ID_INTEGRACAO_RAVEX");
        // A column that does not exist would give a negative index, so this is settled before
        // asking whether the column is hidden.
        ASSERT_GE(idRavex, 0);
        EXPECT_EQ(t.cxGridDBTableView1->isColumnHidden(idRavex), !c.idRavex);
    }
    // Captions, hints, hidden code columns and the date boxes on the server's date.
    auto& t = *tela;
    // These checks run on the last screen of the loop, the one for layout 5.
    EXPECT_EQ(t.btnCargaProdutos->text(), "Gerar Carga");
    EXPECT_EQ(t.SpeedButton2->text(), "Gerar Carga");
    EXPECT_EQ(t.btnInverterSelecaoVeiculos->toolTip(), "Inverter Seleção");
    EXPECT_EQ(t.btnSelecionarTodosProdutos->toolTip(), "Selecionar Todos");
    EXPECT_EQ(t.btnDesmarcarTodosProdutos->toolTip(), "Desmarcar Todos");
    EXPECT_EQ(t.lblClientesFaturamento->text(), "Clientes com Fatramento entre");
    for (const char* codigo : {"CODIGO_GRUPO", "CODIGO_FAMILIA"})
        EXPECT_TRUE(t.cxGridDBTableView2->isColumnHidden(t.cxGridDBTableView2->dataModel()->columnOf(codigo)));
    // Today is taken from the database server, as the screen does; the clock of the test machine
    // may be on another day.
    const QDate hoje = scalar("SELECT kavro.sysdate()").toDateTime().date();
    EXPECT_EQ(t.cxDtInicialCargaDados->date(), hoje.addDays(-360));
    EXPECT_EQ(t.cxDtFinalCargaDados->date(), hoje);
}

TEST_F(CargaInicialTest, ListasAbremNaPrimeiraVisitaDaPaginaEGuardamAsMarcas) {
    auto& t = abreCargaInicial(&TF_IntegracaoPedidosRoteirizacao::tbProdutos);
    // The list of the page shown is open while the vehicle list still waits for its own first
    // visit.
    ASSERT_TRUE(t.qryProdutos->isOpen());
    EXPECT_FALSE(t.qryVeiculos->isOpen());
    // Active groups only, by family and group.
    QStringList produtos;
    for (int r = 0; r < t.qryProdutos->rowCount(); ++r)
        produtos << t.qryProdutos->value(r, "FAMILIA").toString() + "/" + t.qryProdutos->value(r, "GRUPO").toString();
    // The order follows the codes and not the names: "Queijos" (group 10) comes before "Iogurtes"
    // (group 20). Group 30 is inactive and missing.
    EXPECT_EQ(produtos, QStringList({"Carnes/Bovinos", "Carnes/Suínos", "Laticínios/Queijos", "Laticínios/Iogurtes"}));
    t.qryProdutos->setValue(1, "SELECIONADO", 1);

    t.pgCargaInicial->setCurrentWidget(t.tbVeiculos);
    ASSERT_TRUE(t.qryVeiculos->isOpen());
    ASSERT_EQ(t.qryVeiculos->rowCount(), 2) << "the inactive vehicle is not listed";
    EXPECT_EQ(t.qryVeiculos->value(0, "MODELO").toString(), "Atego 2426");
    EXPECT_EQ(t.qryVeiculos->value(0, "PROPRIETARIO").toString(), "Transportes Rápido");
    EXPECT_EQ(t.qryVeiculos->value(0, "DENOMINACAO").toString(), "Truck baú");
    // Vehicle 33 has no model, and is listed all the same with an empty one.
    EXPECT_TRUE(t.qryVeiculos->value(1, "MODELO").isNull());

    t.pgCargaInicial->setCurrentWidget(t.tbProdutos);
    // Row 1 was ticked before the page was left; reloading the list on the way back would have
    // lost the tick.
    EXPECT_EQ(marcas(*t.qryProdutos), QList<int>({0, 1, 0, 0})) << "a second visit keeps the ticks";
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_mat.grupo WHERE ativo = 1").toInt(), 4);
}

// Each button acts on the rows the grid shows (row 2 filtered out), keeping the hidden row's tick.
TEST_F(CargaInicialTest, SelecaoAgeSoNasLinhasQueAGradeMostra) {
    // depois holds the ticks expected for the rows on show. Its third value is a placeholder that
    // the loop replaces, because row 2 is hidden.
    const struct {
        QToolButton* TF_IntegracaoPedidosRoteirizacao::*botao;
        QList<int> depois;
        const char* legenda;
    } casos[] = {{&TF_IntegracaoPedidosRoteirizacao::btnSelecionarTodosProdutos, {1, 1, 0, 1}, "Selecionando"},
                 {&TF_IntegracaoPedidosRoteirizacao::btnDesmarcarTodosProdutos, {0, 0, 0, 0}, "Desmarcando"},
                 {&TF_IntegracaoPedidosRoteirizacao::btnInverterSelecaoProdutos, {1, 0, 0, 0}, "Invertendo"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.legenda);
        auto& t = abreCargaInicial(&TF_IntegracaoPedidosRoteirizacao::tbProdutos);
        // Start: rows 1 and 3 ticked; row 2 ticked but filtered out of the grid.
        for (int r : {1, 2, 3}) t.qryProdutos->setValue(r, "SELECIONADO", 1);
        // Hides the row in the grid alone; its data, with the tick, stays in the data set. The
        // starting ticks are therefore 0, 1, 1, 1.
        t.cxGridDBTableView2->setRowHidden(2, true);
        QList<int> esperado = c.depois;
        // The hidden row keeps its 1 whichever button is used. Inverting, for example, turns 0, 1,
        // 1, 1 into 1, 0, 1, 0.
        esperado[2] = 1;
        QString legendaVista;
        // The progress panel is gone again when the click returns, so its caption is read during
        // the work, each time a tick changes.
        QObject::connect(t.qryProdutos, &platform::DataSet::valueChanged, &t,
                [&] { legendaVista = t.pnlProgressBar->cxLblProgressBar->text(); });
        ((t).*(c.botao))->click();
        EXPECT_EQ(marcas(*t.qryProdutos), esperado);
        EXPECT_TRUE(legendaVista.startsWith(c.legenda)) << legendaVista.toStdString();
        // The button must leave the screen as it found it: panel hidden, grid repainting again,
        // and no question asked.
        EXPECT_FALSE(t.pnlProgressBar->isVisible());
        EXPECT_TRUE(t.cxGridDBTableView2->updatesEnabled());
        EXPECT_TRUE(dialogos.messages().isEmpty());
    }
}

TEST_F(CargaInicialTest, VeiculosTemSeusBotoesDeSelecao) {
    auto& t = abreCargaInicial(&TF_IntegracaoPedidosRoteirizacao::tbVeiculos);
    t.btnSelecionarTodosVeiculos->click();
    EXPECT_EQ(marcas(*t.qryVeiculos), QList<int>({1, 1}));
    // Unticking one row makes the two differ, so that inverting 0, 1 into 1, 0 cannot be mistaken
    // for selecting or clearing all.
    t.qryVeiculos->setValue(0, "SELECIONADO", 0);
    t.btnInverterSelecaoVeiculos->click();
    EXPECT_EQ(marcas(*t.qryVeiculos), QList<int>({1, 0}));
    t.btnDesmarcarTodosVeiculos->click();
    EXPECT_EQ(marcas(*t.qryVeiculos), QList<int>({0, 0}));
    EXPECT_EQ(scalar("SELECT count(*) FROM kavro_fro.equipamento WHERE ativo_inativo = 'A'").toInt(), 2);
}

// Family 1/group 10 and family 2/group 20 ticked: the products of 1/20 and 2/10 are not loaded.
TEST_F(CargaInicialTest, ProdutosSaoOsDosParesMarcados) {
    // Layout 5 is compared by whole lines, layout 3 by the start of each line. P111 is expected in
    // neither, although its pair 1/10 is ticked, because the product is inactive.
    const struct {
        int layout;
        QStringList linhas;
    } casos[] = {{5, {"P110;Alcatra bovina;", "P220;Iogurte natural;"}},
                 {3, {"P110", "P220"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.layout);
        defineLayout(c.layout);
        // Clears away the previous pass's file, since linhasDoArquivo accepts exactly one. The
        // folder itself goes too, so the export has to create it.
        QDir(pasta.path()).removeRecursively();
        auto& t = abreCargaInicial(&TF_IntegracaoPedidosRoteirizacao::tbProdutos);
        marcaPar(*t.qryProdutos, 1, 10);
        marcaPar(*t.qryProdutos, 2, 20);
        // Puts the list on a row that is not ticked, to check further down that the load returns
        // to it after walking the rows.
        t.qryProdutos->setCurrentRow(2);
        // Drops the messages of the previous pass, because the checks count from the first one.
        dialogos.clear();
        dialogos.answerNext(ButtonYes);
        t.btnCargaProdutos->click();
        ASSERT_GE(dialogos.messages().size(), 1);
        EXPECT_EQ(dialogos.messages()[0].text, "Deseja gerar a carga inicial dos produtos selecionados?");
        EXPECT_EQ(dialogos.messages().last().text, "Arquivo gerado com sucesso!");
        const QStringList linhas = linhasDoArquivo("REMESSA_PRODUTO");
        if (c.layout == 5) {
            EXPECT_EQ(linhas, c.linhas);
        } else {
            ASSERT_EQ(linhas.size(), 2) << linhas.join("|").toStdString();
            for (int i = 0; i < 2; ++i) {
                // Layout 3 writes records of fixed width, 153 characters each, instead of fields
                // parted by semicolons.
                EXPECT_EQ(linhas[i].size(), 153);
                EXPECT_TRUE(linhas[i].startsWith(c.linhas[i])) << linhas[i].toStdString();
            }
        }
        EXPECT_EQ(t.qryProdutos->currentRow(), 2) << "the list's current row is given back";
        EXPECT_EQ(marcas(*t.qryProdutos), QList<int>({1, 0, 0, 1})) << "the ticks stay";
        EXPECT_FALSE(t.pnlProgressBar->isVisible());
    }
}

TEST_F(CargaInicialTest, CargaSemMarcaOuRecusadaNaoGravaNada) {
    // Two ways to end without a file: agreeing with nothing ticked, which brings an error after
    // the question, and answering No, which brings nothing more.
    const struct {
        QWidget* TF_IntegracaoPedidosRoteirizacao::*pagina;
        QToolButton* TF_IntegracaoPedidosRoteirizacao::*botao;
        int resposta;
        QStringList mensagens;
    } casos[] = {
        {&TF_IntegracaoPedidosRoteirizacao::tbProdutos, &TF_IntegracaoPedidosRoteirizacao::btnCargaProdutos, ButtonYes,
         {"Deseja gerar a carga inicial dos produtos selecionados?",
          "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. Por favor verifique."}},
        {&TF_IntegracaoPedidosRoteirizacao::tbVeiculos, &TF_IntegracaoPedidosRoteirizacao::btnCargaVeiculos, ButtonYes,
         {"Deseja gerar a carga inicial dos veículos selecionados?",
          "OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um veículo. Por favor verifique."}},
        {&TF_IntegracaoPedidosRoteirizacao::tbVeiculos, &TF_IntegracaoPedidosRoteirizacao::btnCargaVeiculos, ButtonNo,
         {"Deseja gerar a carga inicial dos veículos selecionados?"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagens.last().toStdString());
        auto& t = abreCargaInicial(c.pagina);
        // With the vehicles ticked, the answer No is the only reason left for not writing the
        // file.
        if (c.resposta == ButtonNo) t.btnSelecionarTodosVeiculos->click();
        dialogos.clear();
        dialogos.answerNext(c.resposta);
        ((t).*(c.botao))->click();
        EXPECT_EQ(dialogos.messageTexts(), c.mensagens);
        // Two messages mean that the question was followed by a refusal, and the refusal must be
        // shown as an error.
        if (c.mensagens.size() == 2) {
            EXPECT_EQ(dialogos.messages()[1].kind, MessageKind::Error);
        }
        EXPECT_TRUE(allFileNames(pasta.path()).isEmpty());
        EXPECT_FALSE(t.pnlProgressBar->isVisible());
    }
}

TEST_F(CargaInicialTest, VeiculosMarcadosVaoParaOArquivoDoPathfind) {
    auto& t = abreCargaInicial(&TF_IntegracaoPedidosRoteirizacao::tbVeiculos);
    // Vehicle 31 stays unticked, so its plate in the file would show that the ticks were ignored.
    marca(*t.qryVeiculos, "CODIGO", {33});
    dialogos.answerNext(ButtonYes);
    t.btnCargaVeiculos->click();
    EXPECT_EQ(dialogos.messageTexts().last(), "Arquivo gerado com sucesso!");
    const QStringList linhas = linhasDoArquivo("REMESSA_VEICULO");
    ASSERT_EQ(linhas.size(), 1) << linhas.join("|").toStdString();
    EXPECT_TRUE(linhas[0].contains("DEF4G56"));
    EXPECT_FALSE(linhas[0].contains("ABC1D23"));
    // The load hands the ticked codes to the database through this table, under key 2; vehicle 33
    // must be the sole entry.
    EXPECT_EQ(scalar("SELECT string_agg(numero::text, ',') FROM kavro.clausula_in WHERE chave = 2").toString(), "33");
}

// The customers of the window: one row per delivery place, one at its own address without
// places; abroad, cancelled-only and older customers left out.
TEST_F(CargaInicialTest, LocalizarNaAbaListaOsClientesDaJanela) {
    auto& t = abreCargaInicial(&TF_IntegracaoPedidosRoteirizacao::tbCargaClientes);
    // Unlike the product and vehicle lists, this one does not load when its page is shown: it
    // waits for the search button.
    EXPECT_FALSE(t.Q_CargaIinicialCliente->isOpen());
    t.B_Localizar->click();
    ASSERT_TRUE(t.Q_CargaIinicialCliente->isOpen());
    // Customer 200 has two places and so two rows, and 201 one row at its own address. Left out
    // are 202 (abroad), 203 (its order is cancelled) and 204 (its order is 400 days old).
    EXPECT_EQ(codigos(*t.Q_CargaIinicialCliente),
              QStringList({"200 Avenida Sul", "200 Rodovia Norte", "201 Rua Única"}));
    // Coordinates: the customer's when set, else the place's.
    EXPECT_EQ(t.Q_CargaIinicialCliente->value(0, "LATITUDE").toString(), "-23.55");
    EXPECT_EQ(t.Q_CargaIinicialCliente->value(2, "LATITUDE").toString(), "");
    // The town is the delivery place's, not the customer's own, which is São Paulo.
    EXPECT_EQ(t.Q_CargaIinicialCliente->value(0, "MUNICIPIO").toString(), "Santos");

    // With the billing date as the window's date, orders without one are out.
    owner("UPDATE kavro_ven.parametros SET roteirizar_pedidos_filtro = 'F'");
    // Just the order of customer 201 gets a billing date, so it is the one customer the next
    // search can find.
    owner("UPDATE kavro_ven.pedido SET data_faturamento = kavro.sysdate() - interval '5 days' "
          "WHERE sequencial_pedido = 9002");
    t.B_Localizar->click();
    // The parameters and orders are shared by the suite, so both changes are undone straight after
    // the search. The check below reads rows already fetched and is not affected.
    owner("UPDATE kavro_ven.parametros SET roteirizar_pedidos_filtro = 'E'");
    owner("UPDATE kavro_ven.pedido SET data_faturamento = NULL");
    EXPECT_EQ(codigos(*t.Q_CargaIinicialCliente), QStringList({"201 Rua Única"}));
}

// A list never searched is searched with the date boxes before the load, so its dates are set.
TEST_F(CargaInicialTest, CargaDeClientesNuncaPesquisadaPesquisaAntes) {
    // The two layouts differ in what they say: layout 3 writes the file without a message, layout
    // 5 reports success. Neither asks for confirmation, so no answer is queued.
    const struct {
        int layout;
        QStringList mensagens;
    } casos[] = {{3, {}}, {5, {"Arquivo gerado com sucesso!"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.layout);
        defineLayout(c.layout);
        QDir(pasta.path()).removeRecursively();
        auto& t = abreCargaInicial(&TF_IntegracaoPedidosRoteirizacao::tbCargaClientes);
        dialogos.clear();
        t.SpeedButton2->click();
        EXPECT_EQ(dialogos.messageTexts(), c.mensagens);
        const QStringList linhas = linhasDoArquivo("REMESSA_CLIENTE");
        // One line per row of the list: two places of customer 200 and the address of 201.
        EXPECT_EQ(linhas.size(), 3) << linhas.join("|").toStdString();
        // The customer's code follows the record's two-character kind.
        EXPECT_TRUE(linhas.value(0).mid(2, 15).contains("200")) << linhas.value(0).toStdString();
        EXPECT_TRUE(linhas.value(2).mid(2, 15).contains("201")) << linhas.value(2).toStdString();
        ASSERT_TRUE(t.Q_CargaIinicialCliente->isOpen()) << "the list shows what was loaded";
        EXPECT_EQ(t.Q_CargaIinicialCliente->rowCount(), 3);
        // The panel was not on show before the click, and the load must not leave it behind.
        EXPECT_FALSE(t.pnlProgressBar->isVisible()) << "no panel unless it was showing";
    }
}

// Dates changed without a search: the load writes the last search's customers, then the list
// follows the new dates.
TEST_F(CargaInicialTest, CargaDeClientesUsaAUltimaPesquisa) {
    auto& t = abreCargaInicial(&TF_IntegracaoPedidosRoteirizacao::tbCargaClientes);
    t.B_Localizar->click();
    ASSERT_EQ(t.Q_CargaIinicialCliente->rowCount(), 3);
    // The window shrinks from 360 to 15 days without a new search. The order of customer 200 is 10
    // days old and stays inside; that of 201 is 20 days old and falls out.
    t.cxDtInicialCargaDados->setDate(t.cxDtFinalCargaDados->date().addDays(-15));
    t.SpeedButton2->click();
    // The file still has the three rows of the earlier search, 201 among them, whereas the list
    // read next has been searched again with the new dates and holds two.
    EXPECT_EQ(linhasDoArquivo("REMESSA_CLIENTE").size(), 3);
    EXPECT_EQ(codigos(*t.Q_CargaIinicialCliente), QStringList({"200 Avenida Sul", "200 Rodovia Norte"}));
}

}  // namespace
}  // namespace kavro::test
