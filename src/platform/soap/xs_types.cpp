/*
 * Parses and writes the XML Schema dateTime and decimal texts. A dateTime is matched by a pattern,
 * its fraction is cut to milliseconds, and it is read through QDateTime and given its zone as UTC
 * or as a fixed offset. A decimal is only checked by a pattern and kept as its trimmed text.
 */
#include "platform/soap/xs_types.h"

#include "platform/soap/errors.h"

#include <QRegularExpression>

namespace varno::soap {

TXSDateTime TXSDateTime::fromXml(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(?:\.\d+)?)(Z|[+-]\d{2}:\d{2})?\s*$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        throw SoapError(
            QStringLiteral("'%1' is not an xsd:dateTime (expected YYYY-MM-DDThh:mm:ss)").arg(text));
    QString stamp = match.captured(1);
    // Seven-digit fractions (the data-contract serializer's ticks) are cut to milliseconds.
    if (const int dot = stamp.indexOf(u'.'); dot >= 0)
        stamp = stamp.left(dot + 4).leftJustified(dot + 4, u'0');
    QDateTime value = QDateTime::fromString(stamp, stamp.contains(u'.') ? Qt::ISODateWithMs : Qt::ISODate);
    if (!value.isValid())
        throw SoapError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    const QString zone = match.captured(2);
    if (zone == u"Z")
        value.setTimeSpec(Qt::UTC);
    else if (!zone.isEmpty()) {
        const int sign = zone.startsWith(u'-') ? -1 : 1;
        // A zone of +05:30 gives 5 × 3600 + 30 × 60 = 19800 seconds; -05:30 gives -19800.
        const int seconds = sign * (zone.mid(1, 2).toInt() * 3600 + zone.mid(4, 2).toInt() * 60);
        value.setOffsetFromUtc(seconds);
    }
    return TXSDateTime(value);
}

QString TXSDateTime::toXml() const {
    if (!m_value.isValid())
        return {};
    const bool withMs = m_value.time().msec() != 0;
    QString text = m_value.toString(withMs ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")
                                           : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // A local time is written with no zone, a UTC time with Z, and any other time spec with its
    // offset.
    if (m_value.timeSpec() == Qt::LocalTime)
        return text;
    const int offset = m_value.offsetFromUtc();
    if (offset == 0 && m_value.timeSpec() == Qt::UTC)
        return text + u'Z';
    // An offset of -19800 seconds is 330 minutes, written as -05:30.
    const int minutes = std::abs(offset) / 60;
    return text + QStringLiteral("%1%2:%3")
                      .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                      .arg(minutes / 60, 2, 10, QChar(u'0'))
                      .arg(minutes % 60, 2, 10, QChar(u'0'));
}

TXSDecimal TXSDecimal::fromXml(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    const QString trimmed = text.trimmed();
    // Digits may be missing before the point or after it, but not on both sides: "12.", ".5" and
    // "+3" pass, while a lone point does not.
    if (!pattern.match(trimmed).hasMatch())
        throw SoapError(QStringLiteral("'%1' is not an xsd:decimal (expected digits with an optional "
                                       "point, such as 1234.56)")
                            .arg(text));
    TXSDecimal decimal;
    decimal.m_text = trimmed;
    return decimal;
}

} // namespace varno::soap
