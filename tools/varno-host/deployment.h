#pragma once

#include "data/module_settings.h"

#include <cstdint>
#include <string>

namespace varno::host {

// Where the host keeps a database and the deployment settings that go with it: the login
// and role password live beside the database, in "<database>.conf", readable by its owner only.
std::string defaultDemoDatabasePath(); // $XDG_DATA_HOME/varno/demo.db (~/.local/share)
std::string settingsPathFor(const std::string& databasePath);

// Writes a demo database and its settings file. An existing database is refused.
void createDemoDeployment(const std::string& databasePath, std::int64_t movements, std::uint32_t seed);

// Writes the demo data into a database of a PostgreSQL server, as its administrator
// (postgresql://ADMIN@HOST:PORT/DBNAME, the password from libpq's usual places), and the demo user's
// settings file at settingsPath.
void createDemoServerDeployment(const std::string& administratorUrl, const std::string& settingsPath,
                                std::int64_t movements, std::uint32_t seed);

// The settings of a database: its settings file, with the database's own path as the server; or a
// settings file (*.conf) itself, whose server_name names the database file or the PostgreSQL server.
ModuleSettings deploymentSettings(const std::string& databasePath);

// Qt keeps a user's runtime files in XDG_RUNTIME_DIR, which a run without a login session (a batch
// job, a service) lacks; Qt then warns on every start. Points it at a private folder of the user's own
// (created with mode 0700) when it is unset.
void provideRuntimeDirectory();

} // namespace varno::host
