#include "platform/BiffRecords.h"

#include <QtEndian>
#include <cstring>

namespace kavro::platform::biff {

namespace {

template <typename T>
void appendLittleEndian(QByteArray& data, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    data.append(bytes, sizeof(T));
}
}  // namespace

Body& Body::u8(quint8 value) {
    m_data.append(char(value));
    return *this;
}

Body& Body::u16(quint16 value) {
    appendLittleEndian(m_data, value);
    return *this;
}

Body& Body::u32(quint32 value) {
    appendLittleEndian(m_data, value);
    return *this;
}

Body& Body::f64(double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    appendLittleEndian(m_data, bits);
    return *this;
}

Body& Body::bytes(const QByteArray& value) {
    m_data.append(value);
    return *this;
}

void appendRecord(QByteArray& stream, quint16 type, const QByteArray& body) {
    Q_ASSERT(body.size() <= maxRecordBody);
    appendLittleEndian(stream, type);
    appendLittleEndian(stream, quint16(body.size()));
    stream.append(body);
}

void writeU32At(QByteArray& stream, qsizetype offset, quint32 value) { qToLittleEndian(value, stream.data() + offset); }

bool fitsCompressed(QStringView text) {
    for (QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

QByteArray characterBytes(QStringView text, bool compressed) {
    QByteArray out;
    out.reserve(text.size() * (compressed ? 1 : 2));
    for (QChar c : text) {
        if (compressed)
            out.append(char(c.unicode()));
        else
            appendLittleEndian(out, quint16(c.unicode()));
    }
    return out;
}

QByteArray shortUnicodeString(const QString& text) {
    const bool compressed = fitsCompressed(text);
    return Body().u8(quint8(text.size())).u8(compressed ? 0 : uncompressedFlag).bytes(characterBytes(text, compressed)).data();
}

QByteArray unicodeString(const QString& text) {
    const bool compressed = fitsCompressed(text);
    return Body().u16(quint16(text.size())).u8(compressed ? 0 : uncompressedFlag).bytes(characterBytes(text, compressed)).data();
}

}  // namespace kavro::platform::biff
