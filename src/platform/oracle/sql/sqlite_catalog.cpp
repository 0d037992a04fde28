/*
 * Resolves Oracle table names and registered server functions against an SQLite connection.
 * findTable upper-cases schema and name and answers from a cache; otherwise lookUp searches temp,
 * then main, for a table or view named SCHEMA.NAME, or with no schema any name ending in .NAME,
 * and types its columns through typeOfDeclaration. Misses are cached too, so invalidate must run
 * after DDL before a new table can be found. Functions are only those addFunction stored, keyed by
 * their upper-cased dotted name.
 */
#include "platform/oracle/sql/sqlite_catalog.h"

#include "platform/oracle/sql/sqlite_statement.h"

#include "platform/oracle/error.h"

#include <sqlite3.h>

#include <cctype>

namespace oracle::sql {

namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The catalogue's own look-ups fail only when the connection is unusable.
Error notConnected(sqlite3* db) {
    return Error(3114, std::string("not connected to ORACLE: ") + sqlite3_errmsg(db));
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    // A NULL column reads as empty text.
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

// The order of the tests settles overlaps: DATE and TIMESTAMP are checked first, VARCHAR2(10)
// matches CHAR before any numeric test, NUMBER(10,2) matches NUM, and a declaration matching none,
// an empty one included, is Unknown.
Type typeOfDeclaration(std::string_view declaredType) {
    const std::string type = upper(declaredType);
    if (contains(type, "DATE") || contains(type, "TIMESTAMP"))
        return Type::Date;
    if (contains(type, "CHAR") || contains(type, "CLOB") || contains(type, "TEXT"))
        return Type::Text;
    if (contains(type, "BLOB") || contains(type, "RAW"))
        return Type::Blob;
    if (contains(type, "NUM") || contains(type, "INT") || contains(type, "DEC") || contains(type, "REAL") ||
        contains(type, "FLOA") || contains(type, "DOUB"))
        return Type::Number;
    return Type::Unknown;
}

SqliteCatalog::SqliteCatalog(sqlite3* db) : m_db(db) {}

std::optional<TableInfo> SqliteCatalog::findTable(std::string_view schema, std::string_view name) const {
    const std::string key = upper(schema) + "." + upper(name);
    // A cached nullopt answers a repeated miss without a query.
    if (auto found = m_tables.find(key); found != m_tables.end())
        return found->second;
    std::optional<TableInfo> info = lookUp(upper(schema), upper(name));
    m_tables.emplace(key, info);
    return info;
}

// Session tables (temp) come before the shared ones, as SQLite resolves them. The dictionary's tables
// (schema SYS: logins and role password hashes) are not there for sessions: only the server reads them.
std::optional<TableInfo> SqliteCatalog::lookUp(const std::string& schema, const std::string& name) const {
    // With ?2 empty, the second test matches stored names whose upper-cased form ends in a dot and
    // ?1, so FOO finds "S.FOO"; names starting SYS. never match. Only the first row is read, and
    // temp rows come first in the UNION ALL.
    SqliteStatement find(
        m_db,
        "SELECT name, 'temp' FROM sqlite_temp_master WHERE type IN ('table','view') "
        "AND (upper(name) = ?1 OR (?2 = '' AND substr(upper(name), -length(?1) - 1) = '.' || ?1)) "
        "AND upper(name) NOT LIKE 'SYS.%' "
        "UNION ALL "
        "SELECT name, 'main' FROM main.sqlite_master WHERE type IN ('table','view') "
        "AND (upper(name) = ?1 OR (?2 = '' AND substr(upper(name), -length(?1) - 1) = '.' || ?1)) "
        "AND upper(name) NOT LIKE 'SYS.%'",
        notConnected);
    const std::string wanted = schema.empty() ? name : schema + "." + name;
    sqlite3_bind_text(find.get(), 1, wanted.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(find.get(), 2, schema.c_str(), -1, SQLITE_TRANSIENT);
    if (!find.step())
        return std::nullopt;
    const std::string tableName = columnText(find.get(), 0);
    const std::string database = columnText(find.get(), 1);

    TableInfo info;
    // The stored name is quoted again with each inner quote doubled, so the generated SQL names
    // the table exactly as stored.
    info.sqliteName = "\"";
    for (char c : tableName)
        info.sqliteName += c == '"' ? std::string("\"\"") : std::string(1, c);
    info.sqliteName += "\"";
    // The database the name was found in (temp or main) is passed, so a session table's columns
    // are read rather than those of a shared table of the same name.
    SqliteStatement columns(m_db, "SELECT name, type FROM pragma_table_info(?1, ?2)", notConnected);
    sqlite3_bind_text(columns.get(), 1, tableName.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(columns.get(), 2, database.c_str(), -1, SQLITE_TRANSIENT);
    while (columns.step())
        info.columns.push_back(
            {upper(columnText(columns.get(), 0)), typeOfDeclaration(columnText(columns.get(), 1))});
    return info;
}

std::optional<FunctionInfo> SqliteCatalog::findFunction(const std::vector<std::string>& qualifiedName) const {
    std::string key;
    // Parts are upper-cased and joined with dots, matching the key addFunction stores: {"a","b"}
    // looks up A.B.
    for (const std::string& part : qualifiedName)
        key += (key.empty() ? "" : ".") + upper(part);
    if (auto found = m_functions.find(key); found != m_functions.end())
        return found->second;
    return std::nullopt;
}

void SqliteCatalog::addFunction(std::string_view qualifiedName, FunctionInfo info) {
    // Registering the same name again replaces the earlier entry.
    m_functions[upper(qualifiedName)] = std::move(info);
}

void SqliteCatalog::invalidate() {
    // Only the table cache is cleared; registered functions stay.
    m_tables.clear();
}

} // namespace oracle::sql
