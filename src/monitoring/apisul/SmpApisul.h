#pragma once
#include "services/ApisulSmpModelo.h"

#include <QString>
#include <QVariant>

namespace kavro::monitoring {

class ContextoMonitoramento;

// The SMP of the context's load list as ApisulLog receives it: trip start, operation type,
// shipper and carrier, remark, then the plates, the driver and the stops when the load list has
// them (a list never sent empty). Only these fields are set; the SMP's number, year, id and own
// trackers never are. Raises AppError when the load list is not the company's, or a value does
// not fit its field (named in the message); nothing is sent then.
services::SMPModeloIntegracao montaSmpDoRomaneio(ContextoMonitoramento& contexto);

// A column's whole number (0 for null). A value that is not a whole number raises AppError
// naming `campo` (the value itself is not repeated).
qint64 inteiroDaColuna(const QVariant& valor, const QString& campo);

// A text read as a whole number (blanks around it dropped, a sign allowed); nothing for any
// other text.
std::optional<qint64> inteiroDoTexto(const QString& texto);

// The trip start: the date of `data`, "T" and the time of day of `hora`, as the workstation's
// local time (the date type's zero, 30/12/1899, and midnight stand for null).
QDateTime inicioDaViagem(const QVariant& data, const QVariant& hora);

// A stop's cargo value: the column's text with its first "," turned into "." read as a decimal;
// 0 when null (a stop whose orders have no invoice).
services::XsDecimal valorDaCarga(const QVariant& valor);

}  // namespace kavro::monitoring
