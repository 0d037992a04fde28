#pragma once

#include "platform/oracle/sql/translator.h"
#include "platform/oracle/value.h"

#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace oracle {

// An open query on the server: rows are fetched one at a time, as the client asks for them.
class Cursor {
public:
    Cursor(sqlite3_stmt* statement, std::shared_ptr<const sql::Statement> translation);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    const std::vector<sql::ColumnInfo>& columns() const;

    // Moves to the next row; false once the rows are exhausted.
    bool fetch();
    // The current row's value of a column, typed by the column's type.
    Value value(std::size_t column) const;

private:
    sqlite3_stmt* m_statement;
    std::shared_ptr<const sql::Statement> m_translation;
    bool m_exhausted = false;
};

} // namespace oracle
