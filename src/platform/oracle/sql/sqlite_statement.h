#pragma once
// A prepared statement of the embedded engine, finalized however its user leaves: for the
// statements the server runs for itself (catalogue look-ups, statistics, session copies).

#include <sqlite3.h>

#include <string_view>

namespace oracle::sql {

class SqliteStatement {
public:
    // Prepares text on db; when SQLite refuses it, throws what failure(db) makes of its message.
    template <typename Failure> SqliteStatement(sqlite3* db, std::string_view text, Failure failure) {
        if (sqlite3_prepare_v2(db, text.data(), int(text.size()), &m_statement, nullptr) != SQLITE_OK) {
            auto error = failure(db);
            sqlite3_finalize(m_statement);
            throw error;
        }
    }
    ~SqliteStatement() { sqlite3_finalize(m_statement); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    sqlite3_stmt* get() const { return m_statement; }
    // Moves to the next row; false once there is none (or the step failed).
    bool step() const { return sqlite3_step(m_statement) == SQLITE_ROW; }

private:
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace oracle::sql
