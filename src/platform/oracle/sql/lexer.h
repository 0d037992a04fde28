#pragma once

// Internal to the SQL translator (varno_oracle_sql).
//
// Splits Oracle SQL text into tokens: words, quoted names, text literals with doubled quotes,
// numbers, bind parameters (:name, :1), operators and the outer-join mark (+). Comments are
// skipped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace oracle::sql {

enum class TokenKind { Word, QuotedName, Text, Number, Parameter, Symbol, OuterJoinMark, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // words in capitals; quoted names and literals without quotes; parameters lower case
    std::size_t position = 0; // 1-based character offset in the statement
    std::size_t end = 0;      // 0-based offset just after the token
};

std::vector<Token> tokenize(std::string_view sql);

// How a token reads in an error message.
std::string describe(const Token& token);

} // namespace oracle::sql
