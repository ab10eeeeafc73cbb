#pragma once
#include "services/ApisulSmpTipos.h"

class QXmlStreamWriter;

// Writing the risk-management service's messages as XML.
namespace kavro::services {

// Writes `message` as the element `element` in `namespaceUri`: its present fields in the order
// of its type's field list, the base type's fields first, each element qualified with the
// namespace of the type that declares the field; a field never set is left out. Raises
// platform::SoapError (Request) naming the field, never its value, for a value that cannot be
// sent: a character XML cannot carry, an invalid date-time or one outside the years 1 to 9999.
template <class T>
void writeSmpMessage(QXmlStreamWriter& writer, const char* namespaceUri, const char* element, const T& message);

// Declares the prefixes of the service's namespaces on the current element (before its first
// child), so that the elements below it do not each declare their own.
void declareSmpNamespaces(QXmlStreamWriter& writer);

}  // namespace kavro::services
