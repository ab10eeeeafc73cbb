#include "platform/DataSet.h"
#include "platform/DataSetModel.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/QueryRows.h"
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

// A large result read once, where the database client holds it: the same values a data set
// loads (types and nulls kept), in any order of rows, by name or position, whatever other
// statement the session runs meanwhile.
TEST_F(DataSetTest, QueryRowsReadTheDataSetsSelectWithoutLoadingIt) {
    DataSet ds;
    ds.setSql("SELECT g AS Sequencial, CASE WHEN g = 2 THEN NULL ELSE 'item ' || g END AS descricao, "
              "g * 1.5::numeric AS peso, date '2026-03-07' + g AS entrega "
              "FROM generate_series(1, :n) g ORDER BY g");
    ds.setParam("n", 3);
    QueryRows linhas(ds.selectQuery());
    EXPECT_FALSE(ds.isOpen());
    ds.open();
    ASSERT_EQ(linhas.rowCount(), 3);
    EXPECT_EQ(linhas.fieldNames(), ds.fieldNames());
    EXPECT_EQ(linhas.fieldIndex("peso"), 2);
    EXPECT_EQ(linhas.fieldIndex("NAO_HA"), -1);
    for (int row : {2, 0, 1, 2})
        for (int column = 0; column < ds.fieldNames().size(); ++column) {
            EXPECT_EQ(linhas.value(row, column), ds.value(row, column)) << row << " " << column;
            EXPECT_EQ(linhas.value(row, column).metaType(), ds.value(row, column).metaType()) << row << " " << column;
            Query::scalar("SELECT 1");
        }
    EXPECT_TRUE(linhas.value(1, "Descricao").isNull());
    EXPECT_EQ(linhas.value(0, "DESCRICAO").toString(), "item 1");
    EXPECT_THROW(linhas.value(3, 0), AppError);
    EXPECT_THROW(linhas.value(-1, 0), AppError);
    EXPECT_THROW(linhas.value(0, "NAO_HA"), AppError);
}

TEST_F(DataSetTest, QueryRowsOfAnEmptySelectHaveNoRowAndAFailingSelectThrows) {
    DataSet vazio;
    vazio.setSql("SELECT 1 AS um WHERE false");
    QueryRows linhas(vazio.selectQuery());
    EXPECT_EQ(linhas.rowCount(), 0);
    EXPECT_EQ(linhas.fieldNames(), QStringList{"UM"});
    EXPECT_THROW(linhas.value(0, 0), AppError);
    DataSet errado;
    errado.setSql("SELECT * FROM tabela_que_nao_existe");
    EXPECT_THROW(QueryRows{errado.selectQuery()}, DbError);
}
