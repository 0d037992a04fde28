#include "platform/oracle/sql/postgres_dialect.h"

#include <cctype>

namespace oracle::sql {

std::string PostgresDialect::parameterMark(std::size_t number) const {
    return "$" + std::to_string(number);
}

// PostgreSQL folds unquoted names to lower case, and the schemas wrote them unquoted.
std::string PostgresDialect::columnName(std::string_view oracleName) const {
    std::string name(oracleName);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return quoteName(name);
}

std::string PostgresDialect::functionName(std::string_view builtinName) const {
    if (builtinName.substr(0, 4) == "ora_")
        return "varno_ora." + std::string(builtinName.substr(4));
    return std::string(builtinName);
}

// Without the cast an integer literal would make 7 / 2 an integer division.
std::string PostgresDialect::numberLiteral(std::string_view digits) const {
    return std::string(digits) + "::numeric";
}

// Oracle's empty text is NULL.
std::string PostgresDialect::textLiteral(std::string_view text) const {
    return text.empty() ? "NULL::text" : quoteText(text) + "::text";
}

// The server types a bound value by what it holds: a number meeting text becomes its text.
std::string PostgresDialect::implicitConversion(const std::string& value, Type target) const {
    switch (target) {
    case Type::Number:
        return "varno_ora.implicit_number(" + value + ")";
    case Type::Date:
        return "varno_ora.implicit_date(" + value + ")";
    case Type::Text:
        return "varno_ora.implicit_text(" + value + ")";
    default:
        return value;
    }
}

// concat skips NULLs; an empty result is Oracle's NULL.
std::string PostgresDialect::concatenation(const std::vector<SqlValue>& operands) const {
    std::string sql = "NULLIF(concat(";
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const SqlValue& operand = operands[i];
        sql += i ? ", " : "";
        sql += operand.type == Type::Number ? "varno_ora.to_char_number(" + operand.sql + ")" : operand.sql;
    }
    return sql + "), '')";
}

// The server adds days to a date or numbers to a number, whichever the bound value turns out to meet.
std::optional<std::string> PostgresDialect::sumWithBoundValue(const std::string& left, std::string_view op,
                                                              const std::string& right) const {
    return std::string(op == "+" ? "varno_ora.plus(" : "varno_ora.minus(") + left + ", " + right + ")";
}

// Dates are timestamps here: days are added and counted by varno_ora's functions.
std::string PostgresDialect::arithmetic(const SqlValue& left, std::string_view op,
                                        const SqlValue& right) const {
    const bool leftDate = left.type == Type::Date;
    const bool rightDate = right.type == Type::Date;
    if (op == "+" && leftDate)
        return "varno_ora.add_days(" + left.sql + ", " + right.sql + ")";
    if (op == "+" && rightDate)
        return "varno_ora.add_days(" + right.sql + ", " + left.sql + ")";
    if (op == "-" && leftDate && rightDate)
        return "varno_ora.days_between(" + left.sql + ", " + right.sql + ")";
    if (op == "-" && leftDate)
        return "varno_ora.add_days(" + left.sql + ", -(" + right.sql + "))";
    return left.sql + " " + std::string(op) + " " + right.sql;
}

// PostgreSQL's LIKE takes the backslash as its escape character unless told otherwise.
std::string PostgresDialect::likeWithoutEscape() const {
    return " ESCAPE ''";
}

// The server's functions take values of one declared type, so these are written out, each value
// converted to the result's type.
std::optional<std::string> PostgresDialect::inlineFunction(std::string_view oracleName,
                                                           const std::vector<SqlValue>& args,
                                                           Type result) const {
    const auto value = [&](std::size_t i) { return converted(args[i], result); };
    if (oracleName == "NVL")
        return "COALESCE(" + value(0) + ", " + value(1) + ")";
    if (oracleName == "NVL2")
        return "(CASE WHEN " + args[0].sql + " IS NOT NULL THEN " + value(1) + " ELSE " + value(2) + " END)";
    if (oracleName == "DECODE") {
        // DECODE matches NULL with NULL.
        std::string sql = "(CASE";
        std::size_t i = 1;
        for (; i + 1 < args.size(); i += 2)
            sql += " WHEN " + args[0].sql + " IS NOT DISTINCT FROM " + converted(args[i], args[0].type) +
                   " THEN " + value(i + 1);
        return sql + (i < args.size() ? " ELSE " + value(i) : std::string()) + " END)";
    }
    if (oracleName == "GREATEST" || oracleName == "LEAST") {
        // Oracle's GREATEST and LEAST are NULL when any value is.
        std::string list, anyNull;
        for (std::size_t i = 0; i < args.size(); ++i) {
            list += (i ? ", " : "") + value(i);
            anyNull += (i ? " OR " : "") + args[i].sql + " IS NULL";
        }
        return "(CASE WHEN " + anyNull + " THEN NULL ELSE " + std::string(oracleName) + "(" + list + ") END)";
    }
    return std::nullopt;
}

// PostgreSQL wants every select in FROM named.
std::string PostgresDialect::nestedSelectAlias(std::size_t number) const {
    return " AS " + quoteName("_nested" + std::to_string(number));
}

bool PostgresDialect::crossJoinsBeforeOuterJoins() const {
    return true;
}

// The server plans each run from its bound values.
bool PostgresDialect::writesRangePlans() const {
    return false;
}

} // namespace oracle::sql
