/*
 * Quotes names and text for generated SQL: the quote character wraps the text and is doubled
 * inside, so it's becomes 'it''s'.
 */
#include "platform/oracle/sql/sql_dialect.h"

namespace oracle::sql {

namespace {

std::string quoted(std::string_view text, char quote) {
    std::string result(1, quote);
    for (char c : text) {
        result += c;
        if (c == quote)
            result += c;
    }
    return result + quote;
}

} // namespace

std::string quoteName(std::string_view name) {
    return quoted(name, '"');
}

std::string quoteText(std::string_view text) {
    return quoted(text, '\'');
}

} // namespace oracle::sql
