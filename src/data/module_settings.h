#pragma once

#include <string>

namespace varno {

// The module's deployment settings: the database alias and login it uses when it has to log
// in by itself, and the password of the role VARNO_USER. They live in a file the deployment
// controls (readable by its owner only), found in this order:
//   1. the file named by the environment variable VARNO_MODULE_SETTINGS;
//   2. "Z93594_OD20252.conf" beside the module's library file;
//   3. "$XDG_CONFIG_HOME/varno/Z93594_OD20252.conf" (~/.config when XDG_CONFIG_HOME is unset).
// Lines are "key=value" (keys: server_name, user_name, password, role_password); "#" starts
// a comment; "[section]" lines are ignored. Values are never logged or shown.
struct ModuleSettings {
    std::string serverName;
    std::string userName;
    std::string password;
    std::string rolePassword;

    static ModuleSettings load();
    static ModuleSettings loadFile(const std::string& path);
    // Where load() looks first when VARNO_MODULE_SETTINGS is not set, for deployment tools.
    static std::string defaultPath();
};

} // namespace varno
