#include "platform/oracle/sqlite_cursor.h"

#include "platform/oracle/sqlite_errors.h"

#include <sqlite3.h>

#include <cmath>

namespace oracle {

Value columnValue(sqlite3_stmt* statement, std::size_t column, const sql::ColumnInfo& info) {
    const int index = int(column);
    const sql::Type declared = info.type;
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_NULL:
        return std::monostate{};
    case SQLITE_INTEGER:
        if (declared == sql::Type::Date)
            return Date{double(sqlite3_column_int64(statement, index))};
        return std::int64_t(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT: {
        const double number = sqlite3_column_double(statement, index);
        if (declared == sql::Type::Date)
            return Date{number};
        // The server's numbers stop short of 1E126: a result beyond them overflowed on the way.
        if (!(std::fabs(number) < 1e126))
            throw Error(codes::NumericOverflow, "numeric overflow (column " + info.name + ")");
        return number;
    }
    case SQLITE_BLOB: {
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(statement, index));
        return Blob(data, data + sqlite3_column_bytes(statement, index));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        return std::string(text, std::size_t(sqlite3_column_bytes(statement, index)));
    }
    }
}

SqliteCursor::SqliteCursor(sqlite3_stmt* statement, std::shared_ptr<const sql::Statement> translation)
    : m_statement(statement), m_translation(std::move(translation)) {}

SqliteCursor::~SqliteCursor() {
    sqlite3_finalize(m_statement);
}

const std::vector<sql::ColumnInfo>& SqliteCursor::columns() const {
    return std::get<sql::Query>(*m_translation).columns;
}

bool SqliteCursor::fetch() {
    if (m_exhausted)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    m_exhausted = true;
    if (rc != SQLITE_DONE)
        throw errorFromSqlite(sqlite3_db_handle(m_statement));
    return false;
}

Value SqliteCursor::value(std::size_t column) const {
    return columnValue(m_statement, column, columns().at(column));
}

} // namespace oracle
