#pragma once
// Internal to the server stand-in (varno_oracle).
//
// A large query whose UNION ALL arms can run apart (sql::QueryArms) runs on the embedded engine with
// its arms side by side: worker connections to the same database file, each on a thread of its own,
// take the next arm not yet read, read its rows as SQLite gives them and order them themselves, chunk
// by chunk, into runs (the larger in temporary files); the session merges the runs into the query's
// order.

#include "platform/oracle/cursor.h"
#include "platform/oracle/value.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace oracle {

class ServerSession;

namespace sql {
class SqliteCatalog;
}

class ArmWorkers {
public:
    // Workers for the session's connection, set up as it is (functions, settings, session tables);
    // null when its database cannot be read side by side or the machine runs one thread at a time.
    static std::unique_ptr<ArmWorkers> create(sqlite3* session, ServerSession& server);
    ~ArmWorkers();
    ArmWorkers(const ArmWorkers&) = delete;
    ArmWorkers& operator=(const ArmWorkers&) = delete;

    // Whether a query may run on the workers now: the session has no change of its own pending, which
    // the workers could not see.
    bool available(sqlite3* session) const;

    // The query's arms (query.arms.readingWholeTables) read on the workers, with the session's
    // temporary tables copied to each of them as they stand now, and merged. Every arm reads the same
    // state of the database: the session holds its read of the file until all arms are read, and no
    // change can be written to the file while someone reads it. Once it returns, the workers hold
    // nothing of the file: the session may write while the query's rows are still being fetched.
    std::unique_ptr<Cursor> open(sqlite3* session, std::shared_ptr<const sql::Statement> query,
                                 const Binds& binds);

private:
    struct Worker;
    class MergedCursor;
    ArmWorkers() = default;

    std::vector<std::unique_ptr<Worker>> m_workers;
};

} // namespace oracle
