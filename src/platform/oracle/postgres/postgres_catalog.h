#pragma once

#include "platform/oracle/sql/translator.h"

#include <map>
#include <string>

struct pg_conn;

namespace oracle {

// The catalogue of a PostgreSQL database that holds the server's tables: a table SCHEMA.TABLE is
// schema.table (lower case), a session's temporary table is pg_temp.schema_table and comes first, as
// on the embedded engine. The server's package functions live in the schema varno_ora.
class PostgresCatalog final : public sql::Catalog {
public:
    explicit PostgresCatalog(pg_conn* connection);

    std::optional<sql::TableInfo> findTable(std::string_view schema, std::string_view name) const override;
    std::optional<sql::FunctionInfo>
    findFunction(const std::vector<std::string>& qualifiedName) const override;

private:
    std::optional<sql::TableInfo> lookUp(const std::string& schema, const std::string& name) const;

    pg_conn* m_connection;
    mutable std::map<std::string, std::optional<sql::TableInfo>> m_tables;
};

} // namespace oracle
