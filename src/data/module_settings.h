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
// a comment; "[section]" lines are ignored. Values are never logged or shown. A file that other users
// may read or change is refused: it holds the database's passwords.
struct ModuleSettings {
    std::string serverName;
    std::string userName;
    std::string password;
    std::string rolePassword;
    // Why no settings could be read (no file, an unreadable one, one open to other users); empty when
    // they were read. The module needs them only to log in by itself, so load() keeps the reason for then.
    std::string problem;

    // Never raises: a file that cannot be used leaves the settings empty and says why in `problem`.
    static ModuleSettings load();
    // Raises std::runtime_error naming the file and what to do when it cannot be read or is open to others.
    static ModuleSettings loadFile(const std::string& path);
    // Raises std::runtime_error with `problem`, if there is one.
    void requireUsable() const;
    // Where load() looks first when VARNO_MODULE_SETTINGS is not set, for deployment tools.
    static std::string defaultPath();
};

} // namespace varno
