#pragma once

#include <string>

namespace oracle::bench {

// The report's movement query written by hand in SQLite's own dialect (explicit and LEFT JOINs,
// COALESCE, CASE, NULLS LAST), with the same parameters by name and the permitted companies
// read for the user bound to :usuario. The yardstick for the translated query.
std::string handWrittenMovementQuery();

} // namespace oracle::bench
