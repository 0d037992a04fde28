/*
 * Converts dates and numbers between the server's stored form and text. A date is a double day
 * count whose day 0 is 30 Dec 1899, with the time of day as its fraction; daysFromCivil and
 * civilFromDays map whole days to and from calendar dates, and toDayCount and fromDayCount add the
 * clock time and check the range. formatDate and parseDate walk a format model left to right,
 * matching the longest element name first, while truncateDate and roundDate share dateUnit to read
 * their precision. Numbers are rounded or truncated with a tolerance for binary error, and
 * formatNumber lays the resulting digits into a model of 9s and 0s.
 */
#include "platform/oracle/sql/oracle_formats.h"

#include "platform/oracle/error.h"
#include "platform/oracle/sql/utf8_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace oracle::sql::formats {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
long long daysFromCivil(long long y, int m, int d) {
    // Counting years from March puts the leap day at the end of the year: January and February
    // belong to the previous year, and the day-of-year formula starts in March. Negative years use
    // floored division to pick their 400-year era.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of daysFromCivil: it shifts to a March-based count, splits the 146097-day era into
// year and day of year, and moves January and February back into the following calendar year.
void civilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Every day count in this file is measured from this date, so day 0 is 30 Dec 1899 and day 2 is 1
// Jan 1900.
const long long epochOffset = daysFromCivil(1899, 12, 30);

constexpr std::array<std::string_view, 12> monthNames = {"JANEIRO",  "FEVEREIRO", "MARÇO",    "ABRIL",
                                                         "MAIO",     "JUNHO",     "JULHO",    "AGOSTO",
                                                         "SETEMBRO", "OUTUBRO",   "NOVEMBRO", "DEZEMBRO"};
constexpr std::array<std::string_view, 12> monthAbbreviations = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                                                 "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
constexpr std::array<std::string_view, 7> dayNames = {
    "DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
constexpr std::array<std::string_view, 7> dayAbbreviations = {"DOM", "SEG", "TER", "QUA",
                                                              "QUI", "SEX", "SÁB"};

std::string upperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// The elements of a date format, longest first so that "HH24" wins over "HH".
constexpr std::array<std::string_view, 21> dateElements = {
    "YYYY", "RRRR", "SYYYY", "MONTH", "HH24", "HH12", "YYY", "MON", "DAY", "DDD", "YY",
    "RR",   "MM",   "DD",    "DY",    "HH",   "MI",   "SS",  "AM",  "PM",  "Q"};

// Returns an empty view when no element starts at that position; the callers then treat the
// character as a separator or a quote.
std::string_view dateElementAt(std::string_view upperFormat, std::size_t at) {
    for (std::string_view element : dateElements)
        if (startsWith(upperFormat, at, element))
            return element;
    return {};
}

bool isSeparator(char c) {
    return std::string_view(" /-.:,;").find(c) != std::string_view::npos;
}

// Zero-pads to the width; a wider value is written in full, so 12345 at width 4 stays 12345.
std::string padded(int value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

// Pads to a count of decoded characters rather than bytes, so a name with an accented letter gets
// the same visible width as one without.
std::string padRight(std::string_view text, std::size_t characters) {
    std::string result(text);
    for (std::size_t length = utf8::decode(text).size(); length < characters; ++length)
        result += ' ';
    return result;
}

} // namespace

// A year divisible by 100 is a leap year only when divisible by 400: February 1900 has 28 days and
// February 2000 has 29.
int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[(month - 1) % 12];
}

// Whole days plus the clock time as a fraction of 86400 seconds: 1 Jan 1900 at 12:00:00 gives 2.5.
double toDayCount(const DateParts& p) {
    return static_cast<double>(daysFromCivil(p.year, p.month, p.day) - epochOffset) +
           (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

DateParts fromDayCount(double dayCount) {
    // 01/01/0001 .. 31/12/9999, the dates the server knows
    if (!(dayCount >= -693593.0 && dayCount < 2958466.0))
        throw Error(1841, "(full) year must be between -4713 and +9999, and not be 0");
    // The negated range test above also rejects NaN, since every comparison with NaN is false. The
    // fraction is rounded to whole seconds; when it rounds up to a full day, as 0.9999999 does,
    // the date moves to midnight of the next day instead of reading 24:00:00.
    double whole = std::floor(dayCount);
    long long seconds = std::llround((dayCount - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    DateParts parts;
    civilFromDays(static_cast<long long>(whole) + epochOffset, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(seconds / 3600);
    parts.minute = static_cast<int>(seconds / 60 % 60);
    parts.second = static_cast<int>(seconds % 60);
    return parts;
}

namespace {

// The decimal position of a number's first significant digit: 0 for 1..9, -1 for 0.1..0.9, 2 for 100..999.
int leadingDigit(double value) {
    // Both callers return before reaching this with zero, whose logarithm is minus infinity.
    return static_cast<int>(std::floor(std::log10(std::fabs(value))));
}

// A double carries 17 significant digits: a rounding position below the last of them changes nothing.
bool pastLastDigit(double value, int decimals) {
    // Example: 123.0 has its first digit at position 2, so any request for more than 14 decimals
    // returns it unchanged.
    return decimals > 16 - leadingDigit(value);
}

// The doubles' error in a value scaled to the unit it is rounded or truncated to: a millionth of a
// millionth of the value, but never more than a millionth of that unit, so that on a large value it
// cannot change a digit the value really has.
long double toleranceFor(long double scaled) {
    // For a scaled value near 267.5 the tolerance is about 2.7e-10; from 1e6 upward the cap of
    // 1e-6 applies.
    return std::min(std::fabs(scaled) * 1e-12L, 1e-6L);
}

// A value nearer to a whole number than the doubles' own error is taken as that number.
long double snapped(long double scaled) {
    // Used before truncating: 0.29 is stored slightly below itself, so scaled by 100 it lands just
    // under 29; snapping gives 29, and truncation keeps 0.29 instead of 0.28.
    const long double whole = std::round(scaled);
    return std::fabs(scaled - whole) <= toleranceFor(scaled) ? whole : scaled;
}

} // namespace

double roundHalfAway(double value, int decimals) {
    if (!std::isfinite(value) || value == 0 || pastLastDigit(value, decimals))
        return value;
    // Example: 0.004 has its first digit at position -3, so rounding it to 1 decimal (1 < 2) gives
    // 0 without any arithmetic.
    if (decimals < -leadingDigit(value) - 1)
        return 0; // less than half of the unit rounded to
    const long double scale = std::pow(10.0L, decimals);
    const long double scaled = value * scale;
    // 2.675 is stored as 2.67499999...: a difference below the doubles' own precision counts as a half.
    const long double nudge = toleranceFor(scaled);
    // Halves move away from zero: 2.675 to 2 decimals scales to about 267.4999, floor(267.4999 +
    // 0.5 + 2.7e-10) is 268 and the result 2.68, while -2.5 to 0 decimals goes through ceil and
    // gives -3.
    const long double rounded =
        scaled >= 0 ? std::floor(scaled + 0.5L + nudge) : std::ceil(scaled - 0.5L - nudge);
    return static_cast<double>(rounded / scale);
}

double truncateDecimals(double value, int decimals) {
    if (!std::isfinite(value) || value == 0 || pastLastDigit(value, decimals))
        return value;
    // Unlike rounding, a value just under one unit already truncates to zero: 0.05 to 1 decimal
    // has its first digit at -2, and 1 <= 1 gives 0.
    if (decimals <= -leadingDigit(value) - 1)
        return 0; // less than one unit truncated to
    const long double scale = std::pow(10.0L, decimals);
    // Negative decimals cut into the integer part: 1234 with -2 scales to 12.34, truncates to 12
    // and gives 1200.
    return static_cast<double>(std::trunc(snapped(value * scale)) / scale);
}

// Accepts surrounding blanks, an optional sign, digits, the given decimal separator with more
// digits, and an exponent with at least one digit; a digit must appear before any exponent.
// Anything else, such as a group separator or a lone separator, gives nullopt. The text is rebuilt
// with '.' as the point before strtod, so '1,5' with ',' reads as 1.5.
std::optional<double> parseNumber(std::string_view text, char decimalSeparator) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    std::string plain;
    std::size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        plain += text[i++];
    bool digits = false;
    while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
        plain += text[i++];
        digits = true;
    }
    if (i < end && text[i] == decimalSeparator) {
        plain += '.';
        ++i;
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
            plain += text[i++];
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        plain += text[i++];
        if (i < end && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        if (i >= end || !std::isdigit(static_cast<unsigned char>(text[i])))
            return std::nullopt;
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i])))
            plain += text[i++];
    }
    if (i != end)
        return std::nullopt;
    return std::strtod(plain.c_str(), nullptr);
}

// NaN and plus infinity become ~ and minus infinity -~. Whole values below 1e15 print without a
// fraction; all others use 15 significant digits.
std::string numberToText(double value, char decimalSeparator) {
    if (std::isnan(value) || std::isinf(value))
        return value < 0 ? "-~" : "~";
    char buffer[64];
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    else
        std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    if (text.find('e') != std::string::npos)
        return text;
    for (char& c : text)
        if (c == '.')
            c = decimalSeparator;
    // The leading zero of a pure fraction is dropped: 0.5 with ',' gives ,5 and -0.5 gives -,5.
    if (startsWith(text, 0, "0") && text.size() > 1 && text[1] == decimalSeparator)
        text.erase(0, 1);
    else if (startsWith(text, 0, "-0") && text.size() > 2 && text[2] == decimalSeparator)
        text.erase(1, 1);
    return text;
}

// Makes two passes over the upper-cased model: the first counts integer and fraction digit
// positions and finds the first 0, rejecting any other character; the second lays the rounded
// digits right-aligned into the integer positions. A value needing more integer digits than the
// model has, or at least 1e63, comes back as # repeated over the width.
std::string formatNumber(double value, std::string_view format, char decimalSeparator) {
    std::string model = upperAscii(format);
    bool fillMode = false;
    if (startsWith(model, 0, "FM")) {
        fillMode = true;
        model.erase(0, 2);
    }
    bool leadingSign = false, trailingMinus = false;
    // A leading S, a trailing MI or a trailing S decides where the sign goes; each is removed
    // first so the digit scan does not reject it.
    if (startsWith(model, 0, "S")) {
        leadingSign = true;
        model.erase(0, 1);
    } else if (model.size() >= 2 && model.substr(model.size() - 2) == "MI") {
        trailingMinus = true;
        model.erase(model.size() - 2);
    } else if (!model.empty() && model.back() == 'S') {
        leadingSign = true; // a trailing S is written in front, as the sign of the number
        model.pop_back();
    }
    // G writes the separator opposite to the decimal one, while a plain comma in the model always
    // writes a comma.
    const char groupSeparator = decimalSeparator == ',' ? '.' : ',';
    int integerDigits = 0, fractionDigits = 0, firstZero = -1;
    bool afterPoint = false;
    // A second point, or a group mark after the point, falls through to the error.
    for (char c : model) {
        if (c == '9' || c == '0') {
            if (afterPoint) {
                ++fractionDigits;
            } else {
                if (c == '0' && firstZero < 0)
                    firstZero = integerDigits;
                ++integerDigits;
            }
        } else if ((c == '.' || c == 'D') && !afterPoint) {
            afterPoint = true;
        } else if ((c == ',' || c == 'G') && !afterPoint) {
        } else {
            throw Error(1481, "invalid number format model");
        }
    }
    // The width is the model's length plus one sign position when neither S nor MI provides one;
    // for 9990.99 that is 8.
    const std::size_t width = format.size() - (fillMode ? 2 : 0) + (leadingSign || trailingMinus ? 0 : 1);
    if (std::isnan(value) || std::isinf(value))
        return std::string(width, '#');
    if (integerDigits + fractionDigits > 62)
        throw Error(1481, "invalid number format model");
    // Digits come from the absolute value rounded to the fraction count; the sign is placed
    // separately below.
    const double rounded = roundHalfAway(std::fabs(value), fractionDigits);
    if (rounded >= 1e63)
        return std::string(width, '#');
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.*f", fractionDigits, rounded);
    const std::string digits = buffer;
    std::string integerPart = digits.substr(0, digits.find('.'));
    const std::string fractionPart = fractionDigits ? digits.substr(digits.find('.') + 1) : "";
    // A zero integer part is dropped when there are fraction digits, so 0.5 in 99.99 prints as '
    // .50'; only a 0 in the model forces the zero to show.
    if (integerPart == "0" && fractionDigits > 0)
        integerPart.clear();
    if (static_cast<int>(integerPart.size()) > integerDigits)
        return std::string(width, '#');
    // A value such as -0.001 that rounds to zero at two decimals gets no minus sign.
    const bool negative = value < 0 && rounded != 0;

    std::string body;
    int position = 0;
    bool significant = false;
    afterPoint = false;
    std::size_t fractionIndex = 0;
    for (char c : model) {
        if (c == '9' || c == '0') {
            if (afterPoint) {
                body += fractionPart[fractionIndex++];
                continue;
            }
            // index maps a model position to the integer digit right-aligned under it. Tracing
            // -3.456 in 9990.99: integerPart is 3 and fractionPart 46; positions 0 to 2 have a
            // negative index and come before the first 0 at 3, so they are blanks, position 3
            // takes 3, and the body is '   3.46'.
            const int index = position - (integerDigits - static_cast<int>(integerPart.size()));
            if (index >= 0) {
                body += integerPart[index];
                significant = true;
            } else if (firstZero >= 0 && position >= firstZero) {
                body += '0';
                significant = true;
            } else {
                body += ' ';
            }
            ++position;
        } else if (c == '.' || c == 'D') {
            afterPoint = true;
            body += c == 'D' ? decimalSeparator : '.';
            significant = true;
        } else {
            // A group mark before the first digit or point becomes a blank so it does not show in
            // front of a short number.
            body += significant ? (c == 'G' ? groupSeparator : ',') : ' ';
        }
    }
    // The sign sits against the first visible character, so '   3.46' becomes '   -3.46'; with MI
    // it follows the digits, and a positive number gets a blank in its place unless S asks for +.
    const std::size_t firstMark = body.find_first_not_of(' ');
    const std::size_t cut = firstMark == std::string::npos ? body.size() : firstMark;
    const std::string blanks = body.substr(0, cut);
    const std::string rest = body.substr(cut);
    std::string result;
    if (leadingSign)
        result = blanks + (negative ? "-" : "+") + rest;
    else if (trailingMinus)
        result = blanks + rest + (negative ? "-" : " ");
    else
        result = blanks + (negative ? "-" : " ") + rest;
    // Fill mode drops the blanks on both sides, including an unused sign position.
    if (fillMode) {
        const std::size_t start = result.find_first_not_of(' ');
        result = start == std::string::npos ? std::string() : result.substr(start);
        while (!result.empty() && result.back() == ' ')
            result.pop_back();
    }
    return result;
}

// Walks the model once, copying separators and quoted text and replacing each element with its
// value; any other character throws. Quoted text is copied from the original format so its case is
// kept, and a quote without its partner runs to the end.
std::string formatDate(double dayCount, std::string_view format) {
    const DateParts p = fromDayCount(dayCount);
    const std::string model = upperAscii(format);
    // Day 0, 30 Dec 1899, was a Saturday: (0 + 7 + 6) % 7 is 6, the last entry, and day 1 gives 0,
    // the first, since the tables start on Sunday. Adding 7 keeps negative day counts in range.
    const int weekday = static_cast<int>(((static_cast<long long>(std::floor(dayCount)) % 7) + 7 + 6) % 7);
    bool fillMode = false;
    std::string result;
    std::size_t i = 0;
    while (i < model.size()) {
        // FM toggles, so a second FM turns padding back on for the elements after it.
        if (startsWith(model, i, "FM")) {
            fillMode = !fillMode;
            i += 2;
            continue;
        }
        if (model[i] == '"') {
            const std::size_t close = format.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            result += format.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const std::string_view element = dateElementAt(model, i);
        if (element.empty()) {
            if (!isSeparator(model[i]))
                throw Error(1821, "date format not recognized");
            result += format[i++];
            continue;
        }
        i += element.size();
        // Numbers are zero-padded to the element's width unless fill mode is on: day 5 gives 05 or
        // 5.
        auto number = [&](int value, int width) {
            result += fillMode ? std::to_string(value) : padded(value, width);
        };
        // YYY and YY keep the last three or two digits; MONTH and DAY are blank-padded to 9 and 13
        // characters outside fill mode, MON and DY never are; HH and HH12 show midnight and noon
        // as 12; AM and PM both print the marker that fits the hour; Q gives the quarter, e.g.
        // month 8 gives 3.
        if (element == "YYYY" || element == "RRRR" || element == "SYYYY")
            number(p.year, 4);
        else if (element == "YYY")
            number(p.year % 1000, 3);
        else if (element == "YY" || element == "RR")
            number(p.year % 100, 2);
        else if (element == "MM")
            number(p.month, 2);
        else if (element == "MON")
            result += monthAbbreviations[p.month - 1];
        else if (element == "MONTH")
            result += fillMode ? std::string(monthNames[p.month - 1]) : padRight(monthNames[p.month - 1], 9);
        else if (element == "DD")
            number(p.day, 2);
        else if (element == "DDD")
            number(static_cast<int>(daysFromCivil(p.year, p.month, p.day) - daysFromCivil(p.year, 1, 1) + 1),
                   3);
        else if (element == "DY")
            result += dayAbbreviations[weekday];
        else if (element == "DAY")
            result += fillMode ? std::string(dayNames[weekday]) : padRight(dayNames[weekday], 13);
        else if (element == "HH24")
            number(p.hour, 2);
        else if (element == "HH" || element == "HH12")
            number(p.hour % 12 == 0 ? 12 : p.hour % 12, 2);
        else if (element == "MI")
            number(p.minute, 2);
        else if (element == "SS")
            number(p.second, 2);
        else if (element == "AM" || element == "PM")
            result += p.hour < 12 ? "AM" : "PM";
        else if (element == "Q")
            result += std::to_string((p.month - 1) / 3 + 1);
    }
    return result;
}

// Fields the text leaves out default to now's year and month and day 1, and the time fields keep
// whatever DateParts starts with. In the text any run of non-alphanumeric characters matches any
// separator, and FM and FX in the model are ignored.
double parseDate(std::string_view text, std::string_view format, double now) {
    const DateParts today = fromDayCount(now);
    DateParts p;
    p.year = today.year;
    p.month = today.month;
    p.day = 1;
    bool afternoon = false, twelveHour = false;
    const std::string model = upperAscii(format);
    std::size_t i = 0, at = 0;
    auto skipSeparators = [&] {
        while (at < text.size() && !std::isalnum(static_cast<unsigned char>(text[at])))
            ++at;
    };
    // Reads at most maxDigits digits, so a compact 20240115 splits into 2024, 01 and 15 under
    // YYYYMMDD; a field without a digit throws.
    auto readNumber = [&](int maxDigits) {
        skipSeparators();
        if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at])))
            throw Error(1858, "a non-numeric character was found where a numeric was expected");
        int value = 0;
        for (int n = 0;
             n < maxDigits && at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++n)
            value = value * 10 + (text[at++] - '0');
        return value;
    };
    while (i < model.size()) {
        if (startsWith(model, i, "FM") || startsWith(model, i, "FX")) {
            i += 2;
            continue;
        }
        const std::string_view element = dateElementAt(model, i);
        if (element.empty()) {
            // A quoted literal in the model is skipped without matching anything in the text.
            if (model[i] == '"') {
                const std::size_t close = model.find('"', i + 1);
                i = close == std::string::npos ? model.size() : close + 1;
            } else if (isSeparator(model[i])) {
                ++i;
            } else {
                throw Error(1821, "date format not recognized");
            }
            continue;
        }
        i += element.size();
        skipSeparators();
        if (at >= text.size())
            break; // the elements the text leaves out keep their defaults
        if (element == "YYYY" || element == "RRRR" || element == "SYYYY") {
            // A minus sign before the digits (not a separator between two fields) is a year before year 1,
            // which the server's dates do not reach: refused rather than read as a year after Christ.
            const bool signedYear = at > 0 && text[at - 1] == '-' &&
                                    (at == 1 || !std::isalnum(static_cast<unsigned char>(text[at - 2])));
            // For example, -2024 at the start of the text is refused, while in 01-2024 the dash
            // follows a digit and is read as a separator.
            if (signedYear)
                throw Error(1841, "(full) year must be between -4713 and +9999, and not be 0");
            p.year = readNumber(4);
        } else if (element == "YY" || element == "RR") {
            const int year = readNumber(2);
            // RR places 0 to 49 in the 2000s and 50 to 99 in the 1900s (49 gives 2049, 50 gives
            // 1950); YY takes the century of now.
            p.year =
                element == "RR" ? (year < 50 ? 2000 + year : 1900 + year) : today.year / 100 * 100 + year;
        } else if (element == "MM") {
            p.month = readNumber(2);
        } else if (element == "MON" || element == "MONTH") {
            // MON and MONTH each accept the full name or the abbreviation, compared in upper case;
            // for each month the full name is tried first so the whole word is consumed.
            const std::string rest = utf8::upper(text.substr(at));
            int found = 0;
            for (int m = 0; m < 12 && !found; ++m) {
                for (std::string_view name : {monthNames[m], monthAbbreviations[m]}) {
                    if (startsWith(rest, 0, name)) {
                        found = m + 1;
                        at += name.size();
                        break;
                    }
                }
            }
            if (!found)
                throw Error(1843, "not a valid month");
            p.month = found;
        } else if (element == "DD") {
            p.day = readNumber(2);
        } else if (element == "HH24") {
            p.hour = readNumber(2);
        } else if (element == "HH" || element == "HH12") {
            p.hour = readNumber(2);
            twelveHour = true;
        } else if (element == "MI") {
            p.minute = readNumber(2);
        } else if (element == "SS") {
            p.second = readNumber(2);
        } else if (element == "AM" || element == "PM") {
            // Only the two-letter markers are read; the 12-hour conversion waits until after the
            // loop, since the marker may come after the hour.
            const std::string marker = upperAscii(text.substr(at, 2));
            if (marker != "AM" && marker != "PM")
                throw Error(1855, "AM/A.M. or PM/P.M. required");
            afternoon = marker == "PM";
            at += 2;
        } else {
            // Elements that can be formatted but not read, such as DAY, DY, DDD, YYY or Q, end up
            // here.
            throw Error(1820, "format code cannot appear in date input format");
        }
    }
    // Trailing blanks are allowed; any other text left over throws.
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at < text.size())
        throw Error(1830, "date format picture ends before converting entire input string");
    if (twelveHour) {
        if (p.hour < 1 || p.hour > 12)
            throw Error(1849, "hour must be between 1 and 12");
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
        p.hour = p.hour % 12 + (afternoon ? 12 : 0);
    }
    // The checks run after the 12-hour conversion and also cover the defaults, so a default day of
    // 1 is always valid while a read 31 in a short month is not.
    if (p.year < 1 || p.year > 9999)
        throw Error(1841, "(full) year must be between -4713 and +9999, and not be 0");
    if (p.month < 1 || p.month > 12)
        throw Error(1843, "not a valid month");
    if (p.day < 1 || p.day > daysInMonth(p.year, p.month))
        throw Error(1847, "day of month must be between 1 and last day of month");
    if (p.hour > 23)
        throw Error(1850, "hour must be between 0 and 23");
    if (p.minute > 59)
        throw Error(1851, "minutes must be between 0 and 59");
    if (p.second > 59)
        throw Error(1852, "seconds must be between 0 and 59");
    return toDayCount(p);
}

namespace {

enum class DateUnit { Day, Month, Year, Quarter, Hour, Minute };

// An empty unit means the day; an unknown one throws.
DateUnit dateUnit(std::string_view unit) {
    const std::string u = upperAscii(unit);
    if (u.empty() || u == "DD" || u == "DDD" || u == "J")
        return DateUnit::Day;
    if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM")
        return DateUnit::Month;
    if (u == "YYYY" || u == "SYYYY" || u == "YYY" || u == "YY" || u == "Y" || u == "YEAR" || u == "RRRR" ||
        u == "RR")
        return DateUnit::Year;
    if (u == "Q")
        return DateUnit::Quarter;
    if (u == "HH" || u == "HH12" || u == "HH24")
        return DateUnit::Hour;
    if (u == "MI")
        return DateUnit::Minute;
    throw Error(1899, "bad precision specifier");
}

} // namespace

// fromDayCount also rejects out-of-range counts here. Hour and minute keep the date and clear the
// smaller fields; the other units set the day to 1 and the time to midnight after moving the month
// to 1 for a year, or to 1, 4, 7 or 10 for a quarter (August gives July).
double truncateDate(double dayCount, std::string_view unit) {
    DateParts p = fromDayCount(dayCount);
    switch (dateUnit(unit)) {
    case DateUnit::Day:
        return std::floor(dayCount);
    case DateUnit::Hour:
        p.minute = p.second = 0;
        return toDayCount(p);
    case DateUnit::Minute:
        p.second = 0;
        return toDayCount(p);
    case DateUnit::Quarter:
        p.month = (p.month - 1) / 3 * 3 + 1;
        break;
    case DateUnit::Year:
        p.month = 1;
        break;
    case DateUnit::Month:
        break;
    }
    p.day = 1;
    p.hour = p.minute = p.second = 0;
    return toDayCount(p);
}

double roundDate(double dayCount, std::string_view unit) {
    const DateParts p = fromDayCount(dayCount);
    switch (dateUnit(unit)) {
    case DateUnit::Day:
        // Noon and later round to the next day.
        return std::floor(dayCount + 0.5);
    case DateUnit::Month:
        // From the 16th on a month rounds up: the first of the month plus 31 days always falls in
        // the next month, which is then truncated to its first day. A year rounds up from July in
        // the same way with 366 days.
        return p.day >= 16 ? truncateDate(truncateDate(dayCount, "MM") + 31, "MM")
                           : truncateDate(dayCount, "MM");
    case DateUnit::Year:
        return p.month >= 7 ? truncateDate(truncateDate(dayCount, "YYYY") + 366, "YYYY")
                            : truncateDate(dayCount, "YYYY");
    default:
        // Half an hour is added for the hour unit and half a minute otherwise, and the result is
        // then truncated to the unit.
        return truncateDate(dayCount + 0.5 / (dateUnit(unit) == DateUnit::Hour ? 24 : 1440), unit);
    }
}

} // namespace oracle::sql::formats
