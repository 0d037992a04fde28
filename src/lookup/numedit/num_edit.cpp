/*
 * Keeps the numeric edit's text a number at two points: a key filter decides each typed character
 * before QLineEdit sees it, and a textChanged hook rewrites any other change (paste, drop,
 * setText) into numeric form. A typed character goes through HandleKey's steps in order, each able
 * to pass, swallow or refuse it; a passed printable character is inserted only if it still fits
 * the visible width. Focus-in rewrites the text from its value; focus-out checks the range and
 * either refuses the exit or runs the field exit. Unfocused painting draws the formatted display
 * text.
 */
#include "lookup/numedit/num_edit.h"

#include "lookup/numedit/num_text.h"
#include "platform/ui/beep.h"
#include "platform/ui/field_exit.h"
#include "platform/ui/handler_dispatch.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

// QLineEdit's own space between its contents rectangle and the text.
constexpr int kTextMargin = 2;

// Control characters used as tokens for the backspace and clipboard keys, so the filter can treat
// those keys like typed characters.
constexpr QChar kBackspace(8);
constexpr QChar kCopy(3);
constexpr QChar kPaste(22);
constexpr QChar kCut(24);

// The default locale is read at every call, so a change of locale takes effect at the next
// keystroke or paint.
QChar decimalSeparator() {
    return QLocale().decimalPoint().at(0);
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The character a key press types, as the key filter sees it; null for keys that type nothing
// (cursor movement, Delete, Enter, Tab, other shortcuts), which the edit handles unfiltered.
QChar typedCharacter(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy))
        return kCopy;
    if (event->matches(QKeySequence::Paste))
        return kPaste;
    if (event->matches(QKeySequence::Cut))
        return kCut;
    if (event->key() == Qt::Key_Backspace)
        return kBackspace;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = event->text();
    // Only a single printable character is filtered; empty or multi-unit text falls through to
    // QLineEdit.
    if (text.size() != 1 || !text.at(0).isPrint())
        return {};
    return text.at(0);
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The field exit is run by focusOutEvent itself, after the range check.
    ui::FieldExit::SetRunsOwnExit(this);
    connect(this, &QLineEdit::textChanged, this, &TNumEdit::KeepTextNumeric);
    RewriteFromValue(0);
}

long double TNumEdit::Value() const {
    return num_text::valueOf(text(), decimalSeparator());
}

void TNumEdit::setValue(long double value) {
    RewriteFromValue(value);
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setDecimals(std::uint8_t decimals) {
    // The value is read before the count changes and written again afterwards, so the text is
    // reformatted with the new number of decimals.
    const long double value = Value();
    m_decimals = decimals;
    setValue(value);
}

void TNumEdit::setShowSeparator(bool show) {
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

void TNumEdit::setAlignment(Qt::Alignment alignment) {
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal == (QLineEdit::alignment() & Qt::AlignHorizontal_Mask))
        return;
    QLineEdit::setAlignment(horizontal | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

QString TNumEdit::DisplayText() const {
    if (m_showSeparator)
        return num_text::groupedText(Value(), m_decimals, decimalSeparator(), QLocale().groupSeparator());
    return num_text::fixedText(Value(), m_decimals, decimalSeparator());
}

void TNumEdit::RewriteFromValue(long double value) {
    setText(num_text::fixedText(value, m_decimals, decimalSeparator()));
}

void TNumEdit::ReplaceText(const QString& text, int cursor) {
    setText(text);
    setCursorPosition(cursor);
}

void TNumEdit::KeepTextNumeric() {
    // ReplaceText's setText fires textChanged again; the flag stops that nested call from
    // normalising a second time.
    if (m_normalizing)
        return;
    const QString numeric = num_text::numericText(text(), m_decimals, decimalSeparator());
    if (numeric == text())
        return;
    // The caret goes to the length of the normalised text in front of it, capped at the new text's
    // length.
    const int cursor =
        num_text::numericText(text().left(cursorPosition()), m_decimals, decimalSeparator()).size();
    m_normalizing = true;
    ReplaceText(numeric, std::min(cursor, static_cast<int>(numeric.size())));
    m_normalizing = false;
}

bool TNumEdit::WholeTextSelected() const {
    return selectionLength() == text().size();
}

int TNumEdit::Caret() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

// Step 1: only digits, separators, the minus sign, backspace and the clipboard keys; nothing in
// front of a minus sign; no separator when there are no decimals.
TNumEdit::KeyOutcome TNumEdit::FilterKey(QChar& key) const {
    const bool allowed = key == kBackspace || key == kCopy || key == kPaste || key == kCut ||
                         key == QLatin1Char(',') || key == QLatin1Char('.') || key == QLatin1Char('-') ||
                         isDigit(key);
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = decimalSeparator();
    if (!allowed)
        return KeyOutcome::Refuse;
    // A character at position 0 of a negative number would land in front of the minus sign; only
    // the minus key may go there, to toggle the sign.
    if (Value() < 0 && Caret() == 0 && !hasSelectedText() && key != QLatin1Char('-'))
        return KeyOutcome::Refuse;
    if (key == decimalSeparator() && m_decimals == 0)
        return KeyOutcome::Refuse;
    return KeyOutcome::Pass;
}

// Step 2: the minus key toggles the sign, keeping the caret's place among the digits, unless it
// replaces the whole text.
TNumEdit::KeyOutcome TNumEdit::ToggleMinus() {
    // With the whole text selected the minus replaces it and is typed as the new text's first
    // character.
    if (WholeTextSelected())
        return KeyOutcome::Pass;
    const long double value = Value();
    const int caret = Caret();
    // Zero has no sign to toggle: the key is swallowed and the text stays as it is.
    if (value > 0)
        ReplaceText(QLatin1Char('-') + text(), caret + 1);
    else if (value < 0)
        ReplaceText(text().mid(1), std::max(0, caret - 1));
    return KeyOutcome::Swallow;
}

// Step 3: a second separator moves the caret behind the first; a new one cuts the text so that no
// more than `Decimals` digits follow it.
TNumEdit::KeyOutcome TNumEdit::PlaceDecimalSeparator(QChar separator) {
    if (WholeTextSelected())
        return KeyOutcome::Pass;
    const int existing = text().indexOf(separator);
    if (existing >= 0) {
        setCursorPosition(existing + 1);
        return KeyOutcome::Swallow;
    }
    const int caret = Caret();
    // E.g. with 2 decimals, text "12345" and the caret at 1, the text is cut to "123", so the
    // separator then typed at 1 leaves "1.23".
    if (caret + m_decimals < text().size())
        ReplaceText(text().left(caret + m_decimals), caret);
    return KeyOutcome::Pass;
}

// Step 4: in a full decimal part a typed character takes the place of the last decimal; at its end
// it is refused.
TNumEdit::KeyOutcome TNumEdit::KeepDecimalLimit() {
    const int separator = text().indexOf(decimalSeparator());
    const int caret = cursorPosition();
    if (separator < 0 || hasSelectedText() || caret <= separator ||
        text().size() - separator - 1 < m_decimals)
        return KeyOutcome::Pass;
    // E.g. with 2 decimals and "1.23": at caret 4 the key is refused; at caret 2 the text becomes
    // "1.2" and a typed 9 then gives "1.92".
    if (caret >= text().size())
        return KeyOutcome::Refuse;
    ReplaceText(text().chopped(1), caret);
    return KeyOutcome::Pass;
}

TNumEdit::KeyOutcome TNumEdit::HandleKey(QChar& key) {
    KeyOutcome outcome = FilterKey(key);
    if (outcome == KeyOutcome::Pass && key == QLatin1Char('-'))
        outcome = ToggleMinus();
    if (outcome == KeyOutcome::Pass && key == decimalSeparator())
        outcome = PlaceDecimalSeparator(key);
    // Backspace, copy and cut change no decimal place, so the limit leaves them alone.
    if (outcome == KeyOutcome::Pass && key != kBackspace && key != kCopy && key != kCut)
        outcome = KeepDecimalLimit();
    return outcome;
}

bool TNumEdit::FitsAfterTyping(QChar key) const {
    QString typed = text();
    const int caret = Caret();
    // Measures the text as it would be after the key replaces the selection or is inserted at the
    // caret.
    typed.replace(caret, selectionLength(), key);
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect area =
        style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    // The contents rectangle, less the text margins and QLineEdit's own margin on each side, is
    // the width the text may take without scrolling.
    return fontMetrics().horizontalAdvance(typed) <= area.width() - 2 * kTextMargin;
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    QChar key = typedCharacter(event);
    if (key.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (HandleKey(key)) {
    case KeyOutcome::Swallow:
        break;
    case KeyOutcome::Refuse:
        ui::beep();
        break;
    case KeyOutcome::Pass:
        // These four go to QLineEdit, which does the deletion or clipboard work; KeepTextNumeric
        // then normalises any resulting text.
        if (key == kBackspace || key == kCopy || key == kPaste || key == kCut)
            QLineEdit::keyPressEvent(event);
        else if (FitsAfterTyping(key))
            insert(QString(key));
        else
            ui::beep();
        break;
    }
    event->accept();
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // Getting the focus back from another window or a pop-up menu is not entering the field again:
    // the text being edited stays as it was.
    if (m_entered) {
        QLineEdit::focusInEvent(event);
        return;
    }
    m_entered = true;
    // Entering replaces the grouped display with the plain fixed text of the current value.
    RewriteFromValue(Value());
    QLineEdit::focusInEvent(event);
    selectAll();
    // A click that gave the focus would place the caret and lose the selection; mousePressEvent
    // selects all again once.
    m_selectAllOnPress = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (m_selectAllOnPress && event->button() == Qt::LeftButton)
        selectAll();
    m_selectAllOnPress = false;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    // When MovesWithinWindow is false the range check and field exit are skipped and m_entered
    // stays set, so the next focusInEvent keeps the edited text.
    if (!ui::FieldExit::MovesWithinWindow(event->reason())) {
        QLineEdit::focusOutEvent(event);
        update();
        return;
    }
    m_selectAllOnPress = false;
    // E.g. with bounds 1 and 10 and the value 0 the exit is refused and the text selected; with
    // both bounds 0 every value passes.
    if (RangeActive()) {
        const long double value = Value();
        if (value < m_minValue || value > m_maxValue) {
            if (OnOutOfRange)
                ui::HandlerDispatch::run(this, [this] { OnOutOfRange(this); });
            else
                ui::beep();
            selectAll();
            ui::FieldExit::Refuse(this, event->reason());
            return;
        }
    }
    // Cleared only once the exit is allowed, so focus returning after a refusal does not count as
    // entering again.
    m_entered = false;
    QLineEdit::focusOutEvent(event);
    update();
    ui::FieldExit::run(this, event->reason());
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    // Unfocused, the style draws the frame and DisplayText, grouped when ShowSeparator is set, is
    // drawn into the same text area QLineEdit uses.
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                           .marginsRemoved(textMargins())
                           .adjusted(kTextMargin, 0, -kTextMargin, 0);
    painter.setClipRect(area);
    painter.setFont(font());
    // The pen follows the enabled state, so a disabled edit shows its value in the disabled text
    // colour.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, static_cast<int>((alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                     DisplayText());
}
