#pragma once

// Internal to the SQL translator (varno_oracle_sql).
//
// What the generated text spells its own way on each back end. The generator walks the statement
// tree once and decides what Oracle means; a dialect writes that meaning in its engine's SQL: the
// embedded engine's SQLite, whose Oracle meaning comes from the registered ora_* functions, or
// PostgreSQL, whose Oracle meaning comes from the functions of the server's schema varno_ora.

#include "platform/oracle/sql/translator.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oracle::sql {

// A generated value with the type the generator learned of it.
struct SqlValue {
    std::string sql;
    Type type = Type::Unknown;
    bool loose = false; // a bind parameter or text literal: Oracle converts it to the other side's type
};

class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    // The mark of a statement's parameter, numbered from 1 in order of first use.
    virtual std::string parameterMark(std::size_t number) const = 0;

    // A column of a table (not of an inline view) by its Oracle name, quoted.
    virtual std::string columnName(std::string_view oracleName) const = 0;

    // One of the translator's functions (ora_nvl, ora_to_char_date, ...) as the text calls it; other
    // names (count, coalesce) are the engine's own and stay as they are.
    virtual std::string functionName(std::string_view builtinName) const = 0;

    // A number literal as Oracle wrote it; Oracle's numbers are decimal (7 / 2 is 3.5).
    virtual std::string numberLiteral(std::string_view digits) const = 0;

    // A text literal.
    virtual std::string textLiteral(std::string_view text) const = 0;

    // A bound value or text literal meeting a value of the target type, converted as Oracle converts it.
    virtual std::string implicitConversion(const std::string& value, Type target) const = 0;

    // The value as it meets one of the target type: converted when it is loose, as it is otherwise.
    std::string converted(const SqlValue& value, Type target) const {
        return value.loose ? implicitConversion(value.sql, target) : value.sql;
    }

    // Oracle's || over its operands: NULL counts as empty text, numbers turn into text in Oracle's own
    // form, an empty result is NULL. Dates and bound values come already turned into text.
    virtual std::string concatenation(const std::vector<SqlValue>& operands) const = 0;

    // left + right or left - right where a side is a bound value, when the engine learns the bound value's
    // type (a number, or a date) only as the statement runs; nothing when the bound value is taken as a
    // number, as by any other arithmetic.
    virtual std::optional<std::string> sumWithBoundValue(const std::string& left, std::string_view op,
                                                         const std::string& right) const = 0;

    // left op right for +, -, * and /, with Oracle's day arithmetic on dates (date + days, date - days,
    // date - date); loose operands come already converted to numbers.
    virtual std::string arithmetic(const SqlValue& left, std::string_view op,
                                   const SqlValue& right) const = 0;

    // What follows a LIKE written without ESCAPE: Oracle's LIKE has no escape character of its own.
    virtual std::string likeWithoutEscape() const = 0;

    // NVL, NVL2, DECODE, GREATEST or LEAST written as the expression it stands for, when the dialect does
    // not call a function for it; each value is converted to the result's type as Oracle converts it.
    virtual std::optional<std::string>
    inlineFunction(std::string_view oracleName, const std::vector<SqlValue>& args, Type result) const = 0;

    // The alias of the number-th parenthesised select of a compound select, read as SELECT * FROM (...):
    // " AS name", or empty when the engine needs none.
    virtual std::string nestedSelectAlias(std::size_t number) const = 0;

    // Whether tables listed side by side are written as CROSS JOINs when outer joins follow (see
    // planJoins), for an engine whose ON clause names only the tables joined before it.
    virtual bool crossJoinsBeforeOuterJoins() const = 0;

    // Whether a query's ranges on indexed columns are recorded, with their bounds and a second form of the
    // query that reads whole tables, for the session to choose the form at each run (range_plan.cpp), and
    // the arms of a query that can run arm by arm (QueryArms); an engine that plans each run from the
    // bound values itself needs none.
    virtual bool writesRangePlans() const = 0;
};

// A name or text quoted as standard SQL quotes it, the quote character doubled inside.
std::string quoteName(std::string_view name);
std::string quoteText(std::string_view text);

} // namespace oracle::sql
