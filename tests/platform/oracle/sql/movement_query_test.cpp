// The report's movement query on a small set of movements that covers each of its branches.

#include "movement_filters.h"
#include "movement_query.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace oracle::sql::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Movements (key: what it shows):
//  1 plain bank debit with a complement        2 payment spread 50/30/20 with addition and discount
//  3 receipt with a discount (account of company 2)  4 transfer history   5 after the cut-off (20/12)
//  6 last day at 18:30                          7 demonstrative (type M)  8 unidentified credit
//  9 post-dated cheque                         10 payment that was reversed  11 the reversal's movement
// 13 inactive account                          14 account of a company the user may not see
// 15 amount 0
const char* fixture = R"sql(
INSERT INTO "VARNO_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Alfa Comércio'),
    (2, 'Beta Serviços'),
    (3, 'Oculta Ltda'), (150, 'Gama Indústria');
INSERT INTO "VARNO.EMPRESAS_PERMITIDAS" VALUES (1), (2), (150);
INSERT INTO "VARNO_FIN.CONTA_CORRENTE" VALUES (10, 1, 1, 1001, 'Movimento Alfa', 'S'),
    (20, 1, 2, 2002, 'Movimento Beta', 'S'),
    (30, 1, 1, 3003, 'Antiga Alfa', 'N'), (40, 1, 3, 4004, 'Oculta', 'S');
INSERT INTO "VARNO_FIN.ESPECIE_MOVIMENTO" VALUES (1, 'Débito', 'D'), (2, 'Crédito', 'C'),
    (3, 'Demonstrativo', 'M');
INSERT INTO "VARNO_FIN.HISTORICO_BANCARIO" VALUES (100, 'Tarifa', 0, 0, 0), (200, 'Transferência', 1, 0, 0);
INSERT INTO "VARNO_GER.GRUPO_EMPENHO" VALUES (1, 'Despesas'), (2, 'Receitas');
INSERT INTO "VARNO_GER.EMPENHO" (CODIGO_EMPENHO, DESCRICAO, CODIGO_GRUPO_EMPENHO) VALUES
    (501, 'Material', 1), (502, 'Serviços', 1), (503, 'Tarifas', 1), (601, 'Vendas', 2),
    (701, 'Juros pagos', 1), (702, 'Descontos obtidos', 2), (703, 'Descontos concedidos', 1);
INSERT INTO "VARNO_FIS.CONTA_CONTABIL" VALUES (9001, 701, 'Juros'), (9002, 702, 'Desc. obtidos'),
    (9003, 703, 'Desc. concedidos');
INSERT INTO "VARNO_GER.OBJETO_CUSTO" (CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES (11, 'Obra A'),
    (12, 'Obra B'), (13, 'Administração');
INSERT INTO "VARNO_MAT.FORNECEDOR" VALUES (1, 'Fornecedor Um', NULL);
INSERT INTO "VARNO_FIN.CLIENTE" VALUES (1, 'Cliente Um', NULL);
INSERT INTO "VARNO_FIN.MOVIMENTO_BANCARIO" VALUES
    (1, 10, 1, 'B', 100, 'dez/24', 1, 'D1', 45631, 503, 25.5, 13, NULL),
    (2, 10, 1, 'P', 100, NULL, 1, 'D2', 45632, NULL, 10, NULL, NULL),
    (3, 20, 2, 'R', 100, NULL, 2, 'D3', 45633, NULL, 95, NULL, NULL),
    (4, 10, 1, 'B', 200, NULL, 1, 'D4', 45634, NULL, 300, NULL, NULL),
    (5, 10, 1, 'B', 100, NULL, 1, 'D5', 45646, 503, 7, NULL, NULL),
    (6, 10, 1, 'B', 100, NULL, 1, 'D6', 45657.7708333333, 503, 8, NULL, NULL),
    (7, 10, 1, 'B', 100, NULL, 3, 'D7', 45635, 503, 40, NULL, NULL),
    (8, 10, 1, 'B', 100, NULL, 2, 'D8', 45636, NULL, 70, NULL, NULL),
    (9, 10, 1, 'B', 100, NULL, 2, 'D9', 45637, NULL, 60, NULL, NULL),
    (10, 10, 1, 'P', 100, NULL, 1, 'D10', 45638, NULL, 20, NULL, NULL),
    (11, 10, 1, 'E', 100, NULL, 2, 'D11', 45639, NULL, 20, NULL, NULL),
    (13, 30, 1, 'B', 100, NULL, 1, 'D13', 45640, 503, 15, NULL, NULL),
    (14, 40, 3, 'B', 100, NULL, 1, 'D14', 45640, 503, 16, NULL, NULL),
    (15, 10, 1, 'B', 100, NULL, 1, 'D15', 45640, 503, 0, NULL, NULL);
INSERT INTO "VARNO_FIN.TITULO_PAGAR" VALUES (1, 2, 1, 'NF-1', 'NF 123', 100, NULL),
    (2, 1, 1, 'NF-2', 'NF 456', 20, NULL);
INSERT INTO "VARNO_FIN.CUSTO_TITULO_PAGAR" VALUES (1, 1, 501, 11, 50), (2, 1, 502, 12, 30),
    (3, 1, 503, 13, 20);
INSERT INTO "VARNO_FIN.PAGAMENTO_TITULO" VALUES (1, 2, 1, 10, 1.5, NULL, 0.5, NULL, 9001, NULL, 9002, NULL),
    (2, 10, 2, 20, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO "VARNO_FIN.TITULO_RECEBER" VALUES (1, 1, 1, 'DUP-1', 601, 100, NULL);
INSERT INTO "VARNO_FIN.RECEBIMENTO_TITULO" VALUES (1, 3, 1, 100, NULL, NULL, 5, NULL, NULL, NULL, 9003, NULL);
INSERT INTO "VARNO_FIN.CREDITO_INDEFINIDO" VALUES (1, 8, 1);
INSERT INTO "VARNO_FIN.CHEQUE_PRE" VALUES (1, 1, 1, 601, 'CH-1', 60, NULL);
INSERT INTO "VARNO_FIN.MOVIMENTO_CHEQUE_PRE" VALUES (1, 9, 1, 60);
INSERT INTO "VARNO_FIN.ESTORNO_PAGAMENTO" VALUES (1, 10, 11, NULL);
INSERT INTO "VARNO_FIN.ESTORNO_PAGAMENTO_TITULO" VALUES (1, 1, 2, 20);
)sql";

// Dates of the fixture: 01/12/2024 is day 45627.
constexpr double firstOfDecember = 45627;
// Day 45657 is 31/12/2024 at midnight (45627 + 30); movement 6 sits at 45657.77 (18:30 that day),
// so a date bound equal to this value falls just before it.
constexpr double lastOfDecember = 45657;

// Each test gets a fresh TestDatabase loaded by SetUp. The filters map is edited by tests between
// runs, and every run() reads it anew, so a change applies to each later query and lasts until the
// test resets it. The default cut-off, lastOfDecember + 30, lies after every fixture date, so by
// default the cut-off drops nothing.
class MovementQuery : public ::testing::Test {
protected:
    // The whole fixture is executed as one script before each test; both members are already
    // constructed by then.
    void SetUp() override { db.exec(fixture); }

    // The neutral filters: every company, group, account, origin; no cost-object list.
    std::map<std::string, Value> filters =
        neutralMovementFilters(firstOfDecember, lastOfDecember, lastOfDecember + 30);

    // Turns each (name, value) pair of the map into a Binding, in the map's key order, and runs
    // the report's statement as written against the test database.
    Result run() {
        std::vector<Binding> bindings(filters.begin(), filters.end());
        return db.query(movementQuery, bindings);
    }

    // origem, movement, account (empenho), cost object, amount, debit, credit of every row, in the query's
    // order
    Rows summary() {
        // Each call to summary() runs the query again, so it always reflects the current filters.
        Result result = run();
        // Looks columns up by name, not position, so the summary stays valid if the query's column
        // order changes; the layout test checks that order separately.
        const auto at = [&](const char* name) {
            const auto names = result.columnNames();
            return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
        };
        Rows rows;
        // Keeps seven fields per row; position 1, the movement number, is what rowsOf and the
        // cut-off test match on.
        for (const auto& row : result.rows)
            rows.push_back({row[at("ORIGEM")], row[at("SEQUENCIAL_MOVIMENTO_BANCARIO")],
                            row[at("CODIGO_EMPENHO")], row[at("CODIGO_OBJETO_CUSTO")], row[at("VALOR")],
                            row[at("VALOR_DEBITO")], row[at("VALOR_CREDITO")]});
        return rows;
    }

    // Rows of one movement in the query's order; empty when every row of that movement is filtered
    // out.
    Rows rowsOf(const std::string& movement) {
        Rows selected;
        for (const auto& row : summary())
            if (row[1] == movement)
                selected.push_back(row);
        return selected;
    }

    TestDatabase db;
};

// Besides the names, checks a few types by position: 12 is DATA, 16 is VALOR, 1 is
// DESCRICAO_GRUPO.
TEST_F(MovementQuery, ColumnsAreNamedAndTypedForTheLayouts) {
    Result result = run();
    EXPECT_EQ(result.columnNames(),
              (std::vector<std::string>{
                  "CODIGO_GRUPO_EMPENHO", "DESCRICAO_GRUPO", "CODIGO_EMPENHO", "DESCRICAO_EMPENHO", "ORIGEM",
                  "SEQUENCIAL_MOVIMENTO_BANCARIO", "CODIGO_EMPRESA", "DOCUMENTO", "CODIGO_ESPECIE_MOVIMENTO",
                  "NUMERO_CONTA", "NOME_CONTA", "DESCRICAO", "DATA", "TIPO", "VALOR_DEBITO", "VALOR_CREDITO",
                  "VALOR", "CODIGO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO"}));
    EXPECT_EQ(result.columns[12].type, Type::Date);
    EXPECT_EQ(result.columns[16].type, Type::Number);
    EXPECT_EQ(result.columns[1].type, Type::Text);
}

// Worked values: payment 2 of 10 is split 50/30/20 into 5, 3 and 2; its addition 1.5 goes under
// 701 (ledger 9001) and its discount 0.5 goes under 702 (ledger 9002) as -0.5. Receipt 3 books 100
// under 601 and its discount 5 as -5 under 703 (ledger 9003). Demonstrative 7 shows 40 with both
// debit and credit at 0. A missing cost object reads "0", while a missing account reads "<null>".
// Movement 10 yields two identical rows.
TEST_F(MovementQuery, EveryBranchInTheReportOrder) {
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

// Row 0 is movement 2's first row in report order (501); column 11 is DESCRICAO and column 6 is
// CODIGO_EMPRESA. Payable 1 belongs to company 2, although account 10 belongs to company 1.
TEST_F(MovementQuery, PaymentIsSpreadOverTheCostItemsWithAdditionAndDiscount) {
    EXPECT_EQ(rowsOf("2"), (Rows{{"P", "2", "501", "11", "5", "5", "0"},
                                 {"P", "2", "502", "12", "3", "3", "0"},
                                 {"P", "2", "503", "13", "2", "2", "0"},
                                 {"P", "2", "701", "0", "1.5", "1.5", "0"},
                                 {"P", "2", "702", "0", "-0.5", "-0.5", "0"}}));
    const Result result = run();
    EXPECT_EQ(result.rows[0][11], "Fornecedor Um - NF 123") << "payment rows describe supplier and note";
    EXPECT_EQ(result.rows[0][6], "2") << "the row's company is the payable's";
}

// The 601 row is found by movement (column 5) and account (column 2), not by position. Column 7 is
// DOCUMENTO and column 11 is DESCRICAO, built as client code, dash and name.
TEST_F(MovementQuery, ReceiptDiscountIsANegativeCreditUnderTheDiscountAccount) {
    EXPECT_EQ(rowsOf("3"),
              (Rows{{"R", "3", "703", "0", "-5", "0", "-5"}, {"R", "3", "601", "0", "100", "0", "100"}}));
    const Result result = run();
    const auto receipt = std::find_if(result.rows.begin(), result.rows.end(),
                                      [](const auto& row) { return row[5] == "3" && row[2] == "601"; });
    ASSERT_NE(receipt, result.rows.end());
    EXPECT_EQ((*receipt)[7], "DUP-1") << "a receipt shows the receivable's number";
    EXPECT_EQ((*receipt)[11], "1 - Cliente Um");
}

// The steps build on each other, because filters keep their values. 45658 (1/1 midnight) keeps
// movement 6 at 45657.77, and 45657 drops it. 45641 (15/12) drops movement 5 at 45646 but keeps
// movement 4 at 45634. Last, a period ending at 45656 drops movement 6 even with a cut-off after
// it.
TEST_F(MovementQuery, CutOffAndTheWholeLastDay) {
    // Re-runs the query on each call, so each check sees the filters as they stand at that point.
    const auto movements = [&] {
        std::vector<std::string> keys;
        for (const auto& row : summary())
            keys.push_back(row[1]);
        return keys;
    };
    const auto has = [](const std::vector<std::string>& keys, const char* key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    filters["data_base"] = lastOfDecember + 1;
    EXPECT_TRUE(has(movements(), "6")) << "18:30 on the last day counts";
    filters["data_base"] = lastOfDecember;
    EXPECT_FALSE(has(movements(), "6")) << "the cut-off at midnight of the last day leaves it out";
    filters["data_base"] = firstOfDecember + 14;
    EXPECT_FALSE(has(movements(), "5")) << "after the cut-off although inside the period";
    EXPECT_TRUE(has(movements(), "4"));
    filters["data_final"] = lastOfDecember - 1;
    filters["data_base"] = lastOfDecember + 1;
    EXPECT_FALSE(has(movements(), "6"));
}

// Movement 4 is stored with origin 'B', but its history 200 carries the transfer flag, so it comes
// out as 'T'. With transfers off, it disappears even though bank movements stay on.
TEST_F(MovementQuery, TransferIsNeverAPlainBankMovement) {
    EXPECT_EQ(rowsOf("4"), (Rows{{"T", "4", "<null>", "0", "300", "300", "0"}}));
    filters["transferencia"] = std::string("N");
    EXPECT_TRUE(rowsOf("4").empty());
}

// A company filter of 0 means every company; 1.0 selects by the bank account's company. So payment
// 2 keeps all five rows, receipt 3 on account 20 (company 2) vanishes, and movement 14 stays
// hidden either way.
TEST_F(MovementQuery, CompanyFilterFollowsTheBankAccount) {
    filters["empresa"] = 1.0;
    EXPECT_EQ(rowsOf("2").size(), 5u) << "payable of company 2 paid from an account of company 1";
    EXPECT_TRUE(rowsOf("3").empty()) << "receivable of company 1 received on an account of company 2";
    EXPECT_TRUE(rowsOf("14").empty());
}

// Movement 1 checks that turning demonstratives off leaves ordinary type-D movements in place.
TEST_F(MovementQuery, DemonstrativeMovementsOnlyWhenAsked) {
    EXPECT_EQ(rowsOf("7"), (Rows{{"B", "7", "503", "0", "40", "0", "0"}}));
    filters["demonstrativo"] = std::string("N");
    EXPECT_TRUE(rowsOf("7").empty());
    EXPECT_EQ(rowsOf("1").size(), 1u);
}

// With all five origins off, no branch of the query contributes rows.
TEST_F(MovementQuery, EveryOriginOffGivesNoRows) {
    for (const char* origin : {"bancario", "transferencia", "pagar", "receber", "estorno"})
        filters[origin] = std::string("N");
    EXPECT_TRUE(run().rows.empty());
}

// Each filter is put back to its neutral value before the next check, since the map persists
// within the test. The flag is bound as an integer (1LL), the way the neutral binds give it. Group
// 2 leaves only accounts 601 and 702. Account 20 holds only receipt 3, whose two rows give a count
// of 2.
TEST_F(MovementQuery, AccountGroupActiveAccountAndCostObjectFilters) {
    filters["somente_ativa"] = 1LL;
    EXPECT_TRUE(rowsOf("13").empty());
    filters["somente_ativa"] = 0LL;

    filters["grupo"] = 2.0;
    for (const auto& row : summary())
        EXPECT_TRUE(row[2] == "601" || row[2] == "702") << row[2];
    filters["grupo"] = 0.0;

    filters["conta"] = 20.0;
    EXPECT_EQ(summary().size(), 2u);
    filters["conta"] = 0.0;

    // The value 11.0 bound to codigo_objeto_custo matches CHAVE 1, whose list is {11, 0}, so rows
    // with cost object 11 or none pass. Movement 1's object 13 is listed only under key 2. The
    // rows exist only in this test's database.
    db.exec(R"(INSERT INTO "VARNO.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (1, 11), (1, 0), (2, 13))");
    filters["codigo_objeto_custo"] = 11.0;
    for (const auto& row : summary())
        EXPECT_TRUE(row[3] == "11" || row[3] == "0") << row[3];
    EXPECT_EQ(rowsOf("1").size(), 0u) << "cost object 13 is listed under key 2 only";
}

// Codes are padded to two digits in parentheses; 150 does not fit and shows as ###. Company 3 is
// absent because it is not among the permitted companies. The "<Todas>" entry with code 0 comes
// last.
TEST_F(MovementQuery, CompanyListWithCodesInTwoDigits) {
    Result list = db.query(companyListQuery);
    EXPECT_EQ(list.columnNames(), (std::vector<std::string>{"CODIGO_EMPRESA", "RAZAO_SOCIAL"}));
    EXPECT_EQ(list.rows, (Rows{{"1", "( 01) Alfa Comércio"},
                               {"2", "( 02) Beta Serviços"},
                               {"150", "(###) Gama Indústria"},
                               {"0", "<Todas>"}}));
}

// Searches only the text after the last ") AS "MOV"". The join to GRUPO_EMPENHO uses the EMPENHO
// alias, so EMPENHO must be joined first.
TEST_F(MovementQuery, OuterJoinsBecomeLeftJoinsInDependencyOrder) {
    const std::string sql = db.translated(movementQuery);
    const auto tail = sql.substr(sql.rfind(") AS \"MOV\""));
    const auto position = [&](const char* text) { return tail.find(text); };
    EXPECT_LT(position("LEFT JOIN \"VARNO_GER.EMPENHO\" AS \"E\""),
              position("LEFT JOIN \"VARNO_GER.GRUPO_EMPENHO\" AS \"G\""));
    EXPECT_NE(position("LEFT JOIN \"VARNO_GER.OBJETO_CUSTO\" AS \"O\""), std::string::npos);
}

// The server runs a wide period in the form that keeps the date ranges off the date index; every
// column of every row must come out as the statement's own form gives it, ties included (movement
// 10's two reversal rows), for a period over every movement and for one of a few days.
TEST_F(MovementQuery, ReadingWholeTablesGivesTheSameRowsInTheSameOrder) {
    // std::get throws unless the translation yields a Query, which ends the test with an error.
    const Query& query = std::get<Query>(*db.translator.translate(movementQuery));
    // The unary plus on the column is SQLite's way of keeping the date index from being used for
    // that range. Without this form, the comparison below would test nothing new.
    ASSERT_NE(query.sqliteReadingWholeTables.find("+\"M\".\"DATA\" BETWEEN"), std::string::npos);
    // The second period runs from 10/12 to 13/12 (45636 to 45639), covering movements 8 to 11,
    // including movement 10's tied pair.
    for (const auto& [first, last] :
         {std::pair{firstOfDecember, lastOfDecember}, std::pair{firstOfDecember + 9, firstOfDecember + 12}}) {
        filters["data_inicial"] = first;
        filters["data_final"] = last;
        const std::vector<Binding> bindings(filters.begin(), filters.end());
        const Result asWritten = db.run(query.sqlite, query.parameters, bindings);
        EXPECT_FALSE(asWritten.rows.empty());
        // Compares whole rows in order, so any difference in a value or in tie order fails.
        EXPECT_EQ(db.run(query.sqliteReadingWholeTables, query.parameters, bindings).rows, asWritten.rows);
    }
}

} // namespace
} // namespace oracle::sql::testing
