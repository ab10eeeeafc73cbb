#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kavro::monitoring {

// The values of request bodies, each by the rule its key names.

// A column's text as the query returns it, in the workstation's number form: numbers in their
// shortest form with the Brazilian comma (12.5 -> "12,5", 5000 -> "5000"), texts as they are,
// null as "". Dates as the screen shows them.
QString textoDaColuna(const QVariant& valor);

// The column's text with its first "," replaced by "." (decimal values sent to the services).
QString comPontoDecimal(const QVariant& valor);

// ISO 8601 with milliseconds and "Z": the local date and time marked as UTC, no conversion
// (2025-03-07T14:05:09.000Z). A null date is the date type's zero, 1899-12-30T00:00:00.000Z.
QString dataIso(const QVariant& valor);

// A Real in its shortest text form, as numbers are written into lines and keys (1234, not
// 1234.00; 12.5 as "12,5").
QString numeroCurto(double valor);

}  // namespace kavro::monitoring
