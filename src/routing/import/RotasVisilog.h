#pragma once
#include <QString>
#include <QVector>
#include <QtGlobal>
#include <nlohmann/json.hpp>
#include <optional>

namespace kavro::routing {

// The readers of Visilog's route reply: pure functions of the reply text, so whatever the
// service (or anything answering in its place) sends is either read or refused with a clear
// message (`AppError`), never anything else. Keys other than the ones read are ignored.

// Deeper than this is no route reply: refused while parsing, before any value is built.
inline constexpr int kProfundidadeMaximaVisilog = 64;

// The reply's routes, in the planner's order. Refused when the text is not JSON, is nested
// deeper than kProfundidadeMaximaVisilog or is not an array.
nlohmann::ordered_json leRotasVisilog(const QString& texto);

// One route: `ROT_PLACA` as text (a number as its text, null as empty) and `ROT_CODROTA` as text
// (absent or null as empty). Refused when the route is not an object, has no `ROT_PLACA`, or its
// plate is neither text, number nor null. `posicao` (1 first) names the route in messages.
struct RotaVisilog {
    QString placa;
    QString codigoRota;
    // No plate (empty or blanks only): the route is refused and its orders are not read.
    bool semPlaca() const { return placa.trimmed().isEmpty(); }
};
RotaVisilog leRotaVisilog(const nlohmann::ordered_json& rota, int posicao);

// One order of a route: `PED_DOC`, its loading order (the route's number of orders minus
// `PED_ROTA_SEQ` plus one: the last delivery is loaded first) and `PED_ROTA` as given.
struct PedidoVisilog {
    qint64 pedido = 0;
    int ordemCarregamento = 0;
    // PED_ROTA as read; only an order that is placed needs it (`codigoRotaVisilog`).
    std::optional<nlohmann::ordered_json> rota;
};
// The orders of `ROT_LISTPED` (none when absent or null), in delivery order. Refused when it is
// not an array, an order is not an object, lacks `PED_DOC` or `PED_ROTA_SEQ`, or either is not a
// whole number (a JSON number or a numeric text), or the loading order leaves the integer range.
QVector<PedidoVisilog> lePedidosVisilog(const nlohmann::ordered_json& rota, int posicao);

// The order's `PED_ROTA` as a number (a JSON number or a numeric text); refused when absent or
// not a number.
double codigoRotaVisilog(const PedidoVisilog& pedido);

}  // namespace kavro::routing
