// The SQL functions that give the generated SQLite Oracle's meaning. Every function treats an
// empty text as NULL, counts characters (not bytes) and reports failures as "ORA-nnnnn: text".

#include "platform/oracle/error.h"
#include "platform/oracle/sql/oracle_formats.h"
#include "platform/oracle/sql/translator.h"
#include "platform/oracle/sql/utf8_text.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace oracle::sql {

namespace {

using formats::numberToText;

// Reads back the SessionContext pointer that registerBuiltins passes as each function's user data,
// so the decimal separator, date format, clock and user come from the session that registered the
// functions.
const SessionContext& session(sqlite3_context* ctx) {
    return *static_cast<const SessionContext*>(sqlite3_user_data(ctx));
}

// An empty text counts as NULL, as in Oracle: a zero-byte TEXT value and a real NULL both return
// true, so every function below treats '' and NULL alike.
bool isNull(sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
    return type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(value) == 0);
}

// Only SQLite's INTEGER and FLOAT storage classes count; a text that looks like a number, such as
// '12', is still text here.
bool isNumeric(sqlite3_value* value) {
    const int type = sqlite3_value_type(value);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// A value as Oracle turns it into text: numbers with the session's decimal separator, written into
// storage; a text is read where SQLite holds it, valid until the function returns.
std::optional<std::string_view> textView(sqlite3_context* ctx, sqlite3_value* value, std::string& storage) {
    // The returned view points either into storage or into SQLite's own buffer, so storage must
    // outlive every use of the view.
    if (isNull(value))
        return std::nullopt;
    // A number is rendered with the session's separator, so with ',' the value 1.5 reads as "1,5".
    if (isNumeric(value))
        return storage = numberToText(sqlite3_value_double(value), session(ctx).decimalSeparator());
    return std::string_view(reinterpret_cast<const char*>(sqlite3_value_text(value)),
                            std::size_t(sqlite3_value_bytes(value)));
}

// The owning form of textView: the text is copied, so the result stays valid after storage and
// SQLite's buffer are gone.
std::optional<std::string> text(sqlite3_context* ctx, sqlite3_value* value) {
    std::string storage;
    const std::optional<std::string_view> view = textView(ctx, value, storage);
    return view ? std::optional<std::string>(*view) : std::nullopt;
}

// The text as the character functions read it: as it is when it is canonical UTF-8 (almost always),
// else decoded and encoded again into storage, so that characters start at their lead bytes.
std::string_view canonical(std::string_view text, std::string& storage) {
    // Non-canonical input is decoded and encoded again, so the view returned then points into
    // storage and lives only as long as it.
    if (utf8::isCanonical(text))
        return text;
    return storage = utf8::encode(utf8::decode(text));
}

// The byte where the character count characters after the one starting at byte at begins.
std::size_t advance(std::string_view canonicalText, std::size_t at, long long count) {
    // Each step moves one byte, then skips continuation bytes up to the next lead byte. In "aéb",
    // where é takes two bytes, advance(text, 0, 2) passes byte 1 and returns 3, where 'b' starts.
    // The result stops at the text's size when count runs past the end.
    for (; count > 0 && at < canonicalText.size(); --count)
        for (++at; at < canonicalText.size() && !utf8::startsCharacter(canonicalText[at]);)
            ++at;
    return at;
}

std::optional<double> number(sqlite3_context* ctx, sqlite3_value* value) {
    // NULL and empty text give no number; numeric values pass through as doubles without parsing.
    if (isNull(value))
        return std::nullopt;
    if (isNumeric(value))
        return sqlite3_value_double(value);
    const char* raw = reinterpret_cast<const char*>(sqlite3_value_text(value));
    // A null text pointer is parsed as "". The text is parsed with the session's decimal
    // separator, so "1,5" is 1.5 only when that separator is ','.
    std::optional<double> parsed = formats::parseNumber(raw ? raw : "", session(ctx).decimalSeparator());
    // Oracle's ORA-01722 for text that is not a number; guarded turns it into the SQLite error.
    if (!parsed)
        throw Error(1722, "invalid number");
    return parsed;
}

void resultText(sqlite3_context* ctx, std::string_view value) {
    // An empty result becomes NULL, keeping Oracle's rule that '' is NULL.
    if (value.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void resultText(sqlite3_context* ctx, const std::string& value) {
    resultText(ctx, std::string_view(value));
}

void resultText(sqlite3_context* ctx, const std::optional<std::string>& value) {
    resultText(ctx, value ? std::string_view(*value) : std::string_view());
}

// A function's whole text argument as its result: the argument itself when SQLite holds it as that
// text already (no copy), else the text.
void resultWhole(sqlite3_context* ctx, sqlite3_value* argument, std::string_view text) {
    // Pointer equality shows the view is SQLite's own text of that argument, so the value is
    // handed back as it is with no copy. A canonicalised or number-rendered view points elsewhere
    // and goes through resultText.
    if (sqlite3_value_type(argument) == SQLITE_TEXT &&
        text.data() == reinterpret_cast<const char*>(sqlite3_value_text(argument)))
        sqlite3_result_value(ctx, argument);
    else
        resultText(ctx, text);
}

void resultNumber(sqlite3_context* ctx, std::optional<double> value) {
    // NaN, for example from a failed operation, is reported as NULL.
    if (!value || std::isnan(*value))
        sqlite3_result_null(ctx);
    else if (*value == std::trunc(*value) && std::fabs(*value) < 9007199254740992.0)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(*value));
    else
        sqlite3_result_double(ctx, *value);
}

// Dates are day counts held as doubles, whose fraction is the time of day, so they are never
// turned into integers the way resultNumber does.
void resultDate(sqlite3_context* ctx, std::optional<double> value) {
    if (!value)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, *value);
}

// A numeric argument used as a count or position, kept within what the text functions can use.
long long whole(double value, long long low, long long high) {
    // A NaN counts as the low bound.
    if (std::isnan(value))
        return low;
    // The value is truncated toward zero, then clamped: whole(2.7, 0, 10) is 2, whole(-5.9, -3, 3)
    // is -3, and whole(1e18, 0, 5) is 5, so the cast to long long never overflows.
    return static_cast<long long>(
        std::clamp(std::trunc(value), static_cast<double>(low), static_cast<double>(high)));
}

// A NULL or empty text becomes "".
std::string textOrEmpty(sqlite3_context* ctx, sqlite3_value* value) {
    return text(ctx, value).value_or(std::string());
}

// ---- NULL handling, comparison ----

void nvl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The chosen argument is passed on with its own type, so NVL of a number stays a number.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[1] : argv[0]);
}

void nvl2(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NVL2 picks the second argument when the first is not NULL and the third when it is.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

// Oracle compares with the type of the first search value: numbers as numbers, else as text.
bool sameValue(sqlite3_context* ctx, sqlite3_value* value, sqlite3_value* search, bool asNumber) {
    // In DECODE two NULLs match each other, unlike with =; a NULL against a value never matches.
    if (isNull(value) || isNull(search))
        return isNull(value) && isNull(search);
    // In numeric mode both sides are parsed, so a text that is not a number raises ORA-01722.
    if (asNumber)
        return *number(ctx, value) == *number(ctx, search);
    std::string valueStorage, searchStorage;
    return *textView(ctx, value, valueStorage) == *textView(ctx, search, searchStorage);
}

void decode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The comparison type comes from the first search value, or from the searched value when that
    // search value is NULL.
    const bool asNumber = isNumeric(isNull(argv[1]) ? argv[0] : argv[1]);
    int i = 1;
    // Arguments after the first come in search/result pairs. For DECODE(x, 1, 'a', 2, 'b', 'z'),
    // argc is 6: the pairs start at 1 and 3, the loop ends at i = 5, and since 5 < 6 that last
    // argument is the default.
    for (; i + 1 < argc; i += 2) {
        if (sameValue(ctx, argv[0], argv[i], asNumber)) {
            sqlite3_result_value(ctx, argv[i + 1]);
            return;
        }
    }
    // An argument left over after the pairs is the default; with none, a value that matches
    // nothing gives NULL.
    if (i < argc)
        sqlite3_result_value(ctx, argv[i]);
    else
        sqlite3_result_null(ctx);
}

// GREATEST and LEAST: NULL when any argument is NULL; compared as the first argument's type.
void extreme(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool greatest) {
    // Any NULL argument makes the whole result NULL before anything is compared.
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i])) {
            sqlite3_result_null(ctx);
            return;
        }
    }
    // The first argument's storage class decides numeric or text comparison for every argument; in
    // numeric mode a text that is not a number raises ORA-01722.
    const bool asNumber = isNumeric(argv[0]);
    int best = 0;
    for (int i = 1; i < argc; ++i) {
        // Text compares byte by byte, as std::string ordering does. Only a strictly better value
        // replaces best, so on ties the earliest argument wins.
        const bool better = asNumber ? (greatest ? *number(ctx, argv[i]) > *number(ctx, argv[best])
                                                 : *number(ctx, argv[i]) < *number(ctx, argv[best]))
                                     : (greatest ? *text(ctx, argv[i]) > *text(ctx, argv[best])
                                                 : *text(ctx, argv[i]) < *text(ctx, argv[best]));
        if (better)
            best = i;
    }
    // The winner is returned in the comparison's type: numbers through resultNumber, text through
    // resultText.
    if (asNumber)
        resultNumber(ctx, number(ctx, argv[best]));
    else
        resultText(ctx, text(ctx, argv[best]));
}

void greatest(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    extreme(ctx, argc, argv, true);
}
void least(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    extreme(ctx, argc, argv, false);
}

// ---- text ----

void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // One storage string serves every argument; each part is appended to result before the next
    // call can overwrite it.
    std::string result, storage;
    // NULL and empty parts are skipped, so 'a' || NULL is 'a'. If every part is NULL the empty
    // result is itself NULL.
    for (int i = 0; i < argc; ++i)
        if (const std::optional<std::string_view> part = textView(ctx, argv[i], storage))
            result += *part;
    resultText(ctx, result);
}

// Works on the text's bytes: a character of the text is decoded only when the characters to
// replace are not all ASCII, and a text with none of them is its own result, not copied.
void translate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Each argument needs its own storage, because all three views are used together.
    std::string valueStorage, fromStorage, toStorage, canonicalStorage;
    const std::optional<std::string_view> value = textView(ctx, argv[0], valueStorage);
    const std::optional<std::string_view> from = textView(ctx, argv[1], fromStorage);
    const std::optional<std::string_view> to = textView(ctx, argv[2], toStorage);
    // Any NULL argument gives NULL. An empty "to" counts as NULL, so TRANSLATE(x, 'ab', '') is
    // NULL.
    if (!value || !from || !to) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::u32string fromChars = utf8::decode(*from), toChars = utf8::decode(*to);
    // When every character to replace is ASCII, a multi-byte character of the text can never
    // match, so only its single-byte characters need a lookup.
    const bool asciiOnly =
        std::all_of(fromChars.begin(), fromChars.end(), [](char32_t c) { return c < 0x80; });
    const std::string_view source = canonical(*value, canonicalStorage);
    // Byte search of the from-set: when none of its bytes occur, the text comes back unchanged
    // through resultWhole.
    if (asciiOnly && source.find_first_of(utf8::encode(fromChars)) == std::string_view::npos) {
        resultWhole(ctx, argv[0], source);
        return;
    }
    std::string result;
    result.reserve(source.size());
    // The loop walks the text one character at a time; next is the byte where the following
    // character starts.
    for (std::size_t at = 0, next; at < source.size(); at = next) {
        next = advance(source, at, 1);
        const std::string_view character = source.substr(at, next - at);
        const bool single = character.size() == 1;
        // A one-byte character is looked up as its code; a longer one is decoded only when the
        // from-set has non-ASCII characters, otherwise it cannot match.
        const std::size_t found = single ? fromChars.find(char32_t(static_cast<unsigned char>(character[0])))
                                  : asciiOnly ? std::u32string::npos
                                              : fromChars.find(utf8::decode(character)[0]);
        // Characters not in the from-set are kept. A match maps to the character at the same
        // position in to, and one whose position is past the end of to is dropped:
        // TRANSLATE('abc', 'ab', 'x') is 'xc'.
        if (found == std::u32string::npos)
            result += character;
        else if (found < toChars.size())
            result += utf8::encode(toChars[found]);
    }
    resultText(ctx, result);
}

void chr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::optional<double> code = number(ctx, argv[0]);
    // Codes below 0 or above U+10FFFF give NULL.
    if (!code || *code < 0 || *code > 0x10FFFF) {
        sqlite3_result_null(ctx);
        return;
    }
    // A fractional code is truncated by the cast, so CHR(65.9) is 'A'.
    const char32_t c = static_cast<char32_t>(*code);
    // The literal "" holds one byte, its terminator, so the result is a one-byte text holding NUL
    // rather than an empty text, which would read as NULL.
    if (c == 0)
        sqlite3_result_text(ctx, "", 1, SQLITE_STATIC); // a NUL character is one character long
    else
        resultText(ctx, utf8::encode(c));
}

// SUBSTR: a start of 0 counts as 1, a negative start counts from the end.
void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string valueStorage, canonicalStorage;
    const std::optional<std::string_view> value = textView(ctx, argv[0], valueStorage);
    const std::optional<double> start = number(ctx, argv[1]);
    // Without a length, 1e18 stands for the rest of the text; it is clamped below to what remains.
    const std::optional<double> length = argc > 2 ? number(ctx, argv[2]) : std::optional<double>(1e18);
    // A length below 1 gives NULL, as in Oracle.
    if (!value || !start || !length || *length < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string_view chars = canonical(*value, canonicalStorage);
    // Characters are counted by lead bytes of the canonical text.
    const long long size = std::count_if(chars.begin(), chars.end(), utf8::startsCharacter);
    // Clamping to one past either end keeps the arithmetic in range while still landing outside
    // the text when it should.
    long long first = whole(*start, -size - 1, size + 1);
    if (first == 0)
        first = 1;
    // Worked example: SUBSTR('hello', -3, 2) has size 5 and first -3, which becomes 5 - 3 + 1 = 3.
    // The count is whole(2, 0, 3) = 2, giving 'll'.
    if (first < 0)
        first = size + first + 1;
    // A start past either end gives NULL.
    if (first < 1 || first > size) {
        sqlite3_result_null(ctx);
        return;
    }
    const long long count = whole(*length, 0, size - first + 1);
    // The whole text is asked for, so it is returned without copying.
    if (first == 1 && count == size) {
        resultWhole(ctx, argv[0], chars);
        return;
    }
    // begin is the byte offset of the first wanted character; the second advance finds the byte
    // after the last one.
    const std::size_t begin = advance(chars, 0, first - 1);
    resultText(ctx, chars.substr(begin, advance(chars, begin, count) - begin));
}

void instr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const std::optional<std::string> value = text(ctx, argv[0]);
    const std::optional<std::string> search = text(ctx, argv[1]);
    // START and OCCURRENCE default to 1 when not given.
    const std::optional<double> start = argc > 2 ? number(ctx, argv[2]) : std::optional<double>(1);
    const std::optional<double> occurrence = argc > 3 ? number(ctx, argv[3]) : std::optional<double>(1);
    if (!value || !search || !start || !occurrence) {
        sqlite3_result_null(ctx);
        return;
    }
    // A start of 0 or an occurrence below 1 finds nothing, so the result is 0 rather than NULL.
    if (*start == 0 || *occurrence < 1) {
        resultNumber(ctx, 0);
        return;
    }
    // Both texts are decoded, so positions are counted in characters and the result is a character
    // position.
    const std::u32string chars = utf8::decode(*value), wanted = utf8::decode(*search);
    const long long size = static_cast<long long>(chars.size());
    long long found = 0;
    // The occurrence is capped at one more than the number of characters, which no text can hold,
    // so a huge occurrence still finds nothing without overflowing.
    long long remaining = whole(*occurrence, 1, size + 1);
    if (*start > 0) {
        // A positive start searches forward from that character. Matches may overlap, since the
        // search moves on by one character, not by the match's length.
        for (long long at = whole(*start, 1, size + 1) - 1; at < size; ++at) {
            if (chars.compare(static_cast<std::size_t>(at), wanted.size(), wanted) == 0 && --remaining == 0) {
                found = at + 1;
                break;
            }
        }
    } else {
        // A negative start searches backward from that many characters before the end. In
        // INSTR('abab', 'b', -1, 2), at starts at 3; the 'b' there counts once, and the 'b' at
        // index 1 is the second, giving 2.
        for (long long at = size + whole(*start, -size - 1, -1); at >= 0; --at) {
            if (chars.compare(static_cast<std::size_t>(at), wanted.size(), wanted) == 0 && --remaining == 0) {
                found = at + 1;
                break;
            }
        }
    }
    // found stays 0 when the occurrence is never reached.
    resultNumber(ctx, static_cast<double>(found));
}

void upper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::optional<std::string> value = text(ctx, argv[0]);
    // A NULL input gives NULL; the case mapping is done by utf8::upper, or utf8::lower for LOWER.
    resultText(ctx, value ? std::optional<std::string>(utf8::upper(*value)) : std::nullopt);
}

void lower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::optional<std::string> value = text(ctx, argv[0]);
    resultText(ctx, value ? std::optional<std::string>(utf8::lower(*value)) : std::nullopt);
}

void length(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::optional<std::string> value = text(ctx, argv[0]);
    // The length is the number of decoded characters, not bytes; a NULL or empty text gives NULL.
    resultNumber(ctx, value ? std::optional<double>(static_cast<double>(utf8::decode(*value).size()))
                            : std::nullopt);
}

void replace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::optional<std::string> value = text(ctx, argv[0]);
    const std::optional<std::string> search = text(ctx, argv[1]);
    // Without a third argument, or with a NULL one, every match is removed.
    const std::string replacement = argc > 2 ? textOrEmpty(ctx, argv[2]) : std::string();
    // A NULL value gives NULL. A NULL or empty search returns the value unchanged, which also
    // keeps the find loop from matching an empty string for ever.
    if (!value || !search) {
        resultText(ctx, value);
        return;
    }
    std::string result;
    std::size_t at = 0;
    // After each match the search resumes past it, so matches never overlap: REPLACE('aaa', 'aa',
    // 'b') is 'ba'.
    for (std::size_t found; (found = value->find(*search, at)) != std::string::npos;
         at = found + search->size())
        result += value->substr(at, found - at) + replacement;
    resultText(ctx, result + value->substr(at));
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    const std::optional<std::string> value = text(ctx, argv[0]);
    const std::optional<double> width = number(ctx, argv[1]);
    const std::optional<std::string> filler = argc > 2 ? text(ctx, argv[2]) : std::optional<std::string>(" ");
    // The filler defaults to one space. An empty filler counts as NULL and gives NULL, so fill
    // below is never empty.
    if (!value || !width || !filler || *width < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    // The width is in characters and capped at 4000.
    const std::size_t size = static_cast<std::size_t>(whole(*width, 1, 4000));
    std::u32string chars = utf8::decode(*value);
    const std::u32string fill = utf8::decode(*filler);
    // A value already at least as wide as the target is cut to the width from its start, for LPAD
    // too: LPAD('hello', 3) is 'hel'.
    if (chars.size() >= size) {
        chars.resize(size);
    } else {
        std::u32string padding;
        // The filler is repeated cyclically, then cut to fit: padding '7' to 5 with 'ab' on the
        // left gives 'abab7'.
        while (padding.size() < size - chars.size())
            padding += fill[padding.size() % fill.size()];
        chars = left ? padding + chars : chars + padding;
    }
    resultText(ctx, utf8::encode(chars));
}

void lpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, true);
}
void rpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    pad(ctx, argc, argv, false);
}

void trimSides(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left, bool right) {
    const std::optional<std::string> value = text(ctx, argv[0]);
    // The set of characters to remove defaults to one space. Any character in the set is stripped,
    // in any order, not the set as a whole string.
    const std::optional<std::string> set = argc > 1 ? text(ctx, argv[1]) : std::optional<std::string>(" ");
    if (!value || !set) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::u32string chars = utf8::decode(*value), remove = utf8::decode(*set);
    std::size_t begin = 0, end = chars.size();
    // Stripping goes inward from each enabled side; begin < end stops both loops when everything
    // is removed, and an empty result becomes NULL.
    while (left && begin < end && remove.find(chars[begin]) != std::u32string::npos)
        ++begin;
    while (right && end > begin && remove.find(chars[end - 1]) != std::u32string::npos)
        --end;
    resultText(ctx, utf8::encode(chars.substr(begin, end - begin)));
}

void trim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    trimSides(ctx, argc, argv, true, true);
}
void ltrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    trimSides(ctx, argc, argv, true, false);
}
void rtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    trimSides(ctx, argc, argv, false, true);
}

// ---- conversions ----

void toNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The group-separator rule applies only when a format is given and the value is text; numbers
    // and NULLs go through number().
    if (argc > 1 && !isNull(argv[0]) && !isNumeric(argv[0])) {
        // With a format model the group separators are only layout.
        const char decimal = session(ctx).decimalSeparator();
        std::string plain;
        for (char c : textOrEmpty(ctx, argv[0]))
            if (c != (decimal == ',' ? '.' : ','))
                plain += c;
        std::optional<double> parsed = formats::parseNumber(plain, decimal);
        if (!parsed)
            throw Error(1722, "invalid number");
        resultNumber(ctx, parsed);
        return;
    }
    resultNumber(ctx, number(ctx, argv[0]));
}

void implicitNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Only text is converted; numbers, NULLs and blobs pass through unchanged, so applying this to
    // a numeric column costs nothing.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT)
        resultNumber(ctx, number(ctx, argv[0]));
    else
        sqlite3_result_value(ctx, argv[0]);
}

double dateFromText(sqlite3_context* ctx, const std::string& value,
                    const std::optional<std::string>& format) {
    // Parsing uses the given format, or else the session's date format, and the session's current
    // instant, passed as formats::parseDate's third argument.
    return formats::parseDate(value, format ? *format : session(ctx).dateFormat(), session(ctx).now());
}

void implicitDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Values not stored as text pass through as they are, on the view that they are day counts
    // already.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    // Every parse failure is reported as ORA-01861, whatever error the parser raised.
    try {
        resultDate(ctx, dateFromText(ctx, *text(ctx, argv[0]), std::nullopt));
    } catch (const Error&) {
        throw Error(1861, "literal does not match format string");
    }
}

void toDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A NULL or empty text gives NULL without looking at the format.
    const std::optional<std::string> value = text(ctx, argv[0]);
    if (!value) {
        sqlite3_result_null(ctx);
        return;
    }
    // A NULL or empty format is passed as absent, so the session's date format is used.
    resultDate(ctx, dateFromText(ctx, *value, argc > 1 ? text(ctx, argv[1]) : std::nullopt));
}

void toCharNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // With one argument the value is turned into text as Oracle does implicitly, using the
    // session's decimal separator.
    if (argc < 2 || (!isNumeric(argv[0]) && !isNull(argv[1]) && isNull(argv[0]))) {
        resultText(ctx, text(ctx, argv[0]));
        return;
    }
    const std::optional<std::string> format = text(ctx, argv[1]);
    const std::optional<double> value = number(ctx, argv[0]);
    if (!value || !format) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, formats::formatNumber(*value, *format, session(ctx).decimalSeparator()));
}

void toCharDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const std::optional<double> value = number(ctx, argv[0]);
    // The value is a day count; without a format the session's date format is used.
    const std::optional<std::string> format = argc > 1 ? text(ctx, argv[1]) : session(ctx).dateFormat();
    if (!value || !format) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, formats::formatDate(*value, *format));
}

// ---- numbers ----

int decimals(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Beyond ±400 places every double is past its last digit or before its first.
    return argc > 1 ? static_cast<int>(whole(number(ctx, argv[1]).value_or(0), -400, 400)) : 0;
}

// TRUNC of a number: a NULL value, or a places argument given as NULL, gives NULL.
void truncNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const std::optional<double> value = number(ctx, argv[0]);
    if (!value || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    // The places are truncated to a whole number, so TRUNC(1.99, 1.7) cuts at one place.
    resultNumber(ctx, formats::truncateDecimals(*value, decimals(ctx, argc, argv)));
}

void roundNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const std::optional<double> value = number(ctx, argv[0]);
    if (!value || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    // Rounding is done by formats::roundHalfAway, with the same rules for places as TRUNC.
    resultNumber(ctx, formats::roundHalfAway(*value, decimals(ctx, argc, argv)));
}

void truncDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const std::optional<double> value = number(ctx, argv[0]);
    // Without a unit, dates are cut to the day.
    const std::optional<std::string> unit = argc > 1 ? text(ctx, argv[1]) : std::optional<std::string>("DD");
    resultDate(ctx,
               value && unit ? std::optional<double>(formats::truncateDate(*value, *unit)) : std::nullopt);
}

void roundDate(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const std::optional<double> value = number(ctx, argv[0]);
    const std::optional<std::string> unit = argc > 1 ? text(ctx, argv[1]) : std::optional<std::string>("DD");
    // A NULL date or unit gives NULL.
    resultDate(ctx, value && unit ? std::optional<double>(formats::roundDate(*value, *unit)) : std::nullopt);
}

// Wraps a one-argument numeric function: NULL in gives NULL out, and text is parsed like any
// numeric argument.
template <double (*Operation)(double)> void unaryNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::optional<double> value = number(ctx, argv[0]);
    resultNumber(ctx, value ? std::optional<double>(Operation(*value)) : std::nullopt);
}

double signOf(double value) {
    // Zero maps to 0, as do NaN inputs, since both comparisons are false.
    return value > 0 ? 1 : value < 0 ? -1 : 0;
}
double absOf(double value) {
    return std::fabs(value);
}
double floorOf(double value) {
    return std::floor(value);
}
double ceilOf(double value) {
    return std::ceil(value);
}

void mod(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::optional<double> a = number(ctx, argv[0]);
    const std::optional<double> b = number(ctx, argv[1]);
    // A zero divisor returns the dividend, as Oracle's MOD does.
    if (!a || !b)
        sqlite3_result_null(ctx);
    else
        resultNumber(ctx, *b == 0 ? *a : *a - *b * std::trunc(*a / *b));
}

void divide(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::optional<double> a = number(ctx, argv[0]);
    const std::optional<double> b = number(ctx, argv[1]);
    if (!a || !b) {
        sqlite3_result_null(ctx);
        return;
    }
    // Division by zero raises ORA-01476.
    if (*b == 0)
        throw Error(1476, "divisor is equal to zero");
    // The result is always a double, even when it is whole.
    sqlite3_result_double(ctx, *a / *b);
}

// ---- dates ----

void addMonths(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::optional<double> date = number(ctx, argv[0]);
    const std::optional<double> months = number(ctx, argv[1]);
    if (!date || !months) {
        sqlite3_result_null(ctx);
        return;
    }
    formats::DateParts p = formats::fromDayCount(*date);
    // A date on its month's last day stays on the last day.
    const bool lastDay = p.day == formats::daysInMonth(p.year, p.month);
    // Months are counted from year 0 as year * 12 + (month - 1). The shift is clamped to ±120000
    // so the int cannot overflow; any larger shift fails the range check anyway.
    const int total = p.year * 12 + (p.month - 1) + static_cast<int>(whole(*months, -120000, 120000));
    // total < 12 means a year below 1, and 120000 or more a year past 9999; both raise ORA-01841.
    if (total < 12 || total >= 10000 * 12)
        throw Error(1841, "(full) year must be between -4713 and +9999, and not be 0");
    p.year = total / 12;
    p.month = total % 12 + 1;
    // 31 Jan 2024 plus one month is a last day, so it becomes 29 Feb 2024. 30 Jan 2024 is not, so
    // it becomes min(30, 29) = 29 Feb. 28 Feb 2023 is a last day, so plus one month it becomes 31
    // Mar.
    p.day = lastDay ? formats::daysInMonth(p.year, p.month)
                    : std::min(p.day, formats::daysInMonth(p.year, p.month));
    resultDate(ctx, formats::toDayCount(p));
}

void lastDay(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::optional<double> date = number(ctx, argv[0]);
    if (!date) {
        sqlite3_result_null(ctx);
        return;
    }
    formats::DateParts p = formats::fromDayCount(*date);
    // Only the day changes; the time of day is whatever formats::toDayCount yields for these
    // parts.
    p.day = formats::daysInMonth(p.year, p.month);
    resultDate(ctx, formats::toDayCount(p));
}

void user(sqlite3_context* ctx, int, sqlite3_value**) {
    // USER is the session's user.
    resultText(ctx, session(ctx).user());
}

// ---- registration ----

using Function = void (*)(sqlite3_context*, int, sqlite3_value**);

// Runs a function body; an Oracle error becomes the SQLite error that the server reports.
template <Function Body> void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // An exception must not cross SQLite's C code, so every error is caught here and reported
    // through the context.
    try {
        Body(ctx, argc, argv);
    } catch (const Error& error) {
        // -1 makes SQLite read the message up to its terminating NUL; the message already carries
        // the "ORA-nnnnn: text" form.
        sqlite3_result_error(ctx, error.what(), -1);
    } catch (const std::exception& error) {
        sqlite3_result_error(ctx, error.what(), -1);
    }
}

// Every function is registered deterministic, so that SQLite may evaluate USER and the conversions of
// bound parameters once per run of a statement rather than per row.
struct Registration {
    // The SQL name the translator calls; the same name may appear more than once with different
    // argument counts, as ora_substr does.
    const char* name;
    int arguments; // -1: any number
    Function function;
};

// Each function body is wrapped in guarded, so any Oracle error it raises reaches SQLite as an
// error result.
const Registration registrations[] = {
    {"ora_nvl", 2, guarded<nvl>},
    {"ora_nvl2", 3, guarded<nvl2>},
    {"ora_decode", -1, guarded<decode>},
    {"ora_greatest", -1, guarded<greatest>},
    {"ora_least", -1, guarded<least>},
    {"ora_concat", -1, guarded<concat>},
    {"ora_translate", 3, guarded<translate>},
    {"ora_chr", 1, guarded<chr>},
    {"ora_substr", 2, guarded<substr>},
    {"ora_substr", 3, guarded<substr>},
    {"ora_instr", -1, guarded<instr>},
    {"ora_upper", 1, guarded<upper>},
    {"ora_lower", 1, guarded<lower>},
    {"ora_length", 1, guarded<length>},
    {"ora_replace", -1, guarded<replace>},
    {"ora_lpad", -1, guarded<lpad>},
    {"ora_rpad", -1, guarded<rpad>},
    {"ora_trim", 1, guarded<trim>},
    {"ora_ltrim", -1, guarded<ltrim>},
    {"ora_rtrim", -1, guarded<rtrim>},
    {"ora_to_number", -1, guarded<toNumber>},
    {"ora_to_date", -1, guarded<toDate>},
    {"ora_to_char_number", -1, guarded<toCharNumber>},
    {"ora_to_char_date", -1, guarded<toCharDate>},
    {"ora_implicit_number", 1, guarded<implicitNumber>},
    {"ora_implicit_date", 1, guarded<implicitDate>},
    {"ora_trunc_number", -1, guarded<truncNumber>},
    {"ora_round_number", -1, guarded<roundNumber>},
    {"ora_trunc_date", -1, guarded<truncDate>},
    {"ora_round_date", -1, guarded<roundDate>},
    {"ora_abs", 1, guarded<unaryNumber<absOf>>},
    {"ora_sign", 1, guarded<unaryNumber<signOf>>},
    {"ora_floor", 1, guarded<unaryNumber<floorOf>>},
    {"ora_ceil", 1, guarded<unaryNumber<ceilOf>>},
    {"ora_mod", 2, guarded<mod>},
    {"ora_div", 2, guarded<divide>},
    {"ora_add_months", 2, guarded<addMonths>},
    {"ora_last_day", 1, guarded<lastDay>},
    {"ora_user", 0, guarded<user>},
};

} // namespace

// The context is stored as each function's user data, so it must outlive the connection's use of
// these functions.
void registerBuiltins(sqlite3* db, const SessionContext& context) {
    for (const Registration& r : registrations) {
        const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
        // The const_cast only serves SQLite's void* user-data parameter; the functions read the
        // context through a const reference.
        const int rc =
            sqlite3_create_function_v2(db, r.name, r.arguments, flags, const_cast<SessionContext*>(&context),
                                       r.function, nullptr, nullptr, nullptr);
        // A failed registration is reported as a lost connection, ORA-03114, with SQLite's
        // message.
        if (rc != SQLITE_OK)
            throw Error(3114, std::string("not connected to ORACLE: ") + sqlite3_errmsg(db));
    }
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON", nullptr, nullptr, nullptr);
}

} // namespace oracle::sql
