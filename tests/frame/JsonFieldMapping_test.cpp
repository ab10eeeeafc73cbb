/*
 * Checks the tables that pair a data set column with an API field and a JSON type. The lists are
 * global pointers, filled by createJsonFieldMappings and released by freeJsonFieldMappings, so
 * they can be read only between those two calls. The title and print type lists are keyed by
 * column and store column, field and type in each entry. The cedente, conta and convenio lists are
 * keyed by the field name and store nothing but the type. Order counts as well as content, so the
 * tests address entries by index.
 */
#include "frame/JsonFieldMapping.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

using namespace kavro::frame;
using T = TJSONTipoCampo;

namespace {

// The lists are built anew for each test, so a pointer or reference taken from the globals is
// valid only inside one test body.
class JsonFieldMapping : public ::testing::Test {
protected:
    void SetUp() override { createJsonFieldMappings(); }
    void TearDown() override { freeJsonFieldMappings(); }
};

TEST_F(JsonFieldMapping, TitleListMapsColumnsToFieldsInOrder) {
    // The assertion ends the test before the next line could dereference a null pointer.
    ASSERT_NE(ListaCamposTitulo, nullptr);
    const TListaCamposJSON& list = *ListaCamposTitulo;
    // Sets the upper limit for the samples below: position 59 is index 58, the last valid one.
    ASSERT_EQ(list.count(), 59);
    struct Expected {
        int position;  // 1-based
        const char* column;
        const char* field;
        T type;
    };
    // The samples cover both ends of the list, the two entries that are not strings (23 and 59),
    // two entries without a column (26 and 58) and one whose field name is all lower case (38).
    for (const Expected& e : {Expected{1, "LOCAL_PAGAMENTO", "TituloLocalPagamento", T::tpString},
                              Expected{14, "SacadoEnderecoPais", "SacadoEnderecoPais", T::tpString},
                              Expected{23, "VALOR", "TituloValor", T::tpMoney},
                              Expected{26, "", "TituloCodDesconto", T::tpString},
                              Expected{38, "CODIGO_PROTESTO", "titulocodprotesto", T::tpString},
                              Expected{58, "", "TituloTipoCobranca", T::tpString},
                              Expected{59, "hibrido", "hibrido", T::tpBoolean}}) {
        SCOPED_TRACE(e.position);
        // The column is held twice, as the list's key and inside the entry, and the two must
        // agree. An empty key is allowed and occurs many times, so a key alone does not identify
        // an entry.
        EXPECT_EQ(list.key(e.position - 1), e.column);
        EXPECT_EQ(list.entry(e.position - 1).NomeColunaDataSet(), e.column);
        EXPECT_EQ(list.entry(e.position - 1).NomeColunaAPI(), e.field);
        EXPECT_EQ(list.entry(e.position - 1).TipoDoCampoJSON(), e.type);
    }
    int withoutColumn = 0, strings = 0;
    for (int i = 0; i < list.count(); ++i) {
        // A bool adds 0 or 1, so each sum counts the entries that meet its condition.
        withoutColumn += list.key(i).isEmpty();
        strings += list.entry(i).TipoDoCampoJSON() == T::tpString;
    }
    // 26 of the 59 entries have no source column, which leaves 33 that name one.
    EXPECT_EQ(withoutColumn, 26);
    // The remaining two are VALOR, which is money, and hibrido, which is boolean: 57 + 2 = 59.
    EXPECT_EQ(strings, 57);
}

// The whole vocabulary, entry by entry in its order: a misspelt column or field anywhere in a
// list would reach the API unnoticed.
TEST_F(JsonFieldMapping, TitleListHoldsEveryEntryInOrder) {
    struct Entry {
        const char* column;
        const char* field;
        T type;
    };
    // Row i is compared with entry i, so a new mapping belongs at the same place here as in the
    // list. It also changes the count of 59 and the sample positions in the test above. Comparison
    // is case sensitive: "titulocodprotesto" and "hibrido" must stay in lower case, while their
    // neighbours use mixed case.
    const Entry expected[] = {
        {"LOCAL_PAGAMENTO", "TituloLocalPagamento", T::tpString},
        {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", T::tpString},
        {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", T::tpString},
        {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", T::tpString},
        {"CODIGO_BANCO", "CedenteContaCodigoBanco", T::tpString},
        {"CNPJ_CLIENTE", "SacadoCPFCNPJ", T::tpString},
        {"EMAIL_FINANCEIRO", "SacadoEmail", T::tpString},
        {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", T::tpString},
        {"BAIRRO", "SacadoEnderecoBairro", T::tpString},
        {"CEP", "SacadoEnderecoCep", T::tpString},
        {"CIDADE", "SacadoEnderecoCidade", T::tpString},
        {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", T::tpString},
        {"ENDERECO", "SacadoEnderecoLogradouro", T::tpString},
        {"SacadoEnderecoPais", "SacadoEnderecoPais", T::tpString},
        {"UF", "SacadoEnderecoUf", T::tpString},
        {"NOME_CLIENTE", "SacadoNome", T::tpString},
        {"SacadoTelefone", "SacadoTelefone", T::tpString},
        {"SacadoCelular", "SacadoCelular", T::tpString},
        {"DATA_EMISSAO", "TituloDataEmissao", T::tpString},
        {"DATA_VENCIMENTO", "TituloDataVencimento", T::tpString},
        {"NUMERO_TITULO_BANCO", "TituloNossoNumero", T::tpString},
        {"NUMERO_TITULO", "TituloNumeroDocumento", T::tpString},
        {"VALOR", "TituloValor", T::tpMoney},
        {"ACEITE_COBRANCA", "TituloAceite", T::tpString},
        {"TituloDocEspecie", "TituloDocEspecie", T::tpString},
        {"", "TituloCodDesconto", T::tpString},
        {"DATA_DESCONTO", "TituloDataDesconto", T::tpString},
        {"DESCONTO", "TituloValorDescontoTaxa", T::tpString},
        {"", "TituloCodDesconto2", T::tpString},
        {"", "TituloDataDesconto2", T::tpString},
        {"", "TituloValorDescontoTaxa2", T::tpString},
        {"", "TituloCodigoJuros", T::tpString},
        {"", "TituloDataJuros", T::tpString},
        {"", "TituloValorJuros", T::tpString},
        {"TituloCodigoMulta", "TituloCodigoMulta", T::tpString},
        {"TituloDataMulta", "TituloDataMulta", T::tpString},
        {"MULTA", "TituloValorMultaTaxa", T::tpString},
        {"CODIGO_PROTESTO", "titulocodprotesto", T::tpString},
        {"DIAS_PROTESTO", "TituloPrazoProtesto", T::tpString},
        {"", "TituloCodBaixaDevolucao", T::tpString},
        {"", "TituloPrazoBaixa", T::tpString},
        {"", "TituloSacadorAvalista", T::tpString},
        {"", "TituloSacadorAvalistaEndereco", T::tpString},
        {"", "TituloSacadorAvalistaCidade", T::tpString},
        {"", "TituloSacadorAvalistaCEP", T::tpString},
        {"", "TituloSacadorAvalistaUF", T::tpString},
        {"", "TituloInscricaoSacadorAvalista", T::tpString},
        {"", "TituloEmissaoBoleto", T::tpString},
        {"", "TituloCategoria", T::tpString},
        {"", "TituloPostagemBoleto", T::tpString},
        {"", "TituloCodEmissaoBloqueto", T::tpString},
        {"", "TituloOutrosAcrescimos", T::tpString},
        {"", "TituloInformacoesAdicionais", T::tpString},
        {"", "TituloInstrucoes", T::tpString},
        {"", "TituloParcela", T::tpString},
        {"", "TituloVariacaoCarteira", T::tpString},
        {"", "TituloCodigoReferencia", T::tpString},
        {"", "TituloTipoCobranca", T::tpString},
        {"hibrido", "hibrido", T::tpBoolean},
    };
    // The array is indexed without a bounds check, so the sizes must match before the loop starts.
    // The cast keeps the comparison between signed numbers.
    ASSERT_EQ(ListaCamposTitulo->count(), int(std::size(expected)));
    for (int i = 0; i < ListaCamposTitulo->count(); ++i) {
        // Failures report the position counted from 1, as in the sample test, so index 25 appears
        // as 26.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(ListaCamposTitulo->key(i), expected[i].column);
        EXPECT_EQ(ListaCamposTitulo->entry(i).NomeColunaDataSet(), expected[i].column);
        EXPECT_EQ(ListaCamposTitulo->entry(i).NomeColunaAPI(), expected[i].field);
        EXPECT_EQ(ListaCamposTitulo->entry(i).TipoDoCampoJSON(), expected[i].type);
    }
}

TEST_F(JsonFieldMapping, TypedListsHoldEveryFieldInOrder) {
    // A name and a type are enough here, because these lists use the field name as key and have no
    // data set column.
    struct Field {
        const char* name;
        T type;
    };
    // All eleven entries are strings, including the number and the postal code.
    const std::vector<Field> cedente{
        {"CedenteRazaoSocial", T::tpString},
        {"CedenteNomeFantasia", T::tpString},
        {"CedenteCPFCNPJ", T::tpString},
        {"CedenteEnderecoLogradouro", T::tpString},
        {"CedenteEnderecoNumero", T::tpString},
        {"CedenteEnderecoComplemento", T::tpString},
        {"CedenteEnderecoBairro", T::tpString},
        {"CedenteEnderecoCEP", T::tpString},
        {"CedenteEnderecoCidadeIBGE", T::tpString},
        {"CedenteTelefone", T::tpString},
        {"CedenteEmail", T::tpString},
    };
    // Eight strings come first, and the two booleans close the list.
    const std::vector<Field> conta{
        {"ContaCodigoBanco", T::tpString},
        {"ContaAgencia", T::tpString},
        {"ContaAgenciaDV", T::tpString},
        {"ContaNumero", T::tpString},
        {"ContaNumeroDV", T::tpString},
        {"ContaTipo", T::tpString},
        {"ContaCodigoBeneficiario", T::tpString},
        {"ContaCodigoEmpresa", T::tpString},
        {"ContaValidacaoAtiva", T::tpBoolean},
        {"ContaImpressaoAtualizada", T::tpBoolean},
    };
    // Three booleans and two integers are scattered among ten strings. The names are compared as
    // they stand, so "ConvenioDensidaDeRemessa" must be spelled this way in the list too.
    const std::vector<Field> convenio{
        {"ConvenioNumero", T::tpString},
        {"ConvenioDescricao", T::tpString},
        {"ConvenioCarteira", T::tpString},
        {"ConvenioEspecie", T::tpString},
        {"ConvenioPadraoCNAB", T::tpString},
        {"ConvenioReiniciarDiariamente", T::tpBoolean},
        {"ConvenioNumeroRemessa", T::tpString},
        {"ConvenioUtilizaVan", T::tpBoolean},
        {"Conta", T::tpInteger},
        {"ConvenioDensidaDeRemessa", T::tpInteger},
        {"ConvenioApiId", T::tpString},
        {"ConvenioApiKey", T::tpString},
        {"ConvenioApiSecret", T::tpString},
        {"ConvenioEstacao", T::tpString},
        {"ConvenioNossoNumeroBanco", T::tpBoolean},
    };
    // The global pointers are copied into the pairs at this point, which works because SetUp has
    // already created the lists. The vectors are passed by address to avoid copying them, and they
    // outlive the loop.
    for (const auto& [list, expected] : {std::pair{ListaCamposCedente, &cedente}, std::pair{ListaCamposConta, &conta},
                                         std::pair{ListaCamposConvenio, &convenio}}) {
        // The first field name tells which of the three lists failed; none of the vectors is
        // empty, so front() is valid.
        SCOPED_TRACE(expected->front().name);
        // A wrong size ends the whole test, so the lists after it are not compared in that run.
        ASSERT_EQ(list->count(), int(expected->size()));
        for (int i = 0; i < list->count(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(list->key(i), (*expected)[i].name);
            EXPECT_EQ(list->entry(i).TipoDoCampoJSON(), (*expected)[i].type);
        }
    }
}

TEST_F(JsonFieldMapping, PrintTypeList) {
    // Guards the reads of index 0 below, which need at least one entry.
    ASSERT_EQ(ListaCamposImpressao->count(), 1);
    EXPECT_EQ(ListaCamposImpressao->key(0), "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(ListaCamposImpressao->entry(0).NomeColunaAPI(), "TipoImpressao");
    EXPECT_EQ(ListaCamposImpressao->entry(0).TipoDoCampoJSON(), T::tpInteger);
}

// Complements the entry by entry test: it checks that the entries' own name properties stay empty,
// and pins the count, both ends and the number of each type.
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
    // Strings are not counted separately, since they are what remains: 10 - 2 = 8 for conta and 15
    // - 3 - 2 = 10 for convenio.
    for (const ListCase& c : {ListCase{ListaCamposCedente, 11, "CedenteRazaoSocial", "CedenteEmail", T::tpString, 0, 0},
                              ListCase{ListaCamposConta, 10, "ContaCodigoBanco", "ContaImpressaoAtualizada",
                                       T::tpBoolean, 2, 0},
                              ListCase{ListaCamposConvenio, 15, "ConvenioNumero", "ConvenioNossoNumeroBanco",
                                       T::tpBoolean, 3, 2}}) {
        SCOPED_TRACE(c.first);
        // The loop and the access to the last entry rely on this count, so a mismatch stops the
        // test here.
        ASSERT_EQ(c.list->count(), c.count);
        EXPECT_EQ(c.list->key(0), c.first);
        EXPECT_EQ(c.list->key(c.count - 1), c.last);
        EXPECT_EQ(c.list->entry(c.count - 1).TipoDoCampoJSON(), c.lastType);
        int booleans = 0, integers = 0;
        for (int i = 0; i < c.count; ++i) {
            // In these lists the field name exists only as the key; reading it from the entry
            // gives an empty string.
            EXPECT_TRUE(c.list->entry(i).NomeColunaDataSet().isEmpty());
            EXPECT_TRUE(c.list->entry(i).NomeColunaAPI().isEmpty());
            booleans += c.list->entry(i).TipoDoCampoJSON() == T::tpBoolean;
            integers += c.list->entry(i).TipoDoCampoJSON() == T::tpInteger;
        }
        EXPECT_EQ(booleans, c.booleans);
        EXPECT_EQ(integers, c.integers);
    }
    // This is the only name in the list without the "Convenio" prefix, at index 8, the ninth
    // place.
    EXPECT_EQ(ListaCamposConvenio->key(8), "Conta");
    EXPECT_EQ(ListaCamposConvenio->entry(8).TipoDoCampoJSON(), T::tpInteger);
}

TEST_F(JsonFieldMapping, PropertiesReplaceTheFields) {
    // The constructor takes column, field and type in that order. Each starting value differs from
    // the one set later, so a setter that did nothing, or wrote to the wrong property, would be
    // noticed.
    TDeDadosParaJSON entry("A", "B", T::tpDate);
    entry.setNomeColunaDataSet("C");
    entry.setNomeColunaAPI("D");
    entry.setTipoDoCampoJSON(T::tpDateTime);
    EXPECT_EQ(entry.NomeColunaDataSet(), "C");
    EXPECT_EQ(entry.NomeColunaAPI(), "D");
    EXPECT_EQ(entry.TipoDoCampoJSON(), T::tpDateTime);
}

// Does not use the fixture, because it has to decide itself when the lists are created and freed.
TEST(JsonFieldMappingLifetime, FreedListsAreGone) {
    createJsonFieldMappings();
    EXPECT_NE(ListaCamposConta, nullptr);
    freeJsonFieldMappings();
    // The braces copy the pointers as the loop begins, so this list must be built after the free.
    // Built earlier, it would hold the old addresses instead of the nulls being checked.
    for (TListaCamposJSON* list :
         {ListaCamposTitulo, ListaCamposImpressao, ListaCamposCedente, ListaCamposConta, ListaCamposConvenio})
        EXPECT_EQ(list, nullptr);
    // All five globals are already null at this call.
    freeJsonFieldMappings();  // twice is harmless
}

}  // namespace
