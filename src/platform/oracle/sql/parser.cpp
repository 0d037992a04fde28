/*
 * Builds an ast::Statement from one SQL text by recursive descent over the tokens that tokenize
 * returns, all read up front into a vector. The Parser keeps one cursor into that vector;
 * statement() picks SELECT, DML, anonymous block or SET ROLE from the first token, and the
 * expression methods descend from OR to primary, one method per precedence level. Two limits are
 * shared across the whole parse: m_depth counts nested recursive calls through DepthGuard, and
 * measured gives each node a height, which is carried up into m_selectHeight and then into the
 * select's height. parseStatement wraps the parse so that errors for statements beginning with SET
 * carry no text from the statement.
 */
#include "platform/oracle/sql/parser.h"

#include "platform/oracle/error.h"
#include "platform/oracle/sql/lexer.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace oracle::sql {

using namespace ast;

// Joins the parts with dots, so parts {"HR", "EMP"} give "HR.EMP"; a name with no parts gives an
// empty string.
std::string Name::dotted() const {
    std::string result;
    for (const std::string& part : parts)
        result += (result.empty() ? "" : ".") + part;
    return result;
}

namespace {

// Words that end a clause and so cannot be taken as an alias.
const std::set<std::string, std::less<>> reservedWords = {
    "ALL",      "AND",   "AS",        "ASC",    "BETWEEN", "BY",    "CASE",  "CONNECT", "CROSS",  "DESC",
    "DISTINCT", "ELSE",  "END",       "ESCAPE", "EXISTS",  "FOR",   "FROM",  "FULL",    "GROUP",  "HAVING",
    "IN",       "INNER", "INTERSECT", "INTO",   "IS",      "JOIN",  "LEFT",  "LIKE",    "MINUS",  "NOT",
    "NULL",     "NULLS", "ON",        "OR",     "ORDER",   "OUTER", "PRIOR", "RIGHT",   "SELECT", "SET",
    "START",    "THEN",  "UNION",     "USING",  "VALUES",  "WHEN",  "WHERE", "WITH",
};

// Nesting and expression trees are bounded so that hostile text cannot exhaust the stack of
// the parser, the generator or the tree's destructors.
constexpr int maxDepth = 200;
// Depth counts recursive calls that are open at once, while height counts levels of built
// expression nodes. A long flat chain such as a OR b OR c is parsed in a loop without recursing,
// so only the height limit stops it.
constexpr int maxHeight = 500;

// Single-use: each instance parses one statement, with a cursor that only moves forward.
class Parser {
public:
    // m_sql is kept as a view and sliced later by selectItem and setRole, so the caller's text
    // must outlive the parser.
    Parser(std::string_view sql) : m_sql(sql), m_tokens(tokenize(sql)) {}

    Statement statement() {
        Statement result;
        const Token& first = peek();
        // A statement that opens with parentheses counts as a select only when a run of "(" ends
        // at SELECT.
        if (isWord("SELECT") || (isSymbol("(") && selectAhead())) {
            result.select = selectStatement();
        } else if (isWord("INSERT") || isWord("UPDATE") || isWord("DELETE")) {
            result.dml = dml();
        } else if (isWord("BEGIN")) {
            result.block = block();
        } else if (isWord("SET")) {
            result.setRole = setRole();
        } else if (first.kind == TokenKind::End) {
            throw Error(900, "invalid SQL statement (the statement is empty)");
        } else {
            throw Error(900, "invalid SQL statement (found " + describe(first) + ")");
        }
        // A block has already consumed its own trailing semicolon, so one more would be left over
        // and fail the check below with 933.
        if (!result.block && isSymbol(";"))
            advance();
        // Any token left after a complete statement is reported as 933, naming that token.
        if (peek().kind != TokenKind::End)
            throw Error(933, "SQL command not properly ended (found " + describe(peek()) + ")");
        return result;
    }

private:
    // ---- token helpers ----
    const Token& peek(std::size_t ahead = 0) const {
        // Past the end of the vector, the last token is returned, so callers may look ahead any
        // distance without a bounds check.
        const std::size_t i = m_index + ahead;
        return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
    }
    // Returns the current token and moves the cursor unless it is already on the last token. Once
    // at the end, repeated calls keep returning that same last token.
    const Token& advance() {
        const Token& token = peek();
        if (m_index + 1 < m_tokens.size())
            ++m_index;
        return token;
    }
    // ahead looks that many tokens past the cursor without consuming anything.
    bool isWord(std::string_view word, std::size_t ahead = 0) const {
        return peek(ahead).kind == TokenKind::Word && peek(ahead).text == word;
    }
    bool isSymbol(std::string_view symbol, std::size_t ahead = 0) const {
        return peek(ahead).kind == TokenKind::Symbol && peek(ahead).text == symbol;
    }
    bool acceptWord(std::string_view word) {
        if (!isWord(word))
            return false;
        advance();
        return true;
    }
    bool acceptSymbol(std::string_view symbol) {
        if (!isSymbol(symbol))
            return false;
        advance();
        return true;
    }
    // Consumes the word or throws 905, naming the token found in its place.
    void expectWord(std::string_view word) {
        if (!acceptWord(word))
            throw Error(905, "missing keyword " + std::string(word) + " (found " + describe(peek()) + ")");
    }
    void expectClose() {
        if (!acceptSymbol(")"))
            throw Error(907, "missing right parenthesis (found " + describe(peek()) + ")");
    }
    [[noreturn]] void missingExpression() const {
        throw Error(936, "missing expression (found " + describe(peek()) + ")");
    }
    // Looks ahead without consuming: "((SELECT" gives true and "(1" gives false.
    bool selectAhead() const {
        std::size_t i = 0;
        while (isSymbol("(", i))
            ++i;
        return isWord("SELECT", i);
    }

    // While a guard is alive it counts one level in the shared m_depth. The 201st open level
    // throws 900.
    struct DepthGuard {
        explicit DepthGuard(int& depth) : m_depth(depth) {
            if (++m_depth > maxDepth)
                throw Error(900, "invalid SQL statement (nested too deeply)");
        }
        ~DepthGuard() { --m_depth; }
        int& m_depth;
    };

    // A name part: an unquoted word (not reserved) or a quoted name.
    bool atNamePart() const {
        // A quoted name is accepted even when its text is a reserved word; only unquoted words are
        // checked against the list.
        const Token& token = peek();
        return token.kind == TokenKind::QuotedName ||
               (token.kind == TokenKind::Word && !reservedWords.contains(token.text));
    }

    // Only the first part is checked against the reserved words. A part after a dot may be any
    // word or quoted name. A dot with no name after it is left unconsumed.
    Name dottedName() {
        Name name;
        name.position = peek().position;
        if (!atNamePart())
            throw Error(903, "invalid table name (found " + describe(peek()) + ")");
        name.parts.push_back(advance().text);
        while (isSymbol(".") && (peek(1).kind == TokenKind::Word || peek(1).kind == TokenKind::QuotedName)) {
            advance();
            name.parts.push_back(advance().text);
        }
        return name;
    }

    // An optional alias: [AS] word or quoted name.
    std::string alias(bool* quoted = nullptr) {
        // AS followed by something that is not a name throws 923. With no AS and no name, the
        // result is an empty string.
        const bool hadAs = acceptWord("AS");
        if (atNamePart()) {
            if (quoted)
                *quoted = peek().kind == TokenKind::QuotedName;
            return advance().text;
        }
        if (hadAs)
            throw Error(923, "FROM keyword not found where expected (found " + describe(peek()) + ")");
        return {};
    }

    // ---- SELECT ----
    std::unique_ptr<SelectStatement> selectStatement() {
        // The enclosing select's running height is saved and reset, so this select records only
        // its own expressions. For example, outer 3 and nested 7 give the nested select height 7
        // and raise the outer running height to 7.
        DepthGuard guard(m_depth);
        const int enclosingHeight = m_selectHeight;
        m_selectHeight = 0;
        auto statement = std::make_unique<SelectStatement>();
        // Each set operator is followed by one term, so operators always has one entry fewer than
        // terms.
        statement->terms.push_back(selectTerm());
        for (;;) {
            if (acceptWord("UNION"))
                statement->operators.push_back(acceptWord("ALL") ? "UNION ALL" : "UNION");
            else if (acceptWord("MINUS"))
                statement->operators.push_back("MINUS");
            else if (acceptWord("INTERSECT"))
                statement->operators.push_back("INTERSECT");
            else
                break;
            statement->terms.push_back(selectTerm());
        }
        // ORDER BY is parsed after all set operators, so it belongs to the compound statement as a
        // whole, not to its last term.
        if (acceptWord("ORDER")) {
            expectWord("BY");
            do {
                OrderItem item;
                item.expr = expression();
                if (acceptWord("DESC"))
                    item.descending = true;
                else
                    acceptWord("ASC");
                if (acceptWord("NULLS")) {
                    // NULLS FIRST stores 1 and NULLS LAST stores 2. Without NULLS, the field keeps
                    // its default from OrderItem.
                    if (acceptWord("FIRST"))
                        item.nulls = 1;
                    else if (acceptWord("LAST"))
                        item.nulls = 2;
                    else
                        throw Error(905, "missing keyword FIRST or LAST (found " + describe(peek()) + ")");
                }
                statement->orderBy.push_back(std::move(item));
            } while (acceptSymbol(","));
        }
        statement->height = m_selectHeight;
        m_selectHeight = std::max(enclosingHeight, m_selectHeight);
        return statement;
    }

    SelectTerm selectTerm() {
        SelectTerm term;
        // A parenthesized term is a whole nested select statement, which may itself contain set
        // operators and ORDER BY.
        if (acceptSymbol("(")) {
            term.nested = selectStatement();
            expectClose();
            return term;
        }
        if (!isWord("SELECT"))
            throw Error(928, "missing SELECT keyword (found " + describe(peek()) + ")");
        term.block = queryBlock();
        return term;
    }

    std::unique_ptr<QueryBlock> queryBlock() {
        expectWord("SELECT");
        auto block = std::make_unique<QueryBlock>();
        if (acceptWord("DISTINCT") || acceptWord("UNIQUE"))
            block->distinct = true;
        else
            acceptWord("ALL");
        do
            block->items.push_back(selectItem());
        while (acceptSymbol(","));
        // FROM is required in every query block.
        if (!acceptWord("FROM"))
            throw Error(923, "FROM keyword not found where expected (found " + describe(peek()) + ")");
        // The first FROM item is marked Comma, as are the items after each ",".
        block->from.push_back(fromItem(JoinKind::Comma));
        for (;;) {
            if (acceptSymbol(",")) {
                block->from.push_back(fromItem(JoinKind::Comma));
            } else if (isWord("JOIN") || isWord("INNER") || isWord("LEFT")) {
                JoinKind kind = JoinKind::Inner;
                if (acceptWord("LEFT")) {
                    kind = JoinKind::Left;
                    acceptWord("OUTER");
                } else {
                    acceptWord("INNER");
                }
                expectWord("JOIN");
                FromItem item = fromItem(kind);
                expectWord("ON");
                item.on = expression();
                block->from.push_back(std::move(item));
            } else {
                break;
            }
        }
        if (acceptWord("WHERE"))
            block->where = expression();
        if (acceptWord("GROUP")) {
            expectWord("BY");
            do
                block->groupBy.push_back(expression());
            while (acceptSymbol(","));
        }
        if (acceptWord("HAVING"))
            block->having = expression();
        return block;
    }

    SelectItem selectItem() {
        SelectItem item;
        // Positions are one-based, so one is subtracted to get an offset into m_sql.
        const std::size_t start = peek().position - 1;
        if (isSymbol("*")) {
            item.expr = std::make_unique<Expr>();
            item.expr->kind = ExprKind::Star;
            // A bare "*" gets no source text and no alias.
            item.expr->position = advance().position;
            return item;
        }
        item.expr = expression();
        // The source text runs from the item's first character to the end of the last token the
        // expression consumed, before any alias. For "a + b total" it is "a + b".
        item.sourceText = std::string(m_sql.substr(start, m_tokens[m_index - 1].end - start));
        item.alias = alias(&item.aliasQuoted);
        return item;
    }

    FromItem fromItem(JoinKind join) {
        FromItem item;
        item.join = join;
        if (acceptSymbol("(")) {
            item.subquery = selectStatement();
            expectClose();
        } else {
            item.table = dottedName();
        }
        // An AS before a table alias is rejected with 933, unlike in select items.
        if (isWord("AS"))
            throw Error(933, "SQL command not properly ended (found " + describe(peek()) + ")");
        item.alias = alias();
        return item;
    }

    // ---- expressions, loosest binding first ----
    ExprPtr expression() {
        // Each entry counts one level, so parenthesized or nested expressions are limited by
        // maxDepth.
        DepthGuard guard(m_depth);
        return orExpression();
    }

    // Sets the height of a node built over measured children.
    ExprPtr measured(ExprPtr expr) {
        for (const ExprPtr& arg : expr->args)
            expr->height = std::max(expr->height, arg->height + 1);
        if (expr->select)
            expr->height = std::max(expr->height, expr->select->height + 1);
        if (expr->height > maxHeight)
            throw Error(900, "invalid SQL statement (expression too complex at position " +
                                 std::to_string(expr->position) + ")");
        m_selectHeight = std::max(m_selectHeight, expr->height);
        return expr;
    }

    ExprPtr binary(std::string op, ExprPtr left, ExprPtr right, std::size_t position) {
        auto expr = std::make_unique<Expr>();
        expr->kind = ExprKind::Binary;
        expr->text = std::move(op);
        expr->position = position;
        expr->args.push_back(std::move(left));
        expr->args.push_back(std::move(right));
        return measured(std::move(expr));
    }

    // The loop builds a left-deep tree, so a OR b OR c becomes (a OR b) OR c.
    ExprPtr orExpression() {
        ExprPtr left = andExpression();
        while (isWord("OR")) {
            const std::size_t position = advance().position;
            left = binary("OR", std::move(left), andExpression(), position);
        }
        return left;
    }

    ExprPtr andExpression() {
        ExprPtr left = notExpression();
        while (isWord("AND")) {
            const std::size_t position = advance().position;
            left = binary("AND", std::move(left), notExpression(), position);
        }
        return left;
    }

    // Each NOT recurses under its own guard, so a long run of NOTs is stopped by the depth limit.
    ExprPtr notExpression() {
        if (isWord("NOT")) {
            DepthGuard guard(m_depth);
            auto expr = std::make_unique<Expr>();
            expr->kind = ExprKind::Unary;
            expr->text = "NOT";
            expr->position = advance().position;
            expr->args.push_back(notExpression());
            return measured(std::move(expr));
        }
        return comparison();
    }

    // Only one comparison operator is taken. In a = b = c, the second "=" is left over and ends
    // the parse with an error later.
    ExprPtr comparison() {
        if (isWord("EXISTS")) {
            auto expr = std::make_unique<Expr>();
            expr->kind = ExprKind::Exists;
            expr->position = advance().position;
            if (!acceptSymbol("("))
                missingExpression();
            expr->select = selectStatement();
            expectClose();
            return measured(std::move(expr));
        }
        ExprPtr left = additive();
        static const std::set<std::string, std::less<>> comparisons = {
            "=", "<>", "!=", "^=", "<", ">", "<=", ">="};
        if (peek().kind == TokenKind::Symbol && comparisons.contains(peek().text)) {
            const Token& op = advance();
            // != and ^= are stored as <>, so later stages see one spelling for inequality.
            std::string text = op.text == "!=" || op.text == "^=" ? "<>" : op.text;
            return binary(text, std::move(left), additive(), op.position);
        }
        // The position of IS, NOT, LIKE, BETWEEN or IN is recorded before the keyword is consumed.
        const std::size_t position = peek().position;
        if (acceptWord("IS")) {
            auto expr = std::make_unique<Expr>();
            expr->kind = ExprKind::IsNull;
            expr->position = position;
            expr->negated = acceptWord("NOT");
            expectWord("NULL");
            expr->args.push_back(std::move(left));
            return measured(std::move(expr));
        }
        // NOT here is consumed only when IN, LIKE or BETWEEN follows it, so negated implies that
        // one of the three branches below runs.
        const bool negated = isWord("NOT") && (isWord("IN", 1) || isWord("LIKE", 1) || isWord("BETWEEN", 1));
        if (negated)
            advance();
        // This node is discarded and left is returned unchanged when no LIKE, BETWEEN or IN
        // follows.
        auto expr = std::make_unique<Expr>();
        expr->negated = negated;
        expr->position = position;
        if (acceptWord("LIKE")) {
            expr->kind = ExprKind::Like;
            expr->args.push_back(std::move(left));
            expr->args.push_back(additive());
            // An ESCAPE operand becomes a third argument, after the value and the pattern.
            if (acceptWord("ESCAPE"))
                expr->args.push_back(additive());
            return measured(std::move(expr));
        }
        if (acceptWord("BETWEEN")) {
            expr->kind = ExprKind::Between;
            expr->args.push_back(std::move(left));
            expr->args.push_back(additive());
            // The AND of BETWEEN is consumed here. additive stops before AND, so it is not read as
            // a logical AND.
            expectWord("AND");
            expr->args.push_back(additive());
            return measured(std::move(expr));
        }
        if (acceptWord("IN")) {
            expr->args.push_back(std::move(left));
            if (!acceptSymbol("("))
                missingExpression();
            // The left operand stays at args[0]. A list's values follow it in order, while a
            // subquery goes into select instead.
            if (isWord("SELECT")) {
                expr->kind = ExprKind::InSelect;
                expr->select = selectStatement();
            } else {
                expr->kind = ExprKind::InList;
                do
                    expr->args.push_back(expression());
                while (acceptSymbol(","));
            }
            expectClose();
            return measured(std::move(expr));
        }
        return left;
    }

    // Oracle gives +, - and || one precedence, evaluated left to right.
    ExprPtr additive() {
        ExprPtr left = multiplicative();
        while (isSymbol("+") || isSymbol("-") || isSymbol("||")) {
            const Token& op = advance();
            left = binary(op.text, std::move(left), multiplicative(), op.position);
        }
        return left;
    }

    ExprPtr multiplicative() {
        ExprPtr left = unary();
        while (isSymbol("*") || isSymbol("/")) {
            const Token& op = advance();
            left = binary(op.text, std::move(left), unary(), op.position);
        }
        return left;
    }

    // Each sign recurses under its own guard, so "- - - 1" nests one Unary node per sign.
    ExprPtr unary() {
        if (isSymbol("-") || isSymbol("+")) {
            DepthGuard guard(m_depth);
            auto expr = std::make_unique<Expr>();
            expr->kind = ExprKind::Unary;
            expr->position = peek().position;
            expr->text = advance().text;
            expr->args.push_back(unary());
            return measured(std::move(expr));
        }
        return primary();
    }

    ExprPtr primary() {
        auto expr = std::make_unique<Expr>();
        const Token& token = peek();
        expr->position = token.position;
        switch (token.kind) {
        case TokenKind::Number:
            expr->kind = ExprKind::Number;
            expr->text = advance().text;
            return expr;
        case TokenKind::Text:
            // An empty text literal becomes a Null node, while its empty text is still kept.
            expr->kind = token.text.empty() ? ExprKind::Null : ExprKind::Text;
            expr->text = advance().text;
            return expr;
        case TokenKind::Parameter:
            expr->kind = ExprKind::Parameter;
            expr->text = advance().text;
            return expr;
        case TokenKind::Symbol:
            // A parenthesized expression returns the inner node itself, so parentheses add no node
            // or height. Only a subquery gets its own node.
            if (acceptSymbol("(")) {
                if (isWord("SELECT")) {
                    expr->kind = ExprKind::Subquery;
                    expr->select = selectStatement();
                    expectClose();
                    return measured(std::move(expr));
                }
                ExprPtr inner = expression();
                expectClose();
                return inner;
            }
            // missingExpression never returns, so control does not fall into the Word case.
            missingExpression();
        case TokenKind::Word:
            if (acceptWord("NULL")) {
                expr->kind = ExprKind::Null;
                return expr;
            }
            if (isWord("CASE"))
                return caseExpression();
            // NULL and CASE are handled above; any other reserved word cannot begin an expression.
            if (reservedWords.contains(token.text))
                missingExpression();
            return nameOrCall();
        case TokenKind::QuotedName:
            return nameOrCall();
        default:
            missingExpression();
        }
    }

    // args holds, in order, the operand (if hasOperand), then a WHEN and THEN pair per branch,
    // then the ELSE value (if hasElse). CASE x WHEN 1 THEN 'a' ELSE 'b' END gives x, 1, 'a', 'b'
    // with both flags set.
    ExprPtr caseExpression() {
        auto expr = std::make_unique<Expr>();
        expr->kind = ExprKind::Case;
        expr->position = advance().position;
        if (!isWord("WHEN")) {
            expr->hasOperand = true;
            expr->args.push_back(expression());
        }
        if (!isWord("WHEN"))
            throw Error(905, "missing keyword WHEN (found " + describe(peek()) + ")");
        while (acceptWord("WHEN")) {
            expr->args.push_back(expression());
            expectWord("THEN");
            expr->args.push_back(expression());
        }
        if (acceptWord("ELSE")) {
            expr->hasElse = true;
            expr->args.push_back(expression());
        }
        expectWord("END");
        return measured(std::move(expr));
    }

    // The first part is taken whatever word it is, since primary has already filtered reserved
    // words. Parts after a dot may be any word or quoted name.
    ExprPtr nameOrCall() {
        auto expr = std::make_unique<Expr>();
        expr->position = peek().position;
        expr->name.position = peek().position;
        expr->name.parts.push_back(advance().text);
        while (isSymbol(".")) {
            advance();
            // t.* ends the name at once and becomes a Star node whose name holds the parts before
            // the star.
            if (isSymbol("*")) {
                advance();
                expr->kind = ExprKind::Star;
                return expr;
            }
            if (peek().kind != TokenKind::Word && peek().kind != TokenKind::QuotedName)
                throw Error(904, "invalid identifier after \"" + expr->name.dotted() + ".\" (found " +
                                     describe(peek()) + ")");
            expr->name.parts.push_back(advance().text);
        }
        if (acceptSymbol("(")) {
            expr->kind = ExprKind::Function;
            // An empty argument list returns without measured, so the call keeps a leaf's height.
            if (acceptSymbol(")"))
                return expr;
            // Only exactly "(*)" sets star, as in COUNT(*).
            if (isSymbol("*") && isSymbol(")", 1)) {
                advance();
                advance();
                expr->star = true;
                return expr;
            }
            // DISTINCT or ALL is accepted at the front of any function's arguments.
            if (acceptWord("DISTINCT"))
                expr->distinct = true;
            else
                acceptWord("ALL");
            do
                expr->args.push_back(expression());
            while (acceptSymbol(","));
            expectClose();
            return measured(std::move(expr));
        }
        expr->kind = ExprKind::Column;
        // The (+) mark is read only after a plain column, not after a call.
        if (peek().kind == TokenKind::OuterJoinMark) {
            advance();
            expr->outerJoin = true;
        }
        return expr;
    }

    // ---- DML ----
    std::unique_ptr<Dml> dml() {
        // Exactly one of insert, update or del is set, chosen by the first word.
        auto result = std::make_unique<Dml>();
        if (acceptWord("INSERT")) {
            expectWord("INTO");
            auto insert = std::make_unique<Insert>();
            insert->table = dottedName();
            if (acceptSymbol("(")) {
                do
                    insert->columns.push_back(dottedName());
                while (acceptSymbol(","));
                expectClose();
            }
            if (acceptWord("VALUES")) {
                if (!acceptSymbol("("))
                    missingExpression();
                do
                    insert->values.push_back(expression());
                while (acceptSymbol(","));
                expectClose();
            } else if (isWord("SELECT") || (isSymbol("(") && selectAhead())) {
                insert->select = selectStatement();
            } else {
                throw Error(926, "missing VALUES keyword (found " + describe(peek()) + ")");
            }
            result->insert = std::move(insert);
        } else if (acceptWord("UPDATE")) {
            auto update = std::make_unique<Update>();
            update->table = dottedName();
            update->alias = alias();
            expectWord("SET");
            do {
                Assignment assignment;
                assignment.column = dottedName();
                if (!acceptSymbol("="))
                    throw Error(927, "missing equal sign (found " + describe(peek()) + ")");
                assignment.value = expression();
                update->assignments.push_back(std::move(assignment));
            } while (acceptSymbol(","));
            if (acceptWord("WHERE"))
                update->where = expression();
            result->update = std::move(update);
        } else {
            expectWord("DELETE");
            auto del = std::make_unique<Delete>();
            // FROM after DELETE is optional.
            acceptWord("FROM");
            del->table = dottedName();
            del->alias = alias();
            if (acceptWord("WHERE"))
                del->where = expression();
            result->del = std::move(del);
        }
        return result;
    }

    // ---- anonymous block ----
    std::unique_ptr<Block> block() {
        // Steps run until END. Each NULL, DML or procedure call must end with ";", and a further
        // ";" after END is consumed here.
        expectWord("BEGIN");
        auto result = std::make_unique<Block>();
        while (!isWord("END")) {
            if (peek().kind == TokenKind::End)
                throw Error(6550, "PLS-00103: Encountered the symbol \"end-of-file\" when expecting END");
            BlockStep step;
            if (acceptWord("NULL")) {
                // NULL; does nothing
            } else if (isWord("INSERT") || isWord("UPDATE") || isWord("DELETE")) {
                step.dml = dml();
            } else if (atNamePart()) {
                step.call = std::make_unique<Call>();
                step.call->procedure = dottedName();
                if (acceptSymbol("(")) {
                    if (!isSymbol(")")) {
                        do
                            step.call->args.push_back(expression());
                        while (acceptSymbol(","));
                    }
                    expectClose();
                }
            } else {
                throw Error(6550, "PLS-00103: Encountered the symbol " + describe(peek()));
            }
            if (!acceptSymbol(";"))
                throw Error(6550, "PLS-00103: Encountered the symbol " + describe(peek()) +
                                      " when expecting \";\"");
            // NULL steps carry neither dml nor call, so they are not kept; a block of only NULL;
            // has no steps.
            if (step.dml || step.call)
                result->steps.push_back(std::move(step));
        }
        // Consumes the END that ended the loop.
        advance();
        acceptSymbol(";");
        return result;
    }

    std::unique_ptr<SetRole> setRole() {
        expectWord("SET");
        expectWord("ROLE");
        auto result = std::make_unique<SetRole>();
        if (!atNamePart())
            throw Error(1919, "role does not exist (found " + describe(peek()) + ")");
        result->role = advance().text;
        if (acceptWord("IDENTIFIED")) {
            expectWord("BY");
            // A quoted password is taken as the quoted name's text.
            if (peek().kind == TokenKind::QuotedName) {
                result->password = advance().text;
                return result;
            }
            // An unquoted password is the run of letters and digits as written ("3AB" reads as 3 and AB).
            const std::size_t start = peek().position - 1;
            std::size_t end = start;
            while ((peek().kind == TokenKind::Word || peek().kind == TokenKind::Number) &&
                   peek().position - 1 == end)
                end = advance().end;
            // Nothing adjacent that is a word or number after IDENTIFIED BY means there is no
            // password, which throws 1979.
            if (end == start)
                throw Error(1979, "missing or invalid password for role '" + result->role + "'");
            result->password = std::string(m_sql.substr(start, end - start));
        }
        return result;
    }

    // Viewed, not owned; see the constructor.
    std::string_view m_sql;
    std::vector<Token> m_tokens;
    // Index of the current token, moved only by advance.
    std::size_t m_index = 0;
    // Count of open DepthGuard levels, shared across every recursive method.
    int m_depth = 0;
    int m_selectHeight = 0; // the highest expression of the select being parsed
};

} // namespace

// Other errors are rethrown unchanged with throw;, which keeps their type and message.
ast::Statement parseStatement(std::string_view sql) {
    try {
        return Parser(sql).statement();
    } catch (const Error& error) {
        // A role statement carries a password: its errors must not repeat any of its text.
        const std::size_t first = sql.find_first_not_of(" \t\r\n");
        // Matches SET followed by whitespace, case-insensitive and after leading blanks. The size
        // check keeps first + 3 in range: for "  set role r" first is 2 and the four characters
        // checked are "set ". The code is kept and the message replaced, since messages built with
        // describe() quote tokens from the statement.
        const bool setStatement = first != std::string_view::npos && sql.size() - first > 3 &&
                                  std::toupper(static_cast<unsigned char>(sql[first])) == 'S' &&
                                  std::toupper(static_cast<unsigned char>(sql[first + 1])) == 'E' &&
                                  std::toupper(static_cast<unsigned char>(sql[first + 2])) == 'T' &&
                                  std::isspace(static_cast<unsigned char>(sql[first + 3]));
        if (setStatement)
            throw Error(error.code(), "invalid SET ROLE statement");
        throw;
    }
}

} // namespace oracle::sql
