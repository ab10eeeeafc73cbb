#include "platform/Regional.h"

#include "platform/ValueText.h"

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
    // One pass over the C locale's digits: an export formats the weights of every order.
    const QString plain = QLocale::c().toString(std::fabs(value), 'f', decimals);
    const qsizetype ponto = decimals > 0 ? plain.indexOf(u'.') : -1;
    const QStringView whole = ponto >= 0 ? QStringView(plain).first(ponto) : QStringView(plain);
    QString text;
    text.reserve(plain.size() + 1 + (thousands ? whole.size() / 3 : 0));
    // Zero when only zeros are written: a negative that rounds to zero takes no sign.
    bool isZero = !plain.isEmpty();
    for (const QChar c : plain)
        if (c != u'0' && c != u'.') isZero = false;
    if (value < 0 && !isZero) text += u'-';
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (thousands && i > 0 && (whole.size() - i) % 3 == 0) text += thousandsSeparator;
        text += whole[i];
    }
    if (decimals > 0) {
        text += decimalSeparator;
        if (ponto >= 0) text += QStringView(plain).sliced(ponto + 1);
    }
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

QLocale locale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

QString display(const QVariant& value) {
    if (value.isNull()) return QString();
    switch (value.typeId()) {
    case QMetaType::QDate: return formatDate(value.toDate());
    case QMetaType::QDateTime: return formatDateTime(value.toDateTime());
    case QMetaType::QTime: return formatTime(value.toTime());
    case QMetaType::Double:
    case QMetaType::Float: {
        // 15 significant digits; past them the same digits without an exponent.
        QString s = QLocale::c().toString(value.toDouble(), 'g', 15);
        if (s.contains(u'e')) s = numberText(QLocale::c().toDouble(s));
        return s.replace('.', decimalSeparator);
    }
    default: {
        QString s = value.toString();
        return s;
    }
    }
}

}  // namespace kavro::platform::Regional
