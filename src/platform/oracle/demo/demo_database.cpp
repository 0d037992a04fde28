/*
 * Builds a demo SQLite database at a given path and returns the login credentials it generated.
 * The work happens under a ".partial" name: an owner-only file is created, the administration
 * schema is installed, a user and the VARNO_USER role get random passwords, and the four companies
 * and the business data are written in one transaction. Only after this succeeds is the file
 * renamed to the requested path. On any failure the partial file is closed and removed, and the
 * error is rethrown.
 */
#include "platform/oracle/demo/demo_database.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/demo/demo_business_data.h"
#include "platform/oracle/demo/demo_logo.h"
#include "platform/oracle/error.h"
#include "platform/oracle/sql/sqlite_library.h"
#include "platform/oracle/sqlite_errors.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace oracle::demo {

namespace {

struct Company {
    int code;
    const char* name;
    const char* tradeName;
    const char* cnpjRoot; // twelve digits; the check digits are computed
};

// Company codes are not contiguous; the last entry is the one the demo user is not granted.
constexpr std::array<Company, 4> Companies{{
    {1, "Varno Comércio de Alimentos Ltda", "Varno Alimentos", "112223330001"},
    {2, "Indústria Metalúrgica São João S/A", "Metalúrgica São João", "445556660001"},
    {5, "Transportes Águia Dourada Ltda", "Águia Dourada", "778889990001"},
    {12, "Cooperativa Agrícola Vale do Paraná", "Coopervale", "102030400001"},
}};

// Capitals and digits, starting with a capital as the server's unquoted passwords must.
std::string randomSecret(std::size_t length) {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string secret;
    unsigned char byte = 0;
    while (secret.size() < length) {
        if (RAND_bytes(&byte, 1) != 1)
            throw Error(codes::InvalidLogin, "no random source for the demo passwords");
        const unsigned range = secret.empty() ? 26 : 36;
        // Rejection sampling: for range 26 the limit is 256 - 22 = 234, so bytes 234..255 are
        // drawn again; for range 36 the limit is 252.
        if (byte < 256 - 256 % range) // keeps every character equally likely
            secret += Alphabet[byte % range];
    }
    return secret;
}

// CNPJ check digit over the digits so far (weights 2..9 from the right, repeating).
char cnpjDigit(const std::string& digits) {
    // Example for root "112223330001": the weighted sum is 102, 102 % 11 = 3, so the digit is 11 -
    // 3 = 8; a remainder of 0 or 1 gives 0.
    int sum = 0, weight = 2;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += (*it - '0') * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return char('0' + (rest < 2 ? 0 : 11 - rest));
}

std::string cnpj(const char* root) {
    std::string digits = root;
    digits += cnpjDigit(digits);
    // The second check digit is computed over thirteen digits, including the first check digit,
    // giving the fourteen-digit number.
    digits += cnpjDigit(digits);
    return digits;
}

void insertCompanies(sqlite3* db, const std::string& user) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "INSERT INTO \"VARNO_FIS.EMPRESA\" (CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, "
            "LOGOTIPO) VALUES (?1, ?2, ?3, ?4, ?5)",
            -1, &statement, nullptr) != SQLITE_OK)
        throw errorFromSqlite(db);
    // One prepared statement is reused for every row and reset after each step; the literal
    // strings bind as static, while the local CNPJ and logo are copied.
    for (const Company& company : Companies) {
        const auto logo = companyLogoBitmap(company.code);
        const std::string number = cnpj(company.cnpjRoot);
        sqlite3_bind_int(statement, 1, company.code);
        sqlite3_bind_text(statement, 2, company.name, -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, company.tradeName, -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 4, number.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_blob(statement, 5, logo.data(), int(logo.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            // The statement is released before throwing so it does not leak.
            sqlite3_finalize(statement);
            throw errorFromSqlite(db);
        }
        sqlite3_reset(statement);
        // The demo user sees every company but the last, so the permission view matters.
        if (company.code != Companies.back().code)
            administration::grantCompany(db, user, company.code);
    }
    sqlite3_finalize(statement);
}

} // namespace

DemoCredentials createDemoDatabase(const std::string& path, const DemoOptions& options) {
    // An existing target is never overwritten; a leftover partial file from an earlier attempt is
    // deleted instead.
    if (std::filesystem::exists(path))
        throw Error(955, "name is already used by an existing object (" + path + ")");
    const std::string partial = path + ".partial";
    std::filesystem::remove(partial);

    DemoCredentials credentials;
    credentials.password = randomSecret(16);
    credentials.rolePassword = randomSecret(29);

    // The database holds business data and the login hashes: it is created readable by its owner only
    // (the engine keeps the mode for its journal files).
    const int created = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created < 0)
        throw Error(27040, "file create error, unable to create file (" + partial + ": " +
                               std::strerror(errno) + ")");
    ::close(created);

    sql::prepareSqliteLibrary();
    sqlite3* db = nullptr;
    // READWRITE without CREATE opens the empty file made above, so its 0600 mode stays in effect.
    if (sqlite3_open_v2(partial.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        std::filesystem::remove(partial);
        throw Error(27040, "file create error, unable to create file (" + message + ")");
    }
    try {
        // Journaling and syncing are off for the bulk load. The data goes in one transaction, and
        // the journal mode is set back to DELETE before closing.
        administration::runScript(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF");
        administration::install(db);
        administration::createUser(db, credentials.user, credentials.password);
        administration::createRole(db, "VARNO_USER", credentials.rolePassword);
        administration::runScript(db, "BEGIN");
        insertCompanies(db, credentials.user);
        generateBusinessData(db, options);
        administration::runScript(db, "COMMIT");
        administration::runScript(db, "PRAGMA journal_mode=DELETE");
    } catch (...) {
        sqlite3_close_v2(db);
        std::filesystem::remove(partial);
        throw;
    }
    sqlite3_close_v2(db);
    // The database appears under its name only once it is complete.
    std::filesystem::rename(partial, path);
    return credentials;
}

} // namespace oracle::demo
