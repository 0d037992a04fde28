#pragma once

#include "platform/db/database.h"
#include "platform/oracle/demo/demo_database.h"

#include <filesystem>
#include <memory>
#include <string>

namespace varno::testing {

// A fresh demo database in a temporary folder, removed with the fixture, and the login
// that opens it.
class TestDatabase {
public:
    explicit TestDatabase(std::int64_t movements = 0);
    ~TestDatabase();

    const std::string& path() const { return m_path; }
    const oracle::demo::DemoCredentials& credentials() const { return m_credentials; }
    // The connection parameters of the database's login.
    std::vector<std::string> loginParams() const;
    // Writes a settings file for the module and points VARNO_MODULE_SETTINGS at it.
    void installModuleSettings() const;

    // Runs statements in SQLite's own dialect, for fixtures.
    void exec(const std::string& sqliteScript) const;

private:
    std::filesystem::path m_folder;
    std::string m_path;
    oracle::demo::DemoCredentials m_credentials;
};

// A connection of the host in the default session, logged in with the role, the session's
// language settings and company 1 set, as the host application does.
std::unique_ptr<db::Database> openHostConnection(const TestDatabase& database,
                                                 const std::string& name = "HOST");
// Logs a host's connection in again in the same way (a closed one, after its session was lost).
void logInAsHost(db::Database& connection, const TestDatabase& database);

} // namespace varno::testing
