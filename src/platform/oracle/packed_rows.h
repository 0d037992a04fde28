#pragma once
// Internal to the server stand-in (varno_oracle).
//
// Rows kept as SQLite gave them, before they are typed by their columns' types: packed into one
// buffer (the rows an arm's worker has read and is ordering), or into a temporary file (an arm's
// ordered runs waiting for the merge), and compared in SQLite's own order.

#include "platform/oracle/sql/translator.h"
#include "platform/oracle/sqlite_cursor.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

struct sqlite3_stmt;

namespace oracle {

// The order of two values of an order key, as SQLite orders them with the key's direction and
// place for NULLs: negative, zero or positive.
int compareKey(const StoredValue& x, const StoredValue& y, const sql::MergeKey& key);

// Rows of values packed one after another in one buffer (a kind byte, then the number or the length
// and bytes): reading rows out of a statement allocates nothing once the buffer has grown.
class RowBatch {
public:
    std::size_t size() const { return m_rows; }
    bool empty() const { return m_rows == 0; }
    void clear();
    // Room for rows of so many bytes and values in all, so that filling it up to there never moves it.
    void reserve(std::size_t bytes, std::size_t values);
    // Gives back the room beyond what the batch holds.
    void shrinkToFit();

    // Appends the statement's current row: the given result columns, in that order.
    void append(sqlite3_stmt* statement, const std::vector<std::size_t>& columns);
    // Appends a row of the given values.
    void append(const std::vector<StoredValue>& row);
    // Appends a row of another batch whose rows have `values` values each.
    void appendRow(const RowBatch& from, std::size_t row, std::size_t values);

    // The value at a row's position (the row's index times the values of a row, plus the column's).
    StoredValue at(std::size_t position) const;

    // The packed values, and the batch made again from them: `values` values in `rows` rows.
    const std::vector<char>& bytes() const { return m_bytes; }
    void assign(std::vector<char> bytes, std::size_t values, std::size_t rows);

private:
    void add(const StoredValue& value);
    template <typename T> void put(T value);
    std::size_t packedSize(std::size_t offset) const;

    std::vector<char> m_bytes;
    std::vector<std::uint32_t> m_starts; // where each value begins in m_bytes
    std::size_t m_rows = 0;
};

// Batches of rows written to an unnamed temporary file and read back batch by batch in the same order.
class RowFile {
public:
    RowFile();
    ~RowFile();
    RowFile(const RowFile&) = delete;
    RowFile& operator=(const RowFile&) = delete;

    void write(const RowBatch& batch);
    void rewind();
    // The next batch, whose rows have `values` values each; false after the last.
    bool read(RowBatch& batch, std::size_t values);

private:
    std::FILE* m_file;
};

inline StoredValue RowBatch::at(std::size_t position) const {
    const char* p = m_bytes.data() + m_starts[position];
    StoredValue value;
    value.kind = StoredValue::Kind(*p++);
    switch (value.kind) {
    case StoredValue::Kind::Null:
        break;
    case StoredValue::Kind::Integer:
        std::memcpy(&value.integer, p, sizeof value.integer);
        break;
    case StoredValue::Kind::Real:
        std::memcpy(&value.real, p, sizeof value.real);
        break;
    case StoredValue::Kind::Text:
    case StoredValue::Kind::Blob: {
        std::uint32_t length = 0;
        std::memcpy(&length, p, sizeof length);
        value.bytes = std::string_view(p + sizeof length, length);
        break;
    }
    }
    return value;
}

} // namespace oracle
