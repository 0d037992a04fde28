/*
 * Converts between a locale-formatted number text and a long double. valueOf parses by building an
 * ASCII string that starts with "0" and passing it to std::from_chars. fixedText formats with
 * std::to_chars and then puts in the locale's separator. groupedText adds group separators to
 * fixedText's output, and numericText strips typed text down to what a number may hold. fixedText
 * calls valueOf with '.' to catch a negative value that rounds to zero.
 */
#include "lookup/numedit/num_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace num_text {

namespace {

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

long double valueOf(const QString& text, QChar decimalSeparator) {
    // The leading "0" keeps the string parseable with no digits or a leading separator: "" reads
    // as 0, ",5" as 0.5.
    std::string number = "0";
    bool separatorSeen = false;
    for (QChar c : text) {
        if (isDigit(c)) {
            // Only ASCII digits get here, so narrowing the code unit to char is exact.
            number += static_cast<char>(c.unicode());
        } else if (c == decimalSeparator && !separatorSeen) {
            number += '.';
            separatorSeen = true;
        }
    }
    long double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // On out_of_range from_chars leaves value unchanged, so an overlong digit string saturates to
    // the largest finite value.
    if (error == std::errc::result_out_of_range)
        value = std::numeric_limits<long double>::max();
    // A minus counts only as the first character; elsewhere it is skipped. Example with ',':
    // "-1.234,5" builds "01234.5" and returns -1234.5. The value != 0 test keeps "-0" from giving
    // negative zero.
    if (number != "0" && text.startsWith(QLatin1Char('-')) && value != 0)
        return -value;
    return value;
}

QString fixedText(long double value, int decimals, QChar decimalSeparator) {
    if (!std::isfinite(value) || value == 0)
        value = 0; // also turns -0 into 0
    // Room for every integer digit of the largest finite long double, the requested decimals and a
    // few characters for sign and point.
    std::string buffer(std::numeric_limits<long double>::max_exponent10 + decimals + 8, '\0');
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // Example: -0.004 with 2 decimals gives "-0.00", which valueOf reads as 0, so the sign goes.
    // The check uses '.' because the separator is swapped only below.
    if (text.startsWith(QLatin1String("-")) && num_text::valueOf(text, QLatin1Char('.')) == 0)
        text.remove(0, 1); // a negative value that rounds to zero shows as zero
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

QString groupedText(long double value, int decimals, QChar decimalSeparator, const QString& groupSeparator) {
    QString text = fixedText(value, decimals, decimalSeparator);
    // Keeps a group separator from landing right after the minus sign.
    const int digitsStart = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    const int separator = text.indexOf(decimalSeparator);
    // Inserts right to left, so earlier positions stay valid even for a multi-character separator:
    // "-1234567,50" has its separator at 8, gets insertions at 5 then 2, and gives
    // "-1.234.567,50".
    for (int position = (separator < 0 ? text.size() : separator) - 3; position > digitsStart; position -= 3)
        text.insert(position, groupSeparator);
    return text;
}

QString numericText(const QString& text, int decimals, QChar decimalSeparator) {
    QString result;
    if (text.startsWith(QLatin1Char('-')))
        result += QLatin1Char('-');
    bool separatorSeen = false;
    int decimalsKept = 0;
    for (QChar c : text) {
        if (isDigit(c)) {
            if (!separatorSeen) {
                result += c;
            } else if (decimalsKept < decimals) {
                result += c;
                ++decimalsKept;
            }
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            // With 0 decimals the separator is consumed but not written, so every later digit is
            // dropped: "12,9" gives "12".
            if (decimals > 0)
                result += c;
        }
    }
    return result;
}

} // namespace num_text
