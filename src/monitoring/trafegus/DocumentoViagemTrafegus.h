#pragma once
#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The Trafegus trip of the context's load list as the service takes it: the trip header, its
// vehicle and driver, the company as origin, the delivery places with their bills of lading and
// invoices, and the last stop as destination. Every value is a text; the cargo value is sent with
// a decimal point, the bill and invoice values keep the workstation's decimal comma. The expected
// start is the workstation's clock plus ten minutes, the expected end plus one day.
//
// Reopens the trip's queries for the context's company and load list. A load list without a trip
// header (no invoices, cancelled, or of another company) raises: a trip without its header would
// be refused or, worse, accepted empty.
nlohmann::ordered_json documentoViagemTrafegus(ContextoMonitoramento& contexto);

// The document's text as it is sent and logged: indented, one member per line.
QString textoDocumentoViagemTrafegus(const nlohmann::ordered_json& documento);

// ISO 8601 with milliseconds and the local UTC offset (2025-03-07T14:15:09.000-03:00), whatever
// the machine's locale.
QString dataPrevisaoTrafegus(const QDateTime& instante);

// Whether the load list has its trip header (reopens `Q_InserirViagemTrafegus`).
bool possuiCabecalhoViagemTrafegus(ContextoMonitoramento& contexto);

// The text of the refusal of a load list without trip header.
QString textoSemCabecalhoViagem(const ContextoMonitoramento& contexto);

}  // namespace kavro::monitoring
