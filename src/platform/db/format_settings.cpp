/*
 * Holds process-wide text conversion. formatSettings() builds the settings once, on its first
 * call, from the workstation's numeric locale; the format and parse functions read them on every
 * call, so later changes affect later text. Dates are doubles counting days from 30 December 1899,
 * with the fraction as the time of day, and are converted through std::chrono civil dates. Numbers
 * use the configured decimal separator in place of '.'.
 */
#include "platform/db/format_settings.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace db {

namespace {

// The workstation's decimal separator. A machine without regional settings (the C locale)
// follows the Brazilian convention of the system's users.
FormatSettings workstationSettings() {
    FormatSettings settings;
    // An empty name builds the locale from the environment; if that fails, the defaults ',' and
    // '.' stay.
    if (locale_t locale = newlocale(LC_NUMERIC_MASK, "", nullptr)) {
        // LC_ALL, then LC_NUMERIC, then LANG decide whether the setting is neutral; a neutral one
        // keeps the defaults instead of the C locale's '.'.
        const char* name = std::getenv("LC_ALL");
        if (!name || !*name)
            name = std::getenv("LC_NUMERIC");
        if (!name || !*name)
            name = std::getenv("LANG");
        const bool neutral = !name || !*name || std::strcmp(name, "C") == 0 ||
                             std::strcmp(name, "POSIX") == 0 || std::strncmp(name, "C.", 2) == 0;
        if (!neutral) {
            const char* radix = nl_langinfo_l(RADIXCHAR, locale);
            const char* thousands = nl_langinfo_l(THOUSEP, locale);
            if (radix && *radix)
                settings.decimalSeparator = radix[0];
            // Without a locale thousands separator, the opposite of the decimal one is used: a '.'
            // radix gives ','.
            settings.thousandSeparator = thousands && *thousands            ? thousands[0]
                                         : settings.decimalSeparator == ',' ? '.'
                                                                            : ',';
        }
        freelocale(locale);
    }
    return settings;
}

struct CivilDate {
    int year, month, day;
};

CivilDate civilFromDays(long days) {
    using namespace std::chrono;
    // Day 0 is 30 December 1899, so day 2 is 1 January 1900 and negative days fall earlier.
    const sys_days epoch = year_month_day{year{1899}, December, day{30}};
    const year_month_day date{epoch + std::chrono::days{days}};
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day()))};
}

long daysFromCivil(int y, int m, int d) {
    using namespace std::chrono;
    const year_month_day date{year{y}, month(unsigned(m)), day(unsigned(d))};
    // Impossible dates such as 31/02 give LONG_MIN, which parseDate reads as "not a date".
    if (!date.ok())
        return LONG_MIN;
    const sys_days epoch = year_month_day{year{1899}, December, day{30}};
    return long((sys_days(date) - epoch).count());
}

} // namespace

FormatSettings& formatSettings() {
    // Initialised on first use; the returned reference lets callers change the process-wide
    // settings.
    static FormatSettings settings = workstationSettings();
    return settings;
}

std::string formatDate(double days) {
    // floor keeps the fraction a time of day for negative values as well: -0.25 becomes day -1 at
    // 18:00:00.
    const double whole = std::floor(days);
    const CivilDate date = civilFromDays(long(whole));
    const FormatSettings& settings = formatSettings();
    std::string text;
    // The short date format is made of d, m and y runs and separators.
    const std::string& format = settings.shortDateFormat;
    // Each run of equal letters is one field. "d" and "m" are unpadded, "dd" and "mm" are two
    // digits, "yy" gives the year modulo 100, and three or more "y" give four digits. Any other
    // run is copied as it is, so "dd/mm/yyyy" on day 2 gives "01/01/1900".
    for (std::size_t i = 0; i < format.size();) {
        const char c = char(std::tolower(static_cast<unsigned char>(format[i])));
        std::size_t run = 1;
        while (i + run < format.size() && std::tolower(static_cast<unsigned char>(format[i + run])) == c)
            ++run;
        char buffer[16];
        if (c == 'd')
            std::snprintf(buffer, sizeof buffer, run >= 2 ? "%02d" : "%d", date.day);
        else if (c == 'm')
            std::snprintf(buffer, sizeof buffer, run >= 2 ? "%02d" : "%d", date.month);
        else if (c == 'y')
            std::snprintf(buffer, sizeof buffer, run >= 3 ? "%04d" : "%02d",
                          run >= 3 ? date.year : date.year % 100);
        else
            std::snprintf(buffer, sizeof buffer, "%.*s", int(run), format.c_str() + i);
        text += buffer;
        i += run;
    }
    // Rounds to the nearest second. A result of 0 or 86400 prints no time, so midnight shows the
    // date alone.
    const long seconds = std::lround((days - whole) * 86400.0);
    if (seconds > 0 && seconds < 86400) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, " %02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
        text += buffer;
    }
    return text;
}

std::string formatNumber(double value) {
    char buffer[64];
    // Fifteen digits are tried first, and seventeen only when those do not read back exactly: 0.1
    // stays "0.1", while 0.1+0.2 needs "0.30000000000000004".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    if (std::strtod(buffer, nullptr) != value)
        std::snprintf(buffer, sizeof buffer, "%.17g", value);
    std::string text = buffer;
    for (char& c : text)
        if (c == '.')
            c = formatSettings().decimalSeparator;
    return text;
}

bool parseNumber(const std::string& text, double& value) {
    std::string normalized;
    // Only the decimal separator may appear. Any other '.' or ',' rejects the text, so grouped
    // input such as "1.234,5" fails.
    for (char c : text) {
        if (c == formatSettings().decimalSeparator)
            normalized += '.';
        else if (c == '.' || c == ',')
            return false;
        else
            normalized += c;
    }
    if (normalized.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(normalized.c_str(), &end);
    // Trailing spaces are allowed, and strtod itself skips leading whitespace. Other leftovers, as
    // well as infinities and NaN, reject the text.
    while (end && (*end == ' '))
        ++end;
    return end && *end == '\0' && std::isfinite(value);
}

bool parseDate(const std::string& text, double& days) {
    int d = 0, m = 0, y = 0, hh = 0, mm = 0, ss = 0, used = 0;
    // Always reads day/month/year, whatever shortDateFormat says. %n stores the characters
    // consumed after the date and again after the time; unless that count equals the text length,
    // trailing text rejects the input.
    const int fields =
        std::sscanf(text.c_str(), "%d/%d/%d%n %d:%d:%d%n", &d, &m, &y, &used, &hh, &mm, &ss, &used);
    if (fields != 3 && fields != 6)
        return false;
    if (std::size_t(used) != text.size() || hh > 23 || mm > 59 || ss > 59 || hh < 0 || mm < 0 || ss < 0)
        return false;
    const long day = daysFromCivil(y, m, d);
    if (day == LONG_MIN)
        return false;
    // "01/01/1900 12:00:00" gives day 2 plus 0.5, that is 2.5.
    days = double(day) + (hh * 3600 + mm * 60 + ss) / 86400.0;
    return true;
}

} // namespace db
