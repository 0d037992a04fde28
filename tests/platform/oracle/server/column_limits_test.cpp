// What a session may store and read: values its columns cannot hold are refused with the server's error
// and nothing is written; the dictionary of logins is the server's own.
#include "platform/oracle/cursor.h"
#include "platform/oracle/error.h"
#include "platform/oracle/session.h"
#include "test_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

using varno::testing::TestDatabase;

// Checks a server session's limits against one TestDatabase shared by the suite, with a new
// ServerSession connected for each test in SetUp. Statements run through execute or open, and
// refusals are expected as oracle::Error carrying a numeric code and a message. single opens a
// query and returns the first column of its first row. After refusals the tests count rows to show
// nothing was written.
class ServerLimits : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = new TestDatabase(); }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override {
        const auto& login = database->credentials();
        session = oracle::ServerSession::connect({database->path(), login.user, login.password});
    }

    // Records a failure if the query gives no row, then reads column 0 of the cursor.
    oracle::Value single(const std::string& query, const oracle::Binds& binds = {}) {
        auto cursor = session->open(query, binds);
        EXPECT_TRUE(cursor->fetch()) << query;
        return cursor->value(0);
    }

    static TestDatabase* database;
    std::unique_ptr<oracle::ServerSession> session;
};
TestDatabase* ServerLimits::database = nullptr;

// statement binds :v to value; code is the expected error number and message a substring of its
// text.
struct Refusal {
    const char* statement;
    oracle::Value value;
    int code;
    const char* message;
};

TEST_F(ServerLimits, ValuesTheColumnCannotHoldAreRefusedAndNothingIsWritten) {
    // 101 two-byte characters: one over the column's limit of 100, which is counted in characters,
    // not bytes.
    std::string accented;
    for (int i = 0; i < 101; ++i)
        accented += "ç";
    // Each case breaks one limit: an integer column's digits, the whole digits of NUMBER(15,2), a
    // NUMBER(12) key, a text length, and the infinite double that 1e200 * 1e200 yields.
    const Refusal refusals[] = {
        {"update varno_fis.empresa set codigo_empresa = :v where codigo_empresa = 1", std::int64_t(10000),
         1438, "\"VARNO_FIS\".\"EMPRESA\".\"CODIGO_EMPRESA\" NUMBER(4): 10000"},
        {"insert into varno_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, valor) values (900, 1, "
         ":v)",
         1e20, 1438, "\"VARNO_FIN\".\"CHEQUE_PRE\".\"VALOR\" NUMBER(15,2): 1e+20"},
        // Rounded to its two decimals it has 14 whole digits.
        {"insert into varno_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, valor) values (901, 1, "
         ":v)",
         9999999999999.996, 1438, "NUMBER(15,2)"},
        // A key kept as the row number keeps its limit.
        {"insert into varno_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, valor) values (:v, 1, 1)",
         std::int64_t(1'000'000'000'000), 1438, "SEQUENCIAL_CHEQUE_PRE NUMBER(12)"},
        {"insert into varno.varno_session (name) values (:v)", accented, 12899,
         "\"VARNO\".\"VARNO_SESSION\".\"NAME\" (actual: 101 characters, maximum: 100)"},
        {"insert into varno.clausula_in (chave, numero) values (1, :v)", 1e200 * 1e200, 1426,
         "numeric overflow"},
    };
    // Every statement must throw; one that returns is a failure, and the error must carry both the
    // code and the message part.
    for (const Refusal& refusal : refusals) {
        try {
            session->execute(refusal.statement, {{"v", refusal.value}});
            ADD_FAILURE() << refusal.statement << " was accepted";
        } catch (const oracle::Error& error) {
            EXPECT_EQ(error.code(), refusal.code) << error.what();
            EXPECT_THAT(error.what(), ::testing::HasSubstr(refusal.message));
        }
    }
    // Nothing from the refused statements stayed: company 1 keeps its code and both tables are
    // still empty.
    EXPECT_EQ(single("select count(*) from varno_fis.empresa where codigo_empresa = 1"),
              oracle::Value(std::int64_t(1)));
    EXPECT_EQ(single("select count(*) from varno_fin.cheque_pre"), oracle::Value(std::int64_t(0)));
    EXPECT_EQ(single("select count(*) from varno.varno_session"), oracle::Value(std::int64_t(0)));

    // What fits is kept: the largest amount of the column, a text of 100 accented characters (200 bytes).
    std::string fits;
    for (int i = 0; i < 100; ++i)
        fits += "ç";
    session->execute(
        "insert into varno_fin.cheque_pre (sequencial_cheque_pre, codigo_empresa, valor) values (1, 1, :v)",
        {{"v", 9999999999999.99}});
    session->execute("insert into varno.varno_session (name) values (:v)", {{"v", fits}});
    EXPECT_EQ(single("select valor from varno_fin.cheque_pre"), oracle::Value(9999999999999.99));
    // Deletes the kept cheque so the shared database's cheque table is empty again.
    session->execute("delete varno_fin.cheque_pre where sequencial_cheque_pre = 1", {});
}

TEST_F(ServerLimits, ArithmeticPastTheServersRangeIsANumericOverflow) {
    // A double product past the largest double and an integer sum past the 64-bit range must both
    // fail with 1426.
    for (const char* query : {"select 1e200 * 1e200 v from dual",
                              "select sum(n) v from (select 9000000000000000000 n from dual union all "
                              "select 9000000000000000000 from dual)"}) {
        try {
            single(query);
            ADD_FAILURE() << query << " answered";
        } catch (const oracle::Error& error) {
            EXPECT_EQ(error.code(), 1426) << query << ": " << error.what();
        }
    }
}

TEST_F(ServerLimits, SysdateIsOneInstantForTheWholeStatement) {
    // Repeated many times, so a statement that straddled a clock tick would show a nonzero
    // difference.
    for (int run = 0; run < 200; ++run)
        ASSERT_EQ(single("select sysdate - sysdate v from dual"), oracle::Value(0.0));
    EXPECT_EQ(single("select dummy from dual"), oracle::Value(std::string("X")));
}

TEST_F(ServerLimits, TheDictionaryOfLoginsIsOutOfReach) {
    // Each way of naming the login tables must fail at open with 942.
    for (const char* query : {"select username, password_hash from sys.users", "select * from users",
                              "select role from \"SYS.ROLES\""}) {
        try {
            session->open(query, {});
            ADD_FAILURE() << query << " was answered";
        } catch (const oracle::Error& error) {
            EXPECT_EQ(error.code(), 942) << query << ": " << error.what();
        }
    }
}

TEST_F(ServerLimits, ANewDatabaseIsReadableByItsOwnerOnly) {
    // No group or other permission bit may be set.
    const auto mode = std::filesystem::status(database->path()).permissions();
    EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

} // namespace
