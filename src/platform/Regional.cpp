#include "platform/Regional.h"

#include <QLocale>
#include <cmath>

namespace kavro::platform::Regional {

QString formatDate(const QDate& date) { return date.isValid() ? date.toString("dd/MM/yyyy") : QString(); }

QString formatTime(const QTime& time) { return time.isValid() ? time.toString("hh:mm:ss") : QString(); }

QString formatDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid()) return QString();
    if (dateTime.time() == QTime(0, 0)) return formatDate(dateTime.date());
    return formatDate(dateTime.date()) + " " + formatTime(dateTime.time());
}

std::optional<QDate> parseDate(const QString& text) {
    QDate d = QDate::fromString(text.trimmed(), "dd/MM/yyyy");
    // Qt reads a signed year into "yyyy"; a date before year 1 is none the user can type.
    if (!d.isValid() || d.year() < 1) return std::nullopt;
    return d;
}

QString formatNumber(double value, int decimals, bool thousands) {
    QString plain = QLocale::c().toString(std::fabs(value), 'f', decimals);
    QString whole = plain.section('.', 0, 0);
    QString fraction = decimals > 0 ? plain.section('.', 1, 1) : QString();
    if (thousands)
        for (int i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, thousandsSeparator);
    QString text = whole;
    if (decimals > 0) text += decimalSeparator + fraction;
    bool isZero = QLocale::c().toDouble(plain) == 0.0;
    if (value < 0 && !isZero) text.prepend('-');
    return text;
}

std::optional<double> parseNumber(const QString& text) {
    QString t = text.trimmed();
    t.remove(thousandsSeparator);
    t.replace(decimalSeparator, '.');
    bool ok = false;
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return v;
}

QString display(const QVariant& value) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::QDate: return formatDate(value.toDate());
    case QMetaType::QDateTime: return formatDateTime(value.toDateTime());
    case QMetaType::QTime: return formatTime(value.toTime());
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s = QLocale::c().toString(value.toDouble(), 'g', 15);
        return s.replace('.', decimalSeparator);
    }
    default: {
        QString s = value.toString();
        return s;
    }
    }
}

}  // namespace kavro::platform::Regional
