#pragma once
// Internal to the server stand-in (varno_oracle).
//
// A large query whose UNION ALL arms can run apart (sql::QueryArms) runs on the embedded engine with
// its arms side by side: worker connections to the same database file, each on a thread of its own,
// take the next arm not yet started and run it up to its first row (reading its tables and ordering
// its rows, the costly part); then they read their arms' rows out in batches, a few ahead of the
// session, which merges them into the query's order.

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

    // Whether a query may run on the workers now: none of them is serving another open query, and the
    // session has no change of its own pending, which the workers could not see.
    bool available(sqlite3* session) const;

    // The query's arms (texts from query.arms) opened on the workers, with the session's temporary
    // tables copied to each of them as they stand now. Every arm reads the same state of the database:
    // the session holds its read of the file until all arms have started theirs, and no change can be
    // written to the file while someone reads it.
    std::unique_ptr<Cursor> open(sqlite3* session, std::shared_ptr<const sql::Statement> query,
                                 const std::vector<std::string>& armTexts, const Binds& binds);

    // Before the session writes to the database: the open query's rows still to come go to a temporary
    // file and the workers end their reads, for which a write would otherwise wait.
    void releaseDatabase();

private:
    struct Worker;
    struct Arm;
    class MergedCursor;
    ArmWorkers() = default;

    std::vector<std::unique_ptr<Worker>> m_workers;
    std::shared_ptr<MergedCursor*> m_open =
        std::make_shared<MergedCursor*>(nullptr); // the query on the workers
};

} // namespace oracle
