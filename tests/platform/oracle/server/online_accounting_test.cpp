// The online accounting scheduled on a session: it runs before the next statement on business data,
// once, and documents pending for the session's user make that statement fail with CTB_ONLINE.

#include "platform/oracle/error.h"
#include "platform/oracle/session.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using varno::testing::TestDatabase;

// SetUp empties the pending table before connecting, so every test starts with no pending document
// for any user, while the database itself is shared across the suite.
class OnlineAccounting : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = new TestDatabase(); }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override {
        // Direct writes name the table as one quoted identifier containing a dot; statements sent
        // through the session use the unquoted schema.table form.
        database->exec("DELETE FROM \"VARNO_FIS.CTB_ONLINE_PENDENCIA\"");
        const auto& login = database->credentials();
        session = oracle::ServerSession::connect({database->path(), login.user, login.password});
    }

    // Adds one pending document for the given user with fixed remaining columns, so two calls for
    // the same user give two rows, which the "2 documentos" check counts. The user is spliced into
    // the statement text, so it must not contain a quote.
    static void addPending(const std::string& user) {
        database->exec("INSERT INTO \"VARNO_FIS.CTB_ONLINE_PENDENCIA\" VALUES ('" + user +
                       "', 1, 46007, '7', 'PAGAR', 'NF-7', 'Histórico sem conta contábil')");
    }
    // Scheduling does not fail by itself; the tests show the check happening at the next statement
    // on business data.
    void schedule() { session->execute("BEGIN VARNO_FIS.PKG_CONTABILIZACAO_ONLINE.AGENDA; END;", {}); }
    // The server's error for a statement, empty when it ran.
    std::string failureOf(const std::string& statement) {
        // Any oracle::Error is turned into its text, so callers compare against "" for success;
        // other exception types pass through.
        try {
            session->execute(statement, {});
            return {};
        } catch (const oracle::Error& error) {
            return error.what();
        }
    }
    // The test reads execute's result for this select as the number of pending rows: two
    // addPending calls must give 2.
    std::int64_t pending() { return session->execute("select * from varno_fis.ctb_online_pendencia", {}); }

    static TestDatabase* database;
    std::unique_ptr<oracle::ServerSession> session;
};
TestDatabase* OnlineAccounting::database = nullptr;

// Parameterised over statements on business data, each reached as GetParam().
class OnBusinessData : public OnlineAccounting, public ::testing::WithParamInterface<const char*> {};

TEST_P(OnBusinessData, TheNextStatementFailsOnceWhileTheUserHasPendingDocuments) {
    addPending("VARNO");
    addPending("VARNO");
    schedule();
    // The session's own objects and the server clock are not business data.
    for (const char* aside : {"select sysdate from dual", "select count(*) from varno.clausula_in",
                              "select count(*) from varno_fis.inconsistencia_contabilizacao",
                              "insert into varno.clausula_in (chave, numero) values (1, 2)"})
        EXPECT_EQ(failureOf(aside), "") << aside;

    // The first business statement carries the failure: its text starts with ORA-20001 and the
    // CTB_ONLINE prefix, and it includes the count of the user's pending documents.
    const std::string failure = failureOf(GetParam());
    EXPECT_EQ(failure.rfind("ORA-20001: CTB_ONLINE - ", 0), 0u) << failure;
    EXPECT_NE(failure.find("2 documentos"), std::string::npos) << failure;
    // Repeating the same statement passes, because the scheduled run was used up by the first
    // statement even though that statement failed.
    EXPECT_EQ(failureOf(GetParam()), "") << "the accounting ran once";
    EXPECT_EQ(pending(), 2) << "the documents stay pending until they are recorded and cleared";
}

INSTANTIATE_TEST_SUITE_P(
    Statements, OnBusinessData,
    ::testing::Values("select count(*) from varno_fis.empresa",
                      "select e.razao_social from varno_fis.empresa e, varno.empresas_permitidas p "
                      "where p.codigo_empresa = e.codigo_empresa",
                      "update varno_fin.banco set nome = nome where codigo_banco = -1",
                      "BEGIN DELETE FROM varno_ger.objeto_custo WHERE codigo_objeto_custo = -1; END;"));

TEST_F(OnlineAccounting, PassesWhenOnlyOtherUsersHavePendingDocumentsOrNothingWasScheduled) {
    const char* statement = "select count(*) from varno_fis.empresa";
    // The only pending document belongs to another user, so the scheduled run finds none for this
    // session's user and the statement passes.
    addPending("OUTRO");
    schedule();
    EXPECT_EQ(failureOf(statement), "");

    // This document is added after the scheduled run was used up at the previous statement, and
    // nothing is scheduled again, so the statement still passes.
    addPending("VARNO");
    EXPECT_EQ(failureOf(statement), "");
}

} // namespace
