/*
 * Turns statement text into a flat token list in one forward pass. run alternates
 * skipBlanksAndComments, which moves m_pos past blanks and both comment styles, with next, which
 * looks at the first character and hands off to the word, number, quoted, parameter, outer-join or
 * symbol reader. Each reader advances m_pos and returns a token with its 1-based start, and run
 * then records the token's end from m_pos. Every list closes with one End token, and lexical
 * errors throw Error with a server-style code.
 */
#include "platform/oracle/sql/lexer.h"

#include "platform/oracle/error.h"

#include <cctype>

namespace oracle::sql {

namespace {

// Bytes 0x80 and above count as letters, so every byte of a UTF-8 encoded character stays inside
// one word; a digit cannot start a word, so 1A lexes as the number 1 followed by the word A.
bool isWordStart(unsigned char c) {
    return std::isalpha(c) || c >= 0x80;
}

bool isWordPart(unsigned char c) {
    // Besides letters and digits, _ $ and # continue a word, so SYS$X or A#1 is a single token.
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

// Folds one byte at a time so that unquoted words compare without regard to case; quoted names
// never pass through here and keep their case.
std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// Used for parameter names, so :Abc and :ABC name the same bind.
std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

class Lexer {
public:
    explicit Lexer(std::string_view sql) : m_sql(sql) {}

    std::vector<Token> run() {
        std::vector<Token> tokens;
        while (skipBlanksAndComments()) {
            tokens.push_back(next());
            tokens.back().end = m_pos;
        }
        // The End token's position is one past the last character, so an error at the end of input
        // points just after the text; an empty or comment-only statement yields only this token.
        tokens.push_back({TokenKind::End, "", m_sql.size() + 1, m_sql.size()});
        return tokens;
    }

private:
    char peek(std::size_t ahead = 0) const {
        return m_pos + ahead < m_sql.size() ? m_sql[m_pos + ahead] : '\0';
    }

    bool skipBlanksAndComments() {
        for (;;) {
            while (m_pos < m_sql.size() && std::isspace(static_cast<unsigned char>(m_sql[m_pos])))
                ++m_pos;
            if (peek() == '-' && peek(1) == '-') {
                while (m_pos < m_sql.size() && m_sql[m_pos] != '\n')
                    ++m_pos;
            } else if (peek() == '/' && peek(1) == '*') {
                std::size_t end = m_sql.find("*/", m_pos + 2);
                m_pos = end == std::string_view::npos ? m_sql.size() : end + 2;
            } else {
                return m_pos < m_sql.size();
            }
        }
    }

    Token next() {
        const std::size_t start = m_pos;
        const unsigned char c = static_cast<unsigned char>(peek());
        if (isWordStart(c)) {
            while (m_pos < m_sql.size() && isWordPart(static_cast<unsigned char>(m_sql[m_pos])))
                ++m_pos;
            return {TokenKind::Word, upper(m_sql.substr(start, m_pos - start)), start + 1};
        }
        // A leading point makes a number only when a digit follows, so .5 is a number while the
        // dot in T.X stays a symbol.
        if (std::isdigit(c) || (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1)))))
            return number(start);
        if (c == '\'')
            return quoted('\'', TokenKind::Text, 1756, "quoted string not properly terminated");
        if (c == '"') {
            Token token = quoted('"', TokenKind::QuotedName, 1740, "missing double quote in identifier");
            if (token.text.empty())
                throw Error(1741, "illegal zero-length identifier");
            return token;
        }
        if (c == ':')
            return parameter(start);
        // The (+) mark is tried before the plain symbols, or ( would always come out alone; an
        // incomplete mark such as (+1 falls through to an ordinary ( symbol.
        if (c == '(' && consumeOuterJoinMark())
            return {TokenKind::OuterJoinMark, "(+)", start + 1};
        // Two-character operators are tried before single characters so that <= is not split into
        // < and =.
        static constexpr std::string_view twoCharSymbols[] = {"||", "<>", "!=", "^=", "<=", ">="};
        for (std::string_view symbol : twoCharSymbols) {
            if (m_sql.substr(m_pos, 2) == symbol) {
                m_pos += 2;
                return {TokenKind::Symbol, std::string(symbol), start + 1};
            }
        }
        if (std::string_view("(),.;+-*/=<>").find(static_cast<char>(c)) != std::string_view::npos) {
            ++m_pos;
            return {TokenKind::Symbol, std::string(1, static_cast<char>(c)), start + 1};
        }
        throw Error(911, "invalid character '" + std::string(1, static_cast<char>(c)) + "' at position " +
                             std::to_string(start + 1));
    }

    Token number(std::size_t start) {
        auto digits = [this] {
            while (std::isdigit(static_cast<unsigned char>(peek())))
                ++m_pos;
        };
        digits();
        // A second dot right after the digits is not taken as a decimal point, so 1..5 becomes the
        // number 1, a dot symbol and the number .5.
        if (peek() == '.' && peek(1) != '.') {
            ++m_pos;
            digits();
        }
        // The exponent is taken only when a digit follows the E, after an optional sign; in 1E+
        // the E is left to start a word.
        if ((peek() == 'e' || peek() == 'E') &&
            (std::isdigit(static_cast<unsigned char>(peek(1))) ||
             ((peek(1) == '+' || peek(1) == '-') && std::isdigit(static_cast<unsigned char>(peek(2)))))) {
            m_pos += 2;
            digits();
        }
        return {TokenKind::Number, std::string(m_sql.substr(start, m_pos - start)), start + 1};
    }

    // m_pos sits on the opening quote. A doubled quote inside stands for one quote character, so
    // 'it''s' gives it's; reaching the end without a closing quote throws the error passed in.
    Token quoted(char quote, TokenKind kind, int code, const char* message) {
        const std::size_t start = m_pos++;
        std::string text;
        for (;;) {
            if (m_pos >= m_sql.size())
                throw Error(code, message);
            const char c = m_sql[m_pos++];
            if (c != quote) {
                text += c;
            } else if (peek() == quote) {
                text += quote;
                ++m_pos;
            } else {
                return {kind, text, start + 1};
            }
        }
    }

    // Accepts :1 and :name forms; a colon followed by anything else, including the end of the
    // text, is rejected. The stored name leaves out the colon.
    Token parameter(std::size_t start) {
        ++m_pos;
        const std::size_t nameStart = m_pos;
        if (std::isdigit(static_cast<unsigned char>(peek()))) {
            while (std::isdigit(static_cast<unsigned char>(peek())))
                ++m_pos;
        } else if (isWordStart(static_cast<unsigned char>(peek()))) {
            while (m_pos < m_sql.size() && isWordPart(static_cast<unsigned char>(m_sql[m_pos])))
                ++m_pos;
        } else {
            throw Error(911, "invalid character ':' at position " + std::to_string(start + 1));
        }
        return {TokenKind::Parameter, lower(m_sql.substr(nameStart, m_pos - nameStart)), start + 1};
    }

    // Looks past the ( without moving m_pos, allowing blanks around the plus, so ( + ) also
    // counts; m_pos moves past the ) only on success.
    bool consumeOuterJoinMark() {
        std::size_t i = m_pos + 1;
        auto skip = [&] {
            while (i < m_sql.size() && std::isspace(static_cast<unsigned char>(m_sql[i])))
                ++i;
        };
        skip();
        if (i >= m_sql.size() || m_sql[i] != '+')
            return false;
        ++i;
        skip();
        if (i >= m_sql.size() || m_sql[i] != ')')
            return false;
        m_pos = i + 1;
        return true;
    }

    std::string_view m_sql;
    std::size_t m_pos = 0;
};

} // namespace

std::vector<Token> tokenize(std::string_view sql) {
    return Lexer(sql).run();
}

// Word, Number, Symbol and OuterJoinMark all take the default branch and appear in double quotes;
// End carries no position.
std::string describe(const Token& token) {
    switch (token.kind) {
    case TokenKind::End:
        return "end of statement";
    case TokenKind::Text:
        return "'" + token.text + "' at position " + std::to_string(token.position);
    case TokenKind::QuotedName:
        return "\"" + token.text + "\" at position " + std::to_string(token.position);
    case TokenKind::Parameter:
        return ":" + token.text + " at position " + std::to_string(token.position);
    default:
        return "\"" + token.text + "\" at position " + std::to_string(token.position);
    }
}

} // namespace oracle::sql
