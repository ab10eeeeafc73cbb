#pragma once
#include <QByteArray>
#include <QString>

namespace kavro::platform {

// A compound document (the OLE2 structured storage of the Office 97-2003 files, 512-byte
// sectors) whose root storage holds one stream. Streams shorter than the 4096-byte mini-stream
// cutoff are padded to it with zero bytes, so every stream lives in regular sectors. Any size
// the 32-bit stream length allows is supported (FAT sectors past the header's 109 are listed in
// DIFAT sectors).
QByteArray compoundFileWithStream(const QString& streamName, QByteArray stream);

}  // namespace kavro::platform
