#pragma once
#include "routing/import/ArquivoRetorno.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace kavro::routing {

// The two order-line layouts of a Pathfind return. Header and drawing lines are the same in both;
// the monitoring layout's order lines also name the monitoring route and the delivery's point of
// interest.
enum class LayoutPathfind { Simples, Monitoramento };

// One order line of a Pathfind return: an order placed on the route, in loading order. Columns
// are given as plain / monitoring layout.
struct PedidoPathfind {
    int linha = 0;            // line number in the file, from 1
    QString placa;            // columns 8-15 / 35-42: the plate given for the order
    qint64 ordemCarregamento = 0;  // 17-19 / 44-46
    qint64 cliente = 0;       // 20-34 / 47-61: the customer, for the coordinates update
    qint64 pedido = 0;        // 44-58 / 71-85: SEQUENCIAL_PEDIDO
    QString latitude;         // 62-71 / 105-114, text as written (may be empty)
    QString longitude;        // 73-82 / 116-125
    // Monitoring layout only (empty in the plain one).
    QString codigoRota;       // 1-9: the monitoring route's code
    QString idRoute;          // 10-34: the monitoring route's id
    QString poi;              // 87-101: the delivery's point of interest
};

// One planned route: its header line, its drawing and its orders.
struct RotaPathfind {
    int linha = 0;
    QString placa;            // columns 8-15
    qint64 entregas = 0;      // 25-26
    double distancia = 0;     // 76-83, kilometres
    double pedagio = 0;       // 84-90
    // The text from column 17 of the route's last drawing line, blanks kept; none without one.
    std::optional<QString> desenho;
    QVector<PedidoPathfind> pedidos;
};

struct RetornoPathfind {
    QVector<RotaPathfind> rotas;
    // Monitoring layout: the first non-empty idRoute of the whole file, empty when every order
    // line's is. Every order must carry exactly this one.
    QString idRoute;
};

// The first line is not a route header (of 90 characters, beginning with "HEADER"): the file is
// not a Pathfind return at all. The message is the reason shown to the user.
class CabecalhoPathfindInvalido : public ArquivoRetornoRecusado {
public:
    using ArquivoRetornoRecusado::ArquivoRetornoRecusado;
};

// Reads a Pathfind return file in the given layout. A pure function of the bytes: nothing is
// read from or written to anywhere else, so it can run before the import touches the database.
// - A line is a header when its columns 1-7, trimmed, are "HEADER"; a drawing line when its
//   text before column 17, trimmed, begins with "POLY" (a header can be both); any other line
//   must be an order line.
// - Throws CabecalhoPathfindInvalido for a first line that is not a 90-character header, and
//   ArquivoRetornoRecusado for a file `linhasRetorno` refuses or a line whose number field does
//   not convert or is missing (the message names the line and the field).
RetornoPathfind interpretaRetornoPathfind(const QByteArray& bytes, LayoutPathfind layout = LayoutPathfind::Simples);

}  // namespace kavro::routing
