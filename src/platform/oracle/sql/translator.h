#pragma once

// Translation of the Oracle SQL the module sends into SQLite's dialect.
//
// The translator works like a small compiler: tokens, a statement tree, rewrite passes
// that give SQLite statements Oracle's meaning, and a generator. Translations are cached
// by statement text, so a statement the module runs again costs one look-up.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace oracle::sql {

// Value types the server distinguishes in results. Dates are stored as REAL day counts
// since 1899-12-30 (the time of day as the fraction); columns declared DATE hold them.
enum class Type { Unknown, Number, Text, Date, Blob };

struct ColumnInfo {
    std::string name; // as Oracle names it (capitals)
    Type type = Type::Unknown;
};

struct TableInfo {
    std::string sqliteName; // how the generated SQLite must name the table, already quoted
    std::vector<ColumnInfo> columns;
};

struct FunctionInfo {
    std::string sqliteName; // the SQLite function registered on the connection
    Type result = Type::Unknown;
};

// What the translator needs to know of the server's objects.
class Catalog {
public:
    virtual ~Catalog() = default;
    // A table or view by Oracle name; schema is empty when the statement did not name one.
    virtual std::optional<TableInfo> findTable(std::string_view schema, std::string_view name) const = 0;
    // A server function by its dotted name parts, upper case (e.g. {"VARNO","PKG_VARNO","GET_EMPRESA"}).
    virtual std::optional<FunctionInfo> findFunction(const std::vector<std::string>& qualifiedName) const = 0;
};

// Parameters are numbered in the generated text as ?1, ?2, ... ; parameters[i] is the Oracle
// name (lower case, without the colon) of ?i+1. One name stands for one value wherever it occurs.
// A range that a query sets on a column of a table through values known when it runs, such as
// a period of dates between two parameters.
struct ColumnRange {
    std::string table;  // the SQLite table, quoted
    std::string column; // quoted
    int lowBound = -1;  // the result column of Query::rangeBounds holding the lowest value, -1 when open
    int highBound = -1; // the same for the highest value
};

// A key of a query's order as one of its arms' result columns (see QueryArms).
struct MergeKey {
    std::size_t column = 0;
    bool descending = false;
    bool nullsFirst = false;
};

// A query that orders the rows of a UNION ALL view read first in its FROM can run arm by arm, the
// arms side by side: each arm's statement is the query over that arm of the view alone, unordered,
// with the order's keys that are not result columns added as trailing columns. Each arm's rows
// ordered by the keys and merged, ties going to the earlier arm, come in the query's order. Empty
// when the query cannot be split.
struct QueryArms {
    std::vector<std::string> sqlite;             // one statement per arm, as the query is written
    std::vector<std::string> readingWholeTables; // the same with the ranges kept off the indexes
    std::vector<MergeKey> keys;
};

struct Query {
    std::string sqlite;
    std::vector<std::string> parameters;
    std::vector<ColumnInfo> columns; // result columns as Oracle names them, with their types
    std::vector<ColumnRange> ranges;
    // When the query has ranges: a one-row SELECT of their bounds, with the query's parameters, and
    // the query as sqlite with every range kept off the column's index, for runs whose ranges cover
    // so much of their tables that reading the tables through costs less than walking the indexes.
    std::string rangeBounds;
    std::string sqliteReadingWholeTables;
    QueryArms arms; // the arms' statements number the query's parameters as sqlite does
};

struct Dml {
    std::string sqlite;
    std::vector<std::string> parameters;
};

// A procedure call inside an anonymous block. The arguments are evaluated by running
// argumentsQuery (a one-row SELECT; empty when the call has no arguments).
struct ProcedureCall {
    std::vector<std::string> qualifiedName; // upper case
    std::string argumentsQuery;
    std::vector<std::string> parameters;
};

struct Block {
    std::vector<std::variant<Dml, ProcedureCall>> steps;
};

struct SetRole {
    std::string role;     // upper case
    std::string password; // as written
};

using Statement = std::variant<Query, Dml, Block, SetRole>;

// SYSDATE reads this parameter, which the session binds once for each run of a statement: every row and
// every mention of SYSDATE in one statement see the same instant, as on the server. No bind name the
// module can write starts with a blank.
inline constexpr std::string_view kStatementTimeParameter = " sysdate";

// The SQL a translation is written in: SQLite's for the embedded engine, whose Oracle meaning comes
// from the registered ora_* functions, or PostgreSQL's, whose Oracle meaning comes from the functions of
// the server's schema varno_ora (Query::sqlite and Dml::sqlite then hold PostgreSQL text, with
// parameters numbered $1, $2, ...).
enum class Dialect { Sqlite, Postgres };

// Throws oracle::Error ("ORA-nnnnn: ...") for a statement it cannot translate, naming what it met.
// One translator serves one session connection: it is not thread-safe, and its cache holds no
// role passwords.
class Translator {
public:
    explicit Translator(const Catalog& catalog, Dialect dialect = Dialect::Sqlite);
    ~Translator();

    std::shared_ptr<const Statement> translate(std::string_view oracleText);

    // Forgets every cached translation (after tables were created, dropped or changed).
    void clearCache();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Session-dependent values that some built-in functions read.
class SessionContext {
public:
    virtual ~SessionContext() = default;
    virtual double now() const = 0;             // SYSDATE, as a day count
    virtual std::string user() const = 0;       // USER
    virtual char decimalSeparator() const = 0;  // NLS_NUMERIC_CHARACTERS, first character
    virtual std::string dateFormat() const = 0; // NLS_DATE_FORMAT, e.g. "DD/MM/YYYY"
};

// Registers the built-in functions the generated SQLite relies on (NVL, DECODE, TO_CHAR, ...)
// and the connection settings that keep Oracle's meaning (case-sensitive LIKE).
// The context must outlive the connection.
void registerBuiltins(sqlite3* db, const SessionContext& context);

} // namespace oracle::sql
