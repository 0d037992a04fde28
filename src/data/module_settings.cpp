#include "data/module_settings.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace varno {

namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::filesystem::path moduleDirectory()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&moduleDirectory), &info) && info.dli_fname)
        return std::filesystem::path(info.dli_fname).parent_path();
    return {};
}

std::filesystem::path userConfigFile()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    const std::filesystem::path base = xdg && *xdg ? std::filesystem::path(xdg)
                                       : home      ? std::filesystem::path(home) / ".config"
                                                   : std::filesystem::path();
    return base.empty() ? base : base / "varno" / "Z93594_OD20252.conf";
}

} // namespace

ModuleSettings ModuleSettings::loadFile(const std::string& path)
{
    ModuleSettings settings;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        line = trimmed(line);
        if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[')
            continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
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
    return settings;
}

std::string ModuleSettings::defaultPath()
{
    const std::filesystem::path beside = moduleDirectory() / "Z93594_OD20252.conf";
    if (!moduleDirectory().empty() && std::filesystem::exists(beside))
        return beside.string();
    return userConfigFile().string();
}

ModuleSettings ModuleSettings::load()
{
    if (const char* path = std::getenv("VARNO_MODULE_SETTINGS"); path && *path)
        return loadFile(path);
    return loadFile(defaultPath());
}

} // namespace varno
