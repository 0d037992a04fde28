// The report's movement query on a small set of movements that covers each of its branches, once per
// back end.

#include "../sql/movement_fixture.h"
#include "../sql/movement_query.h"
#include "backend_session.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varno::testing {
namespace {

using oracle::sql::testing::kFirstOfDecember;
using oracle::sql::testing::kLastOfDecember;
using oracle::sql::testing::movementQuery;
using oracle::sql::testing::neutralMovementBinds;
using Rows = std::vector<std::vector<std::string>>;

// Column metadata from the cursor plus every fetched row already rendered, so cases can look
// values up by column name.
struct Result {
    std::vector<oracle::sql::ColumnInfo> columns;
    Rows rows;
    std::vector<std::string> columnNames() const {
        std::vector<std::string> names;
        for (const auto& column : columns)
            names.push_back(column.name);
        return names;
    }
    // A linear search on each call; a name not among the columns gives columns.size().
    std::size_t at(const char* name) const {
        const auto names = columnNames();
        return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    }
};

// Each case runs once per back end on a fresh session over the movement fixture's database.
class MovementQuery : public ::testing::TestWithParam<BackEnd> {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves session null and the case body does not run.
        if (const std::string reason = unavailableBecause(GetParam()); !reason.empty())
            GTEST_SKIP() << reason;
        session = openSessionWithRows(GetParam(), oracle::sql::testing::movementFixture());
    }

    // Like the shared rowsOf, but keeps the column metadata the type and name checks need.
    Result query(const std::string& text, const oracle::Binds& binds = {}) {
        auto cursor = session->open(text, binds);
        Result result{cursor->columns(), {}};
        while (cursor->fetch()) {
            std::vector<std::string> row;
            for (std::size_t column = 0; column < result.columns.size(); ++column)
                row.push_back(rendered(cursor->value(column)));
            result.rows.push_back(std::move(row));
        }
        return result;
    }

    // Uses the current filters, so every set() made earlier in the case applies to this run.
    Result run() { return query(movementQuery, filters); }

    // origem, movement, account (empenho), cost object, amount, debit, credit of every row, in the query's
    // order
    Rows summary() {
        // Columns are picked by name, so the summary does not depend on where the query places
        // them.
        const Result result = run();
        Rows rows;
        for (const auto& row : result.rows) {
            std::vector<std::string> line;
            for (const char* column : {"ORIGEM", "SEQUENCIAL_MOVIMENTO_BANCARIO", "CODIGO_EMPENHO",
                                       "CODIGO_OBJETO_CUSTO", "VALOR", "VALOR_DEBITO", "VALOR_CREDITO"})
                line.push_back(row[result.at(column)]);
            rows.push_back(std::move(line));
        }
        return rows;
    }

    // row[1] is the movement number in summary's order, compared as rendered text such as "2".
    Rows rowsOf(const std::string& movement) {
        Rows selected;
        for (const auto& row : summary())
            if (row[1] == movement)
                selected.push_back(row);
        return selected;
    }

    bool shows(const char* movement) { return !rowsOf(movement).empty(); }

    // Every bind with exactly that name gets the new value; an unknown name changes nothing.
    void set(const std::string& filter, oracle::Value value) {
        for (oracle::Bind& bind : filters)
            if (bind.name == filter)
                bind.value = std::move(value);
    }

    // The neutral filters: every company, group, account, origin; no cost-object list.
    oracle::Binds filters = neutralMovementBinds(kFirstOfDecember, kLastOfDecember, kLastOfDecember + 30);
    // Null when the back end is unavailable and the case was skipped.
    std::unique_ptr<oracle::ServerSession> session;
};

// The positions checked are DATA, VALOR and DESCRICAO_GRUPO in the expected names list.
TEST_P(MovementQuery, ColumnsAreNamedAndTypedForTheLayouts) {
    const Result result = run();
    EXPECT_EQ(result.columnNames(),
              (std::vector<std::string>{
                  "CODIGO_GRUPO_EMPENHO", "DESCRICAO_GRUPO", "CODIGO_EMPENHO", "DESCRICAO_EMPENHO", "ORIGEM",
                  "SEQUENCIAL_MOVIMENTO_BANCARIO", "CODIGO_EMPRESA", "DOCUMENTO", "CODIGO_ESPECIE_MOVIMENTO",
                  "NUMERO_CONTA", "NOME_CONTA", "DESCRICAO", "DATA", "TIPO", "VALOR_DEBITO", "VALOR_CREDITO",
                  "VALOR", "CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO"}));
    EXPECT_EQ(result.columns[12].type, oracle::sql::Type::Date);
    EXPECT_EQ(result.columns[16].type, oracle::sql::Type::Number);
    EXPECT_EQ(result.columns[1].type, oracle::sql::Type::Text);
}

// Amounts render through %.15g, so they read 25.5 and -0.5, a missing account renders as <null>,
// while a missing cost object comes back as 0.
TEST_P(MovementQuery, EveryBranchInTheReportOrder) {
    // group 1: 501, 502, 503 (by cost object, then date), 701, 703; group 2: 601, 702; then rows without
    // account. Movements 14 (company not permitted) and 15 (amount 0) never appear.
    EXPECT_EQ(summary(), (Rows{
                             {"P", "2", "501", "11", "5", "5", "0"},
                             {"P", "2", "502", "12", "3", "3", "0"},
                             {"B", "1", "503", "13", "25.5", "25.5", "0"},
                             {"P", "2", "503", "13", "2", "2", "0"},
                             {"B", "7", "503", "0", "40", "0", "0"},
                             {"B", "13", "503", "0", "15", "15", "0"},
                             {"B", "5", "503", "0", "7", "7", "0"},
                             {"B", "6", "503", "0", "8", "8", "0"},
                             {"P", "2", "701", "0", "1.5", "1.5", "0"},
                             {"R", "3", "703", "0", "-5", "0", "-5"},
                             {"R", "3", "601", "0", "100", "0", "100"},
                             {"B", "9", "601", "0", "60", "0", "60"},
                             {"P", "2", "702", "0", "-0.5", "-0.5", "0"},
                             {"T", "4", "<null>", "0", "300", "300", "0"},
                             {"B", "8", "<null>", "0", "70", "0", "70"},
                             {"P", "10", "<null>", "0", "20", "20", "0"},
                             {"P", "10", "<null>", "0", "20", "20", "0"},
                             {"E", "11", "<null>", "0", "20", "0", "20"},
                         }));
}

// Payment 2 spreads over cost items 5 + 3 + 2 = 10, with 1.5 added under 701 and 0.5 taken off
// under 702, 11 in all.
TEST_P(MovementQuery, PaymentIsSpreadOverTheCostItemsWithAdditionAndDiscount) {
    EXPECT_EQ(rowsOf("2"), (Rows{{"P", "2", "501", "11", "5", "5", "0"},
                                 {"P", "2", "502", "12", "3", "3", "0"},
                                 {"P", "2", "503", "13", "2", "2", "0"},
                                 {"P", "2", "701", "0", "1.5", "1.5", "0"},
                                 {"P", "2", "702", "0", "-0.5", "-0.5", "0"}}));
    // rows[0] is the first row in the report order, payment 2 under 501.
    const Result result = run();
    EXPECT_EQ(result.rows[0][result.at("DESCRICAO")], "Fornecedor Um - NF 123")
        << "payment rows describe supplier and note";
    EXPECT_EQ(result.rows[0][result.at("CODIGO_EMPRESA")], "2") << "the row's company is the payable's";
}

// Receipt 3 credits 100 under 601 and -5 under 703, 95 in all.
TEST_P(MovementQuery, ReceiptDiscountIsANegativeCreditUnderTheDiscountAccount) {
    EXPECT_EQ(rowsOf("3"),
              (Rows{{"R", "3", "703", "0", "-5", "0", "-5"}, {"R", "3", "601", "0", "100", "0", "100"}}));
    const Result result = run();
    // The receipt row is found by movement and account rather than by position.
    const auto receipt = std::find_if(result.rows.begin(), result.rows.end(), [&](const auto& row) {
        return row[result.at("SEQUENCIAL_MOVIMENTO_BANCARIO")] == "3" &&
               row[result.at("CODIGO_EMPENHO")] == "601";
    });
    ASSERT_NE(receipt, result.rows.end());
    EXPECT_EQ((*receipt)[result.at("DOCUMENTO")], "DUP-1") << "a receipt shows the receivable's number";
    EXPECT_EQ((*receipt)[result.at("DESCRICAO")], "1 - Cliente Um");
}

// data_base acts as a cut-off day: kLastOfDecember + 1 keeps movement 6, made at 18:30 on the last
// day, and kLastOfDecember drops it. A cut-off on 15 December leaves out 5 but keeps 4; with
// data_final a day earlier, movement 6 stays out even under a late cut-off, so both limits apply.
TEST_P(MovementQuery, CutOffAndTheWholeLastDay) {
    set("data_base", oracle::Date{kLastOfDecember + 1});
    EXPECT_TRUE(shows("6")) << "18:30 on the last day counts";
    set("data_base", oracle::Date{kLastOfDecember});
    EXPECT_FALSE(shows("6")) << "the cut-off at midnight of the last day leaves it out";
    set("data_base", oracle::Date{kFirstOfDecember + 14});
    EXPECT_FALSE(shows("5")) << "after the cut-off although inside the period";
    EXPECT_TRUE(shows("4"));
    set("data_final", oracle::Date{kLastOfDecember - 1});
    set("data_base", oracle::Date{kLastOfDecember + 1});
    EXPECT_FALSE(shows("6"));
}

// Movement 4 appears only as an origin "T" row, and turning transfers off removes it entirely.
TEST_P(MovementQuery, TransferIsNeverAPlainBankMovement) {
    EXPECT_EQ(rowsOf("4"), (Rows{{"T", "4", "<null>", "0", "300", "300", "0"}}));
    set("transferencia", std::string("N"));
    EXPECT_FALSE(shows("4"));
}

// The company bind is a double; the bank account's company decides, not the payable's or the
// receivable's.
TEST_P(MovementQuery, CompanyFilterFollowsTheBankAccount) {
    set("empresa", 1.0);
    EXPECT_EQ(rowsOf("2").size(), 5u) << "payable of company 2 paid from an account of company 1";
    EXPECT_FALSE(shows("3")) << "receivable of company 1 received on an account of company 2";
    EXPECT_FALSE(shows("14"));
}

TEST_P(MovementQuery, DemonstrativeMovementsOnlyWhenAsked) {
    EXPECT_EQ(rowsOf("7"), (Rows{{"B", "7", "503", "0", "40", "0", "0"}}));
    set("demonstrativo", std::string("N"));
    EXPECT_FALSE(shows("7"));
    // With demonstrative movements off, movement 1 still gives its single row.
    EXPECT_EQ(rowsOf("1").size(), 1u);
}

// Every one of the five origin switches off leaves no branch of the query to give rows.
TEST_P(MovementQuery, EveryOriginOffGivesNoRows) {
    for (const char* origin : {"bancario", "transferencia", "pagar", "receber", "estorno"})
        set(origin, std::string("N"));
    EXPECT_TRUE(run().rows.empty());
}

// Each filter is set back to its neutral value (0) before the next, so each check sees one filter
// alone.
TEST_P(MovementQuery, AccountGroupActiveAccountAndCostObjectFilters) {
    set("somente_ativa", std::int64_t(1));
    EXPECT_FALSE(shows("13"));
    set("somente_ativa", std::int64_t(0));

    set("grupo", 2.0);
    for (const auto& row : summary())
        EXPECT_TRUE(row[2] == "601" || row[2] == "702") << row[2];
    set("grupo", 0.0);

    set("conta", 20.0);
    EXPECT_EQ(summary().size(), 2u);
    set("conta", 0.0);

    // The cost-object list is read from rows in the session's CLAUSULA_IN: key 1 holds 11 and 0,
    // key 2 holds 13.
    for (const char* key : {"1, 11", "1, 0", "2, 13"})
        session->execute(std::string("INSERT INTO VARNO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (") + key + ")",
                         {});
    set("codigo_objeto_custo", 11.0);
    for (const auto& row : summary())
        EXPECT_TRUE(row[3] == "11" || row[3] == "0") << row[3];
    EXPECT_FALSE(shows("1")) << "cost object 13 is listed under key 2 only";
}

// Codes go through a two-digit format with a sign position, so 1 gives "( 01)" and 150 overflows
// to "(###)"; the "<Todas>" entry with code 0 comes last.
TEST_P(MovementQuery, CompanyListWithCodesInTwoDigits) {
    const Result list = query(oracle::sql::testing::companyListQuery);
    EXPECT_EQ(list.columnNames(), (std::vector<std::string>{"CODIGO_EMPRESA", "RAZAO_SOCIAL"}));
    EXPECT_EQ(list.rows, (Rows{{"1", "( 01) Alfa Comércio"},
                               {"2", "( 02) Beta Serviços"},
                               {"150", "(###) Gama Indústria"},
                               {"0", "<Todas>"}}));
}

// Every case runs twice; the server instances skip when no server is set up.
INSTANTIATE_TEST_SUITE_P(BackEnds, MovementQuery, ::testing::Values(BackEnd::Embedded, BackEnd::Postgres));

} // namespace
} // namespace varno::testing
