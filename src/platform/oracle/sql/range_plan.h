#pragma once

// How a query that sets ranges on indexed columns runs. The engine plans a range on an indexed
// column as if it picked out a small part of the table, and then walks the index and fetches row
// after row, even when the range covers the whole table. The server looks at the range each run
// gives: when it covers so much of the table that reading the table through costs less, the
// query runs in the form that keeps its ranges off the indexes.

#include "platform/oracle/sql/translator.h"

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace oracle::sql {

// From this share of a table's rows on, a range reads the table through. Measured on the
// report's movement query, whose branches each drive from the movements when their date index
// is in play: the index wins for 1% of the movements, reading through for 3% and more.
inline constexpr int WideRangeDivisor = 40;

// The text of query to run: query.sqliteReadingWholeTables when every range on an indexed
// column covers at least 1/WideRangeDivisor of its table's rows, else query.sqlite.
// bounds is query.rangeBounds, prepared and bound for this run; it is stepped once.
const std::string& chooseQueryText(sqlite3* db, const Query& query, sqlite3_stmt* bounds);

} // namespace oracle::sql
