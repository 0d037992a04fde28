#pragma once

#include "platform/db/session.h"
#include "platform/db/variant.h"
#include "platform/oracle/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace oracle {
class Cursor;
}

namespace db {

class Database;

enum class FieldType { Unknown, String, Integer, Float, DateTime, Blob };

// A named parameter of a statement. One name stands for one value wherever it occurs.
class Param {
public:
    explicit Param(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    const Variant& value() const { return m_value; }
    bool isNull() const { return m_value.isEmptyOrNull(); }
    bool bound() const { return m_type != FieldType::Unknown; }

    void setAsFloat(double value) { set(FieldType::Float, Variant::fromDouble(value)); }
    void setAsInteger(std::int32_t value) { set(FieldType::Integer, Variant::fromInteger(value)); }
    void setAsString(std::string value) { set(FieldType::String, Variant::fromString(std::move(value))); }
    void setAsDateTime(double days) { set(FieldType::DateTime, Variant::fromDate(days)); }
    void setAsBlob(std::vector<unsigned char> bytes) {
        set(FieldType::Blob, Variant::fromBlob(std::move(bytes)));
    }
    // A null value, typed as text.
    void clear() { set(FieldType::String, Variant::null()); }

private:
    void set(FieldType type, Variant value) {
        m_type = type;
        m_value = std::move(value);
    }

    std::string m_name;
    FieldType m_type = FieldType::Unknown;
    Variant m_value;
};

// A column of an open query, with the value of the current row.
class Field {
public:
    Field(std::string name, FieldType type) : m_name(std::move(name)), m_type(type) {}

    const std::string& fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    const Variant& value() const { return m_value; }
    bool isNull() const { return m_value.isEmptyOrNull(); }
    std::string asString() const { return m_value.toString(); }
    double asFloat() const { return isNull() ? 0.0 : m_value.toDouble(); }
    std::int64_t asInteger() const { return isNull() ? 0 : m_value.toInt64(); }
    double asDateTime() const { return isNull() ? 0.0 : m_value.toDate(); }

private:
    friend class Query;
    std::string m_name;
    FieldType m_type;
    Variant m_value;
};

// A query on a connection found by database name: its statement is a list of lines with
// named parameters. Rows are fetched from the server as the reader moves through them; a
// bidirectional query keeps the rows read so far, a unidirectional one keeps only the current.
class Query {
public:
    explicit Query(Session& session = Session::defaultSession());
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setDatabaseName(std::string name);
    const std::string& databaseName() const { return m_databaseName; }

    // The statement, line by line. Changing it closes the query and rebuilds the parameters.
    const std::vector<std::string>& sql() const { return m_lines; }
    void addLine(std::string line);
    void setSql(std::vector<std::string> lines);
    void clearSql() { setSql({}); }
    std::string text() const; // every line followed by a line break

    std::vector<Param>& params() { return m_params; }
    Param& paramByName(std::string_view name);
    Param* findParam(std::string_view name);

    void setUnidirectional(bool unidirectional) { m_unidirectional = unidirectional; }

    // Runs before the statement is sent when the query opens (binding step of a window).
    std::function<void(Query&)> beforeOpen;

    void open();
    void execSQL();
    void close();
    bool active() const { return m_open; }
    std::int64_t rowsAffected() const { return m_rowsAffected; }

    // Navigation over the rows of an open query.
    bool eof() const { return m_eof; }
    bool isEmpty() const;
    void next();
    void first();
    std::size_t recNo() const { return m_current; } // 0-based
    // Moves to a row by number, fetching up to it; false when there are fewer rows.
    bool moveTo(std::size_t row);
    // Rows fetched so far; fetchAll reads the rest.
    std::size_t fetchedCount() const { return m_rows.size(); }
    void fetchAll();
    bool allFetched() const { return m_cursor == nullptr; }

    const std::vector<Field>& fields() const { return m_fields; }
    Field& fieldByName(std::string_view name);
    Field* findField(std::string_view name);

private:
    friend class Database;
    Database& database() const;
    void detachFromDatabase();
    void rebuildParams();
    bool fetchRow();
    void showRow(std::size_t row);
    // The parameters' values as the server takes them; every parameter must have one.
    oracle::Binds serverBinds() const;
    void record(int kind) const;

    Session& m_session;
    std::string m_databaseName;
    std::vector<std::string> m_lines;
    std::vector<Param> m_params;
    bool m_unidirectional = false;

    Database* m_attachedTo = nullptr;
    std::unique_ptr<oracle::Cursor> m_cursor;
    bool m_open = false; // opened and not closed, whether or not rows remain on the server
    std::vector<Field> m_fields;
    std::vector<std::vector<Variant>> m_rows;
    std::size_t m_current = 0;
    bool m_eof = true;
    std::int64_t m_rowsAffected = 0;
};

} // namespace db
