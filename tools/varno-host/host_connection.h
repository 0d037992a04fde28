#pragma once

#include "data/module_settings.h"
#include "platform/db/database.h"

#include <string>
#include <utility>
#include <vector>

namespace varno::host {

// The host's own connection, in the process-wide default session: it logs in, enables the
// role, sets the session's language settings and current company, and hands parameters to
// the module through the session table.
class HostConnection {
public:
    HostConnection(const ModuleSettings& settings, int company);

    db::Database& database() { return m_database; }
    db::Handle handle() const { return m_database.handle(); }

    // Writes the hand-over rows ("*BDE*" + name, value, position) the module reads in DBSync.
    void writeSessionRows(const std::vector<std::pair<std::string, std::string>>& parameters);

    // Schedules the server's online accounting on the session (shared with the module): the next
    // statement on business data fails with "CTB_ONLINE" while the user has documents the accounting
    // cannot post, and the module lists them in its inconsistency window.
    void scheduleOnlineAccounting();

private:
    db::Database m_database;
};

} // namespace varno::host
