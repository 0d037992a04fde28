#pragma once

#include "test_database.h"

#include <map>
#include <string>

namespace oracle::sql::testing {

// The movement query's neutral filters for a period and a cut-off date: every company, group,
// account and origin, no cost-object list.
inline std::map<std::string, Value> neutralMovementFilters(double first, double last, double cutOff) {
    return {
        {"empresa", 0.0},
        {"grupo", 0.0},
        {"empenho", 0.0},
        {"data_inicial", first},
        {"data_final", last},
        {"data_base", cutOff},
        {"codigo_objeto_custo", nullptr},
        {"bancario", std::string("S")},
        {"transferencia", std::string("S")},
        {"pagar", std::string("S")},
        {"receber", std::string("S")},
        {"estorno", std::string("S")},
        {"conta", 0.0},
        {"demonstrativo", std::string("S")},
        {"somente_ativa", 0LL},
    };
}

} // namespace oracle::sql::testing
