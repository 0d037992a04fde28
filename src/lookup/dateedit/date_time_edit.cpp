/*
 * Reads and writes a date as a day count through a masked line edit, using the module's date
 * parsing and formatting; an edit holding only mask characters counts as empty.
 */
#include "lookup/dateedit/date_time_edit.h"

#include "platform/db/format_settings.h"

#include <cmath>

TDateTimeEdit::TDateTimeEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999;_"));
}

bool TDateTimeEdit::IsEmpty() const {
    QString digits = text();
    digits.remove(QLatin1Char('/')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    return digits.isEmpty();
}

std::optional<double> TDateTimeEdit::Date() const {
    double days = 0;
    if (IsEmpty() || !db::parseDate(text().toStdString(), days))
        return std::nullopt;
    return days;
}

void TDateTimeEdit::setDate(std::optional<double> days) {
    if (!days) {
        clear();
        return;
    }
    // The fractional time of day is dropped before formatting.
    setText(QString::fromStdString(db::formatDate(std::floor(*days)))); // the module's short date format
}
