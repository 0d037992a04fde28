/*
 * Exercises the database layer against a live server provided by TestDatabase. It covers adopting
 * another connection's handle, logging in on demand, binding named parameters, fetching rows
 * lazily, and recording executed SQL in the default session's trace. One TestDatabase serves the
 * whole suite, while each test gets a fresh host connection and an emptied, enabled trace. Queries
 * find their Database by name with letter case ignored, so a Query set to "HOST" runs on the
 * connection the fixture opens. Failures are checked through db::Error, either by a message
 * substring or by the server code.
 */
#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/oracle/session.h"
#include "test_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using varno::testing::TestDatabase;

class DatabaseTest : public ::testing::Test {
protected:
    // The suite-wide database outlives every test's host connection, which SetUp reopens from it
    // before each test.
    static void SetUpTestSuite() { database = new TestDatabase(); }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override {
        // Assigning replaces and closes the previous test's connection; the queries below that use
        // "HOST" expect to run on this one.
        host = varno::testing::openHostConnection(*database);
        // Clearing before enabling leaves each test a trace holding only its own statements, which
        // the trace test compares element by element.
        db::Session::defaultSession().trace().clear();
        db::Session::defaultSession().trace().setEnabled(true);
    }
    // Tracing is off between tests; SetUp turns it back on only after clearing.
    void TearDown() override { db::Session::defaultSession().trace().setEnabled(false); }

    static TestDatabase* database;
    std::unique_ptr<db::Database> host;
};
TestDatabase* DatabaseTest::database = nullptr;

// A module Database that adopts the host's handle runs its statements in the same server session,
// so the host sees what the module writes.
TEST_F(DatabaseTest, AdoptedHandleSharesTheHostSession) {
    db::Database module;
    module.setDatabaseName("Data_Base");
    module.setHandle(host->handle());
    ASSERT_TRUE(module.connected());

    db::Query write;
    write.setDatabaseName("DATA_BASE"); // names are found whatever their letter case
    write.setSql({"insert into varno.varno_session (name, c_value, n_value) values (:n, :v, 1)"});
    // The SQL spells the parameter :n and the lookup uses "N", so parameter names also match
    // regardless of case.
    write.paramByName("N").setAsString("*BDE*X");
    write.paramByName("v").setAsString("y");
    write.execSQL();

    // The host's connection sees the row the module wrote: one session, one temporary table.
    db::Query read;
    read.setDatabaseName("HOST");
    read.setSql({"select c_value from varno.varno_session where name = '*BDE*X'"});
    read.open();
    EXPECT_EQ(read.fieldByName("C_VALUE").asString(), "y");

    // Releasing forgets the handle; the host's connection stays open.
    module.setHandle(nullptr);
    EXPECT_FALSE(module.connected());
    EXPECT_TRUE(host->connected());
    // Reopening proves the host connection still works after the module dropped the shared handle;
    // the row found is the one inserted above.
    read.open();
    EXPECT_FALSE(read.eof());
}

// A handle belongs to the session that opened it, so adopting one from a different db::Session
// throws and leaves the module disconnected.
TEST_F(DatabaseTest, HandleOfAnotherSessionIsRefused) {
    db::Session other;
    db::Database foreign(other);
    foreign.setDatabaseName("FOREIGN");
    foreign.setParams(database->loginParams());
    foreign.open();

    db::Database module;
    module.setDatabaseName("Data_Base");
    try {
        module.setHandle(foreign.handle());
        FAIL() << "a handle of another session was adopted";
    } catch (const db::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("Invalid database handle"));
    }
    EXPECT_FALSE(module.connected());
}

// Destroying the owner closes the handle while the module still holds it; the failure only
// surfaces when a query runs, as a server error with code 3114.
TEST_F(DatabaseTest, HandleClosedByItsOwnerReportsALostConnection) {
    auto owner = varno::testing::openHostConnection(*database, "OWNER");
    db::Database module;
    module.setDatabaseName("Data_Base");
    module.setHandle(owner->handle());
    owner.reset();

    db::Query query;
    query.setDatabaseName("Data_Base");
    query.setSql({"select 1 from dual"});
    try {
        query.open();
        FAIL() << "a query ran on a closed connection";
    } catch (const db::Error& error) {
        EXPECT_EQ(error.serverCode(), 3114);
    }
}

// A Database with its own login parameters connects on demand: opening a query that names it logs
// in and fires afterConnect exactly once, with the Database itself as sender.
TEST_F(DatabaseTest, OwnLoginRunsTheAfterConnectHandler) {
    db::Database own;
    own.setDatabaseName("OWN");
    own.setParams(database->loginParams());
    int calls = 0;
    own.afterConnect = [&](db::Database& sender) {
        ++calls;
        EXPECT_EQ(&sender, &own);
    };
    db::Query query;
    // Lower-case "own" still finds the Database named "OWN".
    query.setDatabaseName("own");
    query.setSql({"select 1 x from dual"});
    query.open(); // logs in by itself
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(own.connected());
    EXPECT_THROW(own.setParams({}), db::Error); // parameters change only while not connected
}

TEST_F(DatabaseTest, WrongLoginIsRefused) {
    db::Database own;
    own.setDatabaseName("OWN");
    // Only the password is wrong; the server's refusal text is passed through in the error
    // message.
    own.setParams({"SERVER NAME=" + database->path(), "USER NAME=VARNO", "PASSWORD=wrong"});
    try {
        own.open();
        FAIL();
    } catch (const db::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("ORA-01017"));
    }
}

// Three spellings of the same name collapse into one parameter, so a single setAsFloat(2.5) feeds
// all three uses: 2.5 + 2.5 = 5 and 2.5 * 2 = 5.
TEST_F(DatabaseTest, NamedParametersAreOneValueWhateverTheirCase) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select :Valor + :VALOR total,", "       :valor * 2 dobro", "  from dual"});
    ASSERT_EQ(query.params().size(), 1u);
    query.paramByName("vAlOr").setAsFloat(2.5);
    query.open();
    EXPECT_DOUBLE_EQ(query.fieldByName("total").asFloat(), 5.0);
    EXPECT_DOUBLE_EQ(query.fieldByName("DOBRO").asFloat(), 5.0);
}

TEST_F(DatabaseTest, TypedBindingAndNullTypedAsText) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select :n n, :i i, :t t, :d d, nvl(:z, 'nulo') z from dual"});
    query.paramByName("n").setAsFloat(1.25);
    query.paramByName("i").setAsInteger(7);
    query.paramByName("t").setAsString("texto");
    query.paramByName("d").setAsDateTime(45658.25);
    // A cleared parameter binds as a null typed as text, so nvl replaces it with the literal.
    query.paramByName("z").clear();
    EXPECT_EQ(query.paramByName("z").dataType(), db::FieldType::String);
    query.open();
    EXPECT_DOUBLE_EQ(query.fieldByName("N").asFloat(), 1.25);
    EXPECT_EQ(query.fieldByName("I").asInteger(), 7);
    EXPECT_EQ(query.fieldByName("T").asString(), "texto");
    EXPECT_EQ(query.fieldByName("Z").asString(), "nulo");
}

// Each failure throws db::Error: an unbound parameter, a table the server does not know, and a
// database name that no Database carries.
TEST_F(DatabaseTest, UnboundParameterAndMissingTableGiveClearErrors) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select :x from dual"});
    EXPECT_THROW(query.open(), db::Error);

    query.setSql({"select * from varno_fin.nao_existe"});
    try {
        query.open();
        FAIL();
    } catch (const db::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("ORA-00942"));
    }
    // A failed open leaves the query inactive rather than half open.
    EXPECT_FALSE(query.active());

    query.setDatabaseName("NO_SUCH_DATABASE");
    query.setSql({"select 1 from dual"});
    EXPECT_THROW(query.open(), db::Error);
}

// Open fetches only the first row. Moving to index 20 fetches rows 0 through 20, so 21 are held.
// Index 50 lies past the last of the 50 rows (0 to 49), so moveTo fails.
TEST_F(DatabaseTest, RowsAreFetchedAsTheReaderMoves) {
    db::Query write;
    write.setDatabaseName("HOST");
    write.setSql({"insert into varno.clausula_in (chave, numero) values (9, :n)"});
    // Inserts 50 rows numbered 0 to 49 under key 9, reusing one statement with a new parameter
    // value each time.
    for (int i = 0; i < 50; ++i) {
        write.paramByName("n").setAsInteger(i);
        write.execSQL();
    }
    db::Query read;
    read.setDatabaseName("HOST");
    read.setSql({"select numero from varno.clausula_in where chave = 9 order by numero"});
    read.open();
    EXPECT_EQ(read.fetchedCount(), 1u);
    ASSERT_TRUE(read.moveTo(20));
    EXPECT_EQ(read.fieldByName("NUMERO").asInteger(), 20);
    EXPECT_EQ(read.fetchedCount(), 21u);
    EXPECT_FALSE(read.moveTo(50));
    read.first();
    EXPECT_EQ(read.fieldByName("NUMERO").asInteger(), 0);

    int count = 0;
    // Reopened as unidirectional, the reader only moves forward, and the count confirms every row
    // still arrives.
    read.setUnidirectional(true);
    read.open();
    for (; !read.eof(); read.next())
        ++count;
    EXPECT_EQ(count, 50);
}

// Each statement's text is stored as its SQL lines, each ending in a newline. The role password is
// replaced by asterisks before the text is stored.
TEST_F(DatabaseTest, TraceHoldsExactTextsAndNeverARolePassword) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"SET ROLE VARNO_USER IDENTIFIED BY " + database->credentials().rolePassword});
    query.execSQL();
    query.setSql({"select 1 x", "  from dual"});
    query.open();
    const auto texts = db::Session::defaultSession().trace().texts();
    EXPECT_THAT(texts,
                ElementsAre("SET ROLE VARNO_USER IDENTIFIED BY ********\n", "select 1 x\n  from dual\n"));
}

// A bad role password fails on execution, and the server's own error code appears in the message.
TEST_F(DatabaseTest, WrongRolePasswordIsRefused) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"SET ROLE VARNO_USER IDENTIFIED BY WRONG"});
    try {
        query.execSQL();
        FAIL();
    } catch (const db::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("ORA-01979"));
    }
}

} // namespace
