#pragma once
#include "monitoring/core/OperacaoRest.h"
#include "platform/HttpClient.h"

namespace kavro::monitoring {

// A reply of the client as the operations read it: the text, the status and the object it
// parses to (none when the text is not JSON or not an object).
RespostaRest respostaDe(const platform::HttpReply& reply);

// Whether the reply's text is JSON of another kind than an object (an array, a number, ...), or
// nested past the limit of ObjetoResposta.h: a reply no operation can use.
bool jsonSemObjeto(const RespostaRest& resposta);

// The pending row of a failure whose operation returns instead of aborting (no handler will
// write it), from the context's failure fields.
void gravaFalhaPendente(ContextoMonitoramento& contexto, double AIdAPI);

}  // namespace kavro::monitoring
