/*
 * Wraps one byte stream in a compound file held in memory. The sector layout is computed first,
 * and the header, directory, FAT and DIFAT are then all generated from it. Sectors are written in
 * a fixed order: stream, directory, FAT, DIFAT. Sector 0 is the one after the header, so sector n
 * starts at byte (n + 1) * 512. Changing the order of the parts means changing both the layout and
 * the final assembly.
 */
#include "platform/CompoundFile.h"

#include "platform/BiffRecords.h"
#include "platform/Errors.h"

#include <QList>

#include <limits>

namespace kavro::platform {

using biff::Body;

namespace {

constexpr int sectorSize = 512;
constexpr int entriesPerSector = sectorSize / 4;
constexpr int headerFatEntries = 109;
// A DIFAT sector therefore lists 127 FAT sectors, not 128.
constexpr int fatEntriesPerDifatSector = entriesPerSector - 1;  // the last entry links the next one
constexpr int directoryEntrySize = 128;
constexpr int miniStreamCutoff = 4096;

constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 difatSector = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;

constexpr quint8 typeEmpty = 0;
constexpr quint8 typeStream = 2;
constexpr quint8 typeRoot = 5;
constexpr quint8 colorBlack = 1;

// Division rounded up: 4097 bytes in 512-byte sectors take 9.
quint32 sectorsFor(qint64 bytes, qint64 perSector) { return quint32((bytes + perSector - 1) / perSector); }

// Sector numbers and counts of the parts, each part starting where the previous one ends. The
// directory takes exactly one sector, and the header is not counted in the total.
struct Layout {
    quint32 streamSectors = 0;
    quint32 directorySector = 0;
    quint32 firstFatSector = 0;
    quint32 fatSectors = 1;
    quint32 firstDifatSector = 0;
    quint32 difatSectors = 0;
    quint32 totalSectors() const { return firstDifatSector + difatSectors; }
};

// The FAT must describe every sector, its own and the DIFAT's included: grow both until stable.
Layout layoutFor(qint64 streamBytes) {
    Layout layout;
    layout.streamSectors = sectorsFor(streamBytes, sectorSize);
    layout.directorySector = layout.streamSectors;
    layout.firstFatSector = layout.directorySector + 1;
    // Each round counts the sectors with the present table sizes and recomputes those sizes. For
    // 127 stream sectors the first total is 127 + 1 + 1 = 129, which needs 2 FAT sectors; the next
    // total, 130, still needs 2, so the loop ends. The needs never shrink as the total grows, so
    // the sizes settle.
    for (;;) {
        const qint64 total = qint64(layout.firstFatSector) + layout.fatSectors + layout.difatSectors;
        const quint32 fatNeeded = sectorsFor(total, entriesPerSector);
        // The header itself lists 109 FAT sectors, so 109 need no DIFAT sector and 110 need one.
        const quint32 difatNeeded = fatNeeded > quint32(headerFatEntries)
                                        ? sectorsFor(fatNeeded - headerFatEntries, fatEntriesPerDifatSector)
                                        : 0;
        if (fatNeeded == layout.fatSectors && difatNeeded == layout.difatSectors) break;
        layout.fatSectors = fatNeeded;
        layout.difatSectors = difatNeeded;
    }
    layout.firstDifatSector = layout.firstFatSector + layout.fatSectors;
    return layout;
}

quint32 fatSectorNumber(const Layout& layout, quint32 i) { return layout.firstFatSector + i; }

// The fields before the FAT list take 76 bytes and the 109 entries take 436, which fills the 512
// bytes exactly. Adding, dropping or resizing a field would shift every sector after it.
QByteArray header(const Layout& layout) {
    Body body;
    body.bytes(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    body.bytes(QByteArray(16, '\0'));                 // class id
    body.u16(0x003E).u16(0x0003);                    // minor, major version (512-byte sectors)
    body.u16(0xFFFE);                                // little-endian byte order mark
    body.u16(9).u16(6);                              // sector and mini-sector size as powers of two
    body.bytes(QByteArray(6, '\0'));
    body.u32(0);                                     // directory sectors (always 0 in version 3)
    body.u32(layout.fatSectors);
    body.u32(layout.directorySector);
    body.u32(0);                                     // transaction signature
    body.u32(miniStreamCutoff);
    body.u32(endOfChain).u32(0);                     // no mini FAT
    // The first DIFAT sector number is meaningful only when there is one; otherwise the field must
    // hold the end mark, not the number the layout computed.
    body.u32(layout.difatSectors ? layout.firstDifatSector : endOfChain).u32(layout.difatSectors);
    for (quint32 i = 0; i < quint32(headerFatEntries); ++i)
        body.u32(i < layout.fatSectors ? fatSectorNumber(layout, i) : freeSector);
    return body.data();
}

// Builds one 128-byte entry. The name field is 64 bytes including a two-byte terminator, so a name
// may have at most 31 UTF-16 units.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
    Body body;
    QByteArray encodedName = biff::characterBytes(name, false);
    if (!name.isEmpty()) encodedName.append(2, '\0');
    body.bytes(encodedName).bytes(QByteArray(64 - encodedName.size(), '\0'));
    // The length is in bytes and counts the terminator: "Root Entry" gives 10 * 2 + 2 = 22. An
    // unused entry has no name, and its length is 0.
    body.u16(quint16(encodedName.size()));
    body.u8(type).u8(type == typeEmpty ? 0 : colorBlack);
    body.u32(noStream).u32(noStream).u32(child);     // left sibling, right sibling, child
    body.bytes(QByteArray(16 + 4 + 8 + 8, '\0'));    // class id, state bits, creation and change times
    body.u32(start).u32(size).u32(0);                // start sector, size (low and high 32 bits)
    Q_ASSERT(body.size() == directoryEntrySize);
    return body.data();
}

QByteArray directorySector(const QString& streamName, quint32 streamSize) {
    QByteArray sector;
    // Child 1 is the index of the stream's entry, written next. The root's own start and size
    // would describe the mini stream, which this file does not have.
    sector += directoryEntry(QStringLiteral("Root Entry"), typeRoot, 1, endOfChain, 0);
    // The start is 0 because the stream's data comes directly after the header.
    sector += directoryEntry(streamName, typeStream, noStream, 0, streamSize);
    while (sector.size() < sectorSize) sector += directoryEntry(QString(), typeEmpty, noStream, 0, 0);
    return sector;
}

QByteArray fatSectors(const Layout& layout) {
    // One entry for each slot of the FAT sectors; slots past the last real sector stay marked
    // free.
    QList<quint32> fat(qsizetype(layout.fatSectors) * entriesPerSector, freeSector);
    // The stream's sectors are consecutive, so each entry names the next one: for 8 sectors, 0
    // leads to 1 and so on, and 7 holds the end mark.
    for (quint32 i = 0; i < layout.streamSectors; ++i) fat[i] = i + 1 < layout.streamSectors ? i + 1 : endOfChain;
    fat[layout.directorySector] = endOfChain;
    // The tables' own sectors carry special marks instead of chain links, so they are not taken
    // for free space or stream data.
    for (quint32 i = 0; i < layout.fatSectors; ++i) fat[fatSectorNumber(layout, i)] = fatSector;
    for (quint32 i = 0; i < layout.difatSectors; ++i) fat[layout.firstDifatSector + i] = difatSector;
    Body body;
    for (quint32 entry : fat) body.u32(entry);
    return body.data();
}

QByteArray difatSectors(const Layout& layout) {
    Body body;
    // Continues after the entries the header holds and runs on across the DIFAT sectors without
    // restarting; unused places in the last one are marked free.
    quint32 nextFat = headerFatEntries;
    for (quint32 d = 0; d < layout.difatSectors; ++d) {
        for (int i = 0; i < fatEntriesPerDifatSector; ++i, ++nextFat)
            body.u32(nextFat < layout.fatSectors ? fatSectorNumber(layout, nextFat) : freeSector);
        body.u32(d + 1 < layout.difatSectors ? layout.firstDifatSector + d + 1 : endOfChain);
    }
    return body.data();
}

}  // namespace

QByteArray compoundFileWithStream(const QString& streamName, QByteArray stream) {
    if (stream.size() < miniStreamCutoff) stream.append(miniStreamCutoff - stream.size(), '\0');
    // The margin of one sector keeps the length within 32 bits even after it is rounded up to a
    // full sector below.
    if (stream.size() > std::numeric_limits<quint32>::max() - sectorSize)
        throw AppError(QStringLiteral("Planilha grande demais para o formato .xls."));
    // Taken after padding to the cutoff, so that readers look for the stream in regular sectors,
    // but before padding to a full sector, so that those filler bytes are not counted as content.
    const quint32 streamSize = quint32(stream.size());
    const Layout layout = layoutFor(stream.size());
    stream.append(qsizetype(layout.streamSectors) * sectorSize - stream.size(), '\0');

    QByteArray file;
    // The extra sector is the header. A 4096-byte stream gives 8 + 1 + 1 sectors plus the header,
    // 5632 bytes in all.
    file.reserve((qsizetype(layout.totalSectors()) + 1) * sectorSize);
    file += header(layout);
    file += stream;
    file += directorySector(streamName, streamSize);
    file += fatSectors(layout);
    file += difatSectors(layout);
    Q_ASSERT(file.size() == (qsizetype(layout.totalSectors()) + 1) * sectorSize);
    return file;
}

}  // namespace kavro::platform
