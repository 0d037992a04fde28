#pragma once

#include "platform/oracle/cursor.h"

#include <cstdint>
#include <memory>
#include <string_view>

struct sqlite3_stmt;

namespace oracle {

// A result column's value as SQLite holds it, before it is typed by the column's type. A text's or a
// blob's bytes belong to whoever holds them (the statement until its next step).
struct StoredValue {
    enum class Kind : unsigned char { Null, Integer, Real, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string_view bytes;
};

StoredValue storedValue(sqlite3_stmt* statement, std::size_t column);
Value typedValue(const StoredValue& stored, const sql::ColumnInfo& info);

// A result column's value of a statement's current row, typed by the column's type.
Value columnValue(sqlite3_stmt* statement, std::size_t column, const sql::ColumnInfo& info);

// A query open on the embedded engine.
class SqliteCursor final : public Cursor {
public:
    SqliteCursor(sqlite3_stmt* statement, std::shared_ptr<const sql::Statement> translation);
    ~SqliteCursor() override;
    SqliteCursor(const SqliteCursor&) = delete;
    SqliteCursor& operator=(const SqliteCursor&) = delete;

    const std::vector<sql::ColumnInfo>& columns() const override;
    bool fetch() override;
    Value value(std::size_t column) const override;

private:
    sqlite3_stmt* m_statement;
    std::shared_ptr<const sql::Statement> m_translation;
    bool m_exhausted = false;
};

} // namespace oracle
