#include "platform/oracle/online_accounting.h"

#include "platform/oracle/error.h"
#include "platform/oracle/session.h"
#include "platform/oracle/sqlite_errors.h"

#include <sqlite3.h>

#include <set>
#include <string>
#include <string_view>

namespace oracle {

namespace {

bool inBusinessSchema(std::string_view table) {
    for (std::string_view schema : {"VARNO_FIN.", "VARNO_FIS.", "VARNO_GER.", "VARNO_MAT."}) {
        if (table.substr(0, schema.size()) == schema)
            return true;
    }
    return false;
}

int noteTable(void* tables, int action, const char* table, const char*, const char*, const char*) {
    const bool tableAction = action == SQLITE_READ || action == SQLITE_INSERT || action == SQLITE_UPDATE ||
                             action == SQLITE_DELETE;
    if (tableAction && table)
        static_cast<std::set<std::string>*>(tables)->insert(table);
    return SQLITE_OK;
}

// The tables a translated statement reads or changes: SQLite names each one to the authorizer while
// it prepares the statement.
std::set<std::string> tablesOf(sqlite3* db, const std::string& sqliteText) {
    std::set<std::string> tables;
    sqlite3_set_authorizer(db, noteTable, &tables);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sqliteText.c_str(), -1, &statement, nullptr);
    sqlite3_finalize(statement);
    sqlite3_set_authorizer(db, nullptr, nullptr);
    return tables;
}

// A session's temporary table (which hides a permanent one of the same name).
bool isTemporary(sqlite3* db, const std::string& table) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = ?1", -1,
                           &statement, nullptr) != SQLITE_OK)
        throw errorFromSqlite(db);
    sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

bool touchesBusinessTables(sqlite3* db, const std::string& sqliteText) {
    for (const std::string& table : tablesOf(db, sqliteText)) {
        if (inBusinessSchema(table) && !isTemporary(db, table))
            return true;
    }
    return false;
}

bool touchesBusinessData(sqlite3* db, const sql::Statement& statement) {
    if (const auto* query = std::get_if<sql::Query>(&statement))
        return touchesBusinessTables(db, query->sqlite);
    if (const auto* dml = std::get_if<sql::Dml>(&statement))
        return touchesBusinessTables(db, dml->sqlite);
    if (const auto* block = std::get_if<sql::Block>(&statement)) {
        for (const auto& step : block->steps) {
            const auto* dml = std::get_if<sql::Dml>(&step);
            if (dml && touchesBusinessTables(db, dml->sqlite))
                return true;
        }
    }
    return false;
}

std::int64_t pendingDocuments(ServerSession& session) {
    sqlite3* db = session.connection();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM \"VARNO_FIS.CTB_ONLINE_PENDENCIA\" WHERE USUARIO = ?1",
                           -1, &statement, nullptr) != SQLITE_OK)
        throw errorFromSqlite(db);
    const std::string user = session.user();
    sqlite3_bind_text(statement, 1, user.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement);
    const std::int64_t count = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW)
        throw errorFromSqlite(db);
    return count;
}

std::string failureText(std::int64_t pending) {
    const std::string documents = pending == 1
                                      ? "1 documento com inconsistência contábil"
                                      : std::to_string(pending) + " documentos com inconsistências contábeis";
    return "CTB_ONLINE - A contabilização online não foi concluída: " + documents +
           ". Consulte a relação de inconsistências e corrija os documentos.";
}

} // namespace

void OnlineAccounting::beforeStatement(ServerSession& session, const sql::Statement& statement) {
    if (!m_scheduled || !touchesBusinessData(session.connection(), statement))
        return;
    m_scheduled = false;
    if (const std::int64_t pending = pendingDocuments(session); pending > 0)
        throw Error(codes::OnlineAccountingFailed, failureText(pending));
}

} // namespace oracle
