#include "platform/DataSet.h"
#include "platform/DataSetModel.h"
#include "platform/Errors.h"
#include "platform/Query.h"
#include "platform/QueryRows.h"
#include "platform/ValueText.h"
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

// Contents put back are the rows as they were taken, edits included, with their select and
// values, on the first row; a model over the data set is told the rows changed.
TEST_F(DataSetTest, ContentsPutBackAreTheRowsAsTheyWereTaken) {
    DataSet ds;
    ds.setSql("SELECT g AS n, 'r' || g AS nome FROM generate_series(1, :n) g ORDER BY g");
    ds.setParam("n", 2);
    ds.addExtraField("SELECIONADO", 0);
    ds.open();
    ds.setValue(1, "selecionado", 1);
    ds.next();
    const DataSet::Contents guardado = ds.contents();
    ds.setSql("SELECT 'outro' AS x");
    ds.clearParams();
    ds.open();
    int resets = 0;
    QObject::connect(&ds, &DataSet::reset, [&] { ++resets; });
    ds.restore(guardado);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(ds.isOpen());
    EXPECT_EQ(ds.fieldNames(), QStringList({"N", "NOME", "SELECIONADO"}));
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_EQ(ds.value(1, "nome").toString(), "r2");
    EXPECT_EQ(ds.rowsWhere("SELECIONADO", 1), QVector<int>({1}));
    EXPECT_EQ(ds.param("n").toInt(), 2);
    ds.open();
    EXPECT_EQ(ds.rowCount(), 2) << "reopened, it runs the select it was put back with";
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

namespace {
// Opens `sql` as a data set and reads it again through the driver: every field must come out of
// the same type, null or not, and equal. Returns the rows read.
int confereComLeituraDoDriver(const QString& sql) {
    DataSet ds;
    ds.setSql(sql);
    ds.open();
    Query q(sql);
    q.exec();
    int linha = 0;
    while (q.next()) {
        EXPECT_LT(linha, ds.rowCount());
        if (linha >= ds.rowCount()) break;
        for (int c = 0; c < q.columnCount(); ++c) {
            const QVariant esperado = q.value(c);
            const QVariant lido = ds.value(linha, c);
            EXPECT_STREQ(lido.metaType().name(), esperado.metaType().name()) << linha << " " << q.columnName(c).toStdString();
            EXPECT_EQ(lido.isNull(), esperado.isNull()) << linha << " " << q.columnName(c).toStdString();
            const bool ambosNaN = esperado.typeId() == QMetaType::Double && !esperado.isNull() &&
                                  qIsNaN(esperado.toDouble()) && lido.typeId() == QMetaType::Double &&
                                  !lido.isNull() && qIsNaN(lido.toDouble());
            if (!ambosNaN) EXPECT_EQ(lido, esperado) << linha << " " << q.columnName(c).toStdString();
        }
        ++linha;
    }
    EXPECT_EQ(ds.rowCount(), linha);
    return linha;
}
}  // namespace

// The rows are read from the driver's result itself: every type, null and repeated value comes
// out as the driver's own reading of the same select gives it, of the same type.
TEST_F(DataSetTest, RowsHoldTheDriversOwnValuesOfEveryType) {
    const QString sql = R"SQL(
SELECT g AS inteiro, (g - 3)::bigint * 10000000000 AS grande, NULL::bigint AS grande_nulo, (g % 2 = 0) AS logico, g * 1.25::numeric AS decimal,
       (g / 3.0)::float8 AS flutuante, 'texto ção ' || g AS texto, 'ab'::char(4) AS fixo,
       date '2026-03-07' + (g % 2) AS data, timestamp '2026-03-07 10:20:30.5' + (g % 2) * interval '1 day' AS momento,
       timestamptz '2026-03-07 10:20:30+00' AS momento_fuso, time '08:15:00' AS hora,
       CASE WHEN g % 3 = 0 THEN NULL ELSE date '2026-01-31' END AS data_nula,
       NULL::numeric AS decimal_nulo, NULL::timestamp AS momento_nulo, NULL::text AS texto_nulo,
       '\x00ff'::bytea AS bytes,
       'São ' || (g % 2) AS texto_repetido, CASE WHEN g % 2 = 0 THEN '' END AS vazio_ou_nulo,
       (g % 2) * 2.5::numeric AS decimal_repetido, (g % 2 - 1)::bigint AS grande_repetido,
       (g % 3 - 1)::int AS inteiro_repetido, ((g % 2) / 3.0)::float8 AS flutuante_repetido,
       CASE WHEN g % 2 = 0 THEN 'NaN'::numeric ELSE 0.10::numeric(5,2) END AS decimal_especial
  FROM generate_series(1, 7) g ORDER BY g)SQL";
    EXPECT_EQ(confereComLeituraDoDriver(sql), 7);
}

// A long list: a key that never repeats (no longer looked up once past the bound of remembered
// texts), texts and numbers that repeat from the start, and texts that repeat only after their
// first 300 or 4,500 rows.
TEST_F(DataSetTest, RowsOfALongListHoldTheDriversOwnValues) {
    const QString sql = R"SQL(
SELECT g::bigint AS chave, 'Cidade ' || (g % 7) AS cidade, (g % 5) * 1.5::numeric AS total,
       'Cliente ' || CASE WHEN g <= 300 THEN g ELSE g % 10 END AS cliente,
       'Rua ' || CASE WHEN g <= 4500 THEN g ELSE g % 10 END AS rua, (CASE WHEN g <= 4500 THEN g ELSE 1 END) * 0.5 AS meio,
       CASE WHEN g % 4 = 0 THEN NULL ELSE 'J' END AS tipo, g % 3 AS resto,
       date '2026-03-07' + (g % 3) AS entrega
  FROM generate_series(1, 5000) g ORDER BY g)SQL";
    EXPECT_EQ(confereComLeituraDoDriver(sql), 5000);
}

// A field's text is its value's (valueText), whichever batch the row is in and however often the value
// repeats: numbers, dates, flags, texts and nulls, read in order and then going back.
TEST_F(DataSetTest, QueryRowsGiveEachFieldsTextAsItsValueReads) {
    Query select(R"SQL(
SELECT g AS inteiro, (g % 7) * 1.125::numeric AS peso, (g % 3)::numeric(15,3) AS caixa, (g / 7.0)::float8 AS razao,
       date '2026-03-07' + (g % 4) AS entrega, timestamp '2026-03-07 10:00' + (g % 5) * interval '1 hour' AS momento,
       (g % 2 = 0) AS par, 'produto ' || (g % 11) AS descricao,
       CASE WHEN g % 6 = 0 THEN NULL ELSE g * 0.5 END AS talvez, 1000000::numeric AS milhao
  FROM generate_series(1, 2500) g ORDER BY g)SQL");
    QueryRows linhas(select);
    ASSERT_EQ(linhas.rowCount(), 2500);
    const int colunas = int(linhas.fieldNames().size());
    for (int row : {0, 1, 7, 999, 1000, 1001, 2499, 5, 1500}) {
        for (int column = 0; column < colunas; ++column) {
            const QVariant v = linhas.value(row, column);
            EXPECT_EQ(linhas.text(row, column), v.isNull() ? QString() : valueText(v))
                << row << " " << linhas.fieldNames().at(column).toStdString();
        }
    }
    for (int row = 0; row < linhas.rowCount(); ++row) {
        const QVariant v = linhas.value(row, 1);
        ASSERT_EQ(linhas.text(row, 1), v.toString()) << row;
    }
    // A round number reads as its digits, not as Qt's shortest form "1e+06".
    EXPECT_EQ(linhas.text(0, linhas.fieldIndex("MILHAO")), "1000000");
    EXPECT_TRUE(linhas.text(5, linhas.fieldIndex("TALVEZ")).isEmpty());
    EXPECT_THROW(linhas.text(2500, 0), AppError);
    EXPECT_THROW(linhas.text(0, colunas), AppError);
}
