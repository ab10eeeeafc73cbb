#pragma once
#include "routing/export/RegistrosExportacao.h"

#include <QString>
#include <memory>

namespace kavro::platform {
class DataSet;
}

namespace kavro::routing {

// Builds the export records from one row of the pending list (`Q_Pedidos`). Texts are read as
// text (Null gives an empty text); an empty value in a numeric column that a record needs stops
// the run with an AppError naming the order and the column.

// "000000000,000000": at least nine integer digits, the workstation's decimal separator and six
// decimals. Throws AppError naming the order and the column when the value is negative or needs
// more than nine integer digits.
QString formataPesoVolume(double valor, const QString& campo, const QString& dono);

// `validaLarguras`: the record is written to the generic planner's file, so a code or a number
// that does not fit its field stops the run instead of being cut.
std::unique_ptr<TPedidoRoteirizador> montaPedidoRoteirizador(const platform::DataSet& pedidos, int linha,
                                                             bool validaLarguras);
QString chaveClienteRoteirizador(const platform::DataSet& pedidos, int linha);
std::unique_ptr<TClienteRoteirizador> montaClienteRoteirizador(const platform::DataSet& pedidos, int linha);

std::unique_ptr<TPedidoRastreador> montaPedidoRastreador(const platform::DataSet& pedidos, int linha);
// `idEntrada`: "I" for a customer never sent, "A" for one marked to be sent again.
std::unique_ptr<TClienteRastreador> montaClienteRastreador(const platform::DataSet& pedidos, int linha,
                                                           const QString& idEntrada);

std::unique_ptr<TPedidoRoadnet> montaPedidoRoadnet(const platform::DataSet& pedidos, int linha);

// "Pedido <SEQUENCIAL_PEDIDO>", the owner named by the messages about a row.
QString donoDaLinha(const platform::DataSet& pedidos, int linha);

}  // namespace kavro::routing
