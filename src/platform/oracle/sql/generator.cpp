/*
 * Turns a parsed Oracle statement tree into SQLite text through a SqlDialect, checking names
 * against a Catalog and raising Oracle error numbers for what Oracle would refuse.
 * generateStatement sends a select to queryStatement, sends DML and procedure calls to a fresh
 * Generator each, and returns SET ROLE as it stands. A Generator resolves names through a chain of
 * Scope objects, one per query block, linked to enclosing blocks. Each generated Fragment carries
 * TableUse records, so enclosing blocks learn of outer references and the join planner sees (+)
 * marks. For a select, queryStatement may also write a second text that reads tables through on
 * recorded ranges, plus one statement per UNION ALL arm whose ordered rows are merged elsewhere.
 */
#include "platform/oracle/sql/generator.h"

#include "platform/oracle/error.h"
#include "platform/oracle/sql/join_planner.h"
#include "platform/oracle/sql/sql_dialect.h"

#include <algorithm>
#include <cctype>

namespace oracle::sql {

using ast::Assignment;
using ast::BlockStep;
using ast::Call;
using ast::Delete;
using ast::Expr;
using ast::ExprKind;
using ast::ExprPtr;
using ast::FromItem;
using ast::Insert;
using ast::JoinKind;
using ast::Name;
using ast::OrderItem;
using ast::QueryBlock;
using ast::SelectItem;
using ast::SelectStatement;
using ast::SelectTerm;
using ast::Update;

namespace {

// An unnamed expression's column, as Oracle names it: the text as written, in capitals
// outside quoted parts, without blanks.
std::string expressionColumnName(std::string_view source) {
    // Walks the text one character at a time, so "nvl(a, 'x y')" becomes "NVL(A,'x y')": the
    // letters outside quotes are capitalised, the blank after the comma is dropped, and the quoted
    // 'x y' is kept exactly.
    std::string result;
    // Holds the quote character that opened the current quoted part, or 0 outside any quote.
    char quote = 0;
    for (char c : source) {
        if (quote) {
            result += c;
            // A doubled quote such as 'it''s' closes the quote and at once reopens it, so the
            // quoted text is still copied unchanged.
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
            result += c;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

// One table or inline view of a query block's FROM clause, holding what column references and *
// expand against.
struct ScopeTable {
    std::string alias;  // how the statement may name it (Oracle alias or table name)
    std::string schema; // for a table named without alias
    // The alias as the generated text writes it; unnamed inline views get "_view1", "_view2" and
    // so on in FROM order.
    std::string sqlAlias;
    std::string source; // the table's name in the generated text or the inline view's select
    std::vector<ColumnInfo> columns;
    // Set by scopeTable for catalog tables only; inline views keep false, so ROWID never resolves
    // against them and recordRange skips them.
    bool hasRowid = false;
    bool inlineView = false; // its columns carry the names its select gave them
};

// Scopes live on the stack while their block is generated; TableUse keeps a pointer to one, so the
// pointer is compared by identity and only during generation.
struct Scope {
    const Scope* parent = nullptr;
    std::vector<ScopeTable> tables;
    // Set when DUAL appears in the FROM clause, which then adds no ScopeTable of its own.
    bool readsDual = false; // DUAL is in the FROM clause: its one column DUMMY holds 'X'
};

// One generated expression with what the generator learned of it, and the tables it reads.
struct Fragment : SqlValue {
    Fragment(std::string sql = {}, Type type = Type::Unknown, bool loose = false)
        : SqlValue{std::move(sql), type, loose} {}
    // The scope, table index and (+) flag of each column this expression reads, including columns
    // that sub-selects take from enclosing blocks.
    std::vector<TableUse> uses;
};

struct SelectOutput {
    std::string sql;
    std::vector<ColumnInfo> columns;
    // Filled only from uses whose scope is not the block's own, so callers see just the references
    // that reach outward.
    std::vector<TableUse> outerUses; // references to tables of enclosing query blocks
};

struct BuiltinFunction {
    std::string_view oracleName;
    std::string_view builtinName; // as the embedded engine names it (see SqlDialect::functionName)
    // Argument counts outside minArgs..maxArgs raise ORA-909 in function(); an empty builtinName
    // means the function name is chosen from the first argument's type.
    int minArgs;
    int maxArgs;
    Type result; // Unknown: from the arguments
};

// Oracle's functions, mapped to the ones registerBuiltins provides (or the engine's own where the
// meaning is the same). TO_CHAR, TRUNC and ROUND pick their date or number form by argument type.
constexpr BuiltinFunction builtins[] = {
    {"NVL", "ora_nvl", 2, 2, Type::Unknown},
    {"NVL2", "ora_nvl2", 3, 3, Type::Unknown},
    {"DECODE", "ora_decode", 3, 255, Type::Unknown},
    {"COALESCE", "coalesce", 2, 255, Type::Unknown},
    {"TRANSLATE", "ora_translate", 3, 3, Type::Text},
    {"CHR", "ora_chr", 1, 1, Type::Text},
    {"SUBSTR", "ora_substr", 2, 3, Type::Text},
    {"INSTR", "ora_instr", 2, 4, Type::Number},
    {"UPPER", "ora_upper", 1, 1, Type::Text},
    {"LOWER", "ora_lower", 1, 1, Type::Text},
    {"LENGTH", "ora_length", 1, 1, Type::Number},
    {"REPLACE", "ora_replace", 2, 3, Type::Text},
    {"LPAD", "ora_lpad", 2, 3, Type::Text},
    {"RPAD", "ora_rpad", 2, 3, Type::Text},
    {"TRIM", "ora_trim", 1, 1, Type::Text},
    {"LTRIM", "ora_ltrim", 1, 2, Type::Text},
    {"RTRIM", "ora_rtrim", 1, 2, Type::Text},
    {"TO_NUMBER", "ora_to_number", 1, 2, Type::Number},
    {"TO_DATE", "ora_to_date", 1, 2, Type::Date},
    {"TO_CHAR", "", 1, 2, Type::Text},
    {"TRUNC", "", 1, 2, Type::Unknown},
    {"ROUND", "", 1, 2, Type::Unknown},
    {"ABS", "ora_abs", 1, 1, Type::Number},
    {"SIGN", "ora_sign", 1, 1, Type::Number},
    {"MOD", "ora_mod", 2, 2, Type::Number},
    {"FLOOR", "ora_floor", 1, 1, Type::Number},
    {"CEIL", "ora_ceil", 1, 1, Type::Number},
    {"GREATEST", "ora_greatest", 1, 255, Type::Unknown},
    {"LEAST", "ora_least", 1, 255, Type::Unknown},
    {"ADD_MONTHS", "ora_add_months", 2, 2, Type::Date},
    {"LAST_DAY", "ora_last_day", 1, 1, Type::Date},
    {"COUNT", "count", 1, 1, Type::Number},
    {"SUM", "sum", 1, 1, Type::Number},
    {"AVG", "avg", 1, 1, Type::Number},
    {"MIN", "min", 1, 1, Type::Unknown},
    {"MAX", "max", 1, 1, Type::Unknown},
};

const BuiltinFunction* findBuiltin(std::string_view name) {
    // Names are compared exactly, so a one-part name matches only in the table's capitals; the
    // first entry with that name wins.
    for (const BuiltinFunction& function : builtins)
        if (function.oracleName == name)
            return &function;
    return nullptr;
}

bool isAggregate(const Expr& expr) {
    static constexpr std::string_view aggregates[] = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
    // Only single-part names count, so a schema-qualified function called COUNT is not taken for
    // the aggregate.
    return expr.kind == ExprKind::Function && expr.name.parts.size() == 1 &&
           std::find(std::begin(aggregates), std::end(aggregates), expr.name.parts[0]) !=
               std::end(aggregates);
}

// Whether an expression aggregates the rows of its own query block (sub-selects aggregate their own).
bool aggregatesRows(const Expr& expr) {
    // Sub-selects hang off expr.select rather than args, so the recursion never enters them.
    return isAggregate(expr) || std::any_of(expr.args.begin(), expr.args.end(),
                                            [](const ExprPtr& arg) { return aggregatesRows(*arg); });
}

// The query block whose rows a query orders when it can run arm by arm (see QueryArms): a single block
// that orders, groups nothing and reads first a view of two or more UNION ALL arms. Null otherwise.
const QueryBlock* splittableBlock(const SelectStatement& select) {
    // Example: SELECT * FROM (SELECT ... UNION ALL SELECT ...) ORDER BY 1 qualifies. A compound
    // outer query, no ORDER BY, or a first FROM item that is a table all return null.
    if (select.terms.size() != 1 || !select.terms[0].block || select.orderBy.empty())
        return nullptr;
    const QueryBlock& block = *select.terms[0].block;
    if (block.distinct || !block.groupBy.empty() || block.having || block.from.empty() ||
        !block.from[0].subquery)
        return nullptr;
    const SelectStatement& view = *block.from[0].subquery;
    // The view must have at least two arms, no ORDER BY of its own, and only UNION ALL between
    // arms, so that concatenating its arms gives the view's rows.
    if (view.terms.size() < 2 || !view.orderBy.empty() ||
        std::any_of(view.operators.begin(), view.operators.end(),
                    [](const std::string& op) { return op != "UNION ALL"; }))
        return nullptr;
    // An aggregate in the select list or ORDER BY would combine rows across arms, which one arm
    // alone cannot do, so such a block is not split.
    const bool aggregates = std::any_of(block.items.begin(), block.items.end(),
                                        [](const SelectItem& item) { return aggregatesRows(*item.expr); }) ||
                            std::any_of(select.orderBy.begin(), select.orderBy.end(),
                                        [](const OrderItem& item) { return aggregatesRows(*item.expr); });
    return aggregates ? nullptr : &block;
}

// Parameters of one generated statement: one number per Oracle name.
class ParameterList {
public:
    // Numbers are positions in m_names, starting at 1.
    explicit ParameterList(const SqlDialect& dialect) : m_dialect(dialect) {}
    // Numbers the names as a statement written before did, so that statements derived from it bind alike.
    ParameterList(const SqlDialect& dialect, std::vector<std::string> numbered)
        : m_dialect(dialect), m_names(std::move(numbered)) {}
    std::string placeholder(const std::string& name) {
        // Example: names :A, :B, :A give marks 1, 2, 1, so a repeated name binds one value and
        // each name appears once in take().
        auto found = std::find(m_names.begin(), m_names.end(), name);
        if (found == m_names.end()) {
            m_names.push_back(name);
            return m_dialect.parameterMark(m_names.size());
        }
        return m_dialect.parameterMark(static_cast<std::size_t>(found - m_names.begin()) + 1);
    }
    // Hands the names over in mark order, which is the order the caller binds values in; call it
    // after the statement is written.
    std::vector<std::string> take() { return std::move(m_names); }

private:
    const SqlDialect& m_dialect;
    std::vector<std::string> m_names;
};

// How a query's ranges on indexed columns are written: as the statement has them, so that the
// engine may walk an index over the range, or with the column behind a unary plus, which keeps
// the index out of the condition and lets the engine read the table through.
enum class RangeAccess { AsWritten, WholeTables };

// Thrown while writing an arm of a query that cannot be split after all.
struct ArmsRefused {};

// One arm of a splittable query (see QueryArms): the arm's statement and the order's keys in its result.
struct ArmOutput {
    std::string sql;
    std::vector<MergeKey> keys;
};

// Writes one statement; parameters, ranges and merge keys accumulate in its members, so each
// statement or arm uses a fresh Generator.
class Generator {
public:
    Generator(const Catalog& catalog, const SqlDialect& dialect,
              RangeAccess rangeAccess = RangeAccess::AsWritten)
        : m_catalog(catalog), m_dialect(dialect), m_rangeAccess(rangeAccess), m_parameters(dialect) {}
    // A generator of one arm's statement, numbering parameters as the whole query did.
    Generator(const Catalog& catalog, const SqlDialect& dialect, RangeAccess rangeAccess, std::size_t arm,
              std::vector<std::string> parameters)
        : m_catalog(catalog), m_dialect(dialect), m_rangeAccess(rangeAccess),
          m_parameters(dialect, std::move(parameters)), m_arm(arm) {}

    // The statement of the arm this generator was made for; select is splittable (splittableBlock).
    ArmOutput arm(const SelectStatement& select) {
        // Must be set before queryBlock runs: queryBlock and fromClause compare each block against
        // it to know which block's first view to replace with arm m_arm. The select must be
        // splittable, since the pointer is dereferenced at once.
        m_splitBlock = splittableBlock(select);
        ArmOutput output;
        // The order items go to the block itself, which turns them into merge keys instead of an
        // ORDER BY clause.
        output.sql = queryBlock(*m_splitBlock, nullptr, &select.orderBy).sql;
        output.keys = std::move(m_mergeKeys);
        return output;
    }

    Query query(const SelectStatement& select) {
        // A null parent makes this the outermost block, so any column must resolve inside the
        // statement.
        SelectOutput output = selectStatement(select, nullptr);
        Query query;
        query.sqlite = std::move(output.sql);
        query.parameters = m_parameters.take();
        query.columns = std::move(output.columns);
        query.ranges = std::move(m_ranges);
        // Joins the bounds into one select, e.g. bounds b0 and b1 give "SELECT b0, b1"; each
        // ColumnRange refers to its bounds by their positions in this list.
        for (const std::string& bound : m_rangeBounds)
            query.rangeBounds += (query.rangeBounds.empty() ? "SELECT " : ", ") + bound;
        return query;
    }

    Dml dml(const ast::Dml& statement) {
        std::string sql;
        // Exactly one of insert, update or del is expected; when neither insert nor update is set,
        // del is written.
        if (statement.insert)
            sql = insert(*statement.insert);
        else if (statement.update)
            sql = update(*statement.update);
        else
            sql = remove(*statement.del);
        return {std::move(sql), m_parameters.take()};
    }

    ProcedureCall call(const Call& call) {
        ProcedureCall result;
        result.qualifiedName = call.procedure.parts;
        if (!call.args.empty()) {
            // Arguments are written against an empty scope, so no column resolves: only literals,
            // parameters, SYSDATE, USER and functions without arguments get through.
            Scope empty;
            std::string list;
            for (const ExprPtr& arg : call.args)
                list += (list.empty() ? "" : ", ") + expression(*arg, empty).sql;
            // A call without arguments leaves argumentsQuery empty.
            result.argumentsQuery = "SELECT " + list;
        }
        result.parameters = m_parameters.take();
        return result;
    }

private:
    // ---- tables ----
    TableInfo table(const Name& name) const {
        // Names of three or more parts are reported as a missing table (ORA-942), as Oracle
        // reports them.
        if (name.parts.size() > 2)
            throw Error(942, "table or view does not exist: " + name.dotted());
        // An unqualified name passes an empty schema, leaving the catalog to pick the schema.
        const std::string schema = name.parts.size() == 2 ? name.parts[0] : std::string();
        std::optional<TableInfo> info = m_catalog.findTable(schema, name.parts.back());
        if (!info)
            throw Error(942, "table or view does not exist: " + name.dotted());
        return *info;
    }

    static bool isDual(const FromItem& item) {
        const auto& parts = item.table.parts;
        // Only DUAL or SYS.DUAL written as a table counts; a view aliased DUAL does not.
        return !item.subquery && !parts.empty() && parts.back() == "DUAL" &&
               (parts.size() == 1 || (parts.size() == 2 && parts[0] == "SYS"));
    }

    // DUMMY, DUAL.DUMMY or SYS.DUAL.DUMMY where a query block reads DUAL.
    static bool isDualDummy(const std::vector<std::string>& parts, const Scope& scope) {
        // A DUMMY spelled one of the three ways counts only when this block or an enclosing one
        // reads DUAL; otherwise the loop is skipped and false is returned.
        const bool named =
            parts.back() == "DUMMY" && (parts.size() == 1 || (parts.size() == 2 && parts[0] == "DUAL") ||
                                        (parts.size() == 3 && parts[0] == "SYS" && parts[1] == "DUAL"));
        for (const Scope* s = &scope; named && s; s = s->parent)
            if (s->readsDual)
                return true;
        return false;
    }

    ScopeTable scopeTable(const Name& name, const std::string& alias) {
        TableInfo info = table(name);
        ScopeTable entry;
        // Without an alias the table answers to its last name part, and its schema is kept only
        // then, so HR.EMP.ID resolves but, once aliased E, only E.ID does.
        entry.alias = alias.empty() ? name.parts.back() : alias;
        entry.schema = alias.empty() && name.parts.size() == 2 ? name.parts[0] : std::string();
        entry.sqlAlias = quoteName(entry.alias);
        entry.source = info.sqliteName;
        entry.columns = std::move(info.columns);
        // Every catalog table gets ROWID, which columnReference writes as the engine's rowid.
        entry.hasRowid = true;
        return entry;
    }

    // ---- names ----
    static const ColumnInfo* findColumn(const ScopeTable& table, const std::string& name) {
        for (const ColumnInfo& column : table.columns)
            if (column.name == name)
                return &column;
        return nullptr;
    }

    static bool tableNamed(const ScopeTable& table, const std::vector<std::string>& qualifier) {
        // One-part qualifiers match the alias; two-part ones match only an unaliased table whose
        // schema was written, e.g. FROM HR.EMP answers to EMP and HR.EMP.
        if (qualifier.size() == 1)
            return table.alias == qualifier[0];
        return qualifier.size() == 2 && table.schema == qualifier[0] && table.alias == qualifier[1];
    }

    // Resolves a column reference through the scopes, innermost first.
    std::optional<Fragment> columnReference(const Expr& expr, const Scope& scope) const {
        // The innermost scope with any match wins, so an inner table's column hides an outer one
        // of the same name; two matches in one scope raise ORA-918.
        const std::vector<std::string>& parts = expr.name.parts;
        const std::string& column = parts.back();
        const std::vector<std::string> qualifier(parts.begin(), parts.end() - 1);
        for (const Scope* s = &scope; s; s = s->parent) {
            std::optional<Fragment> found;
            for (std::size_t i = 0; i < s->tables.size(); ++i) {
                const ScopeTable& table = s->tables[i];
                if (!qualifier.empty() && !tableNamed(table, qualifier))
                    continue;
                Fragment fragment;
                if (const ColumnInfo* info = findColumn(table, column)) {
                    // Pointer identity: only the one column node that recordRange chose is written
                    // behind a unary plus, not other references to the same column.
                    fragment.sql = (&expr == m_columnOffIndex ? "+" : "") + table.sqlAlias + "." +
                                   columnOf(table, info->name);
                    fragment.type = info->type;
                } else if (column == "ROWID" && table.hasRowid &&
                           (!qualifier.empty() || s->tables.size() == 1)) {
                    fragment.sql = table.sqlAlias + ".rowid";
                    fragment.type = Type::Number;
                } else {
                    continue;
                }
                if (found)
                    throw Error(918, "column ambiguously defined: " + expr.name.dotted());
                // Records which scope and table the column came from and whether it carried (+),
                // which the join planner and the outer-join checks read.
                fragment.uses.push_back({s, static_cast<int>(i), expr.outerJoin});
                found = std::move(fragment);
            }
            if (found)
                return found;
        }
        // Returning nothing lets nameExpression try the name's other meanings.
        return std::nullopt;
    }

    Fragment nameExpression(const Expr& expr, const Scope& scope) {
        // Columns come first, so a column named SYSDATE or USER hides those functions.
        if (std::optional<Fragment> column = columnReference(expr, scope))
            return *column;
        const std::vector<std::string>& parts = expr.name.parts;
        if (parts.size() == 1 && parts[0] == "SYSDATE")
            return {m_parameters.placeholder(std::string(kStatementTimeParameter)), Type::Date};
        if (parts.size() == 1 && parts[0] == "USER")
            return {m_dialect.functionName("ora_user") + "()", Type::Text};
        if (isDualDummy(parts, scope))
            return {"'X'", Type::Text};
        // Last, a catalog function called without parentheses; anything else is ORA-904.
        if (std::optional<FunctionInfo> function = m_catalog.findFunction(parts))
            return {function->sqliteName + "()", function->result};
        throw Error(904, quoteName(expr.name.dotted()) + ": invalid identifier");
    }

    // ---- expressions ----
    static void take(Fragment& into, const Fragment& from) {
        // Appends the uses so the enclosing expression reports every table its parts read.
        into.uses.insert(into.uses.end(), from.uses.begin(), from.uses.end());
    }

    // Oracle converts a parameter or text literal to the type of what it meets.
    std::string converted(const Fragment& value, Type target) const {
        return m_dialect.converted(value, target);
    }

    // Literals and parameters come back loose, which lets converted() shape them to what they
    // meet; Text keeps type Text, parameters stay Unknown.
    Fragment expression(const Expr& expr, const Scope& scope) {
        switch (expr.kind) {
        case ExprKind::Number:
            return {m_dialect.numberLiteral(expr.text), Type::Number};
        case ExprKind::Text:
            return {m_dialect.textLiteral(expr.text), Type::Text, true};
        case ExprKind::Null:
            return {"NULL", Type::Unknown};
        case ExprKind::Parameter:
            return {m_parameters.placeholder(expr.text), Type::Unknown, true};
        case ExprKind::Column:
            return nameExpression(expr, scope);
        case ExprKind::Star:
            // A * only makes sense in a select list or COUNT(*), which handle it before reaching
            // here.
            throw Error(936,
                        "missing expression (found \"*\" at position " + std::to_string(expr.position) + ")");
        case ExprKind::Unary:
            return unary(expr, scope);
        case ExprKind::Binary:
            return binary(expr, scope);
        case ExprKind::Function:
            return function(expr, scope);
        case ExprKind::Case:
            return caseExpression(expr, scope);
        case ExprKind::Between:
            return between(expr, scope);
        case ExprKind::Like:
            return like(expr, scope);
        case ExprKind::InList:
            return inList(expr, scope);
        case ExprKind::InSelect: {
            Fragment value = expression(*expr.args[0], scope);
            // The sub-select's parent is this scope, so it may read this block's columns; those
            // references come back in outerUses and join this fragment's uses.
            SelectOutput sub = selectStatement(*expr.select, &scope);
            Fragment result{"(" + value.sql + (expr.negated ? " NOT IN (" : " IN (") + sub.sql + "))",
                            Type::Number};
            take(result, value);
            result.uses.insert(result.uses.end(), sub.outerUses.begin(), sub.outerUses.end());
            return result;
        }
        case ExprKind::Exists: {
            SelectOutput sub = selectStatement(*expr.select, &scope);
            Fragment result{"EXISTS (" + sub.sql + ")", Type::Number};
            result.uses = std::move(sub.outerUses);
            return result;
        }
        case ExprKind::IsNull: {
            Fragment value = expression(*expr.args[0], scope);
            value.sql = "(" + value.sql + (expr.negated ? " IS NOT NULL)" : " IS NULL)");
            value.type = Type::Number;
            // The test is a truth value, so it is no longer loose even when its operand was a
            // parameter.
            value.loose = false;
            return value;
        }
        case ExprKind::Subquery: {
            SelectOutput sub = selectStatement(*expr.select, &scope);
            // A scalar sub-select must give one column; its type becomes the fragment's type.
            if (sub.columns.size() != 1)
                throw Error(913, "too many values");
            Fragment result{"(" + sub.sql + ")", sub.columns[0].type};
            result.uses = std::move(sub.outerUses);
            return result;
        }
        }
        // Reached only for a kind the switch does not list.
        throw Error(900, "invalid SQL statement");
    }

    Fragment unary(const Expr& expr, const Scope& scope) {
        Fragment operand = expression(*expr.args[0], scope);
        // NOT leaves its operand unconverted; + and - first convert it to a number.
        if (expr.text == "NOT") {
            operand.sql = "(NOT " + operand.sql + ")";
            operand.type = Type::Number;
        } else {
            operand.sql = "(" + expr.text + " " + converted(operand, Type::Number) + ")";
            operand.type = Type::Number;
        }
        operand.loose = false;
        return operand;
    }

    // The operands of a left-deep chain of operators of one precedence (a + b - c, a AND b AND c),
    // each with the operator before it, walked without recursion so that long chains cost no stack.
    static std::vector<std::pair<std::string, const Expr*>> chain(const Expr& expr,
                                                                  bool (*sameLevel)(std::string_view)) {
        // Example: a + b - c parses as ((a + b) - c); the loop collects ("-", c) and ("+", b),
        // then ("", a), and the reversal gives ("", a), ("+", b), ("-", c).
        std::vector<std::pair<std::string, const Expr*>> links;
        const Expr* node = &expr;
        while (node->kind == ExprKind::Binary && sameLevel(node->text)) {
            links.emplace_back(node->text, node->args[1].get());
            node = node->args[0].get();
        }
        links.emplace_back("", node);
        std::reverse(links.begin(), links.end());
        return links;
    }

    static bool isConcatenation(std::string_view op) { return op == "||"; }
    static bool isAnd(std::string_view op) { return op == "AND"; }
    static bool isOr(std::string_view op) { return op == "OR"; }
    static bool isAdditive(std::string_view op) { return op == "+" || op == "-"; }
    static bool isMultiplicative(std::string_view op) { return op == "*" || op == "/"; }

    // Oracle's || treats NULL as empty text and converts dates with the session's format.
    Fragment concatenation(const Expr& expr, const Scope& scope) {
        // The SqlValue keeps each operand's original type beside its text form, so the dialect's
        // concatenation can tell which parts were dates or numbers.
        Fragment result{"", Type::Text};
        std::vector<SqlValue> operands;
        for (const auto& [op, operand] : chain(expr, isConcatenation)) {
            Fragment part = expression(*operand, scope);
            if (part.type == Type::Date)
                operands.push_back(
                    {m_dialect.functionName("ora_to_char_date") + "(" + part.sql + ")", Type::Text});
            else
                operands.push_back({converted(part, Type::Text), part.type});
            take(result, part);
        }
        result.sql = m_dialect.concatenation(operands);
        return result;
    }

    // (+) marks a join condition of the WHERE clause: anywhere else the server refuses it.
    static void refuseOuterJoinMark(const Fragment& fragment, const Scope& scope, int code,
                                    const char* message) {
        // Only (+) on this block's own tables is refused; a (+) column from an enclosing block
        // passes through to that block.
        for (const TableUse& use : fragment.uses)
            if (use.outer && use.scope == &scope)
                throw Error(code, message);
    }

    static void refuseOuterJoinMark(const Fragment& fragment, const Scope& scope) {
        // ORA-30563 is used for GROUP BY, HAVING, ORDER BY, select items and ON conditions.
        refuseOuterJoinMark(fragment, scope, 30563, "outer join operator (+) is not allowed here");
    }

    Fragment logical(const Expr& expr, const Scope& scope) {
        Fragment result{"(", Type::Number};
        // Nested chains of the other operator, such as an OR inside an AND chain, come back
        // through expression() and are handled there.
        for (const auto& [op, operand] : chain(expr, expr.text == "AND" ? isAnd : isOr)) {
            Fragment part = expression(*operand, scope);
            // Under OR every operand is checked, including the first, whose op is empty but whose
            // chain is OR; under AND nothing is refused.
            if (op == "OR" || expr.text == "OR")
                refuseOuterJoinMark(part, scope, 1719,
                                    "outer join operator (+) not allowed in operand of OR or IN");
            result.sql += (op.empty() ? "" : " " + op + " ") + part.sql;
            take(result, part);
        }
        result.sql += ")";
        return result;
    }

    // Date arithmetic: date + number and date - number are dates, date - date is a number.
    static Type arithmeticType(Type left, const std::string& op, Type right) {
        // Example: DATE - DATE gives Number, NUMBER + DATE gives Date, DATE * 2 gives Number.
        if (op == "+" && (left == Type::Date || right == Type::Date))
            return Type::Date;
        if (op == "-" && left == Type::Date && right != Type::Date)
            return Type::Date;
        return Type::Number;
    }

    Fragment arithmetic(const Expr& expr, const Scope& scope) {
        Fragment result;
        // The first link, whose op is empty, seeds the result; each later link folds into it from
        // the left.
        for (const auto& [op, operand] : chain(expr, isAdditive(expr.text) ? isAdditive : isMultiplicative)) {
            Fragment part = expression(*operand, scope);
            if (op.empty()) {
                result.sql = part.sql;
                result.type = part.type;
                result.loose = part.loose;
                take(result, part);
                continue;
            }
            std::optional<std::string> boundSum;
            // When either side of + or - is a bound value of unknown type, the dialect may write a
            // form of its own; if it returns nothing, the ordinary numeric form follows.
            if (isAdditive(op) && (untyped(result) || untyped(part)))
                boundSum = m_dialect.sumWithBoundValue(result.sql, op, part.sql);
            if (boundSum) {
                // The result meets its neighbours as a bound value would.
                result.sql = std::move(*boundSum);
                result.type = Type::Unknown;
                result.loose = true;
                take(result, part);
                continue;
            }
            // Both sides are converted toward numbers but keep their types, so the dialect can
            // write date arithmetic differently from plain numbers.
            const SqlValue left{converted(result, Type::Number), result.type};
            result.sql = m_dialect.arithmetic(left, op, {converted(part, Type::Number), part.type});
            result.type = arithmeticType(result.type, op, part.type);
            result.loose = false;
            take(result, part);
        }
        // One pair of parentheses around the whole chain keeps it intact wherever it is embedded.
        result.sql = "(" + result.sql + ")";
        return result;
    }

    // A bound parameter, whose type the statement does not tell.
    static bool untyped(const Fragment& fragment) { return fragment.loose && fragment.type == Type::Unknown; }

    Fragment binary(const Expr& expr, const Scope& scope) {
        const std::string& op = expr.text;
        if (isConcatenation(op))
            return concatenation(expr, scope);
        if (isAnd(op) || isOr(op))
            return logical(expr, scope);
        if (isAdditive(op) || isMultiplicative(op))
            return arithmetic(expr, scope);
        // Remaining operators are comparisons; each side is converted toward the other's type, so
        // a text literal or parameter compared with a date is read as a date.
        Fragment left = expression(*expr.args[0], scope);
        Fragment right = expression(*expr.args[1], scope);
        Fragment result{"(" + converted(left, right.type) + " " + op + " " + converted(right, left.type) +
                            ")",
                        Type::Number};
        take(result, left);
        take(result, right);
        return result;
    }

    Fragment between(const Expr& expr, const Scope& scope) {
        Fragment value = expression(*expr.args[0], scope);
        Fragment low = expression(*expr.args[1], scope);
        Fragment high = expression(*expr.args[2], scope);
        // Only the bounds are converted, toward the tested value's type; the value itself is
        // written as it is.
        const Type target = value.type;
        Fragment result{"(" + value.sql + (expr.negated ? " NOT BETWEEN " : " BETWEEN ") +
                            converted(low, target) + " AND " + converted(high, target) + ")",
                        Type::Number};
        take(result, value);
        take(result, low);
        take(result, high);
        return result;
    }

    // Oracle compares a number or date with LIKE through its text.
    Fragment like(const Expr& expr, const Scope& scope) {
        Fragment value = expression(*expr.args[0], scope);
        Fragment pattern = expression(*expr.args[1], scope);
        std::string text = value.sql;
        // A number or date is first turned to text; the pattern is written as it is.
        if (value.type == Type::Number)
            text = m_dialect.functionName("ora_to_char_number") + "(" + value.sql + ")";
        else if (value.type == Type::Date)
            text = m_dialect.functionName("ora_to_char_date") + "(" + value.sql + ")";
        Fragment result{"(" + text + (expr.negated ? " NOT LIKE " : " LIKE ") + pattern.sql, Type::Number};
        take(result, value);
        take(result, pattern);
        if (expr.args.size() > 2) {
            Fragment escape = expression(*expr.args[2], scope);
            result.sql += " ESCAPE " + escape.sql;
            take(result, escape);
        } else {
            // Without ESCAPE the dialect adds its own suffix.
            result.sql += m_dialect.likeWithoutEscape();
        }
        result.sql += ")";
        return result;
    }

    Fragment inList(const Expr& expr, const Scope& scope) {
        Fragment value = expression(*expr.args[0], scope);
        // ORA-1719 covers (+) in the tested value only.
        refuseOuterJoinMark(value, scope, 1719, "outer join operator (+) not allowed in operand of OR or IN");
        const Type target = value.type;
        Fragment result{"(" + value.sql + (expr.negated ? " NOT IN (" : " IN ("), Type::Number};
        take(result, value);
        for (std::size_t i = 1; i < expr.args.size(); ++i) {
            Fragment item = expression(*expr.args[i], scope);
            // Each item is converted toward the tested value's type.
            result.sql += (i > 1 ? ", " : "") + converted(item, target);
            take(result, item);
        }
        result.sql += "))";
        return result;
    }

    Fragment caseExpression(const Expr& expr, const Scope& scope) {
        // Layout of args: [operand] then WHEN/THEN pairs then [else]. Example: CASE x WHEN 1 THEN
        // 'a' ELSE 'b' END gives x, 1, 'a', 'b', so whenEnd is 3 and the loop reads the pair (1,
        // 'a').
        Fragment result{"(CASE"};
        std::size_t i = 0;
        if (expr.hasOperand) {
            Fragment operand = expression(*expr.args[i++], scope);
            result.sql += " " + operand.sql;
            take(result, operand);
        }
        const std::size_t whenEnd = expr.args.size() - (expr.hasElse ? 1 : 0);
        for (; i < whenEnd; i += 2) {
            Fragment when = expression(*expr.args[i], scope);
            Fragment then = expression(*expr.args[i + 1], scope);
            result.sql += " WHEN " + when.sql + " THEN " + then.sql;
            // The type comes from the first THEN with a known type, else from ELSE; the result is
            // not loose even when every branch is a literal.
            if (result.type == Type::Unknown)
                result.type = then.type;
            take(result, when);
            take(result, then);
        }
        if (expr.hasElse) {
            Fragment otherwise = expression(*expr.args.back(), scope);
            result.sql += " ELSE " + otherwise.sql;
            if (result.type == Type::Unknown)
                result.type = otherwise.type;
            take(result, otherwise);
        }
        result.sql += " END)";
        return result;
    }

    // Arguments are generated before the name is checked. A one-part name in the builtins table
    // takes precedence over a catalog function of that name, and qualified names go to the catalog
    // only.
    Fragment function(const Expr& expr, const Scope& scope) {
        const std::vector<std::string>& parts = expr.name.parts;
        const BuiltinFunction* builtin = parts.size() == 1 ? findBuiltin(parts[0]) : nullptr;
        std::vector<Fragment> args;
        for (const ExprPtr& arg : expr.args)
            args.push_back(expression(*arg, scope));
        if (!builtin) {
            std::optional<FunctionInfo> info = m_catalog.findFunction(parts);
            if (!info)
                throw Error(904, quoteName(expr.name.dotted()) + ": invalid identifier");
            return call(info->sqliteName, info->result, expr, args);
        }
        // Only COUNT(*) is allowed; it reads no columns, so it carries no uses.
        if (expr.star) {
            if (builtin->oracleName != "COUNT")
                throw Error(936, "missing expression in " + std::string(builtin->oracleName) + "(*)");
            return {"count(*)", Type::Number};
        }
        const int count = static_cast<int>(args.size());
        // Example: SUBSTR with 4 arguments gives ORA-909, since its range is 2 to 3.
        if (count < builtin->minArgs || count > builtin->maxArgs)
            throw Error(909, "invalid number of arguments for " + std::string(builtin->oracleName));
        // The dialect may write NVL and the like as plain expressions; only when it declines does
        // the call form follow.
        if (std::optional<Fragment> inlined = inlineFunction(*builtin, args))
            return *inlined;
        if (builtin->builtinName.empty()) {
            // TO_CHAR, TRUNC and ROUND: the date form when the first argument is a date.
            const bool isDate = args[0].type == Type::Date;
            // Example: TRUNC of a date calls ora_trunc_date and is a Date; ROUND of a number calls
            // ora_round_number and is a Number; TO_CHAR is always Text.
            const bool toChar = builtin->oracleName == "TO_CHAR";
            std::string name = toChar                           ? "ora_to_char"
                               : builtin->oracleName == "TRUNC" ? "ora_trunc"
                                                                : "ora_round";
            name += isDate ? "_date" : "_number";
            return call(m_dialect.functionName(name),
                        toChar   ? Type::Text
                        : isDate ? Type::Date
                                 : Type::Number,
                        expr, args);
        }
        return call(m_dialect.functionName(builtin->builtinName), resultType(*builtin, args), expr, args);
    }

    static Type resultType(const BuiltinFunction& builtin, const std::vector<Fragment>& args) {
        // A fixed result type wins; otherwise the first argument named by resultArguments whose
        // type is known gives it.
        Type type = builtin.result;
        if (type == Type::Unknown) {
            for (std::size_t i : resultArguments(builtin, args.size()))
                if (type == Type::Unknown)
                    type = args[i].type;
        }
        return type;
    }

    // NVL, NVL2, DECODE, GREATEST and LEAST, when the dialect writes them as the expressions they stand for.
    std::optional<Fragment> inlineFunction(const BuiltinFunction& builtin,
                                           const std::vector<Fragment>& args) const {
        // The same type is passed to the dialect and given to the inlined fragment, so both forms
        // of the call agree on it.
        const Type type = resultType(builtin, args);
        std::optional<std::string> sql = m_dialect.inlineFunction(
            builtin.oracleName, std::vector<SqlValue>(args.begin(), args.end()), type);
        if (!sql)
            return std::nullopt;
        Fragment result{std::move(*sql), type};
        for (const Fragment& arg : args)
            take(result, arg);
        return result;
    }

    // The arguments whose type gives the result type of DECODE, NVL and the like.
    static std::vector<std::size_t> resultArguments(const BuiltinFunction& builtin, std::size_t count) {
        // Example: DECODE(e, s1, r1, s2, r2, d) has count 6 and gives positions 2, 4 and 5;
        // without d, count 5 gives 2 and 4. NVL2 takes its second and third arguments, and any
        // other function takes every argument.
        std::vector<std::size_t> positions;
        if (builtin.oracleName == "DECODE") {
            for (std::size_t i = 2; i < count; i += 2)
                positions.push_back(i);
            if (count % 2 == 0)
                positions.push_back(count - 1);
        } else if (builtin.oracleName == "NVL2") {
            positions = {1, 2};
        } else {
            for (std::size_t i = 0; i < count; ++i)
                positions.push_back(i);
        }
        return positions;
    }

    static Fragment call(const std::string& name, Type type, const Expr& expr, std::vector<Fragment>& args) {
        // DISTINCT inside the parentheses follows the parser's flag, as in COUNT(DISTINCT x).
        Fragment result{name + "(" + (expr.distinct ? "DISTINCT " : ""), type};
        for (std::size_t i = 0; i < args.size(); ++i) {
            result.sql += (i ? ", " : "") + args[i].sql;
            take(result, args[i]);
        }
        result.sql += ")";
        return result;
    }

    // ---- SELECT ----
    SelectOutput selectStatement(const SelectStatement& select, const Scope* parent) {
        // Uses from every term are gathered, since any arm may read enclosing blocks.
        std::vector<TableUse> uses;
        SelectOutput output;
        for (std::size_t i = 0; i < select.terms.size(); ++i) {
            SelectOutput part = selectTerm(select, i, parent);
            uses.insert(uses.end(), part.outerUses.begin(), part.outerUses.end());
            if (i == 0) {
                output = std::move(part);
                continue;
            }
            // All terms must give the first term's column count (ORA-1789); names come from the
            // first term.
            if (part.columns.size() != output.columns.size())
                throw Error(1789, "query block has incorrect number of result columns");
            const std::string& op = select.operators[i - 1];
            // Oracle's MINUS is written as EXCEPT; other operators pass through as written.
            output.sql += " " + (op == "MINUS" ? std::string("EXCEPT") : op) + " " + part.sql;
            // A column whose type the first term left Unknown, for example from NULL, takes the
            // first known type among later terms.
            for (std::size_t c = 0; c < output.columns.size(); ++c)
                if (output.columns[c].type == Type::Unknown)
                    output.columns[c].type = part.columns[c].type;
        }
        // A single query block orders inside queryBlock; everything else orders by result column
        // here.
        if (!(select.terms.size() == 1 && select.terms[0].block) && !select.orderBy.empty())
            output.sql += compoundOrderBy(select.orderBy, output.columns);
        output.outerUses = std::move(uses);
        return output;
    }

    // A single block receives the statement's ORDER BY; a block that is one of several terms
    // receives none.
    SelectOutput selectTerm(const SelectStatement& select, std::size_t i, const Scope* parent) {
        const SelectTerm& term = select.terms[i];
        const bool ordersHere = select.terms.size() == 1 && term.block;
        SelectOutput part = term.block
                                ? queryBlock(*term.block, parent, ordersHere ? &select.orderBy : nullptr)
                                : selectStatement(*term.nested, parent);
        // The nested select is wrapped as a derived table under a dialect alias numbered from 1 by
        // term.
        if (term.nested) // SQLite takes no parenthesised select as a term
            part.sql = "SELECT * FROM (" + part.sql + ")" + m_dialect.nestedSelectAlias(i + 1);
        return part;
    }

    static bool nullsFirst(const OrderItem& item) {
        // nulls 0 means none was written, and then NULLs come first only when descending; 1 means
        // NULLS FIRST and any other value NULLS LAST.
        return item.nulls == 0 ? item.descending : item.nulls == 1;
    }

    static std::string direction(const OrderItem& item) {
        // The NULLS clause is always written, so Oracle's default order holds in the generated
        // text.
        return std::string(item.descending ? " DESC" : " ASC") +
               (nullsFirst(item) ? " NULLS FIRST" : " NULLS LAST");
    }

    // A compound select orders by result columns, named or numbered.
    static std::string compoundOrderBy(const std::vector<OrderItem>& orderBy,
                                       const std::vector<ColumnInfo>& columns) {
        // Example: columns (ID, NAME) and ORDER BY NAME DESC give " ORDER BY 2 DESC NULLS FIRST";
        // numbers pass as written, and anything else raises ORA-1785.
        std::string sql;
        for (const OrderItem& item : orderBy) {
            std::string key;
            if (item.expr->kind == ExprKind::Number) {
                key = item.expr->text;
            } else if (item.expr->kind == ExprKind::Column && item.expr->name.parts.size() == 1) {
                // The first column with that name is taken.
                for (std::size_t c = 0; c < columns.size() && key.empty(); ++c)
                    if (columns[c].name == item.expr->name.parts[0])
                        key = std::to_string(c + 1);
            }
            if (key.empty())
                throw Error(1785, "ORDER BY item must be the number of a SELECT-list expression");
            sql += (sql.empty() ? " ORDER BY " : ", ") + key + direction(item);
        }
        return sql;
    }

    SelectOutput queryBlock(const QueryBlock& block, const Scope* parent,
                            const std::vector<OrderItem>* orderBy) {
        // The block's scope is built from FROM before anything else, so select items, WHERE, GROUP
        // BY and ORDER BY can all resolve against its tables.
        Scope scope;
        scope.parent = parent;
        // Maps FROM positions to scope tables; DUAL holds npos because it adds no table.
        std::vector<std::size_t> fromIndex; // scope table of each FROM item, or npos for DUAL
        int inlineViews = 0;
        // True only when this Generator writes an arm and this is the block being split.
        const bool splitting = &block == m_splitBlock;
        for (const FromItem& item : block.from) {
            if (isDual(item)) {
                scope.readsDual = true;
                fromIndex.push_back(std::string::npos);
                continue;
            }
            fromIndex.push_back(scope.tables.size());
            if (item.subquery) {
                // Inline views resolve against the enclosing scope, not this block's tables, so
                // they cannot name their FROM siblings.
                SelectOutput view = selectStatement(*item.subquery, parent);
                // One arm stands for the view, its columns typed as the whole view's. It stays a view of
                // its own (SQLite merges no view with a LIMIT into its query) and is read first: the other
                // tables are joined to its rows as they come, not planned among the arm's tables.
                if (splitting && &item == &block.from.front())
                    view.sql = selectTerm(*item.subquery, *m_arm, parent).sql + " LIMIT -1";
                // The view's column names and types become the scope table's columns, and its
                // select text becomes the source.
                ScopeTable entry;
                entry.alias = item.alias;
                entry.sqlAlias =
                    quoteName(item.alias.empty() ? "_view" + std::to_string(++inlineViews) : item.alias);
                entry.columns = std::move(view.columns);
                entry.source = "(" + view.sql + ")";
                entry.inlineView = true;
                scope.tables.push_back(std::move(entry));
            } else {
                scope.tables.push_back(scopeTable(item.table, item.alias));
            }
        }

        SelectOutput output;
        std::string items;
        std::vector<std::string> itemSql; // each result column's expression
        std::vector<TableUse> uses;
        // Select items come first so their columns and their SQL are known when ORDER BY names
        // them and when merge keys are chosen.
        for (const SelectItem& item : block.items)
            selectItem(item, scope, items, itemSql, output.columns, uses);

        // FROM and WHERE are written here, after the select items and before GROUP BY, HAVING and
        // ORDER BY.
        std::string from = fromClause(block, fromIndex, scope, uses);
        std::string tail;
        if (!block.groupBy.empty()) {
            std::string list;
            for (const ExprPtr& expr : block.groupBy) {
                Fragment key = expression(*expr, scope);
                // (+) is refused in GROUP BY and HAVING with ORA-30563.
                refuseOuterJoinMark(key, scope);
                list += (list.empty() ? "" : ", ") + key.sql;
                take(uses, key);
            }
            tail += " GROUP BY " + list;
        }
        if (block.having) {
            Fragment having = expression(*block.having, scope);
            refuseOuterJoinMark(having, scope);
            tail += " HAVING " + having.sql;
            take(uses, having);
        }
        if (orderBy && !orderBy->empty()) {
            std::string list;
            for (const OrderItem& item : *orderBy) {
                // Each key is written once and used both in the ORDER BY text and, when splitting,
                // as the merge key.
                const std::string key = orderKey(item, scope, output.columns, uses);
                list += (list.empty() ? " ORDER BY " : ", ") + key + direction(item);
                if (splitting)
                    addMergeKey(item, key, output.columns, itemSql, items);
            }
            // An arm's rows are ordered by whoever merges them, not by the engine.
            if (!splitting)
                tail += list;
        }
        // DISTINCT sits before the items; tail holds GROUP BY, HAVING and ORDER BY in that order.
        output.sql = "SELECT " + std::string(block.distinct ? "DISTINCT " : "") + items + from + tail;
        // Uses of this block's own tables end here; only references to enclosing blocks pass
        // outward.
        for (const TableUse& use : uses)
            if (use.scope != &scope)
                output.outerUses.push_back(use);
        return output;
    }

    static void take(std::vector<TableUse>& uses, const Fragment& fragment) {
        uses.insert(uses.end(), fragment.uses.begin(), fragment.uses.end());
    }

    // The result column an order item names (by name or number), if it names one.
    static std::optional<std::size_t> resultColumn(const OrderItem& item,
                                                   const std::vector<ColumnInfo>& columns) {
        const Expr& expr = *item.expr;
        // A one-part name matches the first result column of that name.
        if (expr.kind == ExprKind::Column && expr.name.parts.size() == 1) {
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (columns[c].name == expr.name.parts[0])
                    return c;
        }
        if (expr.kind == ExprKind::Number) {
            // A number counts only between 1 and the column count; otherwise nothing is returned.
            const std::size_t number = std::stoul(expr.text);
            if (number >= 1 && number <= columns.size())
                return number - 1;
        }
        return std::nullopt;
    }

    std::string orderKey(const OrderItem& item, const Scope& scope, const std::vector<ColumnInfo>& columns,
                         std::vector<TableUse>& uses) {
        const Expr& expr = *item.expr;
        // A named result column is written as its quoted alias, since every select item is written
        // with AS.
        if (std::optional<std::size_t> column = resultColumn(item, columns);
            column && expr.kind == ExprKind::Column)
            return quoteName(columns[*column].name);
        // A number passes through as a position even when it is out of range.
        if (expr.kind == ExprKind::Number)
            return expr.text;
        // Anything else is generated against the block's tables and adds its uses.
        Fragment key = expression(expr, scope);
        refuseOuterJoinMark(key, scope);
        take(uses, key);
        return key.sql;
    }

    // An arm's key: the result column the order names or whose expression it repeats, or else the
    // key's value as a trailing column.
    void addMergeKey(const OrderItem& item, const std::string& keySql, const std::vector<ColumnInfo>& columns,
                     const std::vector<std::string>& itemSql, std::string& items) {
        // Example: with items A and B, ORDER BY B gives column 1; ORDER BY A + 1, which no item
        // repeats, becomes a trailing item "_key1" at column 2, and a second such key "_key2" at
        // column 3.
        std::optional<std::size_t> column = resultColumn(item, columns);
        // Failing a name or number, a key whose SQL equals an item's SQL reuses that item.
        if (const auto same = std::find(itemSql.begin(), itemSql.end(), keySql);
            !column && same != itemSql.end())
            column = std::size_t(same - itemSql.begin());
        // m_trailingKeys counts the trailing columns already added, so each new one takes the next
        // position after the select items.
        MergeKey key{column.value_or(columns.size() + m_trailingKeys), item.descending, nullsFirst(item)};
        if (key.column >= columns.size())
            items += ", " + keySql + " AS " + quoteName("_key" + std::to_string(++m_trailingKeys));
        m_mergeKeys.push_back(key);
    }

    void selectItem(const SelectItem& item, const Scope& scope, std::string& items,
                    std::vector<std::string>& itemSql, std::vector<ColumnInfo>& columns,
                    std::vector<TableUse>& uses) {
        // Writes each item with an explicit alias, so later references by name match the aliases.
        auto add = [&](const std::string& sql, const std::string& name, Type type) {
            items += (items.empty() ? "" : ", ") + sql + " AS " + quoteName(name);
            itemSql.push_back(sql);
            columns.push_back({name, type});
        };
        // * expands every column of each matching table in table order; a qualifier that matches
        // no table, or a * over DUAL alone, raises ORA-904.
        if (item.expr->kind == ExprKind::Star) {
            const std::vector<std::string>& qualifier = item.expr->name.parts;
            bool matched = false;
            for (const ScopeTable& table : scope.tables) {
                if (!qualifier.empty() && !tableNamed(table, qualifier))
                    continue;
                matched = true;
                for (const ColumnInfo& column : table.columns)
                    add(table.sqlAlias + "." + columnOf(table, column.name), column.name, column.type);
            }
            if (!matched)
                throw Error(904, quoteName(item.expr->name.dotted()) + ": invalid identifier");
            return;
        }
        Fragment value = expression(*item.expr, scope);
        refuseOuterJoinMark(value, scope);
        take(uses, value);
        // Name precedence: the alias, then a column's last name part, then Oracle's capitalised,
        // unblanked source text.
        std::string name;
        if (!item.alias.empty())
            name = item.alias;
        else if (item.expr->kind == ExprKind::Column)
            name = item.expr->name.parts.back();
        else
            name = expressionColumnName(item.sourceText);
        add(value.sql, name, value.type);
    }

    // FROM and WHERE. Conditions written with (+) become LEFT JOINs (see JoinPlanner).
    std::string fromClause(const QueryBlock& block, const std::vector<std::size_t>& fromIndex,
                           const Scope& scope, std::vector<TableUse>& uses) {
        // Each WHERE conjunct becomes one Condition carrying its SQL and uses, and the join
        // planner places it.
        std::vector<Condition> conditions;
        if (block.where) {
            std::vector<const Expr*> conjuncts;
            // Splitting on AND lets each conjunct be placed, or turned into a LEFT JOIN condition,
            // separately.
            splitConjuncts(*block.where, conjuncts);
            for (const Expr* conjunct : conjuncts) {
                // The range is looked for before the conjunct is written, so that in WholeTables
                // mode the column is written behind a unary plus.
                const Expr* rangeColumn = recordRange(*conjunct, scope);
                if (m_rangeAccess == RangeAccess::WholeTables)
                    m_columnOffIndex = rangeColumn;
                Fragment condition = expression(*conjunct, scope);
                // Cleared after each conjunct so that no later expression is marked.
                m_columnOffIndex = nullptr;
                take(uses, condition);
                conditions.push_back({condition.sql, condition.uses});
            }
        }
        std::vector<PlannedTable> tables;
        bool ansiJoins = false;
        // DUAL entries are skipped; planned.table indexes scope.tables, as TableUse::table does.
        for (std::size_t i = 0; i < block.from.size(); ++i) {
            if (fromIndex[i] == std::string::npos)
                continue;
            const FromItem& item = block.from[i];
            const ScopeTable& table = scope.tables[fromIndex[i]];
            PlannedTable planned;
            planned.sql = table.source + " AS " + table.sqlAlias;
            planned.table = static_cast<int>(fromIndex[i]);
            // An ANSI join's ON condition stays with its table; (+) inside ON is refused.
            if (item.join != JoinKind::Comma) {
                ansiJoins = true;
                Fragment on = expression(*item.on, scope);
                refuseOuterJoinMark(on, scope);
                take(uses, on);
                planned.join = item.join == JoinKind::Left ? "LEFT JOIN" : "JOIN";
                planned.on = on.sql;
            }
            tables.push_back(std::move(planned));
        }
        // When writing an arm, the first table, which is the arm's view, must lead the plan.
        const bool armLeads = &block == m_splitBlock;
        // Thrown here and caught in queryArms, which then gives up on every arm of the query.
        if (armLeads && armIsOuterJoined(conditions, scope, fromIndex.front()))
            throw ArmsRefused{};
        JoinPlan plan = planJoins(tables, conditions, &scope, ansiJoins,
                                  m_dialect.crossJoinsBeforeOuterJoins(), armLeads);
        // With nothing in FROM, as with DUAL alone, no FROM clause is written.
        std::string sql = plan.from.empty() ? "" : " FROM " + plan.from;
        if (!plan.where.empty())
            sql += " WHERE " + plan.where;
        return sql;
    }

    // Whether the view read first is itself outer-joined (a (+) on its columns): its arms cannot stand
    // for it one by one then, since each arm would keep the other tables' rows that match none of its own.
    static bool armIsOuterJoined(const std::vector<Condition>& conditions, const Scope& scope,
                                 std::size_t view) {
        // Looks for a (+) on any column of the first view among this block's WHERE conditions.
        return std::any_of(conditions.begin(), conditions.end(), [&](const Condition& condition) {
            return std::any_of(condition.uses.begin(), condition.uses.end(), [&](const TableUse& use) {
                return use.scope == &scope && use.outer && use.table == static_cast<int>(view);
            });
        });
    }

    // ---- ranges ----
    struct RangeCondition {
        // The column node itself, whose address recordRange returns and columnReference compares.
        const Expr* column = nullptr;
        const Expr* low = nullptr; // null when the range is open below
        const Expr* high = nullptr;
    };

    // column BETWEEN low AND high, column < value, value >= column and the like.
    static std::optional<RangeCondition> rangeCondition(const Expr& expr) {
        // Only BETWEEN that is not negated qualifies, with the column on the left.
        if (expr.kind == ExprKind::Between && !expr.negated && expr.args[0]->kind == ExprKind::Column)
            return RangeCondition{expr.args[0].get(), expr.args[1].get(), expr.args[2].get()};
        const std::string& op = expr.text;
        if (expr.kind != ExprKind::Binary || (op != "<" && op != "<=" && op != ">" && op != ">="))
            return std::nullopt;
        const Expr* left = expr.args[0].get();
        const Expr* right = expr.args[1].get();
        // Example: 5 < X has its column on the right, so 5 becomes the low bound; X >= 3 makes 3
        // the low bound. Whether a bound is strict is not kept.
        const bool leftIsLess = op[0] == '<';
        if (left->kind == ExprKind::Column)
            return leftIsLess ? RangeCondition{left, nullptr, right} : RangeCondition{left, right, nullptr};
        if (right->kind == ExprKind::Column)
            return leftIsLess ? RangeCondition{right, left, nullptr} : RangeCondition{right, nullptr, left};
        return std::nullopt;
    }

    // Made of literals and parameters only, so that its value is known before the query runs.
    static bool knownBeforeRunning(const Expr& expr) {
        // Columns, sub-selects, CASE and the like return false; Unary and Binary go on to check
        // their operands.
        switch (expr.kind) {
        case ExprKind::Number:
        case ExprKind::Text:
        case ExprKind::Null:
        case ExprKind::Parameter:
            return true;
        case ExprKind::Unary:
        case ExprKind::Binary:
            // Logical operators make the expression a condition, not a value.
            if (expr.text == "NOT" || expr.text == "AND" || expr.text == "OR")
                return false;
            break;
        case ExprKind::Function: {
            // Oracle's own functions of the row's values; no aggregate, no server function.
            const bool builtin = expr.name.parts.size() == 1 && findBuiltin(expr.name.parts[0]);
            if (!builtin || isAggregate(expr))
                return false;
            break;
        }
        default:
            return false;
        }
        // Every argument must itself be known before running, e.g. -5 or :P + 1 qualify.
        return std::all_of(expr.args.begin(), expr.args.end(),
                           [](const ExprPtr& arg) { return knownBeforeRunning(*arg); });
    }

    // Dates count as numeric because they compare in the same way as numbers.
    static bool isNumeric(Type type) { return type == Type::Number || type == Type::Date; }

    // A bound with the column's type, or nothing when it is not numeric: the range stays as written.
    std::optional<std::string> numericBound(const Expr* bound, Type columnType, const Scope& scope) {
        // Generating the bound assigns its parameters their marks now, before the conjunct itself
        // is written; ParameterList gives the later uses of a name the same mark.
        Fragment value = expression(*bound, scope);
        if (!value.loose && !isNumeric(value.type))
            return std::nullopt;
        return converted(value, columnType);
    }

    // When the condition sets a range on a numeric column of a table of this block through values
    // known before the query runs, records the range and returns the column's reference. Numbers
    // and dates compare alike with or without the column's affinity, so the unary plus that keeps
    // the range off the index changes no result.
    const Expr* recordRange(const Expr& condition, const Scope& scope) {
        // Dialects that write no range plans record nothing, so m_ranges stays empty and no second
        // text is made.
        if (!m_dialect.writesRangePlans())
            return nullptr;
        const std::optional<RangeCondition> range = rangeCondition(condition);
        // A column with (+) belongs to an outer-joined table, which is not recorded.
        if (!range || range->column->outerJoin)
            return nullptr;
        // Each bound present must be known before the query runs.
        for (const Expr* bound : {range->low, range->high})
            if (bound && !knownBeforeRunning(*bound))
                return nullptr;
        const std::optional<Fragment> column = columnReference(*range->column, scope);
        // The column must resolve to a numeric column of one of this block's own tables.
        if (!column || column->uses.size() != 1 || column->uses[0].scope != &scope ||
            !isNumeric(column->type))
            return nullptr;
        const ScopeTable& table = scope.tables[static_cast<std::size_t>(column->uses[0].table)];
        // Inline views have no rowid and are skipped.
        if (!table.hasRowid)
            return nullptr;
        std::optional<std::string> low, high;
        // A bound that is neither loose nor numeric, such as UPPER('a'), leaves the whole range
        // unrecorded.
        if ((range->low && !(low = numericBound(range->low, column->type, scope))) ||
            (range->high && !(high = numericBound(range->high, column->type, scope))))
            return nullptr;
        // Records the table's source, the quoted column and each bound's index in m_rangeBounds,
        // or -1 for an open end.
        m_ranges.push_back({table.source, quoteName(range->column->name.parts.back()), addRangeBound(low),
                            addRangeBound(high)});
        return range->column;
    }

    // The bound's column in Query::rangeBounds, -1 for an open end.
    int addRangeBound(const std::optional<std::string>& bound) {
        // Example: a first range with both bounds gets 0 and 1; a second range with only a high
        // bound gets low -1 and high 2.
        if (!bound)
            return -1;
        m_rangeBounds.push_back(*bound);
        return static_cast<int>(m_rangeBounds.size()) - 1;
    }

    static void splitConjuncts(const Expr& expr, std::vector<const Expr*>& conjuncts) {
        // Both sides recurse, so (a AND b) AND c gives a, b, c; OR and NOT are not split.
        if (expr.kind == ExprKind::Binary && expr.text == "AND") {
            splitConjuncts(*expr.args[0], conjuncts);
            splitConjuncts(*expr.args[1], conjuncts);
        } else {
            conjuncts.push_back(&expr);
        }
    }

    // ---- DML ----
    std::vector<ColumnInfo> targetColumns(const TableInfo& info, const std::vector<Name>& names) const {
        // No column list means all the table's columns in catalog order.
        if (names.empty())
            return info.columns;
        std::vector<ColumnInfo> columns;
        for (const Name& name : names) {
            // Columns are matched on their last name part and kept in the order written.
            auto found = std::find_if(info.columns.begin(), info.columns.end(),
                                      [&](const ColumnInfo& c) { return c.name == name.parts.back(); });
            if (found == info.columns.end())
                throw Error(904, quoteName(name.dotted()) + ": invalid identifier");
            columns.push_back(*found);
        }
        return columns;
    }

    std::string columnList(const std::vector<ColumnInfo>& columns) const {
        std::string list;
        for (const ColumnInfo& column : columns)
            list += (list.empty() ? "" : ", ") + m_dialect.columnName(column.name);
        return list;
    }

    std::string insert(const Insert& insert) {
        TableInfo info = table(insert.table);
        std::vector<ColumnInfo> columns = targetColumns(info, insert.columns);
        std::string sql = "INSERT INTO " + info.sqliteName + " (" + columnList(columns) + ") ";
        // The select's column count must equal the target's: fewer gives ORA-947, more gives
        // ORA-913.
        if (insert.select) {
            SelectOutput select = selectStatement(*insert.select, nullptr);
            if (select.columns.size() != columns.size())
                throw Error(select.columns.size() < columns.size() ? 947 : 913,
                            select.columns.size() < columns.size() ? "not enough values" : "too many values");
            return sql + select.sql;
        }
        if (insert.values.size() != columns.size())
            throw Error(insert.values.size() < columns.size() ? 947 : 913,
                        insert.values.size() < columns.size() ? "not enough values" : "too many values");
        // Values are written against an empty scope, so a column reference raises ORA-904; each is
        // converted toward its target column's type.
        Scope empty;
        std::string values;
        for (std::size_t i = 0; i < columns.size(); ++i)
            values += (i ? ", " : "") + converted(expression(*insert.values[i], empty), columns[i].type);
        return sql + "VALUES (" + values + ")";
    }

    std::string update(const Update& update) {
        Scope scope;
        scope.tables.push_back(scopeTable(update.table, update.alias));
        // The table is looked up again here for its name in the generated text.
        const TableInfo info = table(update.table);
        std::string sql = "UPDATE " + info.sqliteName + " AS " + scope.tables[0].sqlAlias + " SET ";
        for (std::size_t i = 0; i < update.assignments.size(); ++i) {
            const Assignment& assignment = update.assignments[i];
            // The target column is matched on its last name part against the table's columns.
            const ColumnInfo* column = findColumn(scope.tables[0], assignment.column.parts.back());
            if (!column)
                throw Error(904, quoteName(assignment.column.dotted()) + ": invalid identifier");
            sql += (i ? ", " : "") + m_dialect.columnName(column->name) + " = " +
                   converted(expression(*assignment.value, scope), column->type);
        }
        // The WHERE condition resolves against the updated table alone.
        if (update.where)
            sql += " WHERE " + expression(*update.where, scope).sql;
        return sql;
    }

    std::string remove(const Delete& del) {
        Scope scope;
        // The WHERE below resolves against the deleted table alone.
        scope.tables.push_back(scopeTable(del.table, del.alias));
        std::string sql = "DELETE FROM " + table(del.table).sqliteName + " AS " + scope.tables[0].sqlAlias;
        if (del.where)
            sql += " WHERE " + expression(*del.where, scope).sql;
        return sql;
    }

    // A column of a table or of an inline view as the generated text names it.
    std::string columnOf(const ScopeTable& table, std::string_view name) const {
        // View columns carry the names their select gave them, quoted; catalog columns are named
        // as the dialect writes them.
        return table.inlineView ? quoteName(name) : m_dialect.columnName(name);
    }

    // Borrowed references: the catalog and dialect must outlive the Generator.
    const Catalog& m_catalog;
    const SqlDialect& m_dialect;
    const RangeAccess m_rangeAccess;
    ParameterList m_parameters;
    // Ranges recorded on WHERE conjuncts, which query() hands to Query::ranges.
    std::vector<ColumnRange> m_ranges;
    std::vector<std::string> m_rangeBounds;   // the bounds of m_ranges, columns of Query::rangeBounds
    const Expr* m_columnOffIndex = nullptr;   // the range column being written behind a unary plus
    std::optional<std::size_t> m_arm;         // the arm of the view read first that stands for it
    const QueryBlock* m_splitBlock = nullptr; // the block whose first view is split, when writing an arm
    // Keys gathered when writing an arm, in ORDER BY order; arm() hands them out.
    std::vector<MergeKey> m_mergeKeys;
    // Counts the "_keyN" items added to this arm's select list.
    std::size_t m_trailingKeys = 0;
};

// The query's arms, when it can be split. A query whose first view is outer-joined is not split.
QueryArms queryArms(const SelectStatement& select, const Catalog& catalog, const SqlDialect& dialect,
                    const Query& query) {
    QueryArms arms;
    const QueryBlock* block = splittableBlock(select);
    if (!block)
        return arms;
    // One statement per arm of the first view.
    const std::size_t count = block->from.front().subquery->terms.size();
    try {
        for (std::size_t arm = 0; arm < count; ++arm) {
            // Each arm's generator starts from the whole query's parameter names, so the marks
            // match the values bound for the query.
            ArmOutput asWritten =
                Generator(catalog, dialect, RangeAccess::AsWritten, arm, query.parameters).arm(select);
            arms.sqlite.push_back(std::move(asWritten.sql));
            // The whole-table form of an arm is written only when the query itself has one.
            if (!query.sqliteReadingWholeTables.empty())
                arms.readingWholeTables.push_back(
                    Generator(catalog, dialect, RangeAccess::WholeTables, arm, query.parameters)
                        .arm(select)
                        .sql);
            // Overwritten on each pass, so the keys of the last arm written are kept.
            arms.keys = std::move(asWritten.keys);
        }
    } catch (const ArmsRefused&) {
        // One refused arm drops them all: the query then runs as a whole.
        return {};
    }
    return arms;
}

Query queryStatement(const SelectStatement& select, const Catalog& catalog, const SqlDialect& dialect) {
    // The as-written form comes first; its recorded ranges decide whether the second form is
    // needed.
    Query query = Generator(catalog, dialect).query(select);
    // The second generator writes the same query with each recorded range column behind a unary
    // plus.
    if (!query.ranges.empty())
        query.sqliteReadingWholeTables =
            Generator(catalog, dialect, RangeAccess::WholeTables).query(select).sqlite;
    // Arms are made only for dialects that write range plans, which are also the ones that record
    // ranges.
    if (dialect.writesRangePlans()) // the arms run with the form that reads the tables through
        query.arms = queryArms(select, catalog, dialect, query);
    return query;
}

} // namespace

Statement generateStatement(const ast::Statement& tree, const Catalog& catalog, const SqlDialect& dialect) {
    // A select, DML and SET ROLE are tried in that order; anything else is taken as a block.
    if (tree.select)
        return queryStatement(*tree.select, catalog, dialect);
    if (tree.dml)
        return Generator(catalog, dialect).dml(*tree.dml);
    if (tree.setRole)
        return SetRole{tree.setRole->role, tree.setRole->password};
    Block block;
    // Each step gets its own Generator, so parameter numbering starts afresh in every step.
    for (const BlockStep& step : tree.block->steps) {
        if (step.dml)
            block.steps.emplace_back(Generator(catalog, dialect).dml(*step.dml));
        else
            block.steps.emplace_back(Generator(catalog, dialect).call(*step.call));
    }
    return block;
}

} // namespace oracle::sql
