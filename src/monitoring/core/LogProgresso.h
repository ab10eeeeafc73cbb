#pragma once
#include <QColor>
#include <QString>
#include <QTextCharFormat>

namespace kavro::monitoring {

// The format of a progress line: its colour, bold unless black.
QTextCharFormat formatoLinhaProgresso(const QColor& cor);

// A log screen of the host application with a rich-text log of its own. When the host registers
// one and it is visible, the progress lines go there instead of the monitoring screen's panel.
// Nothing in this library registers one.
class AlvoLogExterno {
public:
    virtual ~AlvoLogExterno() = default;
    virtual bool visible() const = 0;
    // Writes the line in the host screen's log (bold unless black).
    virtual void exibirLogExterno(const QString& texto, const QColor& cor) = 0;
};

// The process-wide host log target (not owned; null when none).
AlvoLogExterno* alvoLogExterno();
void defineAlvoLogExterno(AlvoLogExterno* alvo);

// The country code of the suite's installations whose users are told of every line sent to the
// host log by a warning box.
inline constexpr int kPaisAvisoLogExterno = 5860;

}  // namespace kavro::monitoring
