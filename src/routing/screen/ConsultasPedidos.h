#pragma once
#include <QString>

namespace kavro::routing {

// The SQL of the main screen's lists. Every list is computed in one statement on the server:
// weight, volumes and value are summed over the order items there, never row by row here.

// Companies the session user may work with: CODIGO_EMPRESA, RAZAO_SOCIAL ("01 - NAME").
QString sqlEmpresas();

// Every column of the company's parameters row. Parameter :CODIGO_EMPRESA.
QString sqlParametros();

// Pending orders, blocked orders and sent orders. Parameters :CODIGO_EMPRESA, :DATA_INICIAL,
// :DATA_FINAL (dates) and :ID_JANELA_ENTREGA (0 = every delivery window).
QString sqlPedidosPendentes();
QString sqlPedidosInconsistentes();
QString sqlPedidosEnviados();

// Imported route plans of the company by import day. Parameters :codigo_empresa,
// :data_inicial, :data_final.
QString sqlRetornosRoteirizador();

// The delivery-window lookup: "<Todas>" (code 0) and every active window, columns
// "Descrição" and "Código".
QString sqlJanelasEntrega();

}  // namespace kavro::routing
