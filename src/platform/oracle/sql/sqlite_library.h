#pragma once
// Internal to the server stand-in (varno_oracle).

namespace oracle::sql {

// Sets SQLite up for this process before its first connection: without the library's memory
// statistics, which nobody reads here and which make every allocation of every connection take one
// process-wide lock (connections reading side by side would queue on it). Later calls do nothing; a
// library already started by someone else keeps its settings.
void prepareSqliteLibrary();

} // namespace oracle::sql
