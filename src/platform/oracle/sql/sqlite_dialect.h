#pragma once

// Internal to the SQL translator (varno_oracle_sql).

#include "platform/oracle/sql/sql_dialect.h"

namespace oracle::sql {

// SQLite's text for the embedded engine: Oracle's meaning comes from the ora_* functions registerBuiltins
// provides on the connection, tables and columns keep Oracle's names, parameters are ?1, ?2, ...
class SqliteDialect final : public SqlDialect {
public:
    std::string parameterMark(std::size_t number) const override;
    std::string columnName(std::string_view oracleName) const override;
    std::string functionName(std::string_view builtinName) const override;
    std::string numberLiteral(std::string_view digits) const override;
    std::string textLiteral(std::string_view text) const override;
    std::string implicitConversion(const std::string& value, Type target) const override;
    std::string concatenation(const std::vector<SqlValue>& operands) const override;
    std::optional<std::string> sumWithBoundValue(const std::string& left, std::string_view op,
                                                 const std::string& right) const override;
    std::string arithmetic(const SqlValue& left, std::string_view op, const SqlValue& right) const override;
    std::string likeWithoutEscape() const override;
    std::optional<std::string> inlineFunction(std::string_view oracleName, const std::vector<SqlValue>& args,
                                              Type result) const override;
    std::string nestedSelectAlias(std::size_t number) const override;
    bool crossJoinsBeforeOuterJoins() const override;
    bool writesRangePlans() const override;
};

} // namespace oracle::sql
