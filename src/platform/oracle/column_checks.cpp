/*
 * Enforces the limits that declared column types such as NUMBER(p,s) and VARCHAR2(n) carry but
 * SQLite does not apply. installColumnChecks registers two SQL functions and reads every table's
 * declared types. It then creates TEMP BEFORE INSERT and BEFORE UPDATE triggers that pass each
 * limited NEW value to those functions. A function returns NULL when the value fits, and otherwise
 * raises the server Error's text, which aborts the statement. TEMP triggers and functions belong
 * to this connection only, so installation is per connection and covers only the tables present at
 * the time.
 */
#include "platform/oracle/column_checks.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/error.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace oracle {

namespace {

// The largest magnitude a NUMBER holds; anything from here up is a numeric overflow.
constexpr long double kNumberRange = 1e126L;

// For Text, precision is the maximum number of characters.
struct DeclaredType {
    enum class Kind { Number, Text } kind;
    int precision = 0; // digits; 0 for a NUMBER without precision
    int scale = 0;
};

std::string upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// "NUMBER(15,2)", "NUMBER(4)", "NUMBER", "VARCHAR2(60)": the limits they carry, if any.
std::optional<DeclaredType> declaredType(const std::string& declaration) {
    const std::string type = upper(declaration);
    int first = 0, second = 0;
    if (type == "NUMBER")
        return DeclaredType{DeclaredType::Kind::Number};
    // The two-number form is tried first: "NUMBER(15,2)" gives {15,2}. "NUMBER(4)" fails it and
    // gives {4,0}. Zero or negative precision gives nullopt.
    if (std::sscanf(type.c_str(), "NUMBER(%d,%d)", &first, &second) == 2 && first > 0)
        return DeclaredType{DeclaredType::Kind::Number, first, second};
    if (std::sscanf(type.c_str(), "NUMBER(%d)", &first) == 1 && first > 0)
        return DeclaredType{DeclaredType::Kind::Number, first, 0};
    // No closing parenthesis is required, so "VARCHAR2(60 CHAR)" also gives 60. Any other type,
    // such as INTEGER, gets no check.
    if (std::sscanf(type.c_str(), "VARCHAR2(%d", &first) == 1 && first > 0)
        return DeclaredType{DeclaredType::Kind::Text, first};
    return std::nullopt;
}

// Doubles embedded quotes: a"b becomes "a""b".
std::string quotedName(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string textLiteral(const std::string& text) {
    std::string literal = "'";
    for (char c : text)
        literal += c == '\'' ? std::string("''") : std::string(1, c);
    return literal + "'";
}

// "VARNO_FIN.MOVIMENTO_BANCARIO" and "VALOR" as the server names a column:
// "VARNO_FIN"."MOVIMENTO_BANCARIO"."VALOR".
std::string serverColumnName(const std::string& table, const std::string& column) {
    std::string name;
    std::size_t start = 0;
    // Each part before a dot is wrapped in quotes; the text after the last dot becomes the table
    // part.
    for (std::size_t dot = table.find('.'); dot != std::string::npos; dot = table.find('.', start)) {
        name += "\"" + table.substr(start, dot - start) + "\".";
        start = dot + 1;
    }
    return name + "\"" + table.substr(start) + "\".\"" + column + "\"";
}

std::string numberText(long double value) {
    char buffer[64];
    // Up to 15 significant digits: 1234567.891 prints as "1234567.891" and 1e130 as "1e+130".
    std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
    return buffer;
}

// ora_check_number(value, precision, scale, column): raises when the value does not fit the column.
void checkNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    // NULL, text and blob values pass unchecked.
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return sqlite3_result_null(ctx);
    const long double value = type == SQLITE_INTEGER
                                  ? static_cast<long double>(sqlite3_value_int64(argv[0]))
                                  : static_cast<long double>(sqlite3_value_double(argv[0]));
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    const auto* column = reinterpret_cast<const char*>(sqlite3_value_text(argv[3]));
    std::string message;
    if (precision == 0) {
        // A plain NUMBER checks only magnitude. The negated comparison also fails infinite and NaN
        // values.
        if (!(std::fabs(value) < kNumberRange))
            message = Error(codes::NumericOverflow,
                            std::string("numeric overflow (") + column + ": " + numberText(value) + ")")
                          .what();
    } else {
        // Rounded to its scale, the value keeps at most precision - scale whole digits.
        const long double limit = std::pow(10.0L, precision - scale) - 0.5L * std::pow(10.0L, -scale);
        // NUMBER(4,2) gives limit 100 − 0.005 = 99.995, so 99.994 passes (it rounds to 99.99) and
        // 99.995 fails (it would round to 100.00). NUMBER(4) gives 9999.5.
        if (!(std::fabs(value) < limit))
            message = Error(codes::ValueLargerThanPrecision,
                            "value larger than specified precision allowed for this column (" +
                                std::string(column) + " NUMBER(" + std::to_string(precision) +
                                (scale ? "," + std::to_string(scale) : std::string()) +
                                "): " + numberText(value) + ")")
                          .what();
    }
    // NULL lets the trigger's SELECT finish; the error aborts the triggering INSERT or UPDATE with
    // the message.
    if (message.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_error(ctx, message.c_str(), -1);
}

// ora_check_text(value, characters, column): raises when the text has more characters than the column.
void checkText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Only TEXT values are counted; a number stored in a VARCHAR2 column is not checked.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_null(ctx);
    const auto* text = sqlite3_value_text(argv[0]);
    const int bytes = sqlite3_value_bytes(argv[0]);
    long long characters = 0;
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "ção" is 5 bytes but 3
    // characters.
    for (int i = 0; i < bytes; ++i)
        characters += (text[i] & 0xC0) != 0x80;
    const long long maximum = sqlite3_value_int64(argv[1]);
    if (characters <= maximum)
        return sqlite3_result_null(ctx);
    const std::string message =
        Error(codes::ValueTooLarge,
              "value too large for column " +
                  std::string(reinterpret_cast<const char*>(sqlite3_value_text(argv[2]))) + " (actual: " +
                  std::to_string(characters) + " characters, maximum: " + std::to_string(maximum) + ")")
            .what();
    sqlite3_result_error(ctx, message.c_str(), -1);
}

struct CheckedColumn {
    std::string name;
    DeclaredType type;
};

// Every table of the database and of the session with the columns whose declared type sets a limit.
std::map<std::pair<std::string, std::string>, std::vector<CheckedColumn>> checkedColumns(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    // Tables of both main and temp; "!" escapes "_" so that only SQLite's internal sqlite_ tables
    // are left out.
    const char* sql = "SELECT t.db, t.name, c.name, c.type FROM "
                      "(SELECT 'main' AS db, name FROM main.sqlite_master WHERE type = 'table' "
                      " UNION ALL SELECT 'temp', name FROM sqlite_temp_master WHERE type = 'table') t, "
                      "pragma_table_info(t.name, t.db) c WHERE t.name NOT LIKE 'sqlite!_%' ESCAPE '!'";
    // A failed prepare is reported as not connected.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw Error(codes::NotConnected, std::string("not connected to ORACLE: ") + sqlite3_errmsg(db));
    }
    // NULL becomes "", which declaredType rejects.
    auto text = [statement](int column) {
        const unsigned char* value = sqlite3_column_text(statement, column);
        return std::string(value ? reinterpret_cast<const char*>(value) : "");
    };
    std::map<std::pair<std::string, std::string>, std::vector<CheckedColumn>> tables;
    // Columns without a limit are dropped, and a table with none gets no entry and so no triggers.
    // The map orders tables by database and then name.
    while (sqlite3_step(statement) == SQLITE_ROW)
        if (const std::optional<DeclaredType> type = declaredType(text(3)))
            tables[{text(0), text(1)}].push_back({text(2), *type});
    sqlite3_finalize(statement);
    return tables;
}

// VALOR NUMBER(15,2) of table T gives ora_check_number(NEW."VALOR", 15, 2, '"T"."VALOR"').
std::string checkCall(const std::string& table, const CheckedColumn& column) {
    const std::string value = "NEW." + quotedName(column.name);
    const std::string name = textLiteral(serverColumnName(table, column.name));
    if (column.type.kind == DeclaredType::Kind::Text)
        return "ora_check_text(" + value + ", " + std::to_string(column.type.precision) + ", " + name + ")";
    return "ora_check_number(" + value + ", " + std::to_string(column.type.precision) + ", " +
           std::to_string(column.type.scale) + ", " + name + ")";
}

} // namespace

void installColumnChecks(sqlite3* db) {
    // Deterministic and innocuous, so SQLite lets the trigger bodies below call them even when the
    // connection limits which functions schema code may use.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db, "ora_check_number", 4, flags, nullptr, checkNumber, nullptr, nullptr,
                                   nullptr) != SQLITE_OK ||
        sqlite3_create_function_v2(db, "ora_check_text", 3, flags, nullptr, checkText, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
        throw Error(codes::NotConnected, std::string("not connected to ORACLE: ") + sqlite3_errmsg(db));

    std::string script;
    for (const auto& [table, columns] : checkedColumns(db)) {
        const auto& [database, name] = table;
        std::string calls;
        for (const CheckedColumn& column : columns)
            calls += (calls.empty() ? "" : ", ") + checkCall(name, column);
        // Two triggers per table, named after the event and table. IF NOT EXISTS lets a rerun skip
        // triggers already present and add those of newer tables.
        for (const char* event : {"INSERT", "UPDATE"}) {
            script += "CREATE TEMP TRIGGER IF NOT EXISTS " +
                      quotedName("column checks " + std::string(event) + " " + name) + " BEFORE " + event +
                      " ON " + database + "." + quotedName(name) + " BEGIN SELECT " + calls + "; END;\n";
        }
    }
    // The whole script runs in one sqlite3_exec call; it is empty when no column has a limit.
    administration::runScript(db, script);
}

} // namespace oracle
