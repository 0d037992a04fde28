#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

// A one-line edit for numbers. It accepts only digits, one decimal separator and a sign, keeps at
// most `Decimals` decimals, shows the plain number while it is edited and the formatted value while it
// does not have the focus, and can refuse to lose the focus while its value lies outside a range.
// The edit's text is the only store of the value; whatever is typed, pasted or dropped, the text is
// always a number: an optional leading minus sign, digits and at most one decimal separator.
//
// Separators are those of the default QLocale, read at each use; a comma and a full stop typed are
// both taken as the decimal separator. A typed character that would not fit in the visible width is
// refused with a beep: the text never scrolls. Copy and cut leave the text's decimals alone, as
// backspace does; paste takes the place of the last decimal in a full decimal part, as a digit does.
//
// Events: OnChange is textChanged; OnExit is the framework's field-exit handler (ui::FieldExit::SetOnExit),
// which runs only once the range check has let the focus go; OnOutOfRange is the callback below.
class TNumEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TNumEdit(QWidget* parent = nullptr);

    // The number the text stands for: its digits and first decimal separator; negative when the text
    // starts with a minus sign.
    long double Value() const;
    // Writes the number in fixed notation with `Decimals` decimals and no thousands separators;
    // selects the whole text when the control has the focus.
    void setValue(long double value);

    std::uint8_t Decimals() const { return m_decimals; }
    void setDecimals(std::uint8_t decimals);

    long double MinValue() const { return m_minValue; }
    void setMinValue(long double value) { m_minValue = value; }
    long double MaxValue() const { return m_maxValue; }
    void setMaxValue(long double value) { m_maxValue = value; }
    // The range is checked when the focus leaves, unless both bounds are 0.
    bool RangeActive() const { return m_minValue != 0 || m_maxValue != 0; }

    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    Qt::Alignment Alignment() const { return alignment(); }
    void setAlignment(Qt::Alignment alignment);

    // Called with the control as sender when the focus would leave with a value out of range; while
    // unset, the default beep sounds instead.
    std::function<void(QObject* sender)> OnOutOfRange;

    // The text shown while the control does not have the focus.
    QString DisplayText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class KeyOutcome { Pass, Swallow, Refuse };

    KeyOutcome HandleKey(QChar& key);
    KeyOutcome FilterKey(QChar& key) const;
    KeyOutcome ToggleMinus();
    KeyOutcome PlaceDecimalSeparator(QChar separator);
    KeyOutcome KeepDecimalLimit();
    bool WholeTextSelected() const;
    int Caret() const;
    bool FitsAfterTyping(QChar key) const;
    void ReplaceText(const QString& text, int cursor);
    void KeepTextNumeric();
    void RewriteFromValue(long double value);

    std::uint8_t m_decimals = 2;
    long double m_maxValue = 0;
    long double m_minValue = 0;
    bool m_showSeparator = true;
    bool m_entered = false;
    bool m_selectAllOnPress = false;
    bool m_normalizing = false;
};
