#pragma once
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// The XML Schema value forms of the risk-management service's messages: how each kind of value
// is written, and how a reply's text is read back with its range checked.
namespace kavro::services {

// An xs:decimal kept exactly as its digits (never through a binary floating point), in its
// canonical form: no "+", no leading zeros before the point, no trailing zeros after it, "0"
// for zero. At most 28 significant digits, what the service's decimal type holds.
class XsDecimal {
public:
    XsDecimal() = default;  // 0
    // The value of an xs:decimal text ("-12.50", ".5", "3."); nothing for any other text
    // (a comma, an exponent, blanks inside, too many digits).
    static std::optional<XsDecimal> fromText(const QString& text);
    const QString& text() const { return m_texto; }
    double toDouble() const { return m_texto.toDouble(); }
    bool operator==(const XsDecimal&) const = default;

private:
    QString m_texto = QStringLiteral("0");
};

// Reading a reply's text as a value of the kind: blanks around it are dropped (the schema
// collapses them); nothing when the text is not of the kind's form or outside its range.
std::optional<bool> readXsBoolean(const QString& text);        // "true", "false", "1", "0"
std::optional<qint16> readXsShort(const QString& text);        // -32768..32767
std::optional<qint32> readXsInt(const QString& text);          // 32-bit
std::optional<qint64> readXsLong(const QString& text);         // 64-bit
std::optional<quint8> readXsUnsignedByte(const QString& text); // 0..255
std::optional<double> readXsDouble(const QString& text);       // also "NaN", "INF", "-INF"
// With a zone ("Z" or "±hh:mm") the value keeps it; without one it is the workstation's local
// time. Fractions of a second are kept to the millisecond. Years 1 to 9999.
std::optional<QDateTime> readXsDateTime(const QString& text);

// Writing: the schema's lexical form of each value.
QString xsText(bool value);
QString xsText(qint16 value);
QString xsText(qint32 value);
QString xsText(qint64 value);
QString xsText(quint8 value);
QString xsText(double value);  // shortest form that reads back to the same double
QString xsText(const XsDecimal& value);
// Written without a zone suffix, as the workstation's local time ("2026-03-05T07:30:00", with
// ".zzz" when there are milliseconds); a value carrying another zone is first turned into local
// time. Nothing for an invalid date-time or one outside the years 1 to 9999.
std::optional<QString> xsDateTimeText(const QDateTime& value);

// A whole number put into a field of a narrower schema type ("IdTipoComunicacao is 0 to 255"):
// the value when it fits, else an AppError naming the field and its range.
qint16 toXsShort(qint64 value, const QString& field);
qint32 toXsInt(qint64 value, const QString& field);
quint8 toXsUnsignedByte(qint64 value, const QString& field);

}  // namespace kavro::services
