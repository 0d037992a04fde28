/*
 * Turns the wall clock, moved by the one shared instance's offset, into local time as a fractional
 * day count since 1899-12-30.
 */
#include "platform/oracle/server_clock.h"

#include <ctime>

namespace oracle {

ServerClock& ServerClock::instance() {
    // Function-local static: one clock for the process, so an offset set on it moves the time of
    // every session that reads it.
    static ServerClock clock;
    return clock;
}

double dayCount(int year, int month, int day, int hour, int minute, double second) {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month(unsigned(month)),
                                         std::chrono::day(unsigned(day))};
    const sys_days epoch = year_month_day{std::chrono::year{1899}, December, std::chrono::day{30}};
    // Whole days since the epoch plus the time of day as a fraction. For example, 1900-01-01 at
    // 12:00 gives 2 + 43200/86400 = 2.5.
    return double((date - epoch).count()) + (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

double ServerClock::now() const {
    using namespace std::chrono;
    const auto now = system_clock::now() + m_offset;
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm holds only whole seconds, so the milliseconds come from the offset time point
    // itself.
    const double fraction =
        double(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000) / 1000.0;
    return dayCount(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                    local.tm_sec + fraction);
}

} // namespace oracle
