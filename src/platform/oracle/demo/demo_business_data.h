#pragma once

#include "platform/oracle/demo/demo_database.h"

struct sqlite3;

namespace oracle::demo {

// Fills the business tables of a new demo database: banks, accounts, groups, accounting
// accounts, cost objects, suppliers, clients, titles and the bank movements that feed every
// branch of the report's movement query. Deterministic for a seed.
void generateBusinessData(sqlite3* db, const DemoOptions& options);

} // namespace oracle::demo
