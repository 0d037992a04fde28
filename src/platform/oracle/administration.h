#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The plain-language texts behind varno.pkg_erro.mensagem_erro: a pattern (LIKE syntax) matched
// against the technical message, in the order of their sequence, and the text users read.
struct ErrorText {
    int sequence;
    const char* pattern;
    const char* text;
};
std::vector<ErrorText> errorTexts();

// Runs a ';'-separated script in SQLite's own dialect; raises the server's error on failure.
void runScript(sqlite3* db, std::string_view script);

} // namespace oracle::administration
