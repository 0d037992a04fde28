#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace oracle::administration {

// Creates the server's objects and the business tables in a database (idempotent).
void install(sqlite3* db);

// Logins and roles keep a salted PBKDF2 hash of their password, never the password itself.
void createUser(sqlite3* db, std::string_view user, std::string_view password);
void createRole(sqlite3* db, std::string_view role, std::string_view password);
void grantCompany(sqlite3* db, std::string_view user, int company);

bool verifyUser(sqlite3* db, std::string_view user, std::string_view password);
bool verifyRole(sqlite3* db, std::string_view role, std::string_view password);

// Runs a ';'-separated script in SQLite's own dialect; raises the server's error on failure.
void runScript(sqlite3* db, std::string_view script);

} // namespace oracle::administration
