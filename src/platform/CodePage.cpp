/*
 * Converts text to and from Windows-1252, with the encoding direction derived from Qt's decoder so
 * that both agree. ASCII is copied directly, and other units go through a hash table filled on
 * first use.
 */
#include "platform/CodePage.h"

#include <QHash>
#include <QStringDecoder>

namespace kavro::platform {

namespace {
// Unicode → byte, built once from the code page's own decoding of every byte.
const QHash<char16_t, char>& encodingTable() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0; b < 256; ++b) {
            // A new decoder for each byte keeps an error or state from one byte out of the next.
            QStringDecoder decoder("windows-1252");
            QString ch = decoder.decode(QByteArray(1, char(b)));
            if (decoder.hasError() || ch.size() != 1 || ch.at(0) == QChar::ReplacementCharacter) continue;
            t.insert(ch.at(0).unicode(), char(b));
        }
        return t;
    }();
    return table;
}
}  // namespace

char windows1252Byte(char16_t unit) {
    const auto& table = encodingTable();
    auto it = table.constFind(unit);
    // The substitute byte decodes to a character of its own and so is in the table; it is turned
    // into "?" here.
    return it != table.constEnd() && *it != '\x1A' ? *it : '?';
}

QByteArray toWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t u = text.at(i).unicode();
        if (u < 0x80) {
            out.append(char(u));
            continue;
        }
        // Skipping the low half makes a surrogate pair one "?" instead of two; an unpaired
        // surrogate also gives one.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        out.append(windows1252Byte(u));
    }
    return out;
}

QString fromWindows1252(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1252");
    return decoder.decode(bytes);
}

}  // namespace kavro::platform
