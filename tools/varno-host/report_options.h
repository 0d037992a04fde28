#pragma once

#include "report/movement_filters.h"

#include <optional>
#include <string>

namespace varno::host {

class Arguments;

// What `varno-host report` is asked to do: the report's filters, where its output goes, the
// session it runs in.
struct ReportRequest {
    std::string database;
    std::optional<std::string> pdf;
    std::optional<std::string> xlsx;
    int language = 1;
    bool progress = false;
    MovementFilters filters;
};

// Reads the report command's options. Refuses, with a UsageError that names the option, what
// no run could mean: a malformed or impossible date, a period that ends before it starts, a
// negative code, an unknown language, a cost object that is not a whole number.
ReportRequest parseReportRequest(Arguments& arguments);

} // namespace varno::host
