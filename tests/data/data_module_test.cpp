/*
 * Tests how TDataModule_Library takes over a host session. The host writes "*BDE*"-prefixed rows
 * into varno.varno_session, and bindHostSession turns them into Database1 parameters ordered by
 * n_value, strips every occurrence of the prefix from the names, sets the active language and
 * deletes the rows it consumed. It also makes Database1 use the host's handle. Other tests cover a
 * failed binding that changes nothing, the default login when nothing has been bound, settings
 * files that are refused with a stated cause, and SetEmpresa acting on the shared session.
 */
#include "data/data_module.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/oracle/session.h"
#include "test_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using ::testing::ElementsAre;
using varno::TDataModule_Library;
using varno::testing::TestDatabase;

// The host's side of the hand-over: rows written in its own session.
void writeRow(const std::string& name, const char* value, double position) {
    // A null value clears the :valor parameter instead of setting a string, so the row is written
    // with no text value.
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"insert into varno.varno_session (name, c_value, n_value) values (:name, :valor, :pos)"});
    query.paramByName("name").setAsString(name);
    if (value)
        query.paramByName("valor").setAsString(value);
    else
        query.paramByName("valor").clear();
    query.paramByName("pos").setAsFloat(position);
    query.execSQL();
}

// Names are ordered so ElementsAre sees a deterministic sequence.
std::vector<std::string> sessionRowNames() {
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select name from varno.varno_session order by name"});
    query.open();
    std::vector<std::string> names;
    for (; !query.eof(); query.next())
        names.push_back(query.fieldByName("NAME").asString());
    return names;
}

class SessionBindingTest : public ::testing::Test {
protected:
    // One TestDatabase serves the whole suite and is deleted after its last test.
    static void SetUpTestSuite() { database = new TestDatabase(); }
    static void TearDownTestSuite() { delete database; }
    void SetUp() override {
        // Reinstalls the settings before each test, so a test that pointed VARNO_MODULE_SETTINGS
        // elsewhere does not affect the next one. Each test also gets a new host connection and a
        // new module.
        database->installModuleSettings();
        host = varno::testing::openHostConnection(*database);
        dataModule = std::make_unique<TDataModule_Library>();
    }

    static TestDatabase* database;
    std::unique_ptr<db::Database> host;
    std::unique_ptr<TDataModule_Library> dataModule;
};
TestDatabase* SessionBindingTest::database = nullptr;

TEST_F(SessionBindingTest, ParametersFollowTheirPositionWithThePrefixRemovedEverywhere) {
    writeRow("*BDE*USER NAME", "VARNO", 3);
    writeRow("*BDE*LANGUAGE", "2", 1);
    writeRow("*BDE*DEFAULT COMPANY", "5", 2);
    writeRow("*BDE*A*BDE*B", "x", 4);
    writeRow("*BDE*VAZIO", nullptr, 5);
    writeRow("OUTRA", "fica", 6);

    dataModule->bindHostSession(host->handle());

    // Worked trace: the positions 1 to 5 give LANGUAGE, DEFAULT COMPANY, USER NAME, AB and VAZIO
    // in that order. "*BDE*A*BDE*B" becomes AB because each occurrence of the prefix is removed,
    // and the row with no value gives "VAZIO=". OUTRA has no prefix, so it is neither read nor
    // deleted. Lines end in CRLF.
    EXPECT_EQ(dataModule->Database1.paramsText(),
              "LANGUAGE=2\r\nDEFAULT COMPANY=5\r\nUSER NAME=VARNO\r\nAB=x\r\nVAZIO=\r\n");
    EXPECT_EQ(dataModule->siLangDispatcher_Main.activeLanguage(), 2);
    // After binding, Database1 shares the host's handle.
    EXPECT_EQ(dataModule->Database1.handle(), host->handle());
    // The hand-over rows are gone; other rows are untouched.
    EXPECT_THAT(sessionRowNames(), ElementsAre("OUTRA"));
}

TEST_F(SessionBindingTest, LanguageFallsBackToPortuguese) {
    // Non-numeric, empty, 9 and 2.5 all fall back to language 1. Setting 3 first shows that the 1
    // comes from the fallback, not from a leftover value. Each pass writes a new row because the
    // previous binding deleted it.
    for (const char* value : {"x", "", "9", "2.5"}) {
        writeRow("*BDE*LANGUAGE", value, 1);
        dataModule->siLangDispatcher_Main.setActiveLanguage(3);
        dataModule->bindHostSession(host->handle());
        EXPECT_EQ(dataModule->siLangDispatcher_Main.activeLanguage(), 1) << "LANGUAGE=" << value;
    }
}

TEST_F(SessionBindingTest, SecondBindingWithoutNewRowsEmptiesTheParameters) {
    writeRow("*BDE*LANGUAGE", "3", 1);
    dataModule->bindHostSession(host->handle());
    EXPECT_EQ(dataModule->siLangDispatcher_Main.activeLanguage(), 3);

    // With no new rows, the second binding replaces the parameters with nothing and resets the
    // language to 1 instead of keeping the earlier values.
    dataModule->bindHostSession(host->handle());
    EXPECT_EQ(dataModule->Database1.paramsText(), "");
    EXPECT_EQ(dataModule->siLangDispatcher_Main.activeLanguage(), 1);
}

TEST_F(SessionBindingTest, FailedParameterQueryLeavesTheBindingAsItWas) {
    dataModule->siLangDispatcher_Main.setActiveLanguage(2);
    const std::string before = dataModule->Database1.paramsText();
    // A connection whose server is severed makes the parameter query throw db::Error. The language
    // and the parameters must then be exactly as they were before the call.
    auto lost = varno::testing::openHostConnection(*database, "LOST");
    lost->server().sever();
    EXPECT_THROW(dataModule->bindHostSession(lost->handle()), db::Error);
    EXPECT_EQ(dataModule->siLangDispatcher_Main.activeLanguage(), 2);
    EXPECT_EQ(dataModule->Database1.paramsText(), before);
}

// With nothing bound, Database1 holds the stored defaults. The first query on "Data_Base" logs in
// by setting the role with the password masked in the trace, then running the NLS block and the
// SET_EMPRESA call, and only then the query itself.
TEST_F(SessionBindingTest, QueryBeforeBindingLogsInWithTheStoredDefaults) {
    auto& trace = db::Session::defaultSession().trace();
    trace.clear();
    trace.setEnabled(true);
    EXPECT_EQ(dataModule->Database1.paramValue("DEFAULT COMPANY"), "1");
    EXPECT_EQ(dataModule->Database1.paramValue("SQLPASSTHRU MODE"), "SHARED AUTOCOMMIT");

    db::Query query;
    query.setDatabaseName("Data_Base");
    query.setSql({"select VARNO.PKG_VARNO.Get_Empresa EMPRESA from dual"});
    query.open();
    trace.setEnabled(false);

    EXPECT_EQ(query.fieldByName("EMPRESA").asInteger(), 1);
    EXPECT_THAT(trace.texts(), ElementsAre("SET ROLE VARNO_USER IDENTIFIED BY ********\n",
                                           "BEGIN VARNO.SET_NLS_PARAMETERS; END;\n",
                                           "BEGIN VARNO.PKG_VARNO.SET_EMPRESA(:empresa); END;\n",
                                           "select VARNO.PKG_VARNO.Get_Empresa EMPRESA from dual\n"));
    // Entry 2 is the SET_EMPRESA call, and its :empresa parameter carries DEFAULT COMPANY, which
    // is "1".
    EXPECT_EQ(trace.entries()[2].parameters.front().second, "1");
}

TEST_F(SessionBindingTest, ASettingsFileThatCannotServeSaysWhyInsteadOfARefusedLogin) {
    const auto folder = std::filesystem::path(database->path()).parent_path();
    const std::string open = (folder / "aberto.conf").string();
    std::ofstream(open) << "user_name=VARNO\npassword=segredo\n";
    using std::filesystem::perms;
    // The mode is replaced outright with 0644, so the umask cannot make the file private by
    // accident.
    std::filesystem::permissions(
        open, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read,
        std::filesystem::perm_options::replace);
    const std::string unreadable = folder.string(); // a folder: it opens, but no line can be read
    const std::string missing = (folder / "ausente.conf").string();
    const struct {
        std::string path;
        std::string cause;
    } cases[] = {
        {open, "other users may read or change it (mode 0644); make it private with: chmod 600 " + open},
        {unreadable, "cannot read the settings file " + unreadable + ": it is not a regular file"},
        {missing, "no settings file " + missing},
    };
    // Three cases: a file readable by others, a directory and a missing path. A new module is
    // built after each setenv. Opening must throw with the stated cause and leave Database1
    // unconnected.
    for (const auto& c : cases) {
        setenv("VARNO_MODULE_SETTINGS", c.path.c_str(), 1);
        TDataModule_Library module(nullptr);
        try {
            module.Database1.open();
            ADD_FAILURE() << c.path << " logged in";
        } catch (const std::exception& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr(c.cause));
        }
        EXPECT_FALSE(module.Database1.connected());
    }
    // Restores working settings for the tests that run after this one.
    database->installModuleSettings();
}

TEST_F(SessionBindingTest, SetEmpresaChangesTheSessionCompany) {
    // The binding shares the host's handle, so the company set through the module must be visible
    // to a query run on the HOST connection.
    dataModule->bindHostSession(host->handle());
    dataModule->SetEmpresa(5);
    db::Query query;
    query.setDatabaseName("HOST");
    query.setSql({"select VARNO.PKG_VARNO.GET_EMPRESA e from dual"});
    query.open();
    EXPECT_EQ(query.fieldByName("E").asInteger(), 5);
}

} // namespace
