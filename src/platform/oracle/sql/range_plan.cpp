/*
 * Picks, for one run of a query, between its usual text and the form that keeps its ranges off the
 * indexes. chooseQueryText steps the bounds statement once and merges every range on one table and
 * column into a single Interval. For each column that leads an index, it counts the rows the
 * interval holds against the table's size. The whole-table form is used only when at least one
 * column was checked and every checked one covers a wide share.
 */
#include "platform/oracle/sql/range_plan.h"

#include "platform/oracle/error.h"
#include "platform/oracle/sql/sqlite_statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <utility>

namespace oracle::sql {

namespace {

// The planner's own statements, which learn about the data, fail as the server's recursive SQL does.
Error recursiveSqlError(sqlite3* db) {
    return Error(604, std::string("error occurred at recursive SQL level 1: ") + sqlite3_errmsg(db));
}

std::string unquoted(const std::string& name) {
    std::string result;
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
        result += name[i];
        if (name[i] == '"')
            ++i;
    }
    return result;
}

struct Interval {
    std::optional<double> low;
    std::optional<double> high;

    // Intersects with the other bounds: the larger low and the smaller high win, and an open side
    // takes the other's bound, so [1,10] narrowed by [5, open) is [5,10].
    void narrow(std::optional<double> otherLow, std::optional<double> otherHigh) {
        if (otherLow)
            low = low ? std::max(*low, *otherLow) : *otherLow;
        if (otherHigh)
            high = high ? std::min(*high, *otherHigh) : *otherHigh;
    }
};

// A column index of -1 and a NULL bound both leave that side open.
std::optional<double> boundValue(sqlite3_stmt* bounds, int column) {
    if (column < 0 || sqlite3_column_type(bounds, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(bounds, column);
}

// True when the column is the first (seqno 0) column of any index on the table, the only case in
// which a range can walk that index.
bool leadsAnIndex(sqlite3* db, const std::string& table, const std::string& column) {
    SqliteStatement lookup(db,
                           "SELECT 1 FROM pragma_index_list(?1) AS l, pragma_index_info(l.name) AS i "
                           "WHERE i.seqno = 0 AND i.name = ?2",
                           recursiveSqlError);
    const std::string tableName = unquoted(table), columnName = unquoted(column);
    sqlite3_bind_text(lookup.get(), 1, tableName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(lookup.get(), 2, columnName.c_str(), -1, SQLITE_TRANSIENT);
    return lookup.step();
}

// Whether the interval holds at least 1/WideRangeDivisor of the table's rows; the count walks the
// column's index and stops as soon as it has seen that many.
bool coversWideShare(sqlite3* db, const std::string& table, const std::string& column,
                     const Interval& interval) {
    SqliteStatement total(db, "SELECT count(*) FROM " + table, recursiveSqlError);
    // An empty table, or a count that yields no row, is never wide.
    const sqlite3_int64 rows = total.step() ? sqlite3_column_int64(total.get(), 0) : 0;
    if (rows == 0)
        return false;
    // Rounds up: 100 rows with a divisor of 40 give (100 + 39) / 40 = 3 rows.
    const sqlite3_int64 wide = (rows + WideRangeDivisor - 1) / WideRangeDivisor;
    SqliteStatement inRange(db,
                            "SELECT count(*) FROM (SELECT 1 FROM " + table + " WHERE " + column +
                                " >= ?1 AND " + column + " <= ?2 LIMIT ?3)",
                            recursiveSqlError);
    // Open sides become the extreme doubles, so one two-sided comparison serves every interval;
    // LIMIT stops the inner walk once wide rows are seen.
    sqlite3_bind_double(inRange.get(), 1, interval.low.value_or(std::numeric_limits<double>::lowest()));
    sqlite3_bind_double(inRange.get(), 2, interval.high.value_or(std::numeric_limits<double>::max()));
    sqlite3_bind_int64(inRange.get(), 3, wide);
    return inRange.step() && sqlite3_column_int64(inRange.get(), 0) >= wide;
}

} // namespace

const std::string& chooseQueryText(sqlite3* db, const Query& query, sqlite3_stmt* bounds) {
    // With no ranges, no whole-table form or no bounds row, the usual text is kept.
    if (query.ranges.empty() || query.sqliteReadingWholeTables.empty() || sqlite3_step(bounds) != SQLITE_ROW)
        return query.sqlite;
    // Ranges on the same table and column share one Interval, so two conditions on one column act
    // as their intersection.
    std::map<std::pair<std::string, std::string>, Interval> intervals;
    for (const ColumnRange& range : query.ranges)
        intervals[{range.table, range.column}].narrow(boundValue(bounds, range.lowBound),
                                                      boundValue(bounds, range.highBound));
    bool anyIndexed = false;
    for (const auto& [column, interval] : intervals) {
        if (!leadsAnIndex(db, column.first, column.second))
            continue;
        anyIndexed = true;
        // One indexed column whose range is narrow is enough to keep the index-walking text.
        if (!coversWideShare(db, column.first, column.second, interval))
            return query.sqlite;
    }
    return anyIndexed ? query.sqliteReadingWholeTables : query.sqlite;
}

} // namespace oracle::sql
