#pragma once

#include "host/module_lifecycle.h"
#include "platform/db/database.h"
#include "test_database.h"

#include <memory>

namespace varno::testing {

// The module loaded and bound to a host session, as the host leaves it after DBSync: the module's
// settings installed, the host's connection "HOST" open, load and DBSync run. LibExit and the unload
// follow when it goes.
class BoundModule {
public:
    explicit BoundModule(const TestDatabase& database) {
        database.installModuleSettings();
        m_host = openHostConnection(database);
        moduleLoad();
        moduleDBSync(m_host->handle());
    }
    ~BoundModule() {
        moduleLibExit();
        moduleUnload();
    }
    BoundModule(const BoundModule&) = delete;
    BoundModule& operator=(const BoundModule&) = delete;

    db::Database& host() { return *m_host; }

private:
    std::unique_ptr<db::Database> m_host;
};

} // namespace varno::testing
