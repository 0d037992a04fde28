/*
 * Finds or creates the demo database shared by the test programs of one run against a test server,
 * and returns its administrator URL and the demo user's login. A file lock in the temporary folder
 * makes concurrent programs wait, so only the first one creates the database and writes the
 * settings file, and every caller then reads the login back from that file. Without
 * VARNO_TEST_POSTGRES it returns nothing.
 */
#include "server_demo.h"

#include "platform/oracle/demo/demo_server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace varno::testing {

namespace fs = std::filesystem;

namespace {

// Holds an exclusive lock on a file while it lives.
class FileLock {
public:
    // O_CREAT lets the first program create the lock file, and flock blocks until any other holder
    // closes its descriptor.
    explicit FileLock(const fs::path& path) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    // Closing the descriptor releases the lock.
    ~FileLock() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

} // namespace

std::optional<ServerDemo> serverDemo() {
    const char* url = std::getenv("VARNO_TEST_POSTGRES");
    if (!url || !*url)
        return std::nullopt;
    // One server run, one demo: its URL and its administrator's password file tell it apart.
    const char* passwords = std::getenv("PGPASSFILE");
    // The key joins the URL and the password file path, so the same URL used with another
    // PGPASSFILE gets its own lock and settings file.
    const std::string server = std::string(url) + "|" + (passwords ? passwords : "");
    const std::string key = std::to_string(std::hash<std::string>{}(server));
    const fs::path folder = fs::temp_directory_path();
    // The lock is held until the function returns, so it covers both the creation and the reading
    // of the settings file.
    const FileLock lock(folder / ("varno-server-demo-" + key + ".lock"));

    const std::string base(url);
    ServerDemo demo{(folder / ("varno-server-demo-" + key + ".conf")).string(),
                    base.substr(0, base.rfind('/') + 1) + "varno_demo"};
    // An existing settings file marks the database as already created; it is written under a
    // ".partial" name and renamed, so it only appears once it is complete.
    if (!fs::exists(demo.settingsPath)) {
        const auto credentials = oracle::demo::createDemoServerDatabase(
            demo.administratorUrl, {kServerDemoMovements, kServerDemoSeed});
        const std::string partial = demo.settingsPath + ".partial";
        { std::ofstream create(partial, std::ios::trunc); }
        // The empty file is limited to its owner before any password is written into it.
        fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        std::ofstream(partial) << "server_name=" << oracle::demo::serverUrlWithoutLogin(demo.administratorUrl)
                               << "\nuser_name=" << credentials.user << "\npassword=" << credentials.password
                               << "\nrole_password=" << credentials.rolePassword << "\n";
        fs::rename(partial, demo.settingsPath);
    }
    std::ifstream settings(demo.settingsPath);
    // Lines without '=' and unknown keys are ignored, and a value is everything after the first
    // '=', so a password that contains '=' survives.
    for (std::string line; std::getline(settings, line);) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "server_name")
            demo.login.serverName = value;
        else if (key == "user_name")
            demo.login.user = value;
        else if (key == "password")
            demo.login.password = value;
        else if (key == "role_password")
            demo.rolePassword = value;
    }
    return demo;
}

} // namespace varno::testing
