#pragma once

// The XML Schema wrappers a remotable object owns for its dateTime and decimal elements. Both keep the
// lexical form they were read or built from, so a value passes through a binding unchanged.

#include <QDateTime>
#include <QString>

namespace varno::soap {

// xsd:dateTime: a date and time with its offset from UTC when one was given.
class TXSDateTime {
public:
    TXSDateTime() = default;
    explicit TXSDateTime(const QDateTime& value) : m_value(value) {}

    // Reads "YYYY-MM-DDThh:mm:ss[.fff][Z|±hh:mm]"; throws SoapError for any other text.
    static TXSDateTime fromXml(const QString& text);
    QString toXml() const;

    const QDateTime& asDateTime() const { return m_value; }
    bool operator==(const TXSDateTime&) const = default;

private:
    QDateTime m_value;
};

// xsd:decimal: an exact decimal number, held as its canonical text ("-12.50" stays "-12.50").
class TXSDecimal {
public:
    TXSDecimal() = default;

    // Throws SoapError when the text is not a decimal number ("1.5", "-3", ".25").
    static TXSDecimal fromXml(const QString& text);
    QString toXml() const { return m_text; }

    bool operator==(const TXSDecimal&) const = default;

private:
    QString m_text = QStringLiteral("0");
};

} // namespace varno::soap
