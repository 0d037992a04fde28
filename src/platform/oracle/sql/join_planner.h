#pragma once

// Internal to the SQL translator (varno_oracle_sql).
//
// Plans the FROM clause of one query block. Oracle's (+) marks the table that may be
// missing: every condition marking a table goes into that table's ON clause, and the table
// is LEFT JOINed once the tables its conditions name are joined; other conditions stay in WHERE.

#include <string>
#include <vector>

namespace oracle::sql {

// A reference of a condition to a table of a query block (scope identifies the block).
struct TableUse {
    const void* scope = nullptr;
    int table = -1;
    bool outer = false; // written with (+)
};

struct Condition {
    std::string sql;
    std::vector<TableUse> uses;
};

struct PlannedTable {
    std::string sql;  // the table or inline view with its alias
    int table = -1;   // its index in the block
    std::string join; // "JOIN" or "LEFT JOIN" when written in ANSI form, else empty
    std::string on;
};

struct JoinPlan {
    std::string from;
    std::string where;
};

// With crossJoins, tables listed side by side are written as CROSS JOINs when outer joins follow, for a
// server whose ON clause may name only the tables joined before it in the same chain (PostgreSQL).
// With firstLeads, the first table is joined before the second with CROSS JOIN, which keeps SQLite from
// reading the second one first.
JoinPlan planJoins(const std::vector<PlannedTable>& tables, const std::vector<Condition>& conditions,
                   const void* scope, bool ansiJoins, bool crossJoins = false, bool firstLeads = false);

} // namespace oracle::sql
