#pragma once
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace kavro::monitoring {

// The readers of Ravex's route and look-up replies: pure functions of the reply text, so whatever
// Ravex (or anything answering in its place) sends is either read or refused with a clear message
// (`AppError`), never anything else.

// The top-level "data" array of a reply; refused when the reply is not a JSON object holding one.
nlohmann::ordered_json dadosDaResposta(const QString& texto);

// One planned route: its Ravex id (the first "id" found), the first "Placa" of its "veiculo"
// ("" when it has none) and its distance in kilometres ("distanciaAjustadaemMetros" / 1000; 0
// when absent). A distance that is not a number, an id that is none (see identificadorValido),
// or a route that is not an object, is refused.
struct RotaRavex {
    QString id;
    QString placa;
    double km = 0;
};
RotaRavex leRotaRavex(const nlohmann::ordered_json& elemento);

// One item of a route: the order number of its "pedido" and its loading order (none when null or
// absent). An item without "pedido" or without a whole-number "numero" is refused.
struct ItemRotaRavex {
    qint64 pedido = 0;
    std::optional<qint64> ordemCarregamento;
};
ItemRotaRavex leItemRotaRavex(const nlohmann::ordered_json& elemento);

// The id of what an accepted look-up found: the reply's top-level "data" when it holds a single
// value, else the first "id" inside it (in an object, or in a list's first element, searched as
// getCamposJsonString does). Refused, as `identificadorValido` refuses, when there is none or it
// is no id.
QString identificadorEncontrado(const QString& texto);

// The key text of a reply's log rows: the first "id" found in the whole reply ("" when none).
QString chaveDaResposta(const QString& texto);

// Metres as Ravex writes them ("." decimal, no thousands) to kilometres; nullopt for a text that
// is not a finite number.
std::optional<double> metrosEmKm(const QString& metros);

}  // namespace kavro::monitoring
