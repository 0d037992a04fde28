#pragma once

#include <QDateTime>

#include <cmath>

namespace ui {

// Dates as the database layer carries them: days since 30/12/1899, the time of day as the fraction.
inline const QDate kDayCountZero{1899, 12, 30};

inline double dayCount(const QDate& date) {
    return double(kDayCountZero.daysTo(date));
}

inline double dayCount(const QDateTime& dateTime) {
    return dayCount(dateTime.date()) + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

// The date-time of a day count, to the millisecond.
inline QDateTime dateTimeOfDayCount(double days) {
    const double whole = std::floor(days);
    const auto milliseconds = int(std::llround((days - whole) * 86400000.0));
    return QDateTime(kDayCountZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(milliseconds);
}

} // namespace ui
