/*
 * Turns reply texts into routes, route items and identifiers, raising AppError where a required
 * value is missing or malformed. Some fields are taken straight from their place in the parsed
 * JSON; others are found by writing the element back to text and handing it to the shared field
 * readers, which search that text. What goes into that text therefore decides which "id" can be
 * found. No state is kept between calls.
 */
#include "monitoring/ravex/RespostasRavex.h"

#include "monitoring/core/ObjetoResposta.h"

#include "monitoring/core/IdentificadorRetornado.h"
#include "monitoring/core/JsonCampos.h"
#include "platform/Errors.h"

#include <cmath>
#include <limits>

namespace kavro::monitoring {

using Json = nlohmann::ordered_json;

namespace {

// The replace handler writes invalid UTF-8 as the replacement character; the library's default
// would throw its own exception type here.
QString textoDe(const Json& valor) {
    return QString::fromStdString(valor.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// 12, 12.0 and " 12 " all give 12; 12.5, true, null and "abc" give nullopt, leaving the refusal
// and its message to the caller.
std::optional<qint64> inteiroRespostasRavex(const Json& valor) {
    if (valor.is_number_integer()) {
        // An unsigned value above the signed maximum would come out of the conversion as a
        // negative number.
        if (valor.is_number_unsigned() && valor.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return valor.get<qint64>();
    }
    if (valor.is_number_float()) {
        const double d = valor.get<double>();
        // The limit lies just under 2^53, above which a double no longer holds every whole number.
        // It also keeps the cast within the range of qint64.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (valor.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(valor.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok) return n;
    }
    return std::nullopt;
}

}  // namespace

Json dadosDaResposta(const QString& texto) {
    const QByteArray bytes = texto.toUtf8();
    // The depth check comes first, so a text it refuses is never parsed. Parsing runs with
    // exceptions off and marks malformed text as discarded, so both cases meet the same refusal
    // below.
    Json resposta = profundidadeAceita(bytes) ? Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr,
                                                            false)
                                              : Json(Json::value_t::discarded);
    if (!resposta.is_object()) throw AppError(QStringLiteral("A resposta da Ravex não é um objeto JSON."));
    const auto dados = resposta.find("data");
    if (dados == resposta.end() || !dados->is_array())
        throw AppError(QStringLiteral("A resposta da Ravex não traz a lista \"data\"."));
    return *dados;
}

std::optional<double> metrosEmKm(const QString& metros) {
    const QString texto = metros.trimmed();
    bool ok = false;
    const double valor = texto.toDouble(&ok);  // "." decimal, whatever the locale
    if (!ok || !std::isfinite(valor) || texto.contains(u',')) return std::nullopt;
    // Kept to the 15 digits a double holds exactly, so 12345.6 m is 12.3456 km, not 12.345600000000001.
    return QString::number(valor / 1000.0, 'g', 15).toDouble();
}

RotaRavex leRotaRavex(const Json& elemento) {
    if (!elemento.is_object()) throw AppError(QStringLiteral("Rota da Ravex sem dados."));
    const QString texto = textoDe(elemento);
    RotaRavex rota;
    // The route's id is kept on its load list and names the route's items: a value that is no id
    // (null, "null", empty, an object, a control character) refuses the route before anything is written.
    rota.id = identificadorValido(campoJson(texto, QStringLiteral("id")), QStringLiteral("id"));
    const auto veiculo = elemento.find("veiculo");
    if (veiculo != elemento.end() && (veiculo->is_object() || veiculo->is_array()))
        rota.placa = getCamposJsonString(textoDe(*veiculo), QStringLiteral("Placa"));
    const QString metros = getCamposJsonString(texto, QStringLiteral("distanciaAjustadaemMetros"));
    // No distance leaves km at 0, while one that is present but unreadable refuses the whole
    // route.
    if (!metros.isEmpty() && metros != QLatin1String("null")) {
        const auto km = metrosEmKm(metros);
        if (!km) throw AppError(QStringLiteral("Distância da rota %1 inválida: %2").arg(rota.id, metros));
        rota.km = *km;
    }
    return rota;
}

ItemRotaRavex leItemRotaRavex(const Json& elemento) {
    const auto pedido = elemento.is_object() ? elemento.find("pedido") : elemento.end();
    if (!elemento.is_object() || pedido == elemento.end() || !pedido->is_object())
        throw AppError(QStringLiteral("Ítem de rota da Ravex sem o pedido."));
    const auto numero = pedido->find("numero");
    // A missing number and an unreadable one both become nullopt and share one refusal.
    const auto lido = numero == pedido->end() ? std::nullopt : inteiroRespostasRavex(*numero);
    if (!lido) throw AppError(QStringLiteral("Ítem de rota da Ravex sem o número do pedido."));
    ItemRotaRavex item;
    item.pedido = *lido;
    const auto ordem = pedido->find("ordemCarregamento");
    if (ordem != pedido->end() && !ordem->is_null()) {
        item.ordemCarregamento = inteiroRespostasRavex(*ordem);
        // The empty case is tested first, since the range tests read the value. The field is 64
        // bits wide, yet an order outside the int range, such as 3000000000, is refused.
        if (!item.ordemCarregamento || *item.ordemCarregamento < std::numeric_limits<int>::min() ||
            *item.ordemCarregamento > std::numeric_limits<int>::max())
            throw AppError(QStringLiteral("Ordem de carregamento inválida no pedido %1.").arg(item.pedido));
    }
    return item;
}

QString identificadorEncontrado(const QString& texto) {
    const std::optional<Json> resposta = objetoDaResposta(texto.toUtf8());
    const auto dados = resposta ? resposta->find("data") : Json::const_iterator();
    // With no reply object the iterator belongs to no container, so that test must come before the
    // comparison.
    if (!resposta || dados == resposta->cend()) return identificadorValido(CampoJson{}, QStringLiteral("data"));
    // Only the top-level "data" is read, on its own: a date ("data") or an "id" elsewhere in the
    // reply is not what was found.
    const QString soOsDados = textoDe(Json{{"data", *dados}});
    // {"data":{"id":7}} is searched for "id", while {"data":7} is itself the identifier and is
    // read under "data".
    if (dados->is_object() || dados->is_array())
        return identificadorValido(campoJson(soOsDados, QStringLiteral("id")), QStringLiteral("id"));
    return identificadorValido(campoJson(soOsDados, QStringLiteral("data")), QStringLiteral("data"));
}

// Unlike identificadorEncontrado, this searches the raw reply and does not validate what it finds,
// so the key may come from an "id" outside "data".
QString chaveDaResposta(const QString& texto) { return getCamposJsonString(texto, QStringLiteral("id")); }

}  // namespace kavro::monitoring
