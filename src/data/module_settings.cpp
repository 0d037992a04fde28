/*
 * Finds, checks and parses the module's settings file. load picks the path from
 * VARNO_MODULE_SETTINGS or else from defaultPath. It turns a missing file, and any
 * std::runtime_error loadFile raises, into text in `problem` instead of an exception; the failure
 * only surfaces when requireUsable is called before a self-login. loadFile first refuses anything
 * that is not a regular file or that grants group or other permissions, then reads key=value lines
 * into the four fields.
 */
#include "data/module_settings.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace varno {

namespace {

std::string trimmed(const std::string& text) {
    // Trims spaces, tabs and CR, the last so that files with CR LF line ends parse: "  a = b\r"
    // becomes "a = b".
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string lower(std::string text) {
    // Goes through unsigned char because tolower on a negative char (bytes above 127) is
    // undefined.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::filesystem::path moduleDirectory() {
    Dl_info info{};
    // dladdr on a function of this library gives the path of the shared object holding it, not the
    // host executable; on failure the empty path makes defaultPath skip the beside-library file.
    if (dladdr(reinterpret_cast<void*>(&moduleDirectory), &info) && info.dli_fname)
        return std::filesystem::path(info.dli_fname).parent_path();
    return {};
}

std::filesystem::path userConfigFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_CONFIG_HOME counts as unset; with neither variable the result is an empty path,
    // which load reports as no settings file.
    const std::filesystem::path base = xdg && *xdg ? std::filesystem::path(xdg)
                                       : home      ? std::filesystem::path(home) / ".config"
                                                   : std::filesystem::path();
    return base.empty() ? base : base / "varno" / "Z93594_OD20252.conf";
}

// Refuses a settings file that is not a private regular file of its owner.
void requirePrivateFile(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so a link is judged by the file it points to.
    if (::stat(path.c_str(), &status) != 0)
        throw std::runtime_error("cannot read the settings file " + path + ": " + std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        throw std::runtime_error("cannot read the settings file " + path + ": it is not a regular file");
    // Any group or other bit fails, execute included: 0640 is refused, 0600 and 0400 pass.
    if (status.st_mode & (S_IRWXG | S_IRWXO)) {
        // Eight bytes hold the four octal digits of st_mode & 07777, such as "0644", plus the
        // terminator.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(status.st_mode & 07777));
        throw std::runtime_error("the settings file " + path +
                                 " holds the database passwords but other users may "
                                 "read or change it (mode " +
                                 mode + "); make it private with: chmod 600 " + path);
    }
}

} // namespace

ModuleSettings ModuleSettings::loadFile(const std::string& path) {
    requirePrivateFile(path);
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot read the settings file " + path + ": " + std::strerror(errno));
    ModuleSettings settings;
    std::string line;
    while (std::getline(file, line)) {
        line = trimmed(line);
        // '#' and ';' start comments and '[' a section header; lines without '=' and unknown keys
        // are skipped silently.
        if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[')
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // Keys match case-insensitively around spaces ("User_Name = abc" sets userName to "abc").
        // Only the first '=' splits, so a value may contain '=', and a repeated key keeps its last
        // value.
        const std::string key = lower(trimmed(line.substr(0, equals)));
        const std::string value = trimmed(line.substr(equals + 1));
        if (key == "server_name")
            settings.serverName = value;
        else if (key == "user_name")
            settings.userName = value;
        else if (key == "password")
            settings.password = value;
        else if (key == "role_password")
            settings.rolePassword = value;
    }
    // getline stopping at end of file sets eof and fail but not bad, so only a real read error
    // raises here.
    if (file.bad())
        throw std::runtime_error("cannot read the settings file " + path + ": " + std::strerror(errno));
    return settings;
}

void ModuleSettings::requireUsable() const {
    if (!problem.empty())
        throw std::runtime_error(problem);
}

std::string ModuleSettings::defaultPath() {
    const std::filesystem::path beside = moduleDirectory() / "Z93594_OD20252.conf";
    // A file beside the library wins; otherwise the per-user path is returned even when no file is
    // there, so load's message names it.
    if (!moduleDirectory().empty() && std::filesystem::exists(beside))
        return beside.string();
    return userConfigFile().string();
}

ModuleSettings ModuleSettings::load() {
    const char* named = std::getenv("VARNO_MODULE_SETTINGS");
    // An empty VARNO_MODULE_SETTINGS counts as unset.
    const std::string path = named && *named ? named : defaultPath();
    ModuleSettings settings;
    // A missing file gets its own message, which says how to write one; loadFile's texts are kept
    // unchanged.
    if (!std::filesystem::exists(path)) {
        settings.problem = "no settings file " + path +
                           " to log in with: write one (server_name, user_name, password, "
                           "role_password) or name it in VARNO_MODULE_SETTINGS";
        return settings;
    }
    try {
        settings = loadFile(path);
    } catch (const std::runtime_error& error) {
        settings.problem = error.what();
    }
    return settings;
}

} // namespace varno
