#pragma once

// The statement tree the parser builds and the generator walks.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace oracle::sql::ast {

struct SelectStatement;

// A dotted name as written: unquoted parts are in capitals, quoted parts as written.
struct Name {
    std::vector<std::string> parts;
    std::size_t position = 0;
    std::string dotted() const;
};

enum class ExprKind {
    Number, // text = the literal
    Text,   // text = the value (an empty literal stands for NULL)
    Null,
    Parameter, // text = lower-case name
    Column,    // name; outerJoin when followed by (+)
    Star,      // name = qualifier (may be empty)
    Unary,     // text = "-", "+" or "NOT"; args[0]
    Binary,    // text = operator (=, <>, <, >, <=, >=, +, -, *, /, ||, AND, OR); args[0], args[1]
    Function,  // name; args; distinct; star (COUNT(*))
    Case,      // args: [operand] when, then, ... [else]; hasOperand, hasElse
    Between,   // args: value, low, high; negated
    Like,      // args: value, pattern [escape]; negated
    InList,    // args: value, items...; negated
    InSelect,  // args: value; select; negated
    Exists,    // select
    IsNull,    // args[0]; negated
    Subquery,  // select
};

struct Expr {
    ExprKind kind = ExprKind::Null;
    std::string text;
    Name name;
    std::vector<std::unique_ptr<Expr>> args;
    std::unique_ptr<SelectStatement> select;
    bool negated = false;
    bool outerJoin = false;
    bool distinct = false;
    bool star = false;
    bool hasOperand = false;
    bool hasElse = false;
    std::size_t position = 0;
    int height = 1; // levels of the tree below and including this node, sub-selects included
};

using ExprPtr = std::unique_ptr<Expr>;

struct SelectItem {
    ExprPtr expr;
    std::string alias; // empty when none
    bool aliasQuoted = false;
    std::string sourceText; // the item as written, for the column name of an unnamed expression
};

enum class JoinKind { Comma, Inner, Left };

struct FromItem {
    Name table;                                // when not a sub-select
    std::unique_ptr<SelectStatement> subquery; // inline view
    std::string alias;
    JoinKind join = JoinKind::Comma;
    ExprPtr on;
};

struct QueryBlock {
    bool distinct = false;
    std::vector<SelectItem> items;
    std::vector<FromItem> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    int nulls = 0; // 0 as the direction implies, 1 first, 2 last
};

struct SelectTerm {
    std::unique_ptr<QueryBlock> block;       // or
    std::unique_ptr<SelectStatement> nested; // a parenthesised select
};

struct SelectStatement {
    int height = 0; // the highest expression inside
    std::vector<SelectTerm> terms;
    std::vector<std::string> operators; // between terms: "UNION ALL", "UNION", "MINUS", "INTERSECT"
    std::vector<OrderItem> orderBy;
};

struct Insert {
    Name table;
    std::vector<Name> columns;
    std::vector<ExprPtr> values; // or
    std::unique_ptr<SelectStatement> select;
};

struct Assignment {
    Name column;
    ExprPtr value;
};

struct Update {
    Name table;
    std::string alias;
    std::vector<Assignment> assignments;
    ExprPtr where;
};

struct Delete {
    Name table;
    std::string alias;
    ExprPtr where;
};

struct Call {
    Name procedure;
    std::vector<ExprPtr> args;
};

struct Dml {
    std::unique_ptr<Insert> insert;
    std::unique_ptr<Update> update;
    std::unique_ptr<Delete> del;
};

struct BlockStep {
    std::unique_ptr<Dml> dml; // or
    std::unique_ptr<Call> call;
};

struct Block {
    std::vector<BlockStep> steps;
};

struct SetRole {
    std::string role;
    std::string password;
};

struct Statement {
    std::unique_ptr<SelectStatement> select;
    std::unique_ptr<Dml> dml;
    std::unique_ptr<Block> block;
    std::unique_ptr<SetRole> setRole;
};

} // namespace oracle::sql::ast
