/*
 * Prepares generated SQLite statements with their bound values and picks the text a ranged query
 * needs. prepareBound binds each named value by position and finalizes the statement before
 * throwing on any failure. queryTextFor runs the query's range-bounds statement through
 * prepareBound so sql::chooseQueryText can read the bounds, then finalizes it whether or not that
 * call throws.
 */
#include "platform/oracle/statement_runner.h"

#include "platform/oracle/sql/range_plan.h"
#include "platform/oracle/sqlite_errors.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>

namespace oracle {

namespace {

// Case is folded through unsigned char because std::tolower on a negative char is undefined.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The first bind whose name matches wins, so a duplicate later in the list is never seen.
const Value* findBind(const Binds& binds, std::string_view name) {
    for (const Bind& bind : binds)
        if (sameName(bind.name, name))
            return &bind.value;
    return nullptr;
}

int bindValue(sqlite3_stmt* statement, int index, const Value& value) {
    struct Binder {
        sqlite3_stmt* s;
        int i;
        int operator()(std::monostate) const { return sqlite3_bind_null(s, i); }
        int operator()(std::int64_t v) const { return sqlite3_bind_int64(s, i, v); }
        int operator()(double v) const { return sqlite3_bind_double(s, i, v); }
        // A Date goes in as its day count with the time as the fraction, the same double the
        // server keeps.
        int operator()(const Date& v) const { return sqlite3_bind_double(s, i, v.days); }
        int operator()(const std::string& v) const {
            return v.empty() ? sqlite3_bind_null(s, i)
                             : sqlite3_bind_text(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        }
        int operator()(const Blob& v) const {
            return v.empty() ? sqlite3_bind_null(s, i)
                             : sqlite3_bind_blob(s, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        }
    };
    return std::visit(Binder{statement, index}, value);
}

} // namespace

sqlite3_stmt* prepareBound(sqlite3* db, const std::string& text, const std::vector<std::string>& parameters,
                           const Binds& binds) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, text.c_str(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        // The error is read before finalizing so it describes the failed call and not the cleanup.
        Error error = errorFromSqlite(db);
        sqlite3_finalize(statement);
        throw error;
    }
    // A statement derived from a query (the bounds of its ranges) may stop short of the query's last
    // parameters: those past the last it uses have no place to be bound.
    const std::size_t used = std::size_t(sqlite3_bind_parameter_count(statement));
    // Every listed name needs a value even when the statement stops short of it, so a missing bind
    // raises ORA-01008 before anything runs; parameter i goes to SQLite position i + 1, so the
    // second name fills ?2.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Value* value = findBind(binds, parameters[i]);
        if (!value) {
            sqlite3_finalize(statement);
            throw Error(codes::NotAllVariablesBound, "not all variables bound (:" + parameters[i] + ")");
        }
        if (i < used && bindValue(statement, int(i) + 1, *value) != SQLITE_OK) {
            Error error = errorFromSqlite(db);
            sqlite3_finalize(statement);
            throw error;
        }
    }
    return statement;
}

const std::string& queryTextFor(sqlite3* db, const sql::Query& query, const Binds& binds) {
    // A query without ranges has a single form, so no bounds statement is prepared.
    if (query.ranges.empty())
        return query.sqlite;
    sqlite3_stmt* bounds = prepareBound(db, query.rangeBounds, query.parameters, binds);
    try {
        const std::string& text = sql::chooseQueryText(db, query, bounds);
        sqlite3_finalize(bounds);
        return text;
    } catch (...) {
        // Finalized here too, so a throw from chooseQueryText does not leave the bounds statement
        // open.
        sqlite3_finalize(bounds);
        throw;
    }
}

} // namespace oracle
