/*
 * Sets up and finds demo deployments of the module. createDemoDeployment builds a database file
 * and createDemoServerDeployment a database on a server; both store the credentials they get back
 * in a settings file written by writeSettingsFile, which makes the file owner-only before any
 * secret is written. For a database at path P the settings live in "P.conf", and
 * deploymentSettings later loads either such a file directly or the one beside a database path.
 * provideRuntimeDirectory supplies XDG_RUNTIME_DIR when the environment lacks it.
 */
#include "deployment.h"

#include "arguments.h"
#include "platform/oracle/demo/demo_database.h"
#include "platform/oracle/demo/demo_server.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace varno::host {

namespace fs = std::filesystem;

// A non-empty XDG_DATA_HOME gives "$XDG_DATA_HOME/varno/demo.db"; otherwise
// "$HOME/.local/share/varno/demo.db", or a path under "./.local/share" when HOME is unset.
std::string defaultDemoDatabasePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home ? home : ".") / ".local" / "share";
    return (base / "varno" / "demo.db").string();
}

// The settings sit beside their database: "/data/demo.db" gives "/data/demo.db.conf".
std::string settingsPathFor(const std::string& databasePath) {
    return databasePath + ".conf";
}

namespace {

// Writes a deployment's settings file, created empty and private first, then filled: the secrets are
// never readable by others.
void writeSettingsFile(const std::string& settingsPath, const std::string& serverName,
                       const oracle::demo::DemoCredentials& credentials) {
    {
        // The first open only creates the file, or empties an old one, so no previous secrets
        // remain while its permissions are changed.
        std::ofstream create(settingsPath, std::ios::trunc);
        if (!create)
            throw UsageError("cannot write the settings file " + settingsPath);
    }
    // replace sets exactly owner read and write (0600), dropping any group or other bits the file
    // had.
    fs::permissions(settingsPath, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    std::ofstream settings(settingsPath, std::ios::trunc);
    settings << "# Deployment settings of " << serverName << " (keep private)\n"
             << "server_name=" << serverName << "\n"
             << "user_name=" << credentials.user << "\n"
             << "password=" << credentials.password << "\n"
             << "role_password=" << credentials.rolePassword << "\n";
    // Checked after the writes, so a write that failed midway is reported too.
    if (!settings)
        throw UsageError("cannot write the settings file " + settingsPath);
}

} // namespace

// The absolute path is what the settings file records as server_name, so it names the database
// whatever the working directory is later; missing parent folders are created.
void createDemoDeployment(const std::string& databasePath, std::int64_t movements, std::uint32_t seed) {
    const fs::path path = fs::absolute(databasePath);
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    const auto credentials = oracle::demo::createDemoDatabase(path.string(), {movements, seed});
    writeSettingsFile(settingsPathFor(path.string()), path.string(), credentials);
}

void createDemoServerDeployment(const std::string& administratorUrl, const std::string& settingsPath,
                                std::int64_t movements, std::uint32_t seed) {
    // The settings file is checked before the server's work: a wrong folder should not cost the load.
    const fs::path settings = fs::absolute(settingsPath);
    // Unlike createDemoDeployment, the folder must already exist; it is not created.
    if (!fs::is_directory(settings.parent_path()))
        throw UsageError("no folder " + settings.parent_path().string() + " for the settings file " +
                         settingsPath);
    const auto credentials = oracle::demo::createDemoServerDatabase(administratorUrl, {movements, seed});
    writeSettingsFile(settings.string(), oracle::demo::serverUrlWithoutLogin(administratorUrl), credentials);
}

ModuleSettings deploymentSettings(const std::string& databasePath) {
    // A settings file names its server itself: a database file or postgresql://HOST:PORT/DBNAME.
    if (fs::path(databasePath).extension() == ".conf") {
        if (!fs::exists(databasePath))
            throw UsageError("no settings file " + databasePath +
                             " (write one with server_name, user_name, password and role_password)");
        return ModuleSettings::loadFile(databasePath);
    }
    const std::string settingsPath = settingsPathFor(databasePath);
    if (!fs::exists(settingsPath))
        throw UsageError("no settings file " + settingsPath + " for the database " + databasePath +
                         " (create databases with: varno-host demo-db --out PATH)");
    ModuleSettings settings = ModuleSettings::loadFile(settingsPath);
    // Whatever server_name the file holds is replaced by the absolute path of the database that
    // was given.
    settings.serverName = fs::absolute(databasePath).string();
    return settings;
}

void provideRuntimeDirectory() {
    // A non-empty XDG_RUNTIME_DIR is kept; otherwise the folder "runtime-UID" under the temporary
    // directory is used.
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (given && *given)
        return;
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("runtime-" + std::to_string(getuid()))).string();
    struct stat status {};
    // A folder someone else made, or one others may enter, is not ours to use: Qt then warns as before.
    if (mkdir(folder.c_str(), 0700) != 0 &&
        (stat(folder.c_str(), &status) != 0 || status.st_uid != getuid() || (status.st_mode & 077) != 0))
        return;
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

} // namespace varno::host
