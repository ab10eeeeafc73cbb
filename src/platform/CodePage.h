#pragma once
#include <QByteArray>
#include <QString>

namespace kavro::platform {

// Text in the workstation's single-byte code page (Windows-1252), as the planners read it.
// A character the code page lacks becomes "?", never the substitute byte 0x1A.
QByteArray toWindows1252(const QString& text);
// The byte of one UTF-16 unit outside ASCII ("?" when the code page lacks it).
char windows1252Byte(char16_t unit);
QString fromWindows1252(const QByteArray& bytes);

}  // namespace kavro::platform
