// Inconsistencies stored by earlier imports: a check that fails deletes the order's stored rows
// before listing it, and the rollback of the import brings them back, whichever check failed and
// in either Pathfind layout.
#include "routing/import/ImportacaoCompletaFixture.h"

using namespace kavro::routing;
using namespace kavro::test::pathfind;
using kavro::test::importacao::ImportacaoCompletaTest;
using kavro::test::importacao::kLayouts;
using kavro::test::importacao::Layout;
using kavro::test::importacao::retratoImportacao;

namespace {

class InconsistenciasGuardadasTest : public ImportacaoCompletaTest {};

TEST_F(InconsistenciasGuardadasTest, FicamDepoisDaImportacaoDesfeita) {
    struct Caso {
        const char* nome;
        QStringList pedidos;  // order lines after the route header: order numbers
        QString placa;
        QString mensagem;     // the last row of the list
    };
    const Caso casos[] = {
        {"another company's order", {"9100"}, "ABC 1D23", "O pedido não é da empresa selecionada."},
        {"an unknown order", {"99999"}, "ABC 1D23", "O pedido não é da empresa selecionada."},
        {"an order on a load list", {"9006"}, "ABC 1D23", "O pedido já está vinculado ao romaneio 555."},
        {"a cancelled order", {"9004"}, "ABC 1D23", "O pedido está cancelado ou reprovado."},
        {"a refused order", {"9005"}, "ABC 1D23", "O pedido está cancelado ou reprovado."},
        {"the same order twice", {"9001", "9001"}, "ABC 1D23", "O pedido já está vinculado ao romaneio "},
        {"a route without vehicle", {"9001"}, "ZZZ0000", "Veículo não cadastrado."},
    };
    for (const Layout& l : kLayouts) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(l.nome) + ": " + c.nome);
            limpa();
            dialogos.clear();
            // Rows of earlier imports: of each order the file names, and of another order.
            asOwner("INSERT INTO kavro_ven.retorno_roteirizador_inconsis (id_inconsistencia, sequencial_romaneio, "
                    "sequencial_pedido, descricao_inconsistencia, codigo_empresa, data_importacao, placa) VALUES "
                    "(1, 40, 9100, 'antiga 9100', 1, '2024-05-01', 'OLD0001'), "
                    "(2, 40, 99999, 'antiga 99999', 1, '2024-05-01', 'OLD0001'), "
                    "(3, 40, 9006, 'antiga 9006', 1, '2024-05-01', 'OLD0001'), "
                    "(4, 40, 9004, 'antiga 9004', 1, '2024-05-01', 'OLD0001'), "
                    "(5, 40, 9005, 'antiga 9005', 1, '2024-05-01', 'OLD0001'), "
                    "(6, 40, 9001, 'antiga 9001', 1, '2024-05-01', 'OLD0001'), "
                    "(7, 40, 9002, 'antiga 9002', 1, '2024-05-01', 'OLD0001')");
            const QStringList antes = retratoImportacao();
            QStringList linhas{cabecalho(c.placa)};
            int ordem = 0;
            for (const QString& pedido : c.pedidos)
                linhas << linhaPedidoDo(l, pedido.toLongLong(), ++ordem, 200, "-22.9", "-43.2");
            EXPECT_EQ(processa(l, gravaArquivo("retorno.txt", arquivo(linhas))), 0);
            ASSERT_GT(lista.tamanho(), 0);
            EXPECT_TRUE(lista.linhas().last().descricao.startsWith(c.mensagem))
                << lista.linhas().last().descricao.toStdString();
            EXPECT_EQ(retratoImportacao(), antes);
            asOwner("DELETE FROM kavro_ven.retorno_roteirizador_inconsis");
        }
    }
}

}  // namespace
