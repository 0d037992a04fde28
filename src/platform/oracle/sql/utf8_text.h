#pragma once

// Internal to the SQL translator (varno_oracle_sql).
//
// Character-level text handling for the Oracle text functions: the database stores UTF-8 and
// Oracle counts characters, not bytes.

#include <string>
#include <string_view>
#include <vector>

namespace oracle::sql::utf8 {

// Code points of a UTF-8 text; a malformed byte stands for itself (as Latin-1).
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view codePoints);
std::string encode(char32_t codePoint);

// Whether text is written as encode writes it (every sequence well formed and as short as it can
// be), so that decode and encode give it back byte for byte. In such a text every byte that is not
// a continuation byte starts a character, so characters can be counted and cut without decoding.
bool isCanonical(std::string_view text);
bool startsCharacter(char byte);

// Letter case of Latin letters, the accented ones included (Portuguese and Spanish).
char32_t toUpper(char32_t c);
char32_t toLower(char32_t c);

std::string upper(std::string_view text);
std::string lower(std::string_view text);

} // namespace oracle::sql::utf8
