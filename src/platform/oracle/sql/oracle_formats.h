#pragma once

// Oracle's conversions between numbers, dates and text: TO_CHAR and TO_NUMBER of numbers with
// format models, TO_CHAR and TO_DATE of dates with format masks, and the implicit conversions
// with the session's decimal separator and date format. Dates are day counts since 1899-12-30
// with the time of day as the fraction. Failures throw oracle::Error with the server's code.

#include <optional>
#include <string>
#include <string_view>

namespace oracle::sql::formats {

struct DateParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

double toDayCount(const DateParts& parts);
DateParts fromDayCount(double dayCount);
int daysInMonth(int year, int month);

// ROUND(n, decimals): Oracle rounds halves away from zero on its decimal numbers; doubles near a half are
// taken as the half. Any count of decimals works: past the last digit a double carries the value stays as
// it is, before its first digit it becomes 0.
double roundHalfAway(double value, int decimals);
// TRUNC(n, decimals), with the same reach; a product within the doubles' error of a whole number (0.29 *
// 100 is 28.999999999999996) counts as that number.
double truncateDecimals(double value, int decimals);

// A number written with the session's decimal separator (blanks around, sign, exponent allowed).
std::optional<double> parseNumber(std::string_view text, char decimalSeparator);

// TO_CHAR(n) without a format: the shortest text, no leading zero before the separator.
std::string numberToText(double value, char decimalSeparator);

// TO_CHAR(n, format): '9' and '0' digits, 'D'/'.' decimal point, 'G'/',' group separator, FM, S, MI.
// A number too large for the format gives '#' signs.
std::string formatNumber(double value, std::string_view format, char decimalSeparator);

// TO_CHAR(date, format) and TO_DATE(text, format); `now` supplies the year and month that the
// text leaves out.
std::string formatDate(double dayCount, std::string_view format);
double parseDate(std::string_view text, std::string_view format, double now);

// TRUNC(date, unit) and ROUND(date, unit): 'DD' (default), 'MM', 'YYYY', 'Q', 'HH', 'MI' and synonyms.
double truncateDate(double dayCount, std::string_view unit);
double roundDate(double dayCount, std::string_view unit);

} // namespace oracle::sql::formats
