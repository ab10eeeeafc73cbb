#include "monitoring/core/ValoresJson.h"

#include "platform/Regional.h"

#include <QLocale>
#include <cmath>

namespace kavro::monitoring {

namespace {

// The date type's zero: what a null date reads as.
QDateTime dataZero() { return QDateTime(QDate(1899, 12, 30), QTime(0, 0)); }

bool ehNumero(const QVariant& valor) {
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A date read from a column: a date, a date and time, or a text in the screen's or ISO form.
QDateTime comoDataHora(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return dataZero();
    switch (valor.typeId()) {
    case QMetaType::QDate: return QDateTime(valor.toDate(), QTime(0, 0));
    case QMetaType::QDateTime: return valor.toDateTime();
    default: break;
    }
    const QString texto = valor.toString().trimmed();
    for (const char* formato : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime d = QDateTime::fromString(texto, formato);
        if (d.isValid()) return d;
    }
    const QDateTime iso = QDateTime::fromString(texto, Qt::ISODateWithMs);
    return iso.isValid() ? iso : dataZero();
}

}  // namespace

QString numeroCurto(double valor) {
    if (valor == 0.0 || !std::isfinite(valor)) return "0";
    QString texto = QLocale::c().toString(valor, 'f', QLocale::FloatingPointShortest);
    return texto.replace('.', platform::Regional::decimalSeparator);
}

QString textoDaColuna(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return QString();
    if (ehNumero(valor)) return numeroCurto(valor.toDouble());
    return platform::Regional::display(valor);
}

QString comPontoDecimal(const QVariant& valor) {
    QString texto = textoDaColuna(valor);
    const qsizetype virgula = texto.indexOf(',');
    if (virgula >= 0) texto[virgula] = '.';
    return texto;
}

QString dataIso(const QVariant& valor) {
    // The local wall-clock time is sent as it reads, marked UTC: no zone conversion.
    const QDateTime d = comoDataHora(valor);
    return d.date().toString("yyyy-MM-dd") + "T" + d.time().toString("HH:mm:ss.zzz") + "Z";
}

}  // namespace kavro::monitoring
