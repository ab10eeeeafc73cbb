#pragma once
#include <QString>
#include <QVariant>

namespace kavro::platform {
class DataSet;
}

namespace kavro::monitoring {

class ContextoMonitoramento;

// The queries of the ApisulLog risk-management request (SMP) of the context's load list. Each is a
// data set of the context, under the name the context knows it by, made on first use and opened
// for the context's company (`vCodigoEmpresa`) and load list (`vSequencialRomaneio`) with bound
// parameters.

// The load list's monitoring status and its SMP text split at the first "/": `status_monitoramento`
// (0 when null), `numerosmp` (the text before the "/"; null without one) and `anosmp` (the text
// after it; the whole text without one). An empty text counts as none.
platform::DataSet& abreStatusSmp(ContextoMonitoramento& contexto);

// The load list with its carrier: `data_saida`, `horario_saida`, `observacoes`,
// `transportadora_cnpj`, `id_tipo_operacao_transp`. No row when the load list is not the company's.
platform::DataSet& abreRomaneioApisul(ContextoMonitoramento& contexto);

// The operation type's code at ApisulLog (`codigo_integracao_apisullog`).
platform::DataSet& abreTipoOperacaoApisul(ContextoMonitoramento& contexto, const QVariant& idTipoOperacao);

// One row per plate of the load list's vehicle, tractor first: `placa` (blanks and "-" removed),
// `tipo` ("PLACA_VEICULO", "PLACA_CARRETA", "PLACA_CARRETA2"), `tipofrota`,
// `transportadora_cnpj` and the tractor's tracker (`rastreador`, `id_fabricante`,
// `id_tipo_comunicacao`) on every row.
platform::DataSet& abreVeiculoApisul(ContextoMonitoramento& contexto);

// The load list's driver: `motorista_nome`, `cpf_cnpj_moto`, `tipomotorista` (2 for a company,
// else 1).
platform::DataSet& abreMotoristaApisul(ContextoMonitoramento& contexto);

// The trip's stops: the company first, then one row per customer, address and loading order,
// from the last loaded to the first: `codigo_cliente`, `nome_fantasia`, `endereco`, `numero`,
// `municipio`, `estado`, `cep`, `projeto`, `tipo_carga`, `valor` (the customer's invoice total;
// null without invoices and for the company), `ordem_carregamento`. A customer's `endereco` is
// its street, "," and number, at most 50 characters (the street is shortened, the number kept).
platform::DataSet& abreLocalEntregaApisul(ContextoMonitoramento& contexto);

}  // namespace kavro::monitoring
