/*
 * Gives each distinct text a number in order of first use, then writes the whole table in that
 * order. indexOf must have run for all cells before appendTo, because the reference count and the
 * string count open the first record. appendTo walks the strings once through SstLayout, which
 * holds one record body in memory and flushes it to the stream when full. Positions noted on that
 * walk become the lookup record that follows the strings.
 */
#include "platform/BiffSharedStrings.h"

#include "platform/BiffRecords.h"

#include <algorithm>

namespace kavro::platform::biff {

namespace {

constexpr int stringHeaderSize = 3;  // character count (2) + option flags (1)
constexpr int recordHeaderSize = 4;
constexpr int minStringsPerBucket = 8;
constexpr int maxBuckets = 128;

struct BucketEntry {
    quint32 streamPosition;
    quint16 offsetInRecord;
};

// Lays strings out over an SST record and as many CONTINUE records as needed. A string's header
// never splits; its characters may, and each continuation restates the character width.
class SstLayout {
public:
    SstLayout(QByteArray& stream, quint32 total, quint32 unique) : m_stream(stream) {
        m_body.u32(total).u32(unique);
    }

    // Call this right before add() for the same string: it moves to a new record when the header
    // and one character no longer fit, so the position returned is where add() writes.
    BucketEntry nextStringPosition(int characterSize) {
        if (room() < stringHeaderSize + characterSize) startContinuation();
        // The body excludes its own 4-byte record header, and the stream ends where the pending
        // record will begin, so the first string, after the 8 bytes of counts, gets offset 12.
        const int offset = recordHeaderSize + m_body.size();
        return {quint32(m_stream.size() + offset), quint16(offset)};
    }

    void add(const QString& text) {
        const bool compressed = fitsCompressed(text);
        const int characterSize = compressed ? 1 : 2;
        m_body.u16(quint16(text.size())).u8(compressed ? 0 : uncompressedFlag);
        QStringView rest(text);
        while (!rest.isEmpty()) {
            qsizetype count = std::min<qsizetype>(rest.size(), room() / characterSize);
            // A surrogate pair moves whole to the next record; with count at 1 the unit is written
            // anyway, so the loop still advances.
            if (count < rest.size() && count > 1 && rest.at(count - 1).isHighSurrogate()) --count;
            m_body.bytes(characterBytes(rest.first(count), compressed));
            rest = rest.sliced(count);
            if (!rest.isEmpty()) {
                startContinuation();
                m_body.u8(compressed ? 0 : uncompressedFlag);
            }
        }
    }

    void finish() { appendRecord(m_stream, m_type, m_body.data()); }

private:
    int room() const { return maxRecordBody - m_body.size(); }

    void startContinuation() {
        finish();
        m_type = record::continuation;
        m_body = Body();
    }

    QByteArray& m_stream;
    quint16 m_type = record::sst;
    Body m_body;
};

}  // namespace

quint32 SharedStrings::indexOf(const QString& text) {
    ++m_references;
    auto found = m_index.constFind(text);
    if (found != m_index.cend()) return *found;
    const quint32 index = quint32(m_strings.size());
    m_strings.append(text);
    m_index.insert(text, index);
    return index;
}

void SharedStrings::appendTo(QByteArray& stream) const {
    const int unique = int(m_strings.size());
    // Rounding up keeps the buckets within 128: 2000 strings give 2127 / 128 = 16 per bucket and
    // 125 buckets, while 100 strings use the minimum of 8 and give 13.
    const int perBucket = std::max(minStringsPerBucket, (unique + maxBuckets - 1) / maxBuckets);
    QList<BucketEntry> buckets;
    SstLayout layout(stream, m_references, quint32(unique));
    for (int i = 0; i < unique; ++i) {
        const QString& text = m_strings.at(i);
        const BucketEntry position = layout.nextStringPosition(fitsCompressed(text) ? 1 : 2);
        if (i % perBucket == 0) buckets.append(position);
        layout.add(text);
    }
    // The last record is still in memory here, and must reach the stream before EXTSST; with no
    // strings this writes just the two counts.
    layout.finish();

    Body extSst;
    extSst.u16(quint16(perBucket));
    for (const BucketEntry& bucket : buckets) extSst.u32(bucket.streamPosition).u16(bucket.offsetInRecord).u16(0);
    appendRecord(stream, record::extSst, extSst.data());
}

}  // namespace kavro::platform::biff
