/*
 * Carries the engine's statements to a PostgreSQL server through libpq and turns what comes back
 * into the program's Value alternatives. A statement's bound values are matched by name to its
 * translated parameters and sent as typed parameter arrays (BoundParameters, executeBound), and a
 * server failure comes back as an Oracle error. Results are asked for as text and parsed by each
 * column's server type (valueOf), and queries are read through server-side cursors a thousand rows
 * at a time. A PostgresEngine must be attached to a session before translator() or any statement,
 * since attach creates the session's temporary tables, its settings and the translator.
 */
#include "platform/oracle/postgres/postgres_engine.h"

#include "platform/oracle/administration.h"
#include "platform/oracle/postgres/postgres_catalog.h"
#include "platform/oracle/postgres/postgres_connection.h"
#include "platform/oracle/postgres/postgres_schema.h"
#include "platform/oracle/session.h"
#include "platform/oracle/sql/oracle_formats.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace oracle {

namespace {

// The server's type numbers (pg_type.oid) a value is sent or read as.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kFloat4 = 700,
              kFloat8 = 701, kTimestamp = 1114, kNumeric = 1700;

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads the text the server sends for a timestamp under datestyle ISO (set in connect):
// year-month-day, then hours:minutes:seconds with an optional fraction.
double dayCountOf(const char* timestamp) {
    sql::formats::DateParts parts;
    double seconds = 0;
    std::sscanf(timestamp, "%d-%d-%d %d:%d:%lf", &parts.year, &parts.month, &parts.day, &parts.hour,
                &parts.minute, &seconds);
    parts.second = int(seconds);
    // The whole seconds go through toDayCount and the rest is added as a share of a day: 15.5
    // seconds adds 0.5 / 86400 days to the count for 15 seconds.
    return sql::formats::toDayCount(parts) + (seconds - parts.second) / 86400.0;
}

// The values of a statement's parameters, each sent with the type of what it holds: numbers as numeric
// (so that Oracle's decimal arithmetic holds), dates as timestamps, texts as text (an empty text is
// NULL), binary values in binary form.
class BoundParameters {
public:
    // Walks the statement's parameter names in order, so that entry i of every array is the
    // server's $(i+1); a name listed twice gets two slots with the same value. A name that no bind
    // carries raises NotAllVariablesBound.
    BoundParameters(const std::vector<std::string>& names, const Binds& binds) {
        for (const std::string& name : names) {
            const auto found = std::find_if(binds.begin(), binds.end(),
                                            [&](const Bind& bind) { return sameName(bind.name, name); });
            if (found == binds.end())
                throw Error(codes::NotAllVariablesBound, "not all variables bound (:" + name + ")");
            add(found->value);
        }
        // The pointers are taken only once every text is in place: pushing a text can move
        // m_texts' strings, and a short string's characters move with it. A null slot's pointer is
        // nullptr, which libpq sends as NULL.
        for (std::size_t i = 0; i < m_texts.size(); ++i)
            m_values.push_back(m_null[i] ? nullptr : m_texts[i].data());
    }

    int count() const { return int(m_types.size()); }
    const Oid* types() const { return m_types.data(); }
    const char* const* values() const { return m_values.data(); }
    const int* lengths() const { return m_lengths.data(); }
    const int* formats() const { return m_formats.data(); }

private:
    void add(const Value& value) {
        struct Writer {
            BoundParameters& p;
            void operator()(std::monostate) const { p.push(kText, {}, true); }
            void operator()(std::int64_t v) const { p.push(kNumeric, std::to_string(v)); }
            void operator()(double v) const {
                char text[40];
                // Seventeen significant digits bring back the same double: 0.1 goes as
                // 0.10000000000000001, which numeric keeps exactly as written.
                std::snprintf(text, sizeof text, "%.17g", v);
                p.push(kNumeric, text);
            }
            void operator()(const Date& v) const { p.push(kTimestamp, postgres::timestampText(v.days)); }
            void operator()(const std::string& v) const { p.push(kText, v, v.empty()); }
            void operator()(const Blob& v) const {
                p.push(kBytea, std::string(v.begin(), v.end()), v.empty(), 1);
            }
        };
        std::visit(Writer{*this}, value);
    }

    void push(Oid type, std::string text, bool null = false, int format = 0) {
        m_types.push_back(type);
        m_lengths.push_back(int(text.size()));
        m_formats.push_back(format);
        m_null.push_back(null);
        m_texts.push_back(std::move(text));
    }

    std::vector<Oid> m_types;
    std::vector<std::string> m_texts;
    std::vector<bool> m_null;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
    std::vector<const char*> m_values;
};

// Binds, runs and checks a statement in one call. The last argument 0 asks for every column as
// text, which valueOf parses. Success of a command or of a query both pass; a null result from
// libpq counts as a fatal error, so errorFrom still describes the failure.
PgResult executeBound(PGconn* connection, const std::string& text, const std::vector<std::string>& names,
                      const Binds& binds) {
    const BoundParameters parameters(names, binds);
    PgResult result(PQexecParams(connection, text.c_str(), parameters.count(), parameters.types(),
                                 parameters.values(), parameters.lengths(), parameters.formats(), 0));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw postgres::errorFrom(connection, result.get());
    return result;
}

// Magnitudes of 1e126 and more raise NumericOverflow, and so does a NaN, for which the comparison
// is false. A value with no exponent, no fractional part and below 2^53, where every integer is
// exact in a double, becomes an int64: "12.00" gives 12, while "12.5" and "1E3" stay doubles.
Value numberOf(const char* text, const std::string& column) {
    char* end = nullptr;
    const double number = std::strtod(text, &end);
    if (!(std::fabs(number) < 1e126))
        throw Error(codes::NumericOverflow, "numeric overflow (column " + column + ")");
    const bool integral = std::strpbrk(text, "eE") == nullptr && number == std::trunc(number) &&
                          std::fabs(number) < 9007199254740992.0;
    if (integral)
        return std::int64_t(number);
    return number;
}

// Under bytea_output hex (set in connect) the server sends "\x" and hex digits; PQunescapeBytea
// decodes them into memory libpq allocates, which is copied and handed back with PQfreemem.
Blob blobOf(const char* text) {
    std::size_t length = 0;
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
    Blob blob(bytes, bytes + length);
    PQfreemem(bytes);
    return blob;
}

// A value of a result as the server sent it, typed by the server's type of its column.
Value valueOf(const PGresult* result, int row, int column, const std::string& name) {
    if (PQgetisnull(result, row, column))
        return std::monostate{};
    const char* text = PQgetvalue(result, row, column);
    switch (PQftype(result, column)) {
    case kNumeric:
    case kInt2:
    case kInt4:
    case kInt8:
    case kFloat4:
    case kFloat8:
        return numberOf(text, name);
    case kBool:
        return std::int64_t(text[0] == 't');
    case kTimestamp:
        return Date{dayCountOf(text)};
    case kBytea:
        return blobOf(text);
    default:
        return std::string(text);
    }
}

// A query open on the server: a cursor declared WITH HOLD, so that other statements of the session
// may run while its rows are read, fetched in batches.
class PostgresCursor final : public Cursor {
public:
    PostgresCursor(PGconn* connection, std::string name, std::shared_ptr<const sql::Statement> translation)
        : m_connection(connection), m_name(std::move(name)), m_translation(std::move(translation)) {}
    // A cursor WITH HOLD stays open past its transaction, so it is closed here by name; the result
    // is dropped unread so that the destructor never throws, and nothing is sent once the
    // connection is lost.
    ~PostgresCursor() override {
        if (PQstatus(m_connection) == CONNECTION_OK)
            PgResult(PQexec(m_connection, ("CLOSE " + m_name).c_str()));
    }
    PostgresCursor(const PostgresCursor&) = delete;
    PostgresCursor& operator=(const PostgresCursor&) = delete;

    const std::vector<sql::ColumnInfo>& columns() const override {
        return std::get<sql::Query>(*m_translation).columns;
    }

    // Moves through the batch in hand and, past its end, fetches the next thousand rows unless the
    // last fetch came short; the first call finds no batch and fetches. With 2500 rows the batches
    // hold 1000, 1000 and 500, and the call after the 500th returns false without asking the
    // server again.
    bool fetch() override {
        if (m_batch && ++m_row < PQntuples(m_batch.get()))
            return true;
        if (m_exhausted)
            return false;
        m_batch = postgres::execute(m_connection, "FETCH FORWARD 1000 FROM " + m_name);
        m_row = 0;
        if (PQntuples(m_batch.get()) < 1000)
            m_exhausted = true;
        return PQntuples(m_batch.get()) > 0;
    }

    Value value(std::size_t column) const override {
        return valueOf(m_batch.get(), m_row, int(column), columns().at(column).name);
    }

private:
    PGconn* m_connection;
    std::string m_name;
    std::shared_ptr<const sql::Statement> m_translation;
    PgResult m_batch;
    int m_row = 0;
    bool m_exhausted = false;
};

} // namespace

bool PostgresEngine::names(std::string_view serverName) {
    return serverName.rfind("postgresql://", 0) == 0 || serverName.rfind("postgres://", 0) == 0;
}

// Logs in, fixes the formats this file's parsers rely on (ISO timestamps for dayCountOf, hex bytea
// for blobOf) and looks for one installed function as the sign that install ran in this database;
// without it the login fails with TableDoesNotExist, naming the command that installs.
std::unique_ptr<PostgresEngine> PostgresEngine::connect(const Login& login) {
    PgConnection connection = postgres::logIn(login);
    // The report's queries join many small tables: compiling them to machine code (JIT, which a large
    // estimated cost turns on) takes longer than running them, seconds where the query needs less.
    postgres::execute(connection.get(), "SET datestyle = ISO; SET bytea_output = hex; "
                                        "SET client_encoding = UTF8; SET standard_conforming_strings = on; "
                                        "SET jit = off");
    const PgResult installed = postgres::execute(
        connection.get(), "SELECT to_regprocedure('varno_ora.to_char_number(numeric)') IS NOT NULL");
    if (std::string(PQgetvalue(installed.get(), 0, 0)) != "t")
        throw Error(codes::TableDoesNotExist,
                    "the server's objects are not installed in this database: an administrator installs them "
                    "with varno-host demo-db --out " +
                        login.serverName);
    return std::unique_ptr<PostgresEngine>(new PostgresEngine(connection.release()));
}

// One transaction carries every step: should one throw, the connection closes with the transaction
// open and the server undoes it all, and the advisory lock is held until COMMIT or that end.
// Functions come before the tables whose views call them, and the error texts after the table
// script, which makes their schema varno; ON CONFLICT keeps stored texts, so a rerun adds only new
// ones. The grants come last because GRANT ON ALL TABLES reaches only tables that exist.
void PostgresEngine::install(const Login& administrator) {
    const PgConnection connection = postgres::logIn(administrator);
    postgres::execute(connection.get(), "BEGIN");
    postgres::execute(connection.get(), "SELECT pg_advisory_xact_lock(741200)"); // one installer at a time
    // The functions name tables and the tables' views name functions: bodies are checked when they run.
    postgres::execute(connection.get(),
                      "SET LOCAL check_function_bodies = off; SET LOCAL client_min_messages = warning");
    postgres::execute(connection.get(), std::string(postgres::functionsDdl()));
    postgres::execute(connection.get(), postgres::tablesDdl());
    for (const administration::ErrorText& text : administration::errorTexts())
        postgres::execute(connection.get(),
                          "INSERT INTO varno.erro_mensagem (sequencia, padrao, mensagem) VALUES ($1, $2, $3) "
                          "ON CONFLICT (sequencia) DO NOTHING",
                          {std::to_string(text.sequence), text.pattern, text.text});
    postgres::execute(connection.get(), std::string(postgres::businessRoleDdl()));
    postgres::execute(connection.get(), "COMMIT");
}

// Each call draws a new salt from random() and the clock and stores it with the hash it makes,
// replacing both for a role already listed; the role is stored upper-cased, the form verify_role
// looks up.
void PostgresEngine::setRolePassword(const Login& administrator, const std::string& role,
                                     const std::string& password) {
    const PgConnection connection = postgres::logIn(administrator);
    postgres::execute(
        connection.get(),
        "WITH salted AS (SELECT decode(md5(random()::text || clock_timestamp()::text), 'hex') AS salt) "
        "INSERT INTO varno_ora.role_password (role, salt, password_hash) "
        "SELECT upper($1), salt, varno_ora.password_hash(salt, $2) FROM salted "
        "ON CONFLICT (role) DO UPDATE SET salt = excluded.salt, password_hash = excluded.password_hash",
        {role, password});
}

PostgresEngine::PostgresEngine(pg_conn* connection)
    : m_connection(connection), m_catalog(std::make_unique<PostgresCatalog>(connection)) {}

// The translator refers to the catalog and the catalog to the connection, so they go in that order
// before the connection is finished.
PostgresEngine::~PostgresEngine() {
    m_translator.reset();
    m_catalog.reset();
    PQfinish(m_connection);
}

std::string PostgresEngine::userName() const {
    return PQuser(m_connection);
}

void PostgresEngine::attach(ServerSession& session) {
    m_session = &session;
    postgres::execute(m_connection, std::string(postgres::sessionTablesDdl()));
    settingChanged();
    m_translator = std::make_unique<sql::Translator>(*m_catalog, sql::Dialect::Postgres);
}

// is_local false keeps the settings for the rest of the session, past commit and rollback. A
// company held as an integer goes as its digits (12 as "12"), a double with 17 significant digits;
// any other value goes as NULL, which COALESCE turns into the empty text that get_empresa reads as
// NULL.
void PostgresEngine::settingChanged() {
    if (!m_session)
        return;
    std::optional<std::string> company;
    if (const auto* number = std::get_if<double>(&m_session->currentCompany())) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", *number);
        company = text;
    } else if (const auto* integer = std::get_if<std::int64_t>(&m_session->currentCompany())) {
        company = std::to_string(*integer);
    }
    postgres::execute(
        m_connection,
        "SELECT set_config('varno.empresa', COALESCE($1, ''), false), "
        "set_config('varno.decimal_separator', $2, false), set_config('varno.date_format', $3, false)",
        {company, std::string(1, m_session->decimalSeparator()), m_session->dateFormat()});
}

// Only a query may be opened here: std::get throws bad_variant_access for any other statement.
// Each cursor gets a name new to this engine, varno_cursor_1, varno_cursor_2 and so on, and its
// DECLARE carries the bound values.
std::unique_ptr<Cursor> PostgresEngine::open(std::shared_ptr<const sql::Statement> query,
                                             const Binds& binds) {
    const sql::Query& translated = std::get<sql::Query>(*query);
    std::string name = "varno_cursor_" + std::to_string(++m_cursors);
    executeBound(m_connection, "DECLARE " + name + " NO SCROLL CURSOR WITH HOLD FOR " + translated.sqlite,
                 translated.parameters, binds);
    return std::make_unique<PostgresCursor>(m_connection, std::move(name), std::move(query));
}

std::int64_t PostgresEngine::run(const sql::Dml& dml, const Binds& binds) {
    const PgResult result = executeBound(m_connection, dml.sqlite, dml.parameters, binds);
    return std::atoll(PQcmdTuples(result.get()));
}

std::vector<Value> PostgresEngine::arguments(const sql::ProcedureCall& call, const Binds& binds) {
    std::vector<Value> values;
    if (call.argumentsQuery.empty())
        return values;
    const PgResult result = executeBound(m_connection, call.argumentsQuery, call.parameters, binds);
    for (int column = 0; PQntuples(result.get()) > 0 && column < PQnfields(result.get()); ++column)
        values.push_back(valueOf(result.get(), 0, column, PQfname(result.get(), column)));
    return values;
}

void PostgresEngine::beginUnit() {
    postgres::execute(m_connection, "BEGIN");
}

void PostgresEngine::commitUnit() {
    postgres::execute(m_connection, "COMMIT");
}

void PostgresEngine::rollbackUnit() {
    // The rollback runs PQexec directly and drops its result, so it never throws, even on a lost
    // connection or while another error is being handled.
    PgResult(PQexec(m_connection, "ROLLBACK"));
}

bool PostgresEngine::verifyRole(const std::string& role, const std::string& password) {
    const PgResult result =
        postgres::execute(m_connection, "SELECT varno_ora.verify_role($1, $2)", {role, password});
    return std::string(PQgetvalue(result.get(), 0, 0)) == "t";
}

// The name is lower-cased before quoting because roles created unquoted, as the installer does,
// are folded to lower case by the server: VARNO_USER becomes "varno_user".
void PostgresEngine::enableRole(const std::string& role) {
    std::string name = role;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    const PgResult result(PQexec(m_connection, ("SET ROLE " + postgres::quoteIdentifier(name)).c_str()));
    if (result && PQresultStatus(result.get()) == PGRES_COMMAND_OK)
        return;
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    // 42501: the login is no member of the role; 42704: the server has no such role.
    if (state && (std::strcmp(state, "42501") == 0 || std::strcmp(state, "42704") == 0))
        throw Error(codes::RoleNotGranted, "role '" + role + "' not granted or does not exist");
    throw postgres::errorFrom(m_connection, result.get());
}

// Looks for the business schemas in the quoted form the translator writes them; a query or DML is
// checked whole, a block through its DML steps only. The test is on text, so any occurrence of
// such a quoted name counts.
bool PostgresEngine::touchesBusinessData(const sql::Statement& statement) {
    auto touches = [](const std::string& text) {
        for (std::string_view schema :
             {"\"varno_fin\".", "\"varno_fis\".", "\"varno_ger\".", "\"varno_mat\"."})
            if (text.find(schema) != std::string::npos)
                return true;
        return false;
    };
    if (const auto* query = std::get_if<sql::Query>(&statement))
        return touches(query->sqlite);
    if (const auto* dml = std::get_if<sql::Dml>(&statement))
        return touches(dml->sqlite);
    if (const auto* block = std::get_if<sql::Block>(&statement)) {
        for (const auto& step : block->steps) {
            const auto* dml = std::get_if<sql::Dml>(&step);
            if (dml && touches(dml->sqlite))
                return true;
        }
    }
    return false;
}

} // namespace oracle
