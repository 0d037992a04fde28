#include "platform/oracle/sql/sqlite_library.h"

#include <sqlite3.h>

#include <mutex>

namespace oracle::sql {

void prepareSqliteLibrary() {
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        // Refused (SQLITE_MISUSE) once the library has started; then it simply keeps counting.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_initialize();
    });
}

} // namespace oracle::sql
