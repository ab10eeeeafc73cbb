// The export records built from a row of the pending list, for each layout.
#include "routing/export/MontaRegistrosExportacao.h"

#include "platform/Errors.h"
#include "routing/ExportFixture.h"
#include "support/DatabaseTest.h"

namespace kavro::test {
namespace {

using namespace routing;

// Checks what the monta functions make of one row of the pending list. SetUp opens a one-row
// result into linha, and the fixture tests read it at row 0, so one query feeds the generic
// planner, Visilog and Roadnet records. Codes come back padded to a fixed width or as plain text
// depending on the layout, while long names are cut. One test overwrites a column of the row,
// which stays within that test because the fixture is built anew each time. The last test needs no
// row and covers the keyed list that holds the customer records.
class ExportRegistrosTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The row is made of literals and depends on no table. The repeated letters are longer
        // than the fields that take them: 70 R must end as 60 for the generic planner and as 50
        // for Visilog, and 55 E must end as 50.
        linha.setSql(
            "SELECT 1 AS SELECIONADO, 9001::bigint AS SEQUENCIAL_PEDIDO, 'C' AS SITUACAO, 'S' AS PEDIDO_INATIVO, "
            "200::bigint AS CODIGO_CLIENTE, repeat('R', 70) AS RAZAO_SOCIAL, repeat('F', 60) AS NOME_FANTAZIA, "
            "repeat('E', 55) AS ENDERECO, '1500-A' AS NUMERO, repeat('B', 35) AS BAIRRO, repeat('C', 35) AS CIDADE, "
            "'SP' AS UF, 'São Paulo' AS ESTADO, '01304001' AS CEP, '1134567890' AS TELEFONE, '1134567890' AS FAX, "
            "NULL::timestamp AS DATA_ENTREGA, 18.25::numeric AS TOTAL_PESO, 14::numeric AS TOTAL_QTDE, "
            "625.5::numeric AS VALOR_TOTAL, 0.5::numeric AS TEMPO_SERVICO, 7::bigint AS SEQUENCIAL_REGIAO_VENDA, "
            "repeat('N', 40) AS NOME");
        linha.open();
    }
    platform::DataSet linha;
};

TEST_F(ExportRegistrosTest, GenericPlannerOrderAndCustomer) {
    const auto pedido = montaPedidoRoteirizador(linha, 0, true);
    // Codes are padded on the left to 15 positions: 12 spaces and "200".
    EXPECT_EQ(pedido->FIdCliente, "            200");
    EXPECT_EQ(pedido->FNumeroPedido, "           9001");
    EXPECT_EQ(pedido->FPedidoInativo, "S");
    // Nine digits, a comma and six decimals make 16 positions, so 18.25 is filled with zeros on
    // both sides.
    EXPECT_EQ(pedido->FPeso, "000000018,250000");
    EXPECT_EQ(pedido->FVolume, "000000014,000000");
    EXPECT_EQ(pedido->FSituacaoPedido, "C");
    EXPECT_EQ(pedido->FSituacaoIntegracao, "E");

    const auto cliente = montaClienteRoteirizador(linha, 0);
    EXPECT_EQ(cliente->FNome, QString(60, u'R'));      // cut to its first 60
    EXPECT_EQ(cliente->FEndereco, QString(50, u'E'));
    EXPECT_EQ(cliente->FCidade, QString(30, u'C'));
    // Text is padded on the right, here from 9 characters to 20, while the postal code and fax
    // below are padded on the left.
    EXPECT_EQ(cliente->FEstado, "São Paulo           ");
    EXPECT_EQ(cliente->FCep, "  01304001");
    EXPECT_EQ(cliente->FFax, "          1134567890");
    // The key equals the padded customer code of the order record, so orders of the same customer
    // give the same key.
    EXPECT_EQ(chaveClienteRoteirizador(linha, 0), "            200");
}

TEST_F(ExportRegistrosTest, VisilogOrderAndCustomer) {
    const auto pedido = montaPedidoRastreador(linha, 0);
    // This layout takes the codes as plain text, without the padding of the generic planner.
    EXPECT_EQ(pedido->FDocumento, "9001");
    EXPECT_EQ(pedido->FCNPJCliente, "200");
    EXPECT_EQ(pedido->FNome, QString(50, u'F'));
    EXPECT_FALSE(pedido->FDTPrevistaOperacao.isValid());  // no delivery date: the date stays empty
    EXPECT_DOUBLE_EQ(pedido->FPeso, 18.25);
    EXPECT_DOUBLE_EQ(pedido->FValor, 625.5);
    EXPECT_DOUBLE_EQ(pedido->FTempoServico, 0.5);
    EXPECT_EQ(pedido->FNumero, "1500-A");
    EXPECT_EQ(pedido->FBairro, QString(30, u'B'));
    EXPECT_EQ(pedido->FSituacaoIntegracao, "E");

    const auto cliente = montaClienteRastreador(linha, 0, "A");
    EXPECT_EQ(cliente->FIDEntrada, "A");
    EXPECT_EQ(cliente->FCNPJ, "200");
    EXPECT_EQ(cliente->FNome, QString(50, u'R'));
    EXPECT_EQ(cliente->FCodRegiao, "7");
    EXPECT_EQ(cliente->FDescRegiao, QString(30, u'N'));
    EXPECT_EQ(cliente->FSituacaoIntegracao, "E");
}

TEST_F(ExportRegistrosTest, RoadnetOrderCarriesOnlyWhatIsRecorded) {
    const auto pedido = montaPedidoRoadnet(linha, 0);
    EXPECT_EQ(pedido->FNumeroPedido, "           9001");
    EXPECT_EQ(pedido->FCodigoCliente, "            200");
    EXPECT_EQ(pedido->FSituacaoPedido, "C");
    EXPECT_EQ(pedido->FSituacaoIntegracao, "E");
    // The row does have a weight, 18.25, but this record leaves the field empty.
    EXPECT_TRUE(pedido->FPeso.isEmpty());
}

TEST_F(ExportRegistrosTest, ACodeLongerThanItsFieldStopsTheGenericPlannerOnly) {
    // The code has 16 characters for 15 positions. Names are cut to fit, but a code is refused,
    // since a shortened one would no longer identify the customer.
    linha.setValue(0, "CODIGO_CLIENTE", QString("1234567890123456"));
    try {
        montaPedidoRoteirizador(linha, 0, true);
        // FAIL leaves the test at once, so the call after the catch is reached only when the code
        // was refused.
        FAIL() << "accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message().toStdString(),
                  "Pedido 9001: o valor \"1234567890123456\" do campo CODIGO_CLIENTE não cabe nas 15 posições do campo.");
    }
    // Pathfind writes its own files from its queries; the record only serves the recording.
    EXPECT_EQ(montaPedidoRoteirizador(linha, 0, false)->FNumeroPedido, "           9001");
}

TEST(ListaExportacaoTest, KeepsEachKeyOnceInTheOrderAdded) {
    ListaClientesRoteirizador lista;
    auto primeiro = std::make_unique<TClienteRoteirizador>();
    primeiro->FNome = "primeiro";
    // The list takes ownership of the record; primeiro must not be used after the move.
    EXPECT_TRUE(lista.adiciona("200", std::move(primeiro)));
    EXPECT_TRUE(lista.adiciona("100", std::make_unique<TClienteRoteirizador>()));
    auto repetido = std::make_unique<TClienteRoteirizador>();
    repetido->FNome = "repetido";
    // A key already present is refused and the record stored first stays, so the first row of a
    // customer decides its values.
    EXPECT_FALSE(lista.adiciona("200", std::move(repetido)));
    ASSERT_EQ(lista.count(), 2);
    // "200" comes before "100": the list keeps the order of adding and does not sort its keys.
    EXPECT_EQ(lista.chave(0), "200");
    EXPECT_EQ(lista.registro(0).FNome, "primeiro");
    EXPECT_EQ(lista.chave(1), "100");

    auto propria = std::make_unique<ListaClientesRoteirizador>();
    // The pointer is passed by reference and is null afterwards, which is what makes the second
    // call below possible.
    liberaLista(propria);
    EXPECT_EQ(propria, nullptr);
    liberaLista(propria);  // a missing list is ignored
}

}  // namespace
}  // namespace kavro::test
