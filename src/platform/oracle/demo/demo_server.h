#pragma once

#include "platform/oracle/demo/demo_database.h"

#include <string>

namespace oracle::demo {

// Writes the demo data set into a database of a PostgreSQL server, logged in as an administrator of
// that server (administratorUrl postgresql://ADMIN@HOST:PORT/DBNAME, the password from libpq's usual
// places). The database is created when the server has none of that name; one that already holds
// business data is refused. The data are the rows a demo database file of the same options holds: the
// same generator fills a scratch file, which is then copied table by table in bulk. The demo user
// becomes a login of the server named after the database (DBNAME_demo, so that each demo database of a
// server has its own), with the same company grants; it gets the rights on the data by enabling the role
// VARNO_USER with its password. The returned credentials are those of the demo user and of the role.
DemoCredentials createDemoServerDatabase(const std::string& administratorUrl, const DemoOptions& options);

// The server URL a user's settings name: the administrator's URL without its login.
std::string serverUrlWithoutLogin(const std::string& url);

} // namespace oracle::demo
