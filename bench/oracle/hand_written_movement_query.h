#pragma once

#include <string>

namespace oracle::bench {

// Whether the period's conditions may walk the movements' date index (as SQLite plans the text
// written plainly) or keep it out with a unary plus, as a writer who knows the period covers the
// whole table would write it, and as the server runs such a period.
enum class DateIndex { Used, KeptOut };

// The report's movement query written by hand in SQLite's own dialect (explicit and LEFT JOINs,
// COALESCE, CASE, NULLS LAST), with the same parameters by name and the permitted companies
// read for the user bound to :usuario. The yardstick for the translated query.
std::string handWrittenMovementQuery(DateIndex dateIndex);

} // namespace oracle::bench
