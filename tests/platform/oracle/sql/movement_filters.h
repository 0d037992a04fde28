#pragma once

#include "movement_query.h"
#include "test_database.h"

#include <map>
#include <stdexcept>
#include <string>
#include <variant>

namespace oracle::sql::testing {

// The movement query's neutral filters for a period and a cut-off date (see neutralMovementBinds),
// as values bound straight to a translated statement: dates as day numbers, no value as NULL.
inline std::map<std::string, Value> neutralMovementFilters(double first, double last, double cutOff) {
    struct Raw {
        Value operator()(std::monostate) const { return nullptr; }
        Value operator()(std::int64_t v) const { return static_cast<long long>(v); }
        Value operator()(double v) const { return v; }
        Value operator()(const std::string& v) const { return v; }
        Value operator()(const oracle::Date& v) const { return v.days; }
        Value operator()(const oracle::Blob&) const { throw std::invalid_argument("no filter is a blob"); }
    };
    std::map<std::string, Value> filters;
    for (const auto& [name, value] : neutralMovementBinds(first, last, cutOff))
        filters.emplace(name, std::visit(Raw{}, value));
    return filters;
}

} // namespace oracle::sql::testing
