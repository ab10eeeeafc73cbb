#pragma once
#include <QString>

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

// The lists and export queries of the initial master-data load.

// Active product groups with their family, unticked: CODIGO_GRUPO, GRUPO, CODIGO_FAMILIA,
// FAMILIA, SELECIONADO; by family and group code.
QString sqlProdutosCargaInicial();
// Active vehicles with their model, owner and denomination, unticked: CODIGO, NUMERO_PLACA,
// UF_PLACA, MODELO, PROPRIETARIO, DENOMINACAO, ID_INTEGRACAO_RAVEX, SELECIONADO.
QString sqlVeiculosCargaInicial();
// Active products whose material has one of the ticked (family, group) pairs (key lists 3 and
// 4, paired by `InsereParFamiliaGrupo`), with the product file's columns; by full description.
// No company parameter.
QString sqlCargaInicialProduto();
// Customers of the company's orders in a date window (:CODIGO_EMPRESA,
// :DATA_FATURAMENTO_INICIAL, :DATA_FATURAMENTO_FINAL), once per delivery place of the customer
// (or once at its own address when it has none), with the customer file's columns; abroad and
// stateless rows left out; by company name.
QString sqlCargaInicialCliente();

// Writes one ticked (family, group) pair: the family under key list 3 and the group under key
// list 4, both rows tagged with the same pair number so a product matches the pair, never a
// family of one tick with the group of another.
void InsereParFamiliaGrupo(int par, qint64 familia, qint64 grupo);

}  // namespace kavro::routing
