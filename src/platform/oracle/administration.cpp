/*
 * Creates and maintains a SQLite database that stands in for the server. install runs the
 * server-object and business-table scripts inside one transaction and seeds the error texts.
 * createUser and createRole store a fresh random salt with a PBKDF2-SHA256 hash under the
 * upper-cased name. verifyUser and verifyRole rehash the given password with the stored salt and
 * compare in constant time. Names are upper-cased on both sides, so "admin" and "ADMIN" are one
 * login.
 */
#include "platform/oracle/administration.h"

#include "platform/oracle/error.h"
#include "platform/oracle/schema/business_tables.h"
#include "platform/oracle/schema/server_objects.h"
#include "platform/oracle/sqlite_errors.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

namespace oracle::administration {

namespace {

// The plain-language texts behind varno.pkg_erro.mensagem_erro: a pattern (LIKE syntax)
// matched against the technical message, and the text users read.
constexpr std::array<std::pair<const char*, const char*>, 11> ErrorTexts{{
    {"%ORA-00942%", "O sistema tentou acessar uma tabela ou visão que não existe ou à qual o seu usuário não "
                    "tem acesso.\nVerifique a instalação do banco de dados ou as permissões do usuário."},
    {"%ORA-00904%", "O sistema tentou ler uma coluna que não existe no banco de dados.\n"
                    "A versão do banco de dados pode estar desatualizada."},
    {"%ORA-01722%", "Um valor informado não é um número válido."},
    {"%ORA-01861%", "Uma data informada não está no formato esperado (dd/mm/aaaa)."},
    {"%ORA-03114%", "A conexão com o banco de dados foi perdida.\nFeche o sistema e entre novamente."},
    {"%ORA-03113%", "A conexão com o banco de dados foi perdida.\nFeche o sistema e entre novamente."},
    {"%ORA-00001%", "Já existe um registro com esta chave.\nVerifique os dados informados."},
    {"%ORA-12899%", "Um valor informado é maior do que o campo permite."},
    {"%ORA-01400%", "Um campo obrigatório não foi preenchido."},
    {"%ORA-01017%", "Usuário ou senha inválidos."},
    {"%ORA-01013%", "A consulta foi cancelada no servidor de banco de dados.\nTente novamente; se voltar a "
                    "acontecer, fale com o administrador do banco de dados."},
}};

// Used by both storing and verifying, but not stored with each hash, so changing it makes every
// existing hash fail to verify.
constexpr int HashIterations = 20000;
using Bytes = std::vector<unsigned char>;

// Uppercases byte by byte with std::toupper.
std::string upper(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return result;
}

// 32-byte PBKDF2-HMAC-SHA256 of the password and salt; a failure is reported as an invalid-login
// error.
Bytes passwordHash(std::string_view password, const Bytes& salt) {
    Bytes hash(32);
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()),
                          HashIterations, EVP_sha256(), int(hash.size()), hash.data()) != 1)
        throw Error(codes::InvalidLogin, "password hashing failed");
    return hash;
}

void seedErrorTexts(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    // OR IGNORE skips rows a table constraint rejects, so a repeated install does not fail on
    // texts already seeded.
    sqlite3_prepare_v2(db,
                       "INSERT OR IGNORE INTO \"VARNO.ERRO_MENSAGEM\" (SEQUENCIA, PADRAO, MENSAGEM) "
                       "VALUES (?1, ?2, ?3)",
                       -1, &statement, nullptr);
    // One prepared statement is reused for each text; reset lets it run again with the new
    // bindings. SQLITE_STATIC is used because the texts are literals.
    for (const ErrorText& text : errorTexts()) {
        sqlite3_bind_int(statement, 1, text.sequence);
        sqlite3_bind_text(statement, 2, text.pattern, -1, SQLITE_STATIC);
        sqlite3_bind_text(statement, 3, text.text, -1, SQLITE_STATIC);
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
}

void storeCredential(sqlite3* db, const char* sql, std::string_view name, std::string_view password) {
    // A new 16-byte salt on each call, so storing the same password twice gives different hashes.
    Bytes salt(16);
    if (RAND_bytes(salt.data(), int(salt.size())) != 1)
        throw Error(codes::InvalidLogin, "no random source for the password salt");
    const Bytes hash = passwordHash(password, salt);
    const std::string key = upper(name);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 2, salt.data(), int(salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(statement, 3, hash.data(), int(hash.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    // Anything but SQLITE_DONE is raised as the server's error built from the connection's state.
    if (rc != SQLITE_DONE)
        throw errorFromSqlite(db);
}

// An unknown name returns false, the same as a wrong password. Callers' SELECTs must list the salt
// first and the hash second.
bool verifyCredential(sqlite3* db, const char* sql, std::string_view name, std::string_view password) {
    const std::string key = upper(name);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw errorFromSqlite(db);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    bool valid = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* salt = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0));
        const Bytes saltBytes(salt, salt + sqlite3_column_bytes(statement, 0));
        const Bytes stored(static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1)),
                           static_cast<const unsigned char*>(sqlite3_column_blob(statement, 1)) +
                               sqlite3_column_bytes(statement, 1));
        const Bytes given = passwordHash(password, saltBytes);
        // The lengths are compared first, then CRYPTO_memcmp compares in constant time, so the
        // timing does not depend on where the bytes differ.
        valid =
            stored.size() == given.size() && CRYPTO_memcmp(stored.data(), given.data(), given.size()) == 0;
    }
    sqlite3_finalize(statement);
    return valid;
}

} // namespace

// Numbers the texts 10, 20, … in array order; the 11 entries get 10 through 110.
std::vector<ErrorText> errorTexts() {
    std::vector<ErrorText> texts;
    int sequence = 10;
    for (const auto& [pattern, text] : ErrorTexts) {
        texts.push_back({sequence, pattern, text});
        sequence += 10;
    }
    return texts;
}

void runScript(sqlite3* db, std::string_view script) {
    const std::string text(script);
    char* message = nullptr;
    // sqlite3_exec runs each statement in turn and stops at the first failure; the error is taken
    // from the connection, not from the freed message.
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        sqlite3_free(message);
        throw errorFromSqlite(db);
    }
}

// BEGIN runs before the try. Any failure inside rolls back, leaving the database as it was, and
// rethrows the original error.
void install(sqlite3* db) {
    runScript(db, "BEGIN");
    try {
        runScript(db, schema::serverObjectsDdl());
        runScript(db, schema::businessTablesDdl());
        seedErrorTexts(db);
        runScript(db, "COMMIT");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void createUser(sqlite3* db, std::string_view user, std::string_view password) {
    // OR REPLACE: creating a name that conflicts with an existing row replaces it, and so replaces
    // its password.
    storeCredential(
        db, "INSERT OR REPLACE INTO \"SYS.USERS\" (USERNAME, SALT, PASSWORD_HASH) VALUES (?1, ?2, ?3)", user,
        password);
}

void createRole(sqlite3* db, std::string_view role, std::string_view password) {
    storeCredential(db,
                    "INSERT OR REPLACE INTO \"SYS.ROLES\" (ROLE, SALT, PASSWORD_HASH) VALUES (?1, ?2, ?3)",
                    role, password);
}

void grantCompany(sqlite3* db, std::string_view user, int company) {
    // Upper-cased to match the stored user names; OR IGNORE turns a grant rejected by a constraint
    // into a no-op.
    const std::string key = upper(user);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT OR IGNORE INTO \"VARNO.USUARIO_EMPRESA\" (USUARIO, CODIGO_EMPRESA) VALUES (?1, ?2)", -1,
        &statement, nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, company);
    const int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        throw errorFromSqlite(db);
}

bool verifyUser(sqlite3* db, std::string_view user, std::string_view password) {
    return verifyCredential(db, "SELECT SALT, PASSWORD_HASH FROM \"SYS.USERS\" WHERE USERNAME = ?1", user,
                            password);
}

bool verifyRole(sqlite3* db, std::string_view role, std::string_view password) {
    return verifyCredential(db, "SELECT SALT, PASSWORD_HASH FROM \"SYS.ROLES\" WHERE ROLE = ?1", role,
                            password);
}

} // namespace oracle::administration
