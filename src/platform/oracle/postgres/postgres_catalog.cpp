/*
 * Answers the translator's table and function lookups from a PostgreSQL catalogue. findTable folds
 * names to upper case for its cache key and to lower case for the query, and caches misses as well
 * as hits. lookUp prefers the session's temporary table over a table in a server schema and lists
 * its columns with their types. findFunction maps two package functions onto functions in
 * varno_ora.
 */
#include "platform/oracle/postgres/postgres_catalog.h"

#include "platform/oracle/postgres/postgres_connection.h"
#include "platform/oracle/sql/sqlite_catalog.h"

#include <libpq-fe.h>

#include <cctype>

namespace oracle {

namespace {

std::string caseFolded(std::string_view text, int (*fold)(int)) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(fold(static_cast<unsigned char>(c)));
    return result;
}

sql::Type typeOfColumn(const std::string& postgresType) {
    // bytea becomes Blob; any other type text is left to sql::typeOfDeclaration.
    if (postgresType == "bytea")
        return sql::Type::Blob;
    return sql::typeOfDeclaration(postgresType);
}

} // namespace

PostgresCatalog::PostgresCatalog(pg_conn* connection) : m_connection(connection) {}

std::optional<sql::TableInfo> PostgresCatalog::findTable(std::string_view schema,
                                                         std::string_view name) const {
    const std::string key = caseFolded(schema, std::toupper) + "." + caseFolded(name, std::toupper);
    if (auto found = m_tables.find(key); found != m_tables.end())
        return found->second;
    std::optional<sql::TableInfo> info =
        lookUp(caseFolded(schema, std::tolower), caseFolded(name, std::tolower));
    // A miss is cached as std::nullopt too, so a missing table is not queried again.
    m_tables.emplace(key, info);
    return info;
}

// The session's temporary tables first; then the server's schemas (varno and varno_*), never its own
// functions' schema varno_ora.
std::optional<sql::TableInfo> PostgresCatalog::lookUp(const std::string& schema,
                                                      const std::string& name) const {
    // A temporary table matches as schema_name, or, when no schema is given, as any temporary
    // table ending in _name. Otherwise the match is a table called name in a varno or varno_x
    // schema, either the given schema or any schema when none is given. Ordering temporary tables
    // first, with LIMIT 1, makes a temporary table win.
    const PgResult table = postgres::execute(
        m_connection,
        "SELECT c.oid::text, CASE WHEN n.oid = pg_my_temp_schema() THEN 'pg_temp' ELSE n.nspname::text END, "
        "c.relname::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind IN ('r', 'v', 'p', 'm') AND ("
        " (n.oid = pg_my_temp_schema() AND (c.relname = $1 || '_' || $2"
        "  OR ($1 = '' AND right(c.relname, length($2) + 1) = '_' || $2)))"
        " OR (n.nspname ~ '^varno(_[a-z]+)?$' AND n.nspname <> 'varno_ora' AND c.relname = $2"
        "  AND (n.nspname = $1 OR $1 = ''))) "
        "ORDER BY n.oid = pg_my_temp_schema() DESC LIMIT 1",
        {schema, name});
    if (PQntuples(table.get()) == 0)
        return std::nullopt;
    sql::TableInfo info;
    // The session's temporary schema is named pg_temp here, so the name does not depend on the
    // session's own temporary schema.
    info.sqliteName = postgres::quoteIdentifier(PQgetvalue(table.get(), 0, 1)) + "." +
                      postgres::quoteIdentifier(PQgetvalue(table.get(), 0, 2));
    // System columns (attnum 0 or below), dropped columns and a column named rowid are left out;
    // the rest keep their declared order.
    const PgResult columns = postgres::execute(
        m_connection,
        "SELECT attname::text, format_type(atttypid, atttypmod) FROM pg_attribute "
        "WHERE attrelid = $1::oid AND attnum > 0 AND NOT attisdropped AND attname <> 'rowid' ORDER BY attnum",
        {PQgetvalue(table.get(), 0, 0)});
    // Column names are upper-cased to match Oracle's unquoted names.
    for (int row = 0; row < PQntuples(columns.get()); ++row)
        info.columns.push_back({caseFolded(PQgetvalue(columns.get(), row, 0), std::toupper),
                                typeOfColumn(PQgetvalue(columns.get(), row, 1))});
    return info;
}

std::optional<sql::FunctionInfo>
PostgresCatalog::findFunction(const std::vector<std::string>& qualifiedName) const {
    std::string key;
    // Parts are upper-cased and joined with dots; for example, varno.pkg_varno.get_empresa becomes
    // VARNO.PKG_VARNO.GET_EMPRESA.
    for (const std::string& part : qualifiedName)
        key += (key.empty() ? "" : ".") + caseFolded(part, std::toupper);
    if (key == "VARNO.PKG_VARNO.GET_EMPRESA")
        return sql::FunctionInfo{"varno_ora.get_empresa", sql::Type::Number};
    if (key == "VARNO.PKG_ERRO.MENSAGEM_ERRO")
        return sql::FunctionInfo{"varno_ora.mensagem_erro", sql::Type::Text};
    return std::nullopt;
}

} // namespace oracle
