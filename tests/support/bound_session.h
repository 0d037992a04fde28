#pragma once

#include "data/data_module.h"
#include "test_database.h"

#include <memory>

namespace varno::testing {

// The module's connection "Data_Base" bound to a host session over `database`, as DBSync binds
// it, without loading the module's windows.
class BoundSession {
public:
    explicit BoundSession(const TestDatabase& database) {
        database.installModuleSettings();
        m_host = openHostConnection(database);
        m_dataModule = std::make_unique<TDataModule_Library>();
        m_dataModule->bindHostSession(m_host->handle());
    }

private:
    std::unique_ptr<db::Database> m_host;
    std::unique_ptr<TDataModule_Library> m_dataModule;
};

} // namespace varno::testing
