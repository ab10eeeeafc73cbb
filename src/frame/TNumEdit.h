#pragma once
#include <QLineEdit>
#include <functional>

namespace kavro::frame {

// One-line edit box for numbers in the Brazilian format (',' decimals, '.' thousands) whatever
// the machine's locale. It takes only digits, one decimal separator and the sign, keeps the
// number of decimals under control while the user types, shows the value formatted (with
// thousands separators when asked) while it has no focus, and keeps the focus while the value
// is out of the range MinValue..MaxValue (no range when both are 0).
//
// The value lives only in the text; Value reads it from the text and writes it there.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    double MaxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    double MinValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    double Value() const { return ReadValue(); }
    void setValue(double value) { WriteValue(value); }
    double ReadValue() const;
    void WriteValue(double value);

    // Called instead of the beep when the value is out of range as the control loses the focus.
    std::function<void(TNumEdit*)> OnOutOfRange;

    // The value a text stands for: its digits and its first decimal separator, negative when
    // the text begins with '-'; "" and "-" are 0.
    static double TextoParaValor(const QString& text);
    // What the control shows without the focus.
    QString formattedText() const;

signals:
    // The control gave up the focus with its value in range (the platform's "exit" event).
    void exited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The system beep that answers a refused key; a test may listen in.
    virtual void beep();

private:
    QChar FiltraTecla(QChar key);
    QChar InverteSinal(QChar key);
    QChar TrataSeparadorDecimal(QChar key);
    QChar LimitaDecimais(QChar key);
    bool ValidaFaixa();
    bool allSelected() const;
    bool fitsInBox(const QString& text) const;
    void typeCharacter(QChar key);

    Qt::Alignment m_alignment = Qt::AlignRight;
    int m_decimals = 2;
    double m_maxValue = 0;
    double m_minValue = 0;
    bool m_showSeparator = true;
    bool m_selectOnClick = false;
};

}  // namespace kavro::frame
