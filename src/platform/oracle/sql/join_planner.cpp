/*
 * Builds one query level's FROM and WHERE text, turning Oracle (+) marks into LEFT JOINs. Unmarked
 * predicates go to WHERE, while each marked predicate becomes part of the ON clause of its single
 * outer table. Plain tables are listed in input order, and each outer table is appended once every
 * table it reads is already in FROM.
 */
#include "platform/oracle/sql/join_planner.h"

#include "platform/oracle/error.h"

#include <algorithm>
#include <map>
#include <set>

namespace oracle::sql {

namespace {

// Empty input yields an empty string, so no plain predicates means an empty where.
std::string joinWithAnd(const std::vector<std::string>& parts) {
    std::string result;
    for (const std::string& part : parts)
        result += (result.empty() ? "" : " AND ") + part;
    return result;
}

struct OuterTable {
    std::vector<std::string> on;
    std::set<int> dependsOn;
};

} // namespace

JoinPlan planJoins(const std::vector<PlannedTable>& tables, const std::vector<Condition>& conditions,
                   const void* scope, bool ansiJoins, bool crossJoins, bool firstLeads) {
    std::vector<std::string> where;
    std::map<int, OuterTable> outer;
    for (const Condition& condition : conditions) {
        // Only marks from this scope count, so a (+) belonging to an enclosing query leaves the
        // predicate in WHERE.
        std::set<int> marked;
        for (const TableUse& use : condition.uses)
            if (use.scope == scope && use.outer)
                marked.insert(use.table);
        if (marked.empty()) {
            where.push_back(condition.sql);
            continue;
        }
        if (ansiJoins)
            throw Error(25156, "old style outer join (+) cannot be used with ANSI joins");
        if (marked.size() > 1)
            throw Error(1468, "a predicate may reference only one outer-joined table");
        const int table = *marked.begin();
        outer[table].on.push_back(condition.sql);
        // For a.id = b.id(+), b gets the predicate as ON and depends on a, giving "a LEFT JOIN b
        // ON a.id = b.id".
        for (const TableUse& use : condition.uses)
            if (use.scope == scope && use.table != table)
                outer[table].dependsOn.insert(use.table);
    }

    JoinPlan plan;
    plan.where = joinWithAnd(where);
    std::set<int> joined;
    // CROSS JOIN replaces commas only when some LEFT JOIN will follow.
    const std::string listed = crossJoins && !outer.empty() ? " CROSS JOIN " : ", ";
    for (const PlannedTable& table : tables) {
        if (outer.contains(table.table))
            continue;
        // With firstLeads, the second placed table gets CROSS JOIN instead of a comma or plain
        // JOIN.
        const bool second = joined.size() == 1;
        if (plan.from.empty())
            plan.from = table.sql;
        else if (table.join.empty())
            plan.from += (firstLeads && second ? " CROSS JOIN " : listed) + table.sql;
        else
            plan.from += " " + (firstLeads && second && table.join == "JOIN" ? "CROSS JOIN" : table.join) +
                         " " + table.sql + " ON " + table.on;
        joined.insert(table.table);
    }
    while (joined.size() < tables.size()) {
        auto ready = std::find_if(tables.begin(), tables.end(), [&](const PlannedTable& table) {
            if (joined.contains(table.table))
                return false;
            const std::set<int>& needs = outer.at(table.table).dependsOn;
            return std::includes(joined.begin(), joined.end(), needs.begin(), needs.end());
        });
        // Nothing ready means the remaining outer tables depend on each other; nothing joined
        // means every table was outer-joined.
        if (ready == tables.end() || joined.empty())
            throw Error(1416, "two tables cannot be outer-joined to each other");
        plan.from += " LEFT JOIN " + ready->sql + " ON " + joinWithAnd(outer.at(ready->table).on);
        joined.insert(ready->table);
    }
    return plan;
}

} // namespace oracle::sql
