#include "platform/oracle/sql/sqlite_dialect.h"

namespace oracle::sql {

std::string SqliteDialect::parameterMark(std::size_t number) const {
    return "?" + std::to_string(number);
}

std::string SqliteDialect::columnName(std::string_view oracleName) const {
    return quoteName(oracleName);
}

std::string SqliteDialect::functionName(std::string_view builtinName) const {
    return std::string(builtinName);
}

// SQLite divides through ora_div (see arithmetic), so an integer literal may stay one.
std::string SqliteDialect::numberLiteral(std::string_view digits) const {
    return std::string(digits);
}

std::string SqliteDialect::textLiteral(std::string_view text) const {
    return quoteText(text);
}

// A value meeting text is left as it is: SQLite gives it the text column's affinity.
std::string SqliteDialect::implicitConversion(const std::string& value, Type target) const {
    if (target == Type::Number)
        return "ora_implicit_number(" + value + ")";
    if (target == Type::Date)
        return "ora_implicit_date(" + value + ")";
    return value;
}

// ora_concat skips NULLs and reads every value as Oracle's text of it.
std::string SqliteDialect::concatenation(const std::vector<SqlValue>& operands) const {
    std::string sql = "ora_concat(";
    for (std::size_t i = 0; i < operands.size(); ++i)
        sql += (i ? ", " : "") + operands[i].sql;
    return sql + ")";
}

// Dates are day counts here: a bound value is a number for every operator.
std::optional<std::string> SqliteDialect::sumWithBoundValue(const std::string&, std::string_view,
                                                            const std::string&) const {
    return std::nullopt;
}

// Dates are day counts, so day arithmetic is plain arithmetic; ora_div divides as Oracle does (decimal,
// ORA-01476 for a zero divisor).
std::string SqliteDialect::arithmetic(const SqlValue& left, std::string_view op,
                                      const SqlValue& right) const {
    if (op == "/")
        return "ora_div(" + left.sql + ", " + right.sql + ")";
    return left.sql + " " + std::string(op) + " " + right.sql;
}

// SQLite's LIKE has no escape character unless one is named.
std::string SqliteDialect::likeWithoutEscape() const {
    return {};
}

// ora_nvl, ora_decode and the like take values of any type.
std::optional<std::string> SqliteDialect::inlineFunction(std::string_view, const std::vector<SqlValue>&,
                                                         Type) const {
    return std::nullopt;
}

std::string SqliteDialect::nestedSelectAlias(std::size_t) const {
    return {};
}

bool SqliteDialect::crossJoinsBeforeOuterJoins() const {
    return false;
}

// SQLite walks an index over any range it can: range_plan.cpp picks the form of each run.
bool SqliteDialect::writesRangePlans() const {
    return true;
}

} // namespace oracle::sql
