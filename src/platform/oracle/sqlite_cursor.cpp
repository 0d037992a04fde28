/*
 * Turns SQLite result columns into server values in two steps. storedValue captures a column of
 * the current row as SQLite holds it. typedValue then types it by the column's declared type, and
 * columnValue does both. SqliteCursor owns a prepared statement and steps it in fetch, and value
 * reads the current row. The shared translation keeps the column list alive for as long as the
 * cursor lives.
 */
#include "platform/oracle/sqlite_cursor.h"

#include "platform/oracle/sqlite_errors.h"

#include <sqlite3.h>

#include <cmath>

namespace oracle {

StoredValue storedValue(sqlite3_stmt* statement, std::size_t column) {
    const int index = int(column);
    StoredValue stored;
    switch (sqlite3_column_type(statement, index)) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        stored.kind = StoredValue::Kind::Integer;
        stored.integer = sqlite3_column_int64(statement, index);
        break;
    case SQLITE_FLOAT:
        stored.kind = StoredValue::Kind::Real;
        stored.real = sqlite3_column_double(statement, index);
        break;
    case SQLITE_BLOB: {
        stored.kind = StoredValue::Kind::Blob;
        const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, index));
        // The blob pointer is fetched before its length, as SQLite requires. The view stays valid
        // only until the statement steps again.
        stored.bytes = std::string_view(data, std::size_t(sqlite3_column_bytes(statement, index)));
        break;
    }
    // Only SQLITE_TEXT reaches this branch.
    default: {
        stored.kind = StoredValue::Kind::Text;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        stored.bytes = std::string_view(text, std::size_t(sqlite3_column_bytes(statement, index)));
        break;
    }
    }
    return stored;
}

Value typedValue(const StoredValue& stored, const sql::ColumnInfo& info) {
    const bool date = info.type == sql::Type::Date;
    switch (stored.kind) {
    case StoredValue::Kind::Null:
        return std::monostate{};
    case StoredValue::Kind::Integer:
        if (date)
            return Date{double(stored.integer)};
        return stored.integer;
    case StoredValue::Kind::Real:
        if (date)
            return Date{stored.real};
        // The server's numbers stop short of 1E126: a result beyond them overflowed on the way.
        if (!(std::fabs(stored.real) < 1e126))
            throw Error(codes::NumericOverflow, "numeric overflow (column " + info.name + ")");
        return stored.real;
    case StoredValue::Kind::Blob:
        return Blob(stored.bytes.begin(), stored.bytes.end());
    case StoredValue::Kind::Text:
        break;
    }
    return std::string(stored.bytes);
}

Value columnValue(sqlite3_stmt* statement, std::size_t column, const sql::ColumnInfo& info) {
    return typedValue(storedValue(statement, column), info);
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
    // Once the statement reports done or an error, it is never stepped again. Later calls return
    // false, and an error is thrown only once.
    m_exhausted = true;
    if (rc != SQLITE_DONE)
        throw errorFromSqlite(sqlite3_db_handle(m_statement));
    return false;
}

Value SqliteCursor::value(std::size_t column) const {
    // at throws for a column index beyond the result.
    return columnValue(m_statement, column, columns().at(column));
}

} // namespace oracle
