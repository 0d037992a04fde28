// The embedded engine's translation of the report's movement query: its joins and the form that keeps its
// date ranges off the indexes.

#include "movement_filters.h"
#include "movement_fixture.h"
#include "movement_query.h"
#include "test_database.h"

#include <gtest/gtest.h>

namespace oracle::sql::testing {
namespace {

TEST(MovementTranslation, OuterJoinsBecomeLeftJoinsInDependencyOrder) {
    TestDatabase db;
    const std::string sql = db.translated(movementQuery);
    const auto tail = sql.substr(sql.rfind(") AS \"MOV\""));
    const auto position = [&](const char* text) { return tail.find(text); };
    EXPECT_LT(position("LEFT JOIN \"VARNO_GER.EMPENHO\" AS \"E\""),
              position("LEFT JOIN \"VARNO_GER.GRUPO_EMPENHO\" AS \"G\""));
    EXPECT_NE(position("LEFT JOIN \"VARNO_GER.OBJETO_CUSTO\" AS \"O\""), std::string::npos);
}

// The engine runs a wide period in the form that keeps the date ranges off the date index; every column
// of every row must come out as the statement's own form gives it, ties included (movement 10's two
// reversal rows), for a period over every movement and for one of a few days.
TEST(MovementTranslation, ReadingWholeTablesGivesTheSameRowsInTheSameOrder) {
    TestDatabase db;
    for (const std::string& statement : movementFixture())
        db.execute(statement);
    std::map<std::string, Value> filters =
        neutralMovementFilters(kFirstOfDecember, kLastOfDecember, kLastOfDecember + 30);
    const Query& query = std::get<Query>(*db.translator.translate(movementQuery));
    ASSERT_NE(query.sqliteReadingWholeTables.find("+\"M\".\"DATA\" BETWEEN"), std::string::npos);
    for (const auto& [first, last] : {std::pair{kFirstOfDecember, kLastOfDecember},
                                      std::pair{kFirstOfDecember + 9, kFirstOfDecember + 12}}) {
        filters["data_inicial"] = first;
        filters["data_final"] = last;
        const std::vector<Binding> bindings(filters.begin(), filters.end());
        const Result asWritten = db.run(query.sqlite, query.parameters, bindings);
        EXPECT_FALSE(asWritten.rows.empty());
        EXPECT_EQ(db.run(query.sqliteReadingWholeTables, query.parameters, bindings).rows, asWritten.rows);
    }
}

} // namespace
} // namespace oracle::sql::testing
