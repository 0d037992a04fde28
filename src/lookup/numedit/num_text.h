#pragma once

#include <QChar>
#include <QString>

// The text forms of a TNumEdit's number. `decimalSeparator` and `groupSeparator` are the locale's.
namespace num_text {

// The number a text stands for: "0" followed by the text's digits and its first decimal separator
// (every other character skipped), negated when the text starts with a minus sign.
long double valueOf(const QString& text, QChar decimalSeparator);

// Fixed notation with `decimals` decimals and no thousands separators ("-1234,50").
QString fixedText(long double value, int decimals, QChar decimalSeparator);

// Fixed notation with the integer part grouped by thousands ("-1.234,50").
QString groupedText(long double value, int decimals, QChar decimalSeparator, const QString& groupSeparator);

// The text reduced to what a number's text may hold: a leading minus sign when the text starts with
// one, its digits, its first decimal separator and at most `decimals` digits after it (with 0 decimals,
// the fractional part is dropped). Reads as the same number as the original, up to those decimals.
QString numericText(const QString& text, int decimals, QChar decimalSeparator);

} // namespace num_text
