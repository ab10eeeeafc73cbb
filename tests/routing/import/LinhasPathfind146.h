#pragma once
// Order lines of the Pathfind monitoring layout, built field by field at their columns; header and
// drawing lines are the plain layout's.
#include "routing/import/LinhasPathfind.h"

namespace kavro::test::pathfind {

// An order line of 125 characters.
struct Pedido146 {
    qint64 pedido = 0;
    int ordem = 1;
    QString idRoute = "ROTA-MON-0001";
    QString codigoRota = "R0001";
    QString poi = "POI-CLIENTE";
    qint64 cliente = 200;
    QString latitude = "-23.55052";
    QString longitude = "-46.63331";
    QString placa = "ABC1D23";

    QString linha() const {
        QString l;
        poe(l, 1, codigoRota.leftJustified(9, u' ', true));
        poe(l, 10, idRoute.leftJustified(25, u' ', true));
        poe(l, 35, placa.leftJustified(8, u' ', true));
        poe(l, 44, QString::number(ordem).rightJustified(3, u'0'));
        poe(l, 47, QString::number(cliente).rightJustified(15, u'0'));
        poe(l, 71, QString::number(pedido).rightJustified(15, u'0'));
        poe(l, 87, poi.leftJustified(15, u' ', true));
        poe(l, 105, latitude.leftJustified(10, u' ', true));
        poe(l, 116, longitude.leftJustified(10, u' ', true));
        return l;
    }
};

inline QString linhaPedido146(qint64 pedido, int ordem, const QString& idRoute = "ROTA-MON-0001") {
    Pedido146 p;
    p.pedido = pedido;
    p.ordem = ordem;
    p.idRoute = idRoute;
    return p.linha();
}

}  // namespace kavro::test::pathfind
