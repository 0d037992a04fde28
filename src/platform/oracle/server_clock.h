#pragma once

#include <chrono>

namespace oracle {

// The server's wall clock (SYSDATE). Support staff and tests move it against the
// workstation's clock to reproduce a server in another time zone or with a wrong clock.
class ServerClock {
public:
    static ServerClock& instance();

    double now() const; // local date-time of the server, as a day count since 1899-12-30
    void setOffset(std::chrono::seconds offset) { m_offset = offset; }
    std::chrono::seconds offset() const { return m_offset; }

private:
    std::chrono::seconds m_offset{0};
};

// Day count since 1899-12-30 of a local calendar date-time.
double dayCount(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);

} // namespace oracle
