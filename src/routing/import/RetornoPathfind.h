#pragma once
#include "routing/import/ArquivoRetorno.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace kavro::routing {

// One order line of a Pathfind return: an order placed on the route, in loading order.
struct PedidoPathfind {
    int linha = 0;            // line number in the file, from 1
    QString placa;            // columns 8-15: the plate given for the order
    qint64 ordemCarregamento = 0;  // 17-19
    qint64 cliente = 0;       // 20-34: the customer, for the coordinates update
    qint64 pedido = 0;        // 44-58: SEQUENCIAL_PEDIDO
    QString latitude;         // 62-71, text as written (may be empty)
    QString longitude;        // 73-82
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
};

// The first line is not a route header (of 90 characters, beginning with "HEADER"): the file is
// not a Pathfind return at all. The message is the reason shown to the user.
class CabecalhoPathfindInvalido : public ArquivoRetornoRecusado {
public:
    using ArquivoRetornoRecusado::ArquivoRetornoRecusado;
};

// Reads a Pathfind plain return file. A pure function of the bytes: nothing is read from or
// written to anywhere else, so it can run before the import touches the database.
// - A line is a header when its columns 1-7, trimmed, are "HEADER"; a drawing line when its
//   text before column 17, trimmed, begins with "POLY" (a header can be both); any other line
//   must be an order line.
// - Throws CabecalhoPathfindInvalido for a first line that is not a 90-character header, and
//   ArquivoRetornoRecusado for a file `linhasRetorno` refuses or a line whose number field does
//   not convert or is missing (the message names the line and the field).
RetornoPathfind interpretaRetornoPathfind(const QByteArray& bytes);

}  // namespace kavro::routing
