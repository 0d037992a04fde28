/*
 * Turns field values into report text: numbers through a two-section pattern, dates as dd/MM/yyyy,
 * booleans as Sim/Não. A pattern is split once, in the constructor, into prefix, suffix, decimals
 * and a thousands flag per section. format() rounds, picks a section by sign, and digits() writes
 * the magnitude with "." for thousands and "," for decimals. formatValue() dispatches on the
 * variant's type to these helpers.
 */
#include "platform/bands/value_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace bands {

NumberFormat::NumberFormat(const QString& pattern) : m_pattern(pattern) {
    // Only the first ';' splits the pattern. Without one, negative values use the positive section
    // with a "-" after its prefix.
    const qsizetype separator = pattern.indexOf(u';');
    m_positive = parseSection(separator < 0 ? pattern : pattern.left(separator));
    m_hasNegativeSection = separator >= 0;
    if (m_hasNegativeSection)
        m_negative = parseSection(pattern.mid(separator + 1));
}

NumberFormat::Section NumberFormat::parseSection(const QString& text) {
    Section section;
    const auto isPlaceholder = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
    qsizetype first = 0;
    // The prefix is everything before the first placeholder and the suffix everything after the
    // last. For "(#,0.00)" that gives "(", ")" and the body "#,0.00".
    while (first < text.size() && !isPlaceholder(text[first]))
        ++first;
    qsizetype last = text.size();
    while (last > first && !isPlaceholder(text[last - 1]))
        --last;
    section.prefix = text.left(first);
    section.suffix = text.mid(last);
    const QString body = text.mid(first, last - first);
    // A ',' anywhere in the body turns separators on; its position is not used.
    section.thousands = body.contains(u',');
    const qsizetype point = body.indexOf(u'.');
    if (point >= 0)
        section.decimals = int(body.mid(point + 1).count(u'0'));
    return section;
}

QString NumberFormat::digits(double magnitude, const Section& section) {
    // The digits, correctly rounded, with a point before the decimals; then the Brazilian separators.
    char buffer[512];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, section.decimals);
    if (written.ec != std::errc())
        return QString::number(magnitude, 'f', section.decimals);
    const std::string_view text(buffer, std::size_t(written.ptr - buffer));
    // With no point in the text, point equals its length, so the loop below walks every digit.
    const std::size_t point = std::min(text.find('.'), text.size());
    QString out;
    out.reserve(qsizetype(text.size() + point / 3));
    for (std::size_t at = 0; at < point; ++at) {
        // A separator goes before each digit with a multiple of three digits left before the
        // point. For "1234567.89" (point 7) one goes before index 1 and index 4, giving
        // "1.234.567,89".
        if (section.thousands && at > 0 && (point - at) % 3 == 0)
            out.append(u'.');
        out.append(QLatin1Char(text[at]));
    }
    if (point < text.size()) {
        out.append(u',');
        out.append(QLatin1StringView(text.data() + point + 1, qsizetype(text.size() - point - 1)));
    }
    return out;
}

QString NumberFormat::format(double value) const {
    // Round first so that an amount that rounds to zero is not printed as a negative zero.
    const double scale = std::pow(10.0, m_positive.decimals);
    // Rounding uses the positive section's decimals even when the negative section prints. For
    // -0.004 at two decimals, round(-0.4) is -0.0, which is not below zero, so "0,00" prints with
    // no sign.
    const double rounded = std::round(value * scale) / scale;
    if (rounded < 0 && m_hasNegativeSection)
        return m_negative.prefix + digits(-rounded, m_negative) + m_negative.suffix;
    const QString sign = rounded < 0 ? QStringLiteral("-") : QString();
    return m_positive.prefix + sign + digits(std::fabs(rounded), m_positive) + m_positive.suffix;
}

const NumberFormat& amountFormat() {
    // A function-local static, built once on first use and shared by every caller.
    static const NumberFormat format(QStringLiteral("#,0.00;(#,0.00)"));
    return format;
}

QString formatAmount(double value) {
    return amountFormat().format(value);
}

QString formatDate(const QDate& date) {
    if (!date.isValid())
        return QString();
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Years outside 1 to 9999 do not have four digits, so they go through QDate::toString instead.
    if (year < 1 || year > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    // Written digit by digit: the format string's parser would cost more than the date.
    const char16_t text[] = {
        char16_t(u'0' + day / 10),    char16_t(u'0' + day % 10),        u'/',
        char16_t(u'0' + month / 10),  char16_t(u'0' + month % 10),      u'/',
        char16_t(u'0' + year / 1000), char16_t(u'0' + year / 100 % 10), char16_t(u'0' + year / 10 % 10),
        char16_t(u'0' + year % 10)};
    // Always ten characters: a valid day and month both fit in two digits.
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString formatDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return QString();
    // Only exact midnight drops the time; one second past prints it in full.
    if (dateTime.time() == QTime(0, 0))
        return formatDate(dateTime.date());
    return dateTime.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

QString formatValue(const QVariant& value, const NumberFormat* format) {
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return formatDate(value.toDate());
    case QMetaType::QDateTime:
        return formatDateTime(value.toDateTime());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Integer types also go through the format when one is given, converted to double.
        if (format)
            return format->format(value.toDouble());
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double number = value.toDouble();
            // Codes and keys arrive as whole doubles: written as integers, the same digits at a fraction
            // of the cost of the shortest-digits conversion.
            if (number == std::trunc(number) && std::fabs(number) < 1e15)
                return QString::number(qint64(number));
            // Fifteen significant digits, then the decimal point becomes a comma: 3.25 prints as
            // "3,25".
            return QString::number(number, 'g', 15).replace(u'.', u',');
        }
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    default:
        return value.toString();
    }
}

} // namespace bands
