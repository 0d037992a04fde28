#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace bands {

// A display format for numbers written the way the report layouts write them, for instance
// "#,0.00;(#,0.00)": an optional second section for negative amounts, "," asking for thousands
// separators, the zeros after "." fixing the number of decimals, any other character printed as is.
// Output uses the Brazilian separators: "." for thousands and "," for decimals.
class NumberFormat {
public:
    explicit NumberFormat(const QString& pattern);

    QString format(double value) const;
    const QString& pattern() const { return m_pattern; }

private:
    struct Section {
        QString prefix;
        QString suffix;
        int decimals = 0;
        bool thousands = false;
    };
    static Section parseSection(const QString& text);
    static QString digits(double magnitude, const Section& section);

    QString m_pattern;
    Section m_positive;
    Section m_negative;
    bool m_hasNegativeSection = false;
};

// The amount format of the reports: "#,0.00;(#,0.00)".
const NumberFormat& amountFormat();
QString formatAmount(double value);

// Dates as the reports print them: "dd/mm/yyyy"; date and time with the time left out at midnight.
QString formatDate(const QDate& date);
QString formatDateTime(const QDateTime& dateTime);

// The text a field value prints as; numbers go through `format` when one is given.
QString formatValue(const QVariant& value, const NumberFormat* format);

} // namespace bands
