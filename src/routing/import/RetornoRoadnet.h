#pragma once
#include "routing/import/ArquivoRetorno.h"

#include <QByteArray>
#include <QStringList>
#include <QString>
#include <QVector>

namespace kavro::routing {

// One line of a Roadnet return: an order placed on the line's route.
struct PedidoRoadnet {
    int linha = 0;                 // line number in the file, from 1
    QString placa;                 // field 1: the plate given for the order
    qint64 ordemCarregamento = 0;  // field 3: loading order, also the delivery order
    qint64 pedido = 0;             // field 5: SEQUENCIAL_PEDIDO
};

// A planned route: consecutive lines with the same route number. Its vehicle and distance are
// those of its first line.
struct RotaRoadnet {
    int linha = 0;        // the route's first line
    qint64 numero = 0;    // field 6
    QString placa;        // field 1 of the first line
    double distancia = 0; // field 2 of the first line, kilometres
    QVector<PedidoRoadnet> pedidos;
};

struct RetornoRoadnet {
    QVector<RotaRoadnet> rotas;

    // Every order number of the file, in the file's order.
    QVector<qint64> pedidos() const;
};

// Reads a Roadnet return file. A pure function of the bytes: nothing is read from or written to
// anywhere else, so it can run before the import touches the database.
// - Each line is one order with six fields separated by ";", each trimmed of blanks and control
//   characters; text after a sixth ";" is ignored.
// - The first line starts a route, and so does every line whose route number differs from the
//   previous line's (routes 7, 8, 7 are three routes).
// - Numbers follow numeroRetorno; the distance also reads "," as ".". The date (year-month-day)
//   must be a real date but is not kept.
// - Throws ArquivoRetornoRecusado for a file `linhasRetorno` refuses, and for a line with a field
//   missing or that does not convert (the message names the line and the field).
RetornoRoadnet interpretaRetornoRoadnet(const QByteArray& bytes);
// The same over the file's lines (as `linhasRetorno` gives them).
RetornoRoadnet interpretaLinhasRoadnet(const QStringList& linhas);

}  // namespace kavro::routing
