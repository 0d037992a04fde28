#pragma once

// Internal to the demo database (varno_oracle_demo).

#include "platform/oracle/demo/demo_database.h"

struct sqlite3;

namespace oracle::demo {

// Fills the business tables of a new demo database: banks, accounts, groups, accounting
// accounts, cost objects, suppliers, clients, titles and the bank movements that feed every
// branch of the report's movement query. Deterministic for a seed.
//
// The reference tables are always written. With movements asked for, the fixed cases the report
// must show (about forty movements: the 50/30/20 split, additions and discounts, transfers,
// reversals, the cut-off, the company filters...) come first, with a few documents the online
// accounting cannot post (pending in VARNO_FIS.CTB_ONLINE_PENDENCIA for the users of the head
// office), then the usual flow of a business over the thirteen months up to 31/12/2025 until the
// number asked for is reached.
void generateBusinessData(sqlite3* db, const DemoOptions& options);

} // namespace oracle::demo
