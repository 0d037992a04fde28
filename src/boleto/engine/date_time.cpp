/*
 * Implements DateTime as seconds counted from 30/12/1899 00:00, converting to and from chrono days
 * and dd/mm/yyyy text. Values are built through fromDays, which fixes the day, and fromDateTime,
 * which validates the date and time and adds the time. Reading back splits the seconds with floor
 * division, so instants before the zero day still give a proper day and a time of day in 0..86399.
 * Invalid input throws boleto::Error.
 */
#include "boleto/engine/date_time.h"

#include "boleto/engine/errors.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace boleto {

namespace {

using namespace std::chrono;

constexpr sys_days kZeroDay = sys_days(year(1899) / December / 30);
constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Rounds toward negative infinity: floorDiv(-1, 86400) is -1 where plain division gives 0, so
    // one second before zero is 29/12/1899 23:59:59.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::string twoDigits(unsigned value) {
    // Writes only the last two decimal digits: 5 gives "05", 2025 gives "25".
    char text[3] = {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10), 0};
    return text;
}

[[noreturn]] void dataInvalida(std::string_view text) {
    throw Error("Data inválida: \"" + std::string(text) + "\"");
}

unsigned readNumber(std::string_view text, std::size_t pos, std::size_t width, std::string_view whole) {
    unsigned value = 0;
    // Text too short for the field is invalid rather than read out of range.
    if (pos + width > text.size())
        dataInvalida(whole);
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9')
            dataInvalida(whole);
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

DateTime DateTime::fromDays(sys_days day) {
    // 31/12/1899 is day 1, stored as 86400 seconds.
    return DateTime((day - kZeroDay).count() * kSecondsPerDay);
}

DateTime DateTime::fromDate(int y, unsigned m, unsigned d) {
    const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m), std::chrono::day(d)};
    if (!date.ok())
        throw Error("Data inválida: " + twoDigits(d) + "/" + twoDigits(m) + "/" + std::to_string(y));
    return fromDays(sys_days(date));
}

DateTime DateTime::fromDateTime(int y, unsigned m, unsigned d, unsigned hh, unsigned mm, unsigned ss) {
    if (hh > 23 || mm > 59 || ss > 59)
        throw Error("Hora inválida: " + twoDigits(hh) + ":" + twoDigits(mm) + ":" + twoDigits(ss));
    // fromDate validates the calendar date first, then the time is added as seconds.
    return DateTime(fromDate(y, m, d).m_seconds + hh * 3600 + mm * 60 + ss);
}

DateTime DateTime::now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of std::localtime's shared static buffer.
    localtime_r(&t, &local);
    return fromDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                        local.tm_sec);
}

DateTime DateTime::today() {
    return fromDays(now().date());
}

DateTime DateTime::parse(std::string_view text) {
    // Only three lengths are accepted: 10 for the date, 16 adding " hh:mm", 19 adding ":ss".
    if (text.size() != 10 && text.size() != 16 && text.size() != 19)
        dataInvalida(text);
    // The separators are checked before any digits are read.
    if (text[2] != '/' || text[5] != '/')
        dataInvalida(text);
    const unsigned d = readNumber(text, 0, 2, text);
    const unsigned m = readNumber(text, 3, 2, text);
    const unsigned y = readNumber(text, 6, 4, text);
    unsigned hh = 0, mm = 0, ss = 0;
    if (text.size() > 10) {
        if (text[10] != ' ' || text[13] != ':')
            dataInvalida(text);
        hh = readNumber(text, 11, 2, text);
        mm = readNumber(text, 14, 2, text);
        if (text.size() == 19) {
            if (text[16] != ':')
                dataInvalida(text);
            ss = readNumber(text, 17, 2, text);
        }
    }
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(y)), std::chrono::month(m),
                                           std::chrono::day(d)};
    // Checked here so that a day such as 31/02/2025 reports the text as given, not fromDateTime's
    // rebuilt message.
    if (!date.ok() || hh > 23 || mm > 59 || ss > 59)
        dataInvalida(text);
    return fromDateTime(static_cast<int>(y), m, d, hh, mm, ss);
}

sys_days DateTime::date() const {
    return kZeroDay + days(floorDiv(m_seconds, kSecondsPerDay));
}

int DateTime::year() const {
    return static_cast<int>(ymd().year());
}
unsigned DateTime::month() const {
    return static_cast<unsigned>(ymd().month());
}
unsigned DateTime::day() const {
    return static_cast<unsigned>(ymd().day());
}

unsigned DateTime::hour() const {
    // Seconds within the day come from floor division, so the result stays 0..86399 even before
    // the zero date.
    return static_cast<unsigned>((m_seconds - floorDiv(m_seconds, kSecondsPerDay) * kSecondsPerDay) / 3600);
}

unsigned DateTime::minute() const {
    return static_cast<unsigned>((m_seconds - floorDiv(m_seconds, kSecondsPerDay) * kSecondsPerDay) / 60 %
                                 60);
}

unsigned DateTime::second() const {
    return static_cast<unsigned>((m_seconds - floorDiv(m_seconds, kSecondsPerDay) * kSecondsPerDay) % 60);
}

std::string DateTime::formatDate() const {
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d", day(), month(), year());
    return text;
}

std::string DateTime::formatDateTime() const {
    return formatDate() + " " + twoDigits(hour()) + ":" + twoDigits(minute()) + ":" + twoDigits(second());
}

std::string DateTime::formatTime() const {
    // No separators: 14:05:09 gives "140509".
    return twoDigits(hour()) + twoDigits(minute()) + twoDigits(second());
}

} // namespace boleto
