// A large query over a UNION ALL view runs its arms side by side on worker connections and merges
// them: the rows and their order must be those of the query run as one statement.
#include "../sql/movement_query.h"
#include "../sql/test_database.h" // FixedSession, what the built-in functions read of a session
#include "platform/oracle/cursor.h"
#include "platform/oracle/error.h"
#include "platform/oracle/packed_rows.h"
#include "platform/oracle/session.h"
#include "platform/oracle/sql/sqlite_catalog.h"
#include "platform/oracle/sql/translator.h"
#include "platform/oracle/sqlite_cursor.h"
#include "test_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

using oracle::sql::testing::movementQuery;
using varno::testing::TestDatabase;

constexpr double kFirstDay = 45622; // 27/11/2024, before the demo data's first movement
constexpr double kLastDay = 46100;  // 18/03/2026, after its last
// The user name that varno_session_user returns on the reference connection built by
// oneStatementRows.
constexpr const char* kUser = "VARNO";

// Renders a value so that both paths give comparable strings. NULL becomes <null>, integers are
// exact, and doubles use %.15g, so 2.5 gives "2.5" and 3.0 gives "3". Dates become "date " plus
// their day number, text is quoted, and blobs are shown only by their size.
std::string text(const oracle::Value& value) {
    struct Render {
        std::string operator()(std::monostate) const { return "<null>"; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(double v) const {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.15g", v);
            return buffer;
        }
        std::string operator()(const oracle::Date& v) const { return "date " + (*this)(v.days); }
        std::string operator()(const std::string& v) const { return "'" + v + "'"; }
        std::string operator()(const oracle::Blob& v) const { return "blob of " + std::to_string(v.size()); }
    };
    return std::visit(Render{}, value);
}

// Renders a raw SQLite column with the same conventions. Floats go through the double branch
// above, so both sides round to 15 significant digits; any other type, blobs included, is read as
// text and quoted.
std::string text(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return "<null>";
    case SQLITE_INTEGER:
        return std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return text(oracle::Value(sqlite3_column_double(statement, column)));
    default:
        return "'" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column))) + "'";
    }
}

// A SQLite scalar function with no arguments that returns kUser. SQLITE_STATIC holds because kUser
// is a string literal that lives for the whole program.
void sessionUser(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_text(context, kUser, -1, SQLITE_STATIC);
}

// One TestDatabase, built with the argument 3000, serves the whole suite, and each test opens its
// own session on it.
class QueryArms : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = new TestDatabase(3000); }
    static void TearDownTestSuite() { delete database; }

    void SetUp() override {
        const auto& login = database->credentials();
        session = oracle::ServerSession::connect({database->path(), login.user, login.password});
    }

    // Starts from the neutral movement binds over kFirstDay..kLastDay and overrides only empresa
    // and codigo_objeto_custo with the fixture's current fields, so tests must set those fields
    // before calling.
    oracle::Binds binds() const {
        oracle::Binds result = oracle::sql::testing::neutralMovementBinds(kFirstDay, kLastDay, kLastDay);
        for (oracle::Bind& bind : result) {
            if (bind.name == "empresa")
                bind.value = company;
            else if (bind.name == "codigo_objeto_custo")
                bind.value = costObjects;
        }
        return result;
    }

    // The rows as the session gives them.
    std::vector<std::string> sessionRows(const std::string& statement) {
        auto cursor = session->open(statement, binds());
        std::vector<std::string> rows;
        // Each row becomes one string of rendered columns, each followed by "|". This is the same
        // shape oneStatementRows builds, so the two vectors compare directly, order included.
        while (cursor->fetch()) {
            std::string row;
            for (std::size_t c = 0; c < cursor->columns().size(); ++c)
                row += text(cursor->value(c)) + "|";
            rows.push_back(row);
        }
        return rows;
    }

    // The rows of the same statement run as one SQLite statement, on a connection of its own.
    std::vector<std::string> oneStatementRows(const std::string& statement) {
        // A connection of its own, so none of the session's state reaches this run except what is
        // rebuilt below.
        sqlite3* db = nullptr;
        sqlite3_open_v2(database->path().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        oracle::sql::testing::FixedSession clock;
        // The built-ins read a FixedSession clock, and varno_session_user is registered to answer
        // kUser, giving this connection what the session provides.
        oracle::sql::registerBuiltins(db, clock);
        sqlite3_create_function_v2(db, "varno_session_user", 0, SQLITE_UTF8, nullptr, sessionUser, nullptr,
                                   nullptr, nullptr);
        // The key list table is temporary, so it exists only on this connection. It is created
        // here and filled from keyList with CHAVE 1, mirroring the rows useCostObjects inserted
        // through the session.
        sqlite3_exec(db,
                     "CREATE TEMP TABLE \"VARNO.CLAUSULA_IN\" (CHAVE NUMBER(10) NOT NULL, NUMERO NUMBER, "
                     "DATA DATE, CARACTER VARCHAR2(4000))",
                     nullptr, nullptr, nullptr);
        for (std::int64_t key : keyList)
            sqlite3_exec(db,
                         ("INSERT INTO temp.\"VARNO.CLAUSULA_IN\" (CHAVE, NUMERO) VALUES (1, " +
                          std::to_string(key) + ")")
                             .c_str(),
                         nullptr, nullptr, nullptr);
        std::vector<std::string> rows;
        {
            // This scope ends the catalog and translator before sqlite3_close(db) below.
            oracle::sql::SqliteCatalog catalog(db);
            oracle::sql::Translator translator(catalog);
            // std::get throws if the translation is not a Query.
            const auto& query = std::get<oracle::sql::Query>(*translator.translate(statement));
            // A non-empty readingWholeTables shows that the translator split the statement into
            // arms. The reference run then uses sqliteReadingWholeTables, the form run as a single
            // statement.
            EXPECT_FALSE(query.arms.readingWholeTables.empty()) << "the statement is not split";
            sqlite3_stmt* run = nullptr;
            EXPECT_EQ(sqlite3_prepare_v2(db, query.sqliteReadingWholeTables.c_str(), -1, &run, nullptr),
                      SQLITE_OK)
                << sqlite3_errmsg(db);
            const oracle::Binds values = binds();
            // Parameters are bound by position: parameter p of the translated query takes SQLite
            // index p+1 (SQLite counts from 1) from the bind of the same name. A parameter with no
            // matching bind stays NULL.
            for (std::size_t p = 0; p < query.parameters.size(); ++p)
                for (const oracle::Bind& bind : values)
                    if (bind.name == query.parameters[p])
                        bindValue(run, int(p) + 1, bind.value);
            while (sqlite3_step(run) == SQLITE_ROW) {
                std::string row;
                // Date columns come back as day numbers; the "date " prefix makes them read like
                // the session's Date values, and a NULL date falls through to <null>.
                for (int c = 0; c < int(query.columns.size()); ++c)
                    row += (query.columns[std::size_t(c)].type == oracle::sql::Type::Date &&
                                    sqlite3_column_type(run, c) != SQLITE_NULL
                                ? "date " + text(oracle::Value(sqlite3_column_double(run, c)))
                                : text(run, c)) +
                           "|";
                rows.push_back(row);
            }
            sqlite3_finalize(run);
        }
        sqlite3_close(db);
        return rows;
    }

    // Maps a Value onto SQLite: integers and doubles as they are, a Date as its day count, and
    // text with SQLITE_TRANSIENT so SQLite keeps its own copy. Anything else, blobs included,
    // binds NULL.
    static void bindValue(sqlite3_stmt* statement, int index, const oracle::Value& value) {
        if (const auto* number = std::get_if<std::int64_t>(&value))
            sqlite3_bind_int64(statement, index, *number);
        else if (const auto* real = std::get_if<double>(&value))
            sqlite3_bind_double(statement, index, *real);
        else if (const auto* day = std::get_if<oracle::Date>(&value))
            sqlite3_bind_double(statement, index, day->days);
        else if (const auto* chars = std::get_if<std::string>(&value))
            sqlite3_bind_text(statement, index, chars->c_str(), -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(statement, index);
    }

    // Appends the keys to the session's clausula_in under CHAVE 1 and sets codigo_objeto_custo to
    // "1", so binds() then refers to that list. Old rows are not removed here: callers delete them
    // first when replacing the list.
    void useCostObjects(std::vector<std::int64_t> keys) {
        keyList = std::move(keys);
        costObjects = std::string("1");
        for (std::int64_t key : keyList)
            session->execute("insert into varno.clausula_in (chave, numero) values (1, :numero)",
                             {{"numero", key}});
    }

    static TestDatabase* database;
    std::unique_ptr<oracle::ServerSession> session;
    // A double by default; TheSessionsKeyListReachesEveryArm replaces it with an integer company
    // code.
    oracle::Value company = 0.0;
    // Holds NULL (monostate) until useCostObjects sets it.
    oracle::Value costObjects;
    // Kept so that oneStatementRows can rebuild the same list on its own connection.
    std::vector<std::int64_t> keyList;
};
TestDatabase* QueryArms::database = nullptr;

TEST_F(QueryArms, TheMovementQueryGivesTheRowsOfOneStatementInItsOrder) {
    const std::vector<std::string> expected = oneStatementRows(movementQuery);
    // Guards against both sides agreeing on an empty or tiny result.
    ASSERT_GT(expected.size(), 3000u);
    EXPECT_EQ(sessionRows(movementQuery), expected);
}

TEST_F(QueryArms, TheSessionsKeyListReachesEveryArm) {
    company = std::int64_t(1);
    useCostObjects({0, 2});
    const std::vector<std::string> expected = oneStatementRows(movementQuery);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(sessionRows(movementQuery), expected);
    // A second run after the list changed reads the list as it stands then.
    session->execute("delete from varno.clausula_in", {});
    useCostObjects({2});
    EXPECT_EQ(sessionRows(movementQuery), oneStatementRows(movementQuery));
}

TEST_F(QueryArms, AnArmsFailureReachesTheCallerAndTheSessionGoesOn) {
    // Both arms read the same table. The second arm converts 'x' joined with a document to a
    // number, which fails for every row, so an arm raises an error while the query runs.
    const std::string failing =
        "select x from (select 1 x, M.data from varno_fin.movimento_bancario M "
        "where M.data between :data_inicial and :data_final "
        "union all select to_number('x' || M.documento) x, M.data "
        "from varno_fin.movimento_bancario M where M.data between :data_inicial and :data_final) "
        "order by x";
    try {
        sessionRows(failing);
        ADD_FAILURE() << "the arm's conversion error was lost";
    } catch (const oracle::Error& error) {
        // The arm's error reaches the caller with code 1722, the conversion failure.
        EXPECT_EQ(error.code(), 1722) << error.what();
    }
    // The same session must still run the movement query correctly after the failure.
    EXPECT_EQ(sessionRows(movementQuery), oneStatementRows(movementQuery));
}

TEST_F(QueryArms, TheSessionWritesWhileTheArmsAreOpen) {
    const std::vector<std::string> expected = oneStatementRows(movementQuery);
    auto cursor = session->open(movementQuery, binds());
    auto currentRow = [&] {
        std::string row;
        for (std::size_t c = 0; c < cursor->columns().size(); ++c)
            row += text(cursor->value(c)) + "|";
        return row;
    };
    std::vector<std::string> rows;
    for (int i = 0; i < 10 && cursor->fetch(); ++i)
        rows.push_back(currentRow());
    // A write waits for every reader of the file: the open query's rows must not hold it up.
    session->execute("update varno_fin.historico_bancario set descricao = descricao", {});
    // The write leaves the cursor's current row untouched.
    EXPECT_EQ(currentRow(), rows.back());
    while (cursor->fetch())
        rows.push_back(currentRow());
    // The update sets descricao to itself, so the expected rows taken before it still hold. The
    // full sequence, read across the write, must match them in order.
    EXPECT_EQ(rows, expected);
}

TEST_F(QueryArms, AQueryLeftHalfReadLetsGoOfTheDatabase) {
    auto cursor = session->open(movementQuery, binds());
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(cursor->fetch());
    // Dropping the cursor before its last row must release what it holds; the write on the next
    // line depends on that.
    cursor.reset(); // half read
    session->execute("update varno_fin.historico_bancario set descricao = descricao", {});
    EXPECT_EQ(sessionRows(movementQuery), oneStatementRows(movementQuery));
}

// The merge compares the arms' keys as packed from their rows: every order of SQLite's must come out
// the same, numbers of both kinds, texts byte by byte (accented letters after the plain ones),
// blobs, NULLs first or last.
TEST(MergeKeys, PackedKeysSortAsSQLiteOrdersThem) {
    // An in-memory database; closer closes it on every exit, including a failed ASSERT.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close);
    // The values mix NULLs, negatives, integers and reals (2 and 2.0 among them), 2^53+1 (which a
    // double cannot hold exactly), texts including the empty one and an accented letter, and
    // blobs.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE t(v); INSERT INTO t VALUES (NULL), (-1), (2), (2.5), (10), (-0.5), "
                           "(9007199254740993), ('a'), ('b'), ('\xC3\xA1'), ('ab'), (''), ('Z'), "
                           "(x'00'), (x'ff'), (NULL), (2.0)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const char* orders[] = {"ASC NULLS LAST", "ASC NULLS FIRST", "DESC NULLS FIRST", "DESC NULLS LAST"};
    for (const char* order : orders) {
        // The key is built on column 0, descending when the order text starts with DESC and NULLs
        // first when it contains FIRST; for example, "DESC NULLS LAST" gives true, false.
        const oracle::sql::MergeKey key{0, std::string(order).find("DESC") == 0,
                                        std::string(order).find("FIRST") != std::string::npos};
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, ("SELECT v FROM t ORDER BY v " + std::string(order)).c_str(), -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        oracle::RowBatch rows;
        // Each SQLite row is packed into the batch from column 0, in SQLite's order.
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows.append(statement, {0});
        sqlite3_finalize(statement);
        auto valueText = [&](std::size_t row) {
            // Both sides render through the same function, so only the order of the values is
            // compared.
            return text(oracle::typedValue(rows.at(row), {"V", oracle::sql::Type::Number}));
        };
        std::vector<std::size_t> merged(rows.size());
        for (std::size_t i = 0; i < merged.size(); ++i)
            merged[i] = merged.size() - 1 - i; // from the end, so that a sort that does nothing fails
        // A stable sort by compareKey alone has to bring the reversed indices back into SQLite's
        // order.
        std::stable_sort(merged.begin(), merged.end(), [&](std::size_t a, std::size_t b) {
            return oracle::compareKey(rows.at(a), rows.at(b), key) < 0;
        });
        std::vector<std::string> sqliteOrder, mergedOrder;
        for (std::size_t i = 0; i < merged.size(); ++i) {
            sqliteOrder.push_back(valueText(i));
            mergedOrder.push_back(valueText(merged[i]));
        }
        EXPECT_EQ(mergedOrder, sqliteOrder) << order;
    }
}

} // namespace
