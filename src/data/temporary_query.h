#pragma once

#include "platform/db/query.h"

#include <memory>

namespace varno {

// A query with no owner on a connection found by name, freed by the routine that made it
// however the routine ends.
inline std::unique_ptr<db::Query> temporaryQuery(const char* databaseName = "Data_Base") {
    auto query = std::make_unique<db::Query>();
    query->setDatabaseName(databaseName);
    return query;
}

} // namespace varno
