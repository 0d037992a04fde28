/*
 * Runs SQL through a Database that it finds by name in its session. The text's ":name" markers
 * become parameters, and every one of them must be bound before open() or execSQL() binds the
 * values, traces the call and reaches the server. An open query attaches itself to its Database
 * and fetches rows on demand: a bidirectional query caches every fetched row, while a
 * unidirectional one keeps only the latest. Changing the SQL or the database name closes the
 * query. Server errors come back as db::Error.
 */
#include "platform/db/query.h"

#include "platform/db/database.h"
#include "platform/db/errors.h"
#include "platform/oracle/cursor.h"
#include "platform/oracle/error.h"
#include "platform/oracle/session.h"

#include <algorithm>
#include <cctype>

namespace db {

namespace {

// Compares case-insensitively; lengths must match.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#';
}

// Parameter names of a statement, in order of first appearance, skipping literals and comments.
std::vector<std::string> parameterNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Quoted literals and quoted identifiers are skipped up to the next matching quote, so
        // ":x" inside them is no parameter; an unclosed quote skips the rest of the text.
        if (c == '\'' || c == '"') {
            const std::size_t close = text.find(c, i + 1);
            i = close == std::string::npos ? text.size() : close;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            const std::size_t close = text.find('\n', i);
            i = close == std::string::npos ? text.size() : close;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            i = close == std::string::npos ? text.size() : close + 1;
        } else if (c == ':' && i + 1 < text.size() && isNameChar(text[i + 1])) {
            std::size_t end = i + 1;
            while (end < text.size() && isNameChar(text[end]))
                ++end;
            std::string name = text.substr(i + 1, end - i - 1);
            if (std::none_of(names.begin(), names.end(),
                             [&](const std::string& n) { return sameName(n, name); }))
                names.push_back(std::move(name));
            // Leaves i on the last name character, because the loop increments it.
            i = end - 1;
        }
    }
    return names;
}

// Server numbers of every scale become Float fields; types not listed here map to Unknown.
FieldType fieldTypeOf(oracle::sql::Type type) {
    switch (type) {
    case oracle::sql::Type::Number:
        return FieldType::Float;
    case oracle::sql::Type::Text:
        return FieldType::String;
    case oracle::sql::Type::Date:
        return FieldType::DateTime;
    case oracle::sql::Type::Blob:
        return FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

// A server value as the field of its type holds it. Oracle has one number type: numbers
// arrive as floating point whatever their scale.
Variant variantOf(const oracle::Value& value) {
    struct Converter {
        Variant operator()(std::monostate) const { return Variant::null(); }
        // Integers from the server also become floating-point values.
        Variant operator()(std::int64_t v) const { return Variant::fromDouble(double(v)); }
        Variant operator()(double v) const { return Variant::fromDouble(v); }
        Variant operator()(const std::string& v) const { return Variant::fromString(v); }
        Variant operator()(const oracle::Date& v) const { return Variant::fromDate(v.days); }
        Variant operator()(const oracle::Blob& v) const { return Variant::fromBlob(v); }
    };
    return std::visit(Converter{}, value);
}

oracle::Value serverValueOf(const Param& param) {
    const Variant& value = param.value();
    // Empty or null values go to the server as null whatever the declared type; types not listed
    // below are sent as text.
    if (value.isEmptyOrNull())
        return std::monostate{};
    switch (param.dataType()) {
    case FieldType::Integer:
        return std::int64_t(value.toInt64());
    case FieldType::Float:
        return value.toDouble();
    case FieldType::DateTime:
        return oracle::Date{value.toDate()};
    case FieldType::Blob:
        return value.toBlob();
    default:
        return value.toString();
    }
}

// decltype(auto) keeps a reference result such as ServerSession&, and oracle::Error becomes
// db::Error with the same code.
template <typename F> decltype(auto) serverCall(F&& call) {
    try {
        return call();
    } catch (const oracle::Error& error) {
        throw Error(error.what(), error.code());
    }
}

} // namespace

Query::Query(Session& session) : m_session(session) {}

Query::~Query() {
    close();
    detachFromDatabase();
}

void Query::setDatabaseName(std::string name) {
    close();
    m_databaseName = std::move(name);
}

void Query::addLine(std::string line) {
    // Editing the SQL closes the query and rebuilds the parameters.
    close();
    m_lines.push_back(std::move(line));
    rebuildParams();
}

void Query::setSql(std::vector<std::string> lines) {
    close();
    m_lines = std::move(lines);
    rebuildParams();
}

std::string Query::text() const {
    std::string text;
    for (const std::string& line : m_lines)
        text += line + "\n";
    return text;
}

void Query::rebuildParams() {
    std::vector<Param> params;
    // The new order follows the new text. Surviving names keep their Param, value included, and
    // names no longer present are dropped.
    for (std::string& name : parameterNames(text())) {
        if (Param* existing = findParam(name))
            params.push_back(*existing);
        else
            params.emplace_back(std::move(name));
    }
    m_params = std::move(params);
}

Param* Query::findParam(std::string_view name) {
    for (Param& param : m_params)
        if (sameName(param.name(), name))
            return &param;
    return nullptr;
}

Param& Query::paramByName(std::string_view name) {
    if (Param* param = findParam(name))
        return *param;
    throw Error("Parameter '" + std::string(name) + "' not found");
}

Database& Query::database() const {
    // Looked up on every call, so a rename or a Database registered later is found.
    Database* database = m_session.findDatabase(m_databaseName);
    if (!database)
        throw Error("Unknown database: '" + m_databaseName + "'");
    return *database;
}

void Query::detachFromDatabase() {
    if (m_attachedTo)
        m_attachedTo->detach(this);
    m_attachedTo = nullptr;
}

oracle::Binds Query::serverBinds() const {
    oracle::Binds binds;
    for (const Param& param : m_params) {
        // Every parameter must be bound; an unbound one fails before the server is contacted.
        if (!param.bound())
            throw Error("No value for parameter '" + param.name() + "'");
        binds.push_back({param.name(), serverValueOf(param)});
    }
    return binds;
}

void Query::record(int kind) const {
    TraceEntry entry;
    entry.kind = TraceEntry::Kind(kind);
    entry.database = m_databaseName;
    entry.text = text();
    for (const Param& param : m_params)
        entry.parameters.emplace_back(param.name(), param.isNull() ? "<null>" : param.value().toString());
    m_session.trace().record(std::move(entry));
}

void Query::open() {
    close();
    // beforeOpen runs before the database and the binds are resolved, so it can still set the
    // database name or parameter values.
    if (beforeOpen)
        beforeOpen(*this);
    Database& db = database();
    const oracle::Binds binds = serverBinds();
    // Obtaining the server may log the Database in, which runs its connect handlers.
    oracle::ServerSession& server = serverCall([&]() -> oracle::ServerSession& { return db.server(); });
    // Recorded before the cursor opens, so statements that then fail are traced too.
    record(int(TraceEntry::Kind::Open));
    m_cursor = serverCall([&] { return server.open(text(), binds); });
    m_fields.clear();
    for (const auto& column : m_cursor->columns())
        m_fields.emplace_back(column.name, fieldTypeOf(column.type));
    // The query attaches only after the cursor opened; a failed open leaves it closed and
    // detached.
    m_attachedTo = &db;
    db.attach(this);
    m_open = true;
    m_rows.clear();
    m_current = 0;
    m_eof = false;
    // The first row is fetched at once; an empty result sets eof and shows no row.
    if (!fetchRow())
        m_eof = true;
    else
        showRow(0);
}

void Query::execSQL() {
    close();
    Database& db = database();
    const oracle::Binds binds = serverBinds();
    oracle::ServerSession& server = serverCall([&]() -> oracle::ServerSession& { return db.server(); });
    record(int(TraceEntry::Kind::Execute));
    // Keeps no cursor and does not attach; the query stays closed.
    m_rowsAffected = serverCall([&] { return server.execute(text(), binds); });
}

void Query::close() {
    m_open = false;
    m_cursor.reset();
    m_rows.clear();
    m_fields.clear();
    m_current = 0;
    // With eof set, next() does nothing until the query is reopened.
    m_eof = true;
    detachFromDatabase();
}

bool Query::fetchRow() {
    if (!m_cursor)
        return false;
    const bool fetched = serverCall([&] { return m_cursor->fetch(); });
    if (!fetched) {
        // The exhausted cursor is released, so later fetches return false without calling the
        // server.
        m_cursor.reset();
        return false;
    }
    std::vector<Variant> row;
    row.reserve(m_fields.size());
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        row.push_back(variantOf(m_cursor->value(i)));
    // A unidirectional query keeps one row in the cache, at index 0.
    if (m_unidirectional)
        m_rows.assign(1, std::move(row));
    else
        m_rows.push_back(std::move(row));
    return true;
}

void Query::showRow(std::size_t row) {
    // at() throws for a row that was never fetched.
    const std::vector<Variant>& values = m_unidirectional ? m_rows.front() : m_rows.at(row);
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        m_fields[i].m_value = values[i];
}

bool Query::isEmpty() const {
    return m_rows.empty();
}

void Query::next() {
    if (m_eof)
        return;
    const std::size_t wanted = m_current + 1;
    // A bidirectional query reads already cached rows again, for example after first(), and
    // fetches only past the cache: with 3 cached rows and current 2, it fetches row 3.
    if (m_unidirectional || wanted >= m_rows.size()) {
        if (!fetchRow()) {
            // At the end, the last row stays current and its values stay shown.
            m_eof = true;
            return;
        }
    }
    m_current = wanted;
    showRow(m_current);
}

void Query::first() {
    if (m_unidirectional) {
        // Allowed only while still on the first row, where it does nothing.
        if (m_current != 0)
            throw Error("Operation not applicable: a unidirectional query cannot move back");
        return;
    }
    // On an empty result the eof flag stays set.
    if (m_rows.empty())
        return;
    m_current = 0;
    m_eof = false;
    showRow(0);
}

bool Query::moveTo(std::size_t row) {
    if (m_unidirectional)
        throw Error("Operation not applicable: a unidirectional query cannot move at random");
    // Fetches forward until the row is cached. On failure the current row is unchanged, but the
    // rows fetched meanwhile stay cached.
    while (row >= m_rows.size())
        if (!fetchRow())
            return false;
    m_current = row;
    m_eof = false;
    showRow(row);
    return true;
}

void Query::fetchAll() {
    if (m_unidirectional)
        return;
    while (fetchRow()) {
    }
}

Field* Query::findField(std::string_view name) {
    // The first match wins, so a later column with the same name is unreachable by name.
    for (Field& field : m_fields)
        if (sameName(field.fieldName(), name))
            return &field;
    return nullptr;
}

Field& Query::fieldByName(std::string_view name) {
    if (Field* field = findField(name))
        return *field;
    throw Error("Field '" + std::string(name) + "' not found");
}

} // namespace db
