// The two-level grid: the detail grid shows the rows of the master's current row only, follows
// each move and each reopening, and keeps its own current row among the rows it shows.
#include "platform/MasterDetailGrid.h"

#include "support/DatabaseTest.h"

namespace kavro::test {
namespace {

using platform::DataSet;
using platform::MasterDetailGrid;

class MasterDetailGridTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        mestre.setSql("SELECT * FROM (VALUES (10, 'a'), (20, 'b'), (NULL, 'c'), (30, 'd')) m (chave, nome)");
        detalhe.setSql("SELECT * FROM (VALUES (1, 20), (2, 10), (3, NULL), (4, 20), (5, 10)) d (id, mestre) "
                       "WHERE id <= :ultimo ORDER BY id");
        detalhe.setParam("ultimo", 5);
    }

    // The ids of the detail rows the grid shows, in its order.
    QList<int> mostrados() const {
        QList<int> ids;
        for (int linha : grade.detailView()->shownRows()) ids << detalhe.value(linha, "ID").toInt();
        return ids;
    }

    DataSet mestre;
    DataSet detalhe;
    MasterDetailGrid grade{&mestre, "CHAVE", &detalhe, "MESTRE"};
};

TEST_F(MasterDetailGridTest, DetalheSegueALinhaDoMestre) {
    detalhe.open();
    EXPECT_TRUE(mostrados().isEmpty());  // no master row yet
    mestre.open();
    struct Caso {
        int linhaMestre;
        QList<int> ids;
    };
    const Caso casos[] = {{0, {2, 5}}, {1, {1, 4}}, {2, {}}, {3, {}}, {0, {2, 5}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhaMestre);
        mestre.setCurrentRow(c.linhaMestre);
        EXPECT_EQ(mostrados(), c.ids);
        if (!c.ids.isEmpty()) {
            EXPECT_EQ(detalhe.value(detalhe.currentRow(), "ID").toInt(), c.ids.first());
        }
        EXPECT_EQ(grade.detailRows(c.linhaMestre).size(), c.ids.size());
    }
}

TEST_F(MasterDetailGridTest, ReabrirQualquerUmRefazOFiltro) {
    mestre.open();
    detalhe.open();
    mestre.setCurrentRow(1);
    EXPECT_EQ(mostrados(), QList<int>({1, 4}));
    detalhe.setParam("ultimo", 3);
    detalhe.open();
    EXPECT_EQ(mostrados(), QList<int>({1}));
    mestre.open();  // back on its first row
    EXPECT_EQ(mostrados(), QList<int>({2}));
    mestre.close();
    EXPECT_TRUE(mostrados().isEmpty());
    EXPECT_FALSE(grade.detailView()->isSortingEnabled());
}

}  // namespace
}  // namespace kavro::test
