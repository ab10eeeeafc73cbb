/*
 * Turns the status of a trip reply into plain text for the caller to compare.
 */
#include "monitoring/pathfind/RespostasPathfind.h"

#include "platform/Errors.h"

namespace kavro::monitoring {

QString statusDaRespostaPathfind(const RespostaRest& resposta) {
    if (!resposta.objeto || !resposta.objeto->is_object() || !resposta.objeto->contains("status"))
        throw AppError(QStringLiteral("A resposta não trouxe o \"status\"."));
    const nlohmann::ordered_json& valor = resposta.objeto->at("status");
    // A string comes out without its quotes; another value is dumped as compact JSON, so 3 reads
    // "3", and invalid UTF-8 is replaced instead of raising.
    return QString::fromStdString(valor.is_string() ? valor.get<std::string>()
                                                    : valor.dump(-1, ' ', false,
                                                                 nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace kavro::monitoring
