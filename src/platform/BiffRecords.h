#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The record layer of the Excel 97-2003 (BIFF8) format: little-endian bodies, record framing
// and the format's two Unicode string forms.
namespace kavro::platform::biff {

// Option flags of a Unicode string: its characters are stored in two bytes each.
inline constexpr quint8 uncompressedFlag = 0x01;

namespace record {
inline constexpr quint16 bof = 0x0809;
inline constexpr quint16 eof = 0x000A;
inline constexpr quint16 codePage = 0x0042;
inline constexpr quint16 window1 = 0x003D;
inline constexpr quint16 dateMode = 0x0022;
inline constexpr quint16 font = 0x0031;
inline constexpr quint16 format = 0x041E;
inline constexpr quint16 xf = 0x00E0;
inline constexpr quint16 style = 0x0293;
inline constexpr quint16 boundSheet = 0x0085;
inline constexpr quint16 sst = 0x00FC;
inline constexpr quint16 extSst = 0x00FF;
inline constexpr quint16 continuation = 0x003C;
inline constexpr quint16 colInfo = 0x007D;
inline constexpr quint16 dimensions = 0x0200;
inline constexpr quint16 row = 0x0208;
inline constexpr quint16 number = 0x0203;
inline constexpr quint16 labelSst = 0x00FD;
inline constexpr quint16 window2 = 0x023E;
}  // namespace record

// The most a record body may hold; longer data continues in CONTINUE records.
inline constexpr int maxRecordBody = 8224;

// A record body (or any little-endian byte run) under construction.
class Body {
public:
    Body& u8(quint8 value);
    Body& u16(quint16 value);
    Body& u32(quint32 value);
    Body& f64(double value);
    Body& bytes(const QByteArray& value);
    const QByteArray& data() const { return m_data; }
    int size() const { return int(m_data.size()); }

private:
    QByteArray m_data;
};

// Appends one record (type, length, body) to a stream; the body must fit in one record.
void appendRecord(QByteArray& stream, quint16 type, const QByteArray& body);
void writeU32At(QByteArray& stream, qsizetype offset, quint32 value);

// Whether every character fits in one byte (the "compressed" form: the low bytes of UTF-16).
bool fitsCompressed(QStringView text);
// The characters alone, compressed or UTF-16LE.
QByteArray characterBytes(QStringView text, bool compressed);
// Length in one byte, option flags, characters (sheet and font names).
QByteArray shortUnicodeString(const QString& text);
// Length in two bytes, option flags, characters (format strings).
QByteArray unicodeString(const QString& text);

}  // namespace kavro::platform::biff
