/*
 * Builds a demo database in a fresh temporary folder for each fixture, writes the module's
 * settings file pointing at it, and logs host connections in as the host application does.
 * openHostConnection creates and names the connection and then delegates to logInAsHost, which
 * opens it and runs the role, language and company statements in that order.
 */
#include "test_database.h"

#include "platform/db/query.h"
#include "platform/oracle/administration.h"

#include <sqlite3.h>

#include <fstream>
#include <stdexcept>

namespace varno::testing {

TestDatabase::TestDatabase(std::int64_t movements) {
    std::string pattern = (std::filesystem::temp_directory_path() / "varno-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why the writable buffer of pattern is passed.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_folder = pattern;
    m_path = (m_folder / "test.db").string();
    // The seed is always 1, so two fixtures with the same movements hold the same rows.
    m_credentials = oracle::demo::createDemoDatabase(m_path, {movements, 1});
}

TestDatabase::~TestDatabase() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing if the folder cannot be removed.
    std::filesystem::remove_all(m_folder, ignored);
}

std::vector<std::string> TestDatabase::loginParams() const {
    return {"SERVER NAME=" + m_path, "USER NAME=" + m_credentials.user, "PASSWORD=" + m_credentials.password};
}

void TestDatabase::installModuleSettings() const {
    const std::string settings = (m_folder / "module.conf").string();
    std::ofstream(settings) << "server_name=" << m_path << "\nuser_name=" << m_credentials.user
                            << "\npassword=" << m_credentials.password
                            << "\nrole_password=" << m_credentials.rolePassword << "\n";
    std::filesystem::permissions(settings,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace);
    // The variable is overwritten, so the most recent installModuleSettings call decides which
    // settings file the whole process sees.
    setenv("VARNO_MODULE_SETTINGS", settings.c_str(), 1);
}

void TestDatabase::exec(const std::string& sqliteScript) const {
    sqlite3* db = nullptr;
    sqlite3_open(m_path.c_str(), &db);
    // The handle is closed on both the failing and the normal path, and the script's error is
    // rethrown unchanged.
    try {
        oracle::administration::runScript(db, sqliteScript);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

std::unique_ptr<db::Database> openHostConnection(const TestDatabase& database, const std::string& name) {
    auto connection = std::make_unique<db::Database>();
    connection->setDatabaseName(name);
    logInAsHost(*connection, database);
    return connection;
}

void logInAsHost(db::Database& connection, const TestDatabase& database) {
    connection.setParams(database.loginParams());
    connection.open();
    db::Query query;
    query.setDatabaseName(connection.databaseName());
    // The statements run on the connection named by databaseName, in order: the role first, then
    // the session's language settings, then company 1.
    query.setSql({"SET ROLE VARNO_USER IDENTIFIED BY " + database.credentials().rolePassword});
    query.execSQL();
    query.setSql({"BEGIN VARNO.SET_NLS_PARAMETERS; END;"});
    query.execSQL();
    query.setSql({"BEGIN VARNO.PKG_VARNO.SET_EMPRESA(1); END;"});
    query.execSQL();
}

} // namespace varno::testing
