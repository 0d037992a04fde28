// Ranges a query sets through bound values, and the form the server runs it in: walking the
// range column's index for a narrow range, reading the table through for a wide one.

#include "movement_filters.h"
#include "movement_query.h"
#include "test_database.h"

#include "platform/oracle/sql/range_plan.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace oracle::sql::testing {
namespace {

// found says whether the condition should give exactly one range. low and high say whether that
// range gets a lower and an upper bound, read as lowBound and highBound being zero or more.
struct RangeCase {
    const char* condition;
    bool found;
    bool low;
    bool high;
};

// Each condition follows a select on the movements and is translated alone. A bind, a constant, or
// an expression over a bind counts as a bound known before the run. A negated range, another
// column, SYSDATE and a text column give no range.
TEST(RangePlan, RangesAreFoundWhereTheirBoundsAreKnownBeforeTheQueryRuns) {
    const RangeCase cases[] = {
        {"m.data between :a and :b", true, true, true},
        {"m.data <= :b", true, false, true},
        {":a <= m.data", true, true, false},
        {"m.data > to_date(:a, 'DD/MM/YYYY') - 1", true, true, false},
        {"m.valor >= 10", true, true, false},
        {"m.data not between :a and :b", false, false, false},
        {"m.data between m.data and :b", false, false, false},
        {"m.documento > :a", false, false, false}, // text: compared with the column's affinity
        {"m.data <= sysdate", false, false, false},
    };
    TestDatabase db;
    for (const RangeCase& c : cases) {
        const Query& query = std::get<Query>(*db.translator.translate(
            std::string("select m.valor from varno_fin.movimento_bancario m where ") + c.condition));
        // The assertion stops the case before ranges[0] is read when the count differs.
        ASSERT_EQ(query.ranges.size(), c.found ? 1u : 0u) << c.condition;
        if (!c.found) {
            // With no range the test expects no whole-table form at all, only the statement as
            // written.
            EXPECT_TRUE(query.sqliteReadingWholeTables.empty()) << c.condition;
            continue;
        }
        EXPECT_EQ(query.ranges[0].table, "\"VARNO_FIN.MOVIMENTO_BANCARIO\"");
        // A negative bound index means that side is open; for example, "m.data <= :b" keeps only
        // the high bound.
        EXPECT_EQ(query.ranges[0].lowBound >= 0, c.low) << c.condition;
        EXPECT_EQ(query.ranges[0].highBound >= 0, c.high) << c.condition;
        // The whole-table form puts a unary plus before the range column. In SQLite that stops the
        // term from using an index on that column.
        EXPECT_NE(query.sqliteReadingWholeTables.find("+\"M\".\""), std::string::npos) << c.condition;
    }
}

// A range on a column of an inline view, or on a table joined with (+), must give no range.
TEST(RangePlan, RangesOnInlineViewsAndOuterJoinedTablesStayAsWritten) {
    TestDatabase db;
    for (const char* text : {
             "select v.data from (select data from varno_fin.movimento_bancario) v where v.data > :a",
             "select m.valor from varno_fin.conta_corrente c, varno_fin.movimento_bancario m "
             "where m.sequencial_conta_corrente(+) = c.sequencial_conta_corrente and m.data(+) > :a",
         }) {
        const Query& query = std::get<Query>(*db.translator.translate(text));
        EXPECT_TRUE(query.ranges.empty()) << text;
    }
}

// text holds %v or %w where a view is put in. arms is the expected number of separate arm
// statements, and zero means the query is not split.
struct SplitCase {
    const char* text;
    std::size_t arms;
    std::vector<std::size_t> keyColumns; // where each order key is in an arm's result
};

// A query is split only when an ORDER BY lets the arms' rows be merged and each arm alone gives
// the same rows. In the first case, v.data is result column 1 and "1" names column 0, so the keys
// are {1, 0}. In the third case, the key expression is not a result column and is expected at
// column 1, after v.valor.
TEST(QueryArms, AnOrderedQueryOverAUnionAllViewRunsArmByArm) {
    const std::string view = "(select m.data, m.valor from varno_fin.movimento_bancario m union all "
                             "select r.data, r.valor from varno_fin.movimento_bancario r union all "
                             "select t.data, t.valor from varno_fin.movimento_bancario t) v";
    const std::string twoArms = "(select m.data, m.valor from varno_fin.movimento_bancario m union all "
                                "select r.data, r.valor from varno_fin.movimento_bancario r) v";
    const SplitCase cases[] = {
        {"select v.valor, v.data from %v order by v.data desc, 1", 3, {1, 0}}, // v.data is a result column
        {"select v.valor valor from %v, varno_fin.conta_corrente c order by valor", 3, {0}},
        {"select v.valor from %v order by v.valor + 1 nulls first", 3, {1}},
        {"select v.valor from %v", 0, {}},                           // nothing to merge by
        {"select count(*) from %v order by 1", 0, {}},               // one row of all arms
        {"select v.data from %v group by v.data order by 1", 0, {}}, // groups across arms
        {"select distinct v.data from %v order by 1", 0, {}},        // duplicates across arms
        {"select v.data from (select data from varno_fin.movimento_bancario union "
         "select data from varno_fin.movimento_bancario) v order by 1",
         0,
         {}}, // UNION removes duplicates
        {"select c.nome from %w, varno_fin.conta_corrente c where v.valor(+) = c.sequencial_conta_corrente "
         "order by 1",
         0,
         {}}, // an arm alone would keep accounts that another arm matches
    };
    TestDatabase db;
    for (const SplitCase& c : cases) {
        std::string text = c.text;
        // Only the first placeholder is replaced, and each case holds at most one.
        if (const std::size_t at = text.find("%v"); at != std::string::npos)
            text.replace(at, 2, view);
        if (const std::size_t at = text.find("%w"); at != std::string::npos)
            text.replace(at, 2, twoArms);
        const Query& query = std::get<Query>(*db.translator.translate(text));
        ASSERT_EQ(query.arms.sqlite.size(), c.arms) << text;
        std::vector<std::size_t> columns;
        for (const MergeKey& key : query.arms.keys)
            columns.push_back(key.column);
        EXPECT_EQ(columns, c.keyColumns) << text;
        for (const std::string& arm : query.arms.sqlite) // the arm is read first, as a view of its own
            EXPECT_NE(arm.find("LIMIT -1) AS \"V\""), std::string::npos) << arm;
    }
    // The first case is translated again to check each key's direction. The descending key also
    // sorts nulls first, and the ascending key by column 0 sorts them last.
    const Query& ordered = std::get<Query>(
        *db.translator.translate("select v.valor, v.data from " + view + " order by v.data desc, 1"));
    ASSERT_EQ(ordered.arms.keys.size(), 2u);
    EXPECT_TRUE(ordered.arms.keys[0].descending);
    EXPECT_TRUE(ordered.arms.keys[0].nullsFirst); // Oracle's default for a descending order
    EXPECT_FALSE(ordered.arms.keys[1].nullsFirst);
}

// Four hundred movements, one a day from day 45000 on.
class MovementPlan : public ::testing::Test {
protected:
    // i runs from 1 to 400, giving DATA 45001 to 45400 and VALOR equal to i, all on account 10.
    void SetUp() override {
        db.exec(R"sql(
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)
INSERT INTO "VARNO_FIN.MOVIMENTO_BANCARIO" (SEQUENCIAL_MOVIMENTO_BANCARIO, SEQUENCIAL_CONTA_CORRENTE,
    CODIGO_EMPRESA, ORIGEM, CODIGO_HISTORICO, CODIGO_ESPECIE_MOVIMENTO, DOCUMENTO, DATA, VALOR)
SELECT i, 10, 1, 'B', 100, 1, 'D' || i, 45000 + i, i FROM n;
)sql");
    }

    // The text the server would run for this period, and the engine's plan of it.
    std::pair<std::string, std::string> planFor(double first, double last) {
        const std::map<std::string, Value> filters = neutralMovementFilters(first, last, last);
        const std::vector<Binding> bindings(filters.begin(), filters.end());
        const Query& query = std::get<Query>(*db.translator.translate(movementQuery));
        // rangeBounds is prepared with the same bindings so that chooseQueryText can read the
        // values the ranges take. prepare leaves finalizing to the caller, so it is done right
        // after the choice.
        sqlite3_stmt* bounds = db.prepare(query.rangeBounds, query.parameters, bindings);
        const std::string text = chooseQueryText(db.db, query, bounds);
        sqlite3_finalize(bounds);
        std::string plan;
        // Column 3 of an EXPLAIN QUERY PLAN row is its detail text, for example "SCAN M". Each
        // step is put on a line of its own.
        for (const auto& step : db.run("EXPLAIN QUERY PLAN " + text, query.parameters, bindings).rows)
            plan += step[3] + "\n";
        // Any text other than query.sqlite counts as the whole-table form.
        return {text == query.sqlite ? "as written" : "reading whole tables", plan};
    }

    TestDatabase db;
};

// 45001 to 45400 covers all 400 movements, so the whole-table form is chosen. Its plan must scan M
// and never name the date index.
TEST_F(MovementPlan, AWholeYearReadsTheMovementsThroughWithoutTheDateIndex) {
    const auto [form, plan] = planFor(45001, 45400);
    EXPECT_EQ(form, "reading whole tables");
    EXPECT_EQ(plan.find("MOVIMENTO_BANCARIO_DATA"), std::string::npos) << plan;
    EXPECT_NE(plan.find("SCAN M\n"), std::string::npos) << plan;
}

// 45101 to 45104 are movements 101 to 104, 4 of 400, so the statement stays as written and
// searches the date index.
TEST_F(MovementPlan, AFewDaysWalkTheDateIndex) {
    const auto [form, plan] = planFor(45101, 45104); // 4 of 400 movements, under the wide share
    EXPECT_EQ(form, "as written");
    EXPECT_NE(plan.find("SEARCH M USING INDEX VARNO_FIN.MOVIMENTO_BANCARIO_DATA"), std::string::npos) << plan;
}

// After the delete the same full-year bounds keep the statement as written, so a range over no
// rows never switches forms.
TEST_F(MovementPlan, AnEmptyTableKeepsTheStatementAsWritten) {
    db.exec(R"(DELETE FROM "VARNO_FIN.MOVIMENTO_BANCARIO")");
    EXPECT_EQ(planFor(45001, 45400).first, "as written");
}

} // namespace
} // namespace oracle::sql::testing
