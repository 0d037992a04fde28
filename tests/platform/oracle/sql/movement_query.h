#pragma once

// The report's movement query and company list as single texts, for the translator's tests,
// the demo data's tests and the query benchmark: the statements the report itself sends.

#include "platform/oracle/value.h"
#include "report/movement_query.h"

#include <string>

namespace oracle::sql::testing {

inline const std::string movementQuery = varno::statementText(varno::movementQueryLines());
inline const std::string companyListQuery = varno::statementText(varno::companyListQueryLines());

// The movement query's neutral filters as a session binds them, for a period and a cut-off date:
// every company, group, account and origin, no cost-object list.
inline oracle::Binds neutralMovementBinds(double first, double last, double cutOff) {
    return {
        {"empresa", 0.0},
        {"grupo", 0.0},
        {"empenho", 0.0},
        {"data_inicial", oracle::Date{first}},
        {"data_final", oracle::Date{last}},
        {"data_base", oracle::Date{cutOff}},
        {"codigo_objeto_custo", std::monostate{}},
        {"bancario", std::string("S")},
        {"transferencia", std::string("S")},
        {"pagar", std::string("S")},
        {"receber", std::string("S")},
        {"estorno", std::string("S")},
        {"conta", 0.0},
        {"demonstrativo", std::string("S")},
        {"somente_ativa", std::int64_t(0)},
    };
}

} // namespace oracle::sql::testing
