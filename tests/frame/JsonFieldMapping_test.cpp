#include "frame/JsonFieldMapping.h"

#include <gtest/gtest.h>

using namespace kavro::frame;
using T = TJSONTipoCampo;

namespace {

class JsonFieldMapping : public ::testing::Test {
protected:
    void SetUp() override { createJsonFieldMappings(); }
    void TearDown() override { freeJsonFieldMappings(); }
};

TEST_F(JsonFieldMapping, TitleListMapsColumnsToFieldsInOrder) {
    ASSERT_NE(ListaCamposTitulo, nullptr);
    const TListaCamposJSON& list = *ListaCamposTitulo;
    ASSERT_EQ(list.count(), 59);
    struct Expected {
        int position;  // 1-based
        const char* column;
        const char* field;
        T type;
    };
    for (const Expected& e : {Expected{1, "LOCAL_PAGAMENTO", "TituloLocalPagamento", T::tpString},
                              Expected{14, "SacadoEnderecoPais", "SacadoEnderecoPais", T::tpString},
                              Expected{23, "VALOR", "TituloValor", T::tpMoney},
                              Expected{26, "", "TituloCodDesconto", T::tpString},
                              Expected{38, "CODIGO_PROTESTO", "titulocodprotesto", T::tpString},
                              Expected{58, "", "TituloTipoCobranca", T::tpString},
                              Expected{59, "hibrido", "hibrido", T::tpBoolean}}) {
        SCOPED_TRACE(e.position);
        EXPECT_EQ(list.key(e.position - 1), e.column);
        EXPECT_EQ(list.entry(e.position - 1).NomeColunaDataSet(), e.column);
        EXPECT_EQ(list.entry(e.position - 1).NomeColunaAPI(), e.field);
        EXPECT_EQ(list.entry(e.position - 1).TipoDoCampoJSON(), e.type);
    }
    int withoutColumn = 0, strings = 0;
    for (int i = 0; i < list.count(); ++i) {
        withoutColumn += list.key(i).isEmpty();
        strings += list.entry(i).TipoDoCampoJSON() == T::tpString;
    }
    EXPECT_EQ(withoutColumn, 26);
    EXPECT_EQ(strings, 57);
}

TEST_F(JsonFieldMapping, PrintTypeList) {
    ASSERT_EQ(ListaCamposImpressao->count(), 1);
    EXPECT_EQ(ListaCamposImpressao->key(0), "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(ListaCamposImpressao->entry(0).NomeColunaAPI(), "TipoImpressao");
    EXPECT_EQ(ListaCamposImpressao->entry(0).TipoDoCampoJSON(), T::tpInteger);
}

TEST_F(JsonFieldMapping, TypedListsAreKeyedByFieldAndCarryOnlyTheType) {
    struct ListCase {
        TListaCamposJSON* list;
        int count;
        const char* first;
        const char* last;
        T lastType;
        int booleans;
        int integers;
    };
    for (const ListCase& c : {ListCase{ListaCamposCedente, 11, "CedenteRazaoSocial", "CedenteEmail", T::tpString, 0, 0},
                              ListCase{ListaCamposConta, 10, "ContaCodigoBanco", "ContaImpressaoAtualizada",
                                       T::tpBoolean, 2, 0},
                              ListCase{ListaCamposConvenio, 15, "ConvenioNumero", "ConvenioNossoNumeroBanco",
                                       T::tpBoolean, 3, 2}}) {
        SCOPED_TRACE(c.first);
        ASSERT_EQ(c.list->count(), c.count);
        EXPECT_EQ(c.list->key(0), c.first);
        EXPECT_EQ(c.list->key(c.count - 1), c.last);
        EXPECT_EQ(c.list->entry(c.count - 1).TipoDoCampoJSON(), c.lastType);
        int booleans = 0, integers = 0;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_TRUE(c.list->entry(i).NomeColunaDataSet().isEmpty());
            EXPECT_TRUE(c.list->entry(i).NomeColunaAPI().isEmpty());
            booleans += c.list->entry(i).TipoDoCampoJSON() == T::tpBoolean;
            integers += c.list->entry(i).TipoDoCampoJSON() == T::tpInteger;
        }
        EXPECT_EQ(booleans, c.booleans);
        EXPECT_EQ(integers, c.integers);
    }
    EXPECT_EQ(ListaCamposConvenio->key(8), "Conta");
    EXPECT_EQ(ListaCamposConvenio->entry(8).TipoDoCampoJSON(), T::tpInteger);
}

TEST_F(JsonFieldMapping, PropertiesReplaceTheFields) {
    TDeDadosParaJSON entry("A", "B", T::tpDate);
    entry.setNomeColunaDataSet("C");
    entry.setNomeColunaAPI("D");
    entry.setTipoDoCampoJSON(T::tpDateTime);
    EXPECT_EQ(entry.NomeColunaDataSet(), "C");
    EXPECT_EQ(entry.NomeColunaAPI(), "D");
    EXPECT_EQ(entry.TipoDoCampoJSON(), T::tpDateTime);
}

TEST(JsonFieldMappingLifetime, FreedListsAreGone) {
    createJsonFieldMappings();
    EXPECT_NE(ListaCamposConta, nullptr);
    freeJsonFieldMappings();
    for (TListaCamposJSON* list :
         {ListaCamposTitulo, ListaCamposImpressao, ListaCamposCedente, ListaCamposConta, ListaCamposConvenio})
        EXPECT_EQ(list, nullptr);
    freeJsonFieldMappings();  // twice is harmless
}

}  // namespace
