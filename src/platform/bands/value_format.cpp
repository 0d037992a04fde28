#include "platform/bands/value_format.h"

#include <cmath>

namespace bands {

NumberFormat::NumberFormat(const QString& pattern) : m_pattern(pattern) {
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
    while (first < text.size() && !isPlaceholder(text[first]))
        ++first;
    qsizetype last = text.size();
    while (last > first && !isPlaceholder(text[last - 1]))
        --last;
    section.prefix = text.left(first);
    section.suffix = text.mid(last);
    const QString body = text.mid(first, last - first);
    section.thousands = body.contains(u',');
    const qsizetype point = body.indexOf(u'.');
    if (point >= 0)
        section.decimals = int(body.mid(point + 1).count(u'0'));
    return section;
}

QString NumberFormat::digits(double magnitude, const Section& section) {
    QString text = QString::number(magnitude, 'f', section.decimals);
    const qsizetype point = text.indexOf(u'.');
    QString integral = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point + 1);
    if (section.thousands) {
        for (qsizetype at = integral.size() - 3; at > 0; at -= 3)
            integral.insert(at, u'.');
    }
    return fraction.isEmpty() ? integral : integral + u',' + fraction;
}

QString NumberFormat::format(double value) const {
    // Round first so that an amount that rounds to zero is not printed as a negative zero.
    const double scale = std::pow(10.0, m_positive.decimals);
    const double rounded = std::round(value * scale) / scale;
    if (rounded < 0 && m_hasNegativeSection)
        return m_negative.prefix + digits(-rounded, m_negative) + m_negative.suffix;
    const QString sign = rounded < 0 ? QStringLiteral("-") : QString();
    return m_positive.prefix + sign + digits(std::fabs(rounded), m_positive) + m_positive.suffix;
}

const NumberFormat& amountFormat() {
    static const NumberFormat format(QStringLiteral("#,0.00;(#,0.00)"));
    return format;
}

QString formatAmount(double value) {
    return amountFormat().format(value);
}

QString formatDate(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString formatDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid())
        return QString();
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
        if (format)
            return format->format(value.toDouble());
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return QString::number(value.toDouble(), 'g', 15).replace(u'.', u',');
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    default:
        return value.toString();
    }
}

} // namespace bands
