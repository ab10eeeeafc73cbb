#pragma once
#include "platform/SoapEnvelope.h"
#include "services/ApisulSmpTipos.h"

// Reading the risk-management service's messages from a reply.
namespace kavro::services {

// Reads `element` as a message of type T: each field from the child of its name in the
// namespace of the type that declares it; a missing or nil child leaves the field unset; a list
// keeps its items named after the item's type (nil items are skipped, other children ignored).
// Raises platform::SoapError (Malformed) naming the field when its value is not of its type's
// form or lies outside its range.
template <class T>
T readSmpMessage(const platform::SoapElement& element);

// Reads the Body's element of a reply to `operation`: the wrapper "<operation>Response" in
// "http://tempuri.org/", whose child "<operation>Result" (qualified with `resultNamespace`, or
// with the service's namespace as other clients write it) is read as T. A missing or nil result
// reads as an empty reply, which has TransacaoOk false and no messages. Raises
// platform::SoapError (Malformed) for a reply that is not the operation's.
template <class T>
T readSmpReply(const platform::SoapElement& response, const QString& operation, const char* resultNamespace);

// The limits a reply of the service is read within: 8 MiB, elements nested 64 deep (a stop's
// documents may nest), the envelope's element count.
platform::SoapReadLimits smpReadLimits();

}  // namespace kavro::services
