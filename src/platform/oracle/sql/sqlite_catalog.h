#pragma once

// The catalogue of an SQLite database that holds the server's tables, each named by one
// quoted identifier "SCHEMA.TABLE" (session tables in temp), plus the server functions that
// the server registers on the connection.

#include "platform/oracle/sql/translator.h"

#include <map>
#include <string>

namespace oracle::sql {

class SqliteCatalog : public Catalog {
public:
    explicit SqliteCatalog(sqlite3* db);

    std::optional<TableInfo> findTable(std::string_view schema, std::string_view name) const override;
    std::optional<FunctionInfo> findFunction(const std::vector<std::string>& qualifiedName) const override;

    // qualifiedName as Oracle writes it, e.g. "VARNO.PKG_VARNO.GET_EMPRESA" (any letter case).
    void addFunction(std::string_view qualifiedName, FunctionInfo info);

    // Forgets the tables looked up so far (after DDL).
    void invalidate();

private:
    std::optional<TableInfo> lookUp(const std::string& schema, const std::string& name) const;

    sqlite3* m_db;
    std::map<std::string, FunctionInfo> m_functions;
    mutable std::map<std::string, std::optional<TableInfo>> m_tables;
};

// The value type of a column declared with an Oracle type (NUMBER, VARCHAR2(n), DATE, BLOB).
Type typeOfDeclaration(std::string_view declaredType);

} // namespace oracle::sql
