#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace oracle {

// A date as the server keeps it: days since 1899-12-30, the time of day as the fraction.
struct Date {
    double days = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

using Blob = std::vector<unsigned char>;

// One value crossing the server boundary: a bound parameter or a fetched column.
using Value = std::variant<std::monostate, std::int64_t, double, std::string, Date, Blob>;

inline bool isNull(const Value& v) {
    return std::holds_alternative<std::monostate>(v);
}

// A bound parameter: its name as written after the colon, compared without regard to case.
struct Bind {
    std::string name;
    Value value;
};
using Binds = std::vector<Bind>;

} // namespace oracle
