#include "platform/DataSet.h"
#include "platform/DataSetModel.h"
#include "support/DatabaseTest.h"

using namespace kavro;
using namespace kavro::platform;

class DataSetTest : public test::DatabaseTest {};

TEST_F(DataSetTest, TicksStayInMemoryAndReopenClearsThem) {
    DataSet ds;
    ds.setSql("SELECT g AS sequencial_pedido, 'cliente ' || g AS razao_social FROM generate_series(1, :n) g ORDER BY g");
    ds.setParam("n", 3);
    ds.addExtraField("SELECIONADO", 0);
    ds.open();
    ASSERT_EQ(ds.rowCount(), 3);
    EXPECT_EQ(ds.fieldNames(), QStringList({"SEQUENCIAL_PEDIDO", "RAZAO_SOCIAL", "SELECIONADO"}));
    ds.setValue(1, "selecionado", 1);
    EXPECT_EQ(ds.rowsWhere("SELECIONADO", 1), QVector<int>({1}));
    ds.open();
    EXPECT_TRUE(ds.rowsWhere("SELECIONADO", 1).isEmpty());
}

TEST_F(DataSetTest, NavigationAndCurrentRow) {
    DataSet ds;
    ds.setSql("SELECT g AS n FROM generate_series(1, 2) g ORDER BY g");
    ds.open();
    QList<int> seen;
    for (bool more = ds.first(); more; more = ds.next()) seen << ds.field("N").toInt();
    EXPECT_EQ(seen, QList<int>({1, 2}));
    EXPECT_TRUE(ds.eof());
}

TEST_F(DataSetTest, ModelShowsColumnsAndEditsTheTickColumn) {
    DataSet ds;
    ds.setSql("SELECT 1 AS id, 1234.5::numeric AS peso, date '2026-03-07' AS emissao");
    ds.addExtraField("SELECIONADO", 0);
    ds.open();
    DataSetModel model(&ds);
    model.setColumns({{"SELECIONADO", "", true, true}, {"PESO", "Peso", true, false, Qt::AlignRight, 2},
                      {"EMISSAO", "Emissão"}});
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Emissão");
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "1.234,50");
    EXPECT_EQ(model.data(model.index(0, 2), Qt::DisplayRole).toString(), "07/03/2026");
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable);
    ASSERT_TRUE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(ds.value(0, "SELECIONADO").toInt(), 1);
    EXPECT_FALSE(model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole));
}
