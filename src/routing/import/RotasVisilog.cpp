/*
 * Reads the route reply in stages: the whole text is parsed once into an array, then one route at
 * a time is turned into its plate and route code, and separately into its orders. The functions
 * share no state; what links them is the parsed array and the 1-based position that the caller
 * passes so that messages can name the route. One bad order refuses the route's whole list. An
 * order's own route code is left unread until it is asked for.
 */
#include "routing/import/RotasVisilog.h"

#include "platform/Errors.h"
#include "routing/import/NumeroRetorno.h"

#include <cmath>
#include <limits>

namespace kavro::routing {

using Json = nlohmann::ordered_json;

namespace {

// Raised by the parser's callback as soon as a container opens too deep.
struct ProfundidadeExcedida {};

// A string gives its content without quotes; other values give their compact JSON text, so 123
// becomes "123". The replace handler keeps `dump` from throwing on bytes that are not valid UTF-8.
QString textoJson(const Json& valor) {
    if (valor.is_string()) return QString::fromStdString(valor.get<std::string>());
    return QString::fromStdString(valor.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A whole number given as a JSON number or as a numeric text ("12", " 12 ", "12.0").
std::optional<qint64> inteiroRotasVisilog(const Json& valor) {
    // This branch must come first, because `is_number_integer` is also true for unsigned values.
    // Above 9223372036854775807 the cast would turn negative, so such a number gives no value.
    if (valor.is_number_unsigned()) {
        if (valor.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max())) return std::nullopt;
        return static_cast<qint64>(valor.get<std::uint64_t>());
    }
    if (valor.is_number_integer()) return valor.get<qint64>();
    if (valor.is_number_float()) {
        const double d = valor.get<double>();
        // 12.0 gives 12 and 12.5 gives nothing. Past about 9.007e15 (2^53) a double no longer
        // holds each whole number, so a larger value could stand for a neighbour of the number
        // sent.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return static_cast<qint64>(d);
    }
    if (valor.is_string()) return inteiroRetorno(QString::fromStdString(valor.get<std::string>()).trimmed());
    return std::nullopt;
}

// `is_number` covers signed, unsigned and floating values alike. Booleans, null, lists and objects
// give no value.
std::optional<double> numeroRotasVisilog(const Json& valor) {
    if (valor.is_number()) {
        const double d = valor.get<double>();
        if (std::isfinite(d)) return d;
        return std::nullopt;
    }
    if (valor.is_string()) return numeroRetorno(QString::fromStdString(valor.get<std::string>()).trimmed());
    return std::nullopt;
}

QString nomeRota(int posicao) { return QStringLiteral("A rota %1 do retorno do Visilog").arg(posicao); }

}  // namespace

Json leRotasVisilog(const QString& texto) {
    // The parser works on UTF-8, so the error position reported below counts bytes, not
    // characters: "ã" counts as two.
    const std::string bytes = texto.toStdString();
    const Json::parser_callback_t limite = [](int profundidade, Json::parse_event_t evento, Json&) {
        // The outermost container opens at depth 0, so 64 nested levels pass and the 65th, at
        // depth 64, is refused.
        if ((evento == Json::parse_event_t::object_start || evento == Json::parse_event_t::array_start) &&
            profundidade >= kProfundidadeMaximaVisilog)
            throw ProfundidadeExcedida{};
        return true;
    };
    Json rotas;
    try {
        rotas = Json::parse(bytes, limite);
    } catch (const ProfundidadeExcedida&) {
        throw AppError(QStringLiteral("O retorno do Visilog tem mais de %1 níveis de listas e objetos.")
                           .arg(kProfundidadeMaximaVisilog));
    } catch (const Json::parse_error& e) {
        throw AppError(QStringLiteral("O retorno do Visilog não é um JSON válido (erro na posição %1).").arg(e.byte));
    } catch (const Json::out_of_range&) {
        // A number beyond what a double holds ("1e999") is refused by the parser this way.
        throw AppError(QStringLiteral("O retorno do Visilog tem um número fora do intervalo aceito."));
    } catch (const Json::exception&) {
        // The two library exceptions above derive from this one, so this handler has to stay after
        // them or their messages would be lost.
        throw AppError(QStringLiteral("O retorno do Visilog não é um JSON válido."));
    }
    // An object, a number or null is valid JSON too and is stopped here; "[]" passes as a reply
    // with no routes.
    if (!rotas.is_array()) throw AppError(QStringLiteral("O retorno do Visilog não é uma lista de rotas."));
    return rotas;
}

RotaVisilog leRotaVisilog(const Json& rota, int posicao) {
    if (!rota.is_object()) throw AppError(nomeRota(posicao) + QStringLiteral(" não é um objeto."));
    const auto placa = rota.find("ROT_PLACA");
    if (placa == rota.end()) throw AppError(nomeRota(posicao) + QStringLiteral(" não tem ROT_PLACA."));
    RotaVisilog lida;
    // A null plate leaves `placa` empty, which `semPlaca` reports; only a missing key or a wrong
    // type is an error.
    if (placa->is_string() || placa->is_number())
        lida.placa = textoJson(*placa);
    else if (!placa->is_null())
        throw AppError(nomeRota(posicao) + QStringLiteral(" tem uma ROT_PLACA que não é texto."));
    const auto codigo = rota.find("ROT_CODROTA");
    if (codigo != rota.end() && !codigo->is_null()) lida.codigoRota = textoJson(*codigo);
    return lida;
}

QVector<PedidoVisilog> lePedidosVisilog(const Json& rota, int posicao) {
    QVector<PedidoVisilog> pedidos;
    const auto lista = rota.is_object() ? rota.find("ROT_LISTPED") : rota.end();
    if (lista == rota.end() || lista->is_null()) return pedidos;
    if (!lista->is_array()) throw AppError(nomeRota(posicao) + QStringLiteral(" tem uma ROT_LISTPED que não é lista."));
    // The size is taken before any order is read, since each loading order counts back from it:
    // with 5 orders, sequence 1 loads fifth and sequence 5 loads first. Repeated sequences are not
    // refused and give equal loading orders.
    const qint64 total = static_cast<qint64>(lista->size());
    int indice = 0;
    for (const Json& item : *lista) {
        ++indice;
        const QString nome = QStringLiteral("O pedido %1 da rota %2 do retorno do Visilog").arg(indice).arg(posicao);
        if (!item.is_object()) throw AppError(nome + QStringLiteral(" não é um objeto."));
        const auto doc = item.find("PED_DOC");
        const auto seq = item.find("PED_ROTA_SEQ");
        if (doc == item.end()) throw AppError(nome + QStringLiteral(" não tem PED_DOC."));
        if (seq == item.end()) throw AppError(nome + QStringLiteral(" não tem PED_ROTA_SEQ."));
        const auto numeroPedido = inteiroRotasVisilog(*doc);
        if (!numeroPedido) throw AppError(nome + QStringLiteral(" tem um PED_DOC que não é número."));
        const auto sequencia = inteiroRotasVisilog(*seq);
        if (!sequencia) throw AppError(nome + QStringLiteral(" tem um PED_ROTA_SEQ que não é número."));
        // Kept inside the range of a loading order; a sequence near the 64-bit ends never wraps.
        if (*sequencia < -qint64(std::numeric_limits<int>::max()) || *sequencia > qint64(std::numeric_limits<int>::max()))
            throw AppError(nome + QStringLiteral(" tem um PED_ROTA_SEQ fora do intervalo."));
        const qint64 ordem = total - *sequencia + 1;
        // The bound on the sequence alone is not enough: 5 orders and sequence -2147483647 give
        // 2147483653, which no longer fits an int.
        if (ordem < std::numeric_limits<int>::min() || ordem > std::numeric_limits<int>::max())
            throw AppError(nome + QStringLiteral(" tem um PED_ROTA_SEQ fora do intervalo."));
        PedidoVisilog pedido;
        pedido.pedido = *numeroPedido;
        pedido.ordemCarregamento = static_cast<int>(ordem);
        // An absent key leaves `rota` unset, while a null is kept as a JSON null;
        // `codigoRotaVisilog` then reports the first as missing and the second as not a number.
        if (const auto rotaPedido = item.find("PED_ROTA"); rotaPedido != item.end()) pedido.rota = *rotaPedido;
        pedidos.append(pedido);
    }
    return pedidos;
}

// The message names the order by its number, because its position in the list is not kept.
double codigoRotaVisilog(const PedidoVisilog& pedido) {
    const QString nome = QStringLiteral("O pedido %1 do retorno do Visilog").arg(pedido.pedido);
    if (!pedido.rota) throw AppError(nome + QStringLiteral(" não tem PED_ROTA."));
    const auto valor = numeroRotasVisilog(*pedido.rota);
    if (!valor) throw AppError(nome + QStringLiteral(" tem um PED_ROTA que não é número."));
    return *valor;
}

}  // namespace kavro::routing
