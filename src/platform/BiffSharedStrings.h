#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace kavro::platform::biff {

// The workbook's shared string table: every text cell refers to its string by index. Written as
// an SST record continued in CONTINUE records as needed, followed by the EXTSST lookup record.
class SharedStrings {
public:
    // The index of the text, added on first use; every call counts as one cell referring to it.
    quint32 indexOf(const QString& text);
    // Appends SST, its CONTINUE records and EXTSST at the end of the workbook stream (their
    // positions within the stream go into EXTSST).
    void appendTo(QByteArray& stream) const;

private:
    QList<QString> m_strings;
    QHash<QString, quint32> m_index;
    quint32 m_references = 0;
};

}  // namespace kavro::platform::biff
