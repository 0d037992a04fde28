#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace boleto {

// A calendar date with a time of day, counted in whole seconds from 30/12/1899 00:00. That instant is
// the "zero" date of the titles: a field holding it is not set.
class DateTime {
public:
    constexpr DateTime() = default;

    static DateTime fromDate(int year, unsigned month, unsigned day);
    static DateTime fromDateTime(int year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                                 unsigned second);
    static DateTime fromDays(std::chrono::sys_days day);
    static DateTime now();   // local time of the workstation
    static DateTime today(); // local date, midnight

    // Reads "dd/mm/yyyy" optionally followed by " hh:mm" or " hh:mm:ss"; throws boleto::Error for text
    // that is not a valid date.
    static DateTime parse(std::string_view text);

    constexpr bool isZero() const { return m_seconds == 0; }

    std::chrono::sys_days date() const;
    std::chrono::year_month_day ymd() const { return std::chrono::year_month_day(date()); }
    int year() const;
    unsigned month() const;
    unsigned day() const;
    unsigned hour() const;
    unsigned minute() const;
    unsigned second() const;

    std::string formatDate() const;     // dd/mm/yyyy
    std::string formatDateTime() const; // dd/mm/yyyy hh:mm:ss
    std::string formatTime() const;     // hhmmss

    constexpr std::int64_t secondsSinceZero() const { return m_seconds; }
    constexpr auto operator<=>(const DateTime&) const = default;

private:
    constexpr explicit DateTime(std::int64_t seconds) : m_seconds(seconds) {}

    std::int64_t m_seconds = 0;
};

} // namespace boleto
