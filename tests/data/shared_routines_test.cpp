/*
 * Tests the shared data routines against a test database that is created once per suite, with two
 * companies added: one whose logo column holds a few bytes and one with no logo. Before each test
 * the module settings are installed again, a host connection is opened and a fresh data module is
 * bound to that session. The default session's statement trace is then cleared and enabled, so
 * trace assertions see only what the test body issues. TearDown only disables the trace, and the
 * connection and module go away with the fixture object.
 */
#include "data/data_module.h"
#include "data/shared_routines.h"
#include "platform/db/format_settings.h"
#include "platform/db/query.h"
#include "platform/oracle/demo/demo_logo.h"
#include "platform/oracle/server_clock.h"
#include "test_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using ::testing::ElementsAre;
using namespace varno;
using varno::testing::TestDatabase;

class SharedRoutinesTest : public ::testing::Test {
protected:
    // Runs once before the first test, so companies 30 and 31 are visible to every test;
    // TearDownTestSuite deletes the database after the last one.
    static void SetUpTestSuite() {
        database = new TestDatabase();
        database->exec("INSERT INTO \"VARNO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) "
                       "VALUES (30, 'Padaria São José ltda', X'00010203'), (31, 'Sem Logo', NULL)");
    }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override {
        // clausulaIn reads NUMERO back as text, so with ',' as the separator the value 1.5 comes
        // back as "1,5".
        db::formatSettings().decimalSeparator = ',';
        database->installModuleSettings();
        host = varno::testing::openHostConnection(*database);
        dataModule = std::make_unique<TDataModule_Library>();
        dataModule->bindHostSession(host->handle());
        // Clearing after the connection and module binding keeps their statements out of the
        // trace, so each test can index the entries from 0 for its own calls.
        trace().clear();
        trace().setEnabled(true);
    }
    void TearDown() override { trace().setEnabled(false); }
    static db::StatementTrace& trace() { return db::Session::defaultSession().trace(); }

    // Returns, as strings, the non-null values of one column of VARNO.CLAUSULA_IN for key 1, read
    // through the HOST database; it shows which column InsereClausulaIn filled.
    std::vector<std::string> clausulaIn(const char* column) {
        db::Query query;
        query.setDatabaseName("HOST");
        query.setSql({std::string("select ") + column + " v from varno.clausula_in where chave = 1 and " +
                      column + " is not null"});
        query.open();
        std::vector<std::string> values;
        // eof is checked before the first next, so an empty result gives an empty vector.
        for (; !query.eof(); query.next())
            values.push_back(query.fieldByName("V").asString());
        return values;
    }

    static TestDatabase* database;
    std::unique_ptr<db::Database> host;
    std::unique_ptr<TDataModule_Library> dataModule;
};
TestDatabase* SharedRoutinesTest::database = nullptr;

// Codes of zero and below mean all companies and are answered without a query, which the empty
// trace confirms; an unknown code gives an empty string, not an error.
TEST_F(SharedRoutinesTest, NomeEmpresa) {
    EXPECT_EQ(NomeEmpresa(0), "<Todas>");
    EXPECT_EQ(NomeEmpresa(-5), "<Todas>");
    EXPECT_TRUE(trace().entries().empty()) << "no query for the codes of every company";
    EXPECT_EQ(NomeEmpresa(30), "PADARIA SÃO JOSÉ LTDA"); // accented letters in capitals too
    EXPECT_EQ(NomeEmpresa(999), "");
}

// The key is bound as :1, and a non-empty extra filter goes on its own line in parentheses after
// AND; the statements run on the database named data_base. The third call uses the literal 1 as
// the key column and binds 1, so every row matches and only the first column of the first row is
// returned.
TEST_F(SharedRoutinesTest, BuscaValorStatementAndResult) {
    const db::Variant one =
        BuscaValor("VARNO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", db::Variant::fromInteger(30));
    EXPECT_EQ(one.toString(), "Padaria São José ltda");
    const db::Variant none = BuscaValor("VARNO_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA",
                                        "CODIGO_EMPRESA > 100", db::Variant::fromInteger(30));
    EXPECT_TRUE(none.isNull());
    // Several rows: the first column of the first row.
    const db::Variant first =
        BuscaValor("VARNO_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL", "1", "", db::Variant::fromInteger(1));
    EXPECT_FALSE(first.isNull());

    // Only the first two entries are compared, so the text of the third call is not checked here.
    ASSERT_GE(trace().entries().size(), 2u);
    EXPECT_EQ(trace().entries()[0].text,
              "SELECT RAZAO_SOCIAL FROM VARNO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\n");
    EXPECT_EQ(trace().entries()[1].text,
              "SELECT RAZAO_SOCIAL FROM VARNO_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1\n"
              "AND (CODIGO_EMPRESA > 100)\n");
    EXPECT_EQ(trace().entries()[0].database, "data_base");
}

// ROWID works as a key column: the value read through the host connection is passed back unchanged
// and finds company 31.
TEST_F(SharedRoutinesTest, BuscaValorByRowid) {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select rowid r from varno_fis.empresa where codigo_empresa = 31"});
    query.open();
    const db::Variant rowid = query.fieldByName("R").value();
    EXPECT_EQ(BuscaValor("VARNO_FIS.EMPRESA", "RAZAO_SOCIAL", "ROWID", "", rowid).toString(), "Sem Logo");
}

// Doubles and integers go to NUMERO, dates to DATA and strings to CARACTER. Every other variant
// type is refused before anything is written, which the unchanged NUMERO count after the loop
// confirms.
TEST_F(SharedRoutinesTest, InsereClausulaInChoosesTheColumnByType) {
    ApagaClausulaIn(1); // no rows yet: nothing happens
    InsereClausulaIn(1, db::Variant::fromDouble(1.5));
    InsereClausulaIn(1, db::Variant::fromInteger(10));
    InsereClausulaIn(1, db::Variant::fromDate(45658));
    InsereClausulaIn(1, db::Variant::fromString("abc"));
    EXPECT_THAT(clausulaIn("NUMERO"), ElementsAre("1,5", "10"));
    EXPECT_THAT(clausulaIn("DATA"), ElementsAre("01/01/2025"));
    EXPECT_THAT(clausulaIn("CARACTER"), ElementsAre("abc"));

    // Five refused values, including a default-constructed variant and an explicit null; each one
    // must throw the same message.
    for (const db::Variant& refused : {db::Variant::fromBoolean(true), db::Variant::fromInt64(1),
                                       db::Variant(), db::Variant::null(), db::Variant::fromWord(1)}) {
        try {
            InsereClausulaIn(1, refused);
            FAIL() << "a value of an unsupported type was written";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Tipo de dado inválido!");
        }
    }
    EXPECT_EQ(clausulaIn("NUMERO").size(), 2u);

    ApagaClausulaIn(1);
    EXPECT_EQ(trace().entries().back().text, "DELETE VARNO.CLAUSULA_IN WHERE CHAVE = :Chave\n");
    EXPECT_TRUE(clausulaIn("NUMERO").empty());
    // The insert text names only the chosen column; NUMERO here, because the numeric values were
    // inserted first.
    EXPECT_EQ(trace().entries()[1].text,
              "INSERT INTO VARNO.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )\n");
}

// The current company comes back as an integer variant; after the package's company is set to
// NULL, toInt64 reads it as 0.
TEST_F(SharedRoutinesTest, EmpresaAtualAndUsuarioBanco) {
    EXPECT_EQ(EmpresaAtual().type(), db::VarType::Integer);
    EXPECT_EQ(EmpresaAtual().toInt64(), 1);
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"BEGIN VARNO.PKG_VARNO.SET_EMPRESA(NULL); END;"});
    query.execSQL();
    EXPECT_EQ(EmpresaAtual().toInt64(), 0);
    EXPECT_EQ(UsuarioBanco(), "VARNO");
}

// The offset is reset before the check, so a failing expectation cannot carry it into later tests.
// Five hours is 5/24 of a day, compared within one minute, that is 1/1440 of a day.
TEST_F(SharedRoutinesTest, DataHoraServidorFollowsTheServerClock) {
    const double local = oracle::ServerClock::instance().now();
    oracle::ServerClock::instance().setOffset(std::chrono::hours(5));
    const double server = DataHoraServidor();
    oracle::ServerClock::instance().setOffset({});
    EXPECT_NEAR(server - local, 5.0 / 24.0, 1.0 / 1440.0);
}

// LogotipoEmpresa returns null rather than throwing when the bytes do not load as an image, when
// the logo is null and when the company is missing. The last trace entry shows it reads the logo
// of the company held by the package, not one passed in.
TEST_F(SharedRoutinesTest, LogotipoEmpresaGivesNothingOnAnyFailure) {
    dataModule->SetEmpresa(1); // a demo company with a bitmap logo
    auto logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->isNull());
    dataModule->SetEmpresa(30); // bytes that are no bitmap
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
    dataModule->SetEmpresa(31); // no logo
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
    dataModule->SetEmpresa(999); // no company
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
    EXPECT_EQ(
        trace().entries().back().text,
        "SELECT LOGOTIPO FROM VARNO_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = VARNO.PKG_VARNO.GET_EMPRESA\n");
}

} // namespace
