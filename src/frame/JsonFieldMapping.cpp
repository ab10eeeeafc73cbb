/*
 * Builds five global lists that tell which JSON type a boleto field has and, for the title and its
 * print type, which data-set column feeds it. The constant tables are the source: byColumn turns a
 * table of column, field and type into a list keyed by column, and byField turns a table of field
 * and type into one keyed by field. Code that reads a list must know which of the two kinds it
 * holds. createJsonFieldMappings fills the globals and freeJsonFieldMappings empties them again.
 */
#include "frame/JsonFieldMapping.h"

namespace kavro::frame {

// Owning pointers, replaced and deleted only through the create and free functions below. Code
// that uses a list must not delete it or keep an entry beyond the next create or free.
TListaCamposJSON* ListaCamposTitulo = nullptr;
TListaCamposJSON* ListaCamposImpressao = nullptr;
TListaCamposJSON* ListaCamposCedente = nullptr;
TListaCamposJSON* ListaCamposConta = nullptr;
TListaCamposJSON* ListaCamposConvenio = nullptr;

namespace {
using T = TJSONTipoCampo;

// A row of the tables keyed by column. Several title rows have no column, so their list key is
// empty and not unique; such entries can be told apart by their API name, not by their key.
struct Mapping {
    const char* column;  // empty: no column feeds the field
    const char* field;
    // Dates of the title are typed tpString; of its rows, only VALOR is tpMoney and only hibrido
    // is tpBoolean.
    TJSONTipoCampo type;
};

// The title, keyed by its data-set column.
const Mapping kTitulo[] = {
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

// A single row, kept as a table so that byColumn can build its list like the title's.
const Mapping kImpressao[] = {
    {"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", T::tpInteger},
};

// The beneficiary, the account and the agreement: keyed by the JSON field; the entries carry
// only the type.
struct TypedField {
    const char* field;
    TJSONTipoCampo type;
};

// Every beneficiary field is text, including numbers such as the CNPJ and the postal code, where
// leading zeros matter.
const TypedField kCedente[] = {
    {"CedenteRazaoSocial", T::tpString},         {"CedenteNomeFantasia", T::tpString},
    {"CedenteCPFCNPJ", T::tpString},             {"CedenteEnderecoLogradouro", T::tpString},
    {"CedenteEnderecoNumero", T::tpString},      {"CedenteEnderecoComplemento", T::tpString},
    {"CedenteEnderecoBairro", T::tpString},      {"CedenteEnderecoCEP", T::tpString},
    {"CedenteEnderecoCidadeIBGE", T::tpString},  {"CedenteTelefone", T::tpString},
    {"CedenteEmail", T::tpString},
};

// Account and branch numbers, with their check digits, are text; the two switches at the end are
// boolean.
const TypedField kConta[] = {
    {"ContaCodigoBanco", T::tpString},        {"ContaAgencia", T::tpString},
    {"ContaAgenciaDV", T::tpString},          {"ContaNumero", T::tpString},
    {"ContaNumeroDV", T::tpString},           {"ContaTipo", T::tpString},
    {"ContaCodigoBeneficiario", T::tpString}, {"ContaCodigoEmpresa", T::tpString},
    {"ContaValidacaoAtiva", T::tpBoolean},    {"ContaImpressaoAtualizada", T::tpBoolean},
};

// The type comes from this table and cannot be guessed from the name: ConvenioNumeroRemessa is
// text, while Conta and ConvenioDensidaDeRemessa are integers. The table holds names and types
// only, no credential values.
const TypedField kConvenio[] = {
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

// The array size is deduced, so a new table row needs no other change here. The column is stored
// twice, as list key and inside the entry: the VALOR row becomes key "VALOR" with an entry of
// VALOR, TituloValor and tpMoney.
template <std::size_t N>
TListaCamposJSON* byColumn(const Mapping (&mappings)[N]) {
    auto* list = new TListaCamposJSON;
    for (const Mapping& m : mappings)
        list->add(m.column, std::make_unique<TDeDadosParaJSON>(m.column, m.field, m.type));
    return list;
}

// Both names inside the entry stay empty and the field name lives only in the list key:
// ContaAgencia becomes key "ContaAgencia" with an entry that carries just tpString.
// NomeColunaAPI() therefore gives nothing useful for these lists.
template <std::size_t N>
TListaCamposJSON* byField(const TypedField (&fields)[N]) {
    auto* list = new TListaCamposJSON;
    for (const TypedField& f : fields) list->add(f.field, std::make_unique<TDeDadosParaJSON>("", "", f.type));
    return list;
}

// Takes the pointer by reference so that the global itself becomes null. Deleting null does
// nothing, so a list that was never built, or was already freed, is accepted.
void releaseJsonFieldMapping(TListaCamposJSON*& list) {
    TListaCamposJSON* owned = list;
    list = nullptr;
    delete owned;  // frees every entry it holds
}
}  // namespace

void createJsonFieldMappings() {
    // Makes a repeated call replace the lists instead of leaking them; entries obtained from the
    // old lists are invalid from here on.
    freeJsonFieldMappings();
    ListaCamposTitulo = byColumn(kTitulo);
    ListaCamposImpressao = byColumn(kImpressao);
    ListaCamposCedente = byField(kCedente);
    ListaCamposConta = byField(kConta);
    ListaCamposConvenio = byField(kConvenio);
}

// The lists do not refer to one another, so the order is free.
void freeJsonFieldMappings() {
    releaseJsonFieldMapping(ListaCamposTitulo);
    releaseJsonFieldMapping(ListaCamposImpressao);
    releaseJsonFieldMapping(ListaCamposCedente);
    releaseJsonFieldMapping(ListaCamposConta);
    releaseJsonFieldMapping(ListaCamposConvenio);
}

}  // namespace kavro::frame
