#include "frame/TNumEdit.h"

#include "platform/Regional.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kavro::frame {

namespace {
using platform::Regional::decimalSeparator;

constexpr QChar kNone = QChar(0);
constexpr QChar kCopy = QChar(3);
constexpr QChar kBackspace = QChar(8);
constexpr QChar kPaste = QChar(22);
constexpr QChar kCut = QChar(24);

// The character a key stands for in the edit's key-press step; nothing for keys that are not
// characters (arrows, Delete, Enter, ...), which the edit handles as usual.
QChar characterOf(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) return kCopy;
    if (event->matches(QKeySequence::Paste)) return kPaste;
    if (event->matches(QKeySequence::Cut)) return kCut;
    if (event->key() == Qt::Key_Backspace) return kBackspace;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return kNone;
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint()) return kNone;
    return text.at(0);
}
}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(m_alignment | Qt::AlignVCenter);
}

void TNumEdit::setAlignment(Qt::Alignment alignment) {
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    QLineEdit::setAlignment(alignment | Qt::AlignVCenter);
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals) {
    if (decimals < 0 || decimals > 255 || decimals == m_decimals) return;
    const double value = ReadValue();
    m_decimals = decimals;
    setText(platform::Regional::formatNumber(value, m_decimals, false));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show) {
    m_showSeparator = show;
    update();
}

double TNumEdit::TextoParaValor(const QString& text) {
    QString number = "0";
    bool separatorSeen = false;
    for (QChar c : text) {
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
        } else if (c == decimalSeparator && !separatorSeen) {
            number += '.';
            separatorSeen = true;
        }
    }
    if (number.endsWith('.')) number.chop(1);
    double value = QLocale::c().toDouble(number);
    if (value != 0 && text.startsWith('-')) value = -value;
    return value;
}

double TNumEdit::ReadValue() const { return TextoParaValor(text()); }

void TNumEdit::WriteValue(double value) {
    setText(platform::Regional::formatNumber(value, m_decimals, false));
    if (hasFocus()) selectAll();
    update();
}

QString TNumEdit::formattedText() const {
    return platform::Regional::formatNumber(ReadValue(), m_decimals, m_showSeparator);
}

bool TNumEdit::allSelected() const { return selectedText().length() == text().length(); }

void TNumEdit::beep() { QApplication::beep(); }

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    QChar key = characterOf(event);
    if (key == kNone) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    key = FiltraTecla(key);
    if (key == '-') key = InverteSinal(key);
    if (key == decimalSeparator) key = TrataSeparadorDecimal(key);
    if (key != kNone) key = LimitaDecimais(key);
    if (key == kNone) return;
    if (key == kCopy || key == kPaste || key == kCut || key == kBackspace)
        QLineEdit::keyPressEvent(event);
    else
        typeCharacter(key);
}

QChar TNumEdit::FiltraTecla(QChar key) {
    if (key == ',' || key == '.') key = decimalSeparator;
    const bool allowed = key == kCopy || key == kBackspace || key == kPaste || key == kCut || key == decimalSeparator ||
                         key == '-' || (key >= '0' && key <= '9');
    if (!allowed) {
        beep();
        return kNone;
    }
    // Nothing may be typed in front of the minus sign.
    if (ReadValue() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != '-') {
        beep();
        return kNone;
    }
    if (key == decimalSeparator && m_decimals == 0) {
        beep();
        return kNone;
    }
    return key;
}

QChar TNumEdit::InverteSinal(QChar key) {
    if (allSelected()) return key;
    const double value = ReadValue();
    if (value == 0) return kNone;
    const int caret = cursorPosition();
    if (value > 0) {
        setText("-" + text());
        setCursorPosition(caret + 1);
    } else {
        setText(text().mid(1));
        setCursorPosition(qMax(0, caret - 1));
    }
    return kNone;
}

QChar TNumEdit::TrataSeparadorDecimal(QChar key) {
    const int separator = text().indexOf(decimalSeparator);
    if (separator >= 0 && !allSelected()) {
        setCursorPosition(separator + 1);
        return kNone;
    }
    const int caret = cursorPosition();
    if (!allSelected() && text().length() - caret > m_decimals) {
        setText(text().left(caret + m_decimals));
        setCursorPosition(caret);
    }
    return key;
}

// With the decimals complete, a digit typed among them takes the place of the last one; at the
// end of the text it is refused. Other keys (backspace, the clipboard keys) are left alone.
QChar TNumEdit::LimitaDecimais(QChar key) {
    if (!key.isDigit()) return key;
    const int separator = text().indexOf(decimalSeparator);
    if (separator < 0 || hasSelectedText()) return key;
    const int caret = cursorPosition();
    if (caret <= separator) return key;
    const int decimalsTyped = text().length() - (separator + 1);
    if (decimalsTyped < m_decimals) return key;
    if (caret < text().length()) {
        setText(text().left(text().length() - 1));
        setCursorPosition(caret);
        return key;
    }
    beep();
    return kNone;
}

bool TNumEdit::fitsInBox(const QString& candidate) const {
    if (!isVisible()) return true;
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return fontMetrics().horizontalAdvance(candidate) <= area.width() - 4;
}

// The key reaches the edit: it replaces the selection or goes in at the caret. Without
// automatic scrolling the text may not grow wider than the box.
void TNumEdit::typeCharacter(QChar key) {
    QString candidate = text();
    int start = hasSelectedText() ? selectionStart() : cursorPosition();
    candidate.replace(start, selectedText().length(), key);
    if (!fitsInBox(candidate)) {
        beep();
        return;
    }
    insert(QString(key));
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // A popup menu (the edit's own context menu) does not take the focus away from the
    // control: closing it gives the control back its text and caret untouched, so that a
    // "Paste" of that menu goes in at the caret.
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    setText(platform::Regional::formatNumber(ReadValue(), m_decimals, false));
    QLineEdit::focusInEvent(event);
    selectAll();
    m_selectOnClick = event->reason() == Qt::MouseFocusReason;
}

bool TNumEdit::ValidaFaixa() {
    if (m_maxValue == 0 && m_minValue == 0) return true;
    const double value = ReadValue();
    if (value >= m_minValue && value <= m_maxValue) return true;
    if (OnOutOfRange)
        OnOutOfRange(this);
    else
        beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    // Opening a popup menu is not leaving the control: no range check, no exit.
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    m_selectOnClick = false;
    if (!ValidaFaixa()) return;
    update();
    QLineEdit::focusOutEvent(event);
    // Another window taking over (a dialog, another program) leaves the control the focused
    // one of its own window: it has not been exited, and will be when the focus moves on.
    if (event->reason() != Qt::ActiveWindowFocusReason) emit exited();
}

// The first click into the control selects the whole text.
void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (m_selectOnClick) {
        m_selectOnClick = false;
        selectAll();
    }
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    area.adjust(2, 0, -2, 0);
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, int(m_alignment | Qt::AlignVCenter), formattedText());
}

}  // namespace kavro::frame
