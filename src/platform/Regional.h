#pragma once
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

namespace kavro::platform {

// The workstation settings the product behaves by, whatever the machine's locale:
// Brazilian Portuguese — dates "dd/mm/yyyy", long time "hh:mm:ss", decimal ",", thousands ".".
namespace Regional {
inline constexpr QChar decimalSeparator = u',';
inline constexpr QChar thousandsSeparator = u'.';

QString formatDate(const QDate& date);              // dd/MM/yyyy
QString formatTime(const QTime& time);              // hh:mm:ss
QString formatDateTime(const QDateTime& dateTime);  // dd/MM/yyyy hh:mm:ss (00:00:00 shown as the date alone)
std::optional<QDate> parseDate(const QString& text);

// Fixed decimals, "," for decimals, "." between thousands when asked.
QString formatNumber(double value, int decimals, bool thousands);
// Accepts "1.234,56", "1234,56" and "-3"; nullopt when the text is not a number.
std::optional<double> parseNumber(const QString& text);

// A value as a screen shows it: dates and times by the settings above, numbers with ",".
QString display(const QVariant& value);

// The same settings as Qt's locale, for what Qt's own controls and dialogs write by a locale
// (a calendar's month and day names, a file list's sizes and dates): set on the product's
// windows and dialogs, never as the process's default.
QLocale locale();
}  // namespace Regional

}  // namespace kavro::platform
