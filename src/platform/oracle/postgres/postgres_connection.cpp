/*
 * Connects to PostgreSQL through libpq and reports its failures as Oracle errors. execute runs a
 * text and throws on any status other than command OK or tuples OK. errorFrom turns a failure into
 * an Error by the server's own raised message, then by SQLSTATE, and otherwise as a recursive-SQL
 * error. logIn maps connection failures to TNS and login errors. The remaining functions quote
 * identifiers, take the database out of a connection URL and format timestamps.
 */
#include "platform/oracle/postgres/postgres_connection.h"

#include "platform/oracle/session.h"
#include "platform/oracle/sql/oracle_formats.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace oracle::postgres {

PgResult execute(PGconn* connection, const std::string& text,
                 const std::vector<std::optional<std::string>>& parameters) {
    std::vector<const char*> values;
    // A std::nullopt parameter is passed as a null pointer, which libpq sends as SQL NULL.
    // Parameter types are left for the server to infer, and results come back as text.
    for (const auto& parameter : parameters)
        values.push_back(parameter ? parameter->c_str() : nullptr);
    // Without parameters a text may hold several statements (a script).
    PgResult result(values.empty() ? PQexec(connection, text.c_str())
                                   : PQexecParams(connection, text.c_str(), int(values.size()), nullptr,
                                                  values.data(), nullptr, nullptr, 0));
    // A null result counts as a fatal error.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw errorFrom(connection, result.get());
    return result;
}

Error errorFrom(PGconn* connection, const PGresult* result) {
    // A lost connection is reported first, whatever the result says.
    if (PQstatus(connection) != CONNECTION_OK)
        return Error(codes::EndOfFileOnChannel, "end-of-file on communication channel");
    const char* primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // When the result has no primary message, the connection's last error message is used.
    const std::string message = primary ? primary : PQerrorMessage(connection);
    // A message that parseServerMessage turns into an Error is returned as that error, before any
    // SQLSTATE mapping.
    if (std::optional<Error> raised = parseServerMessage(message))
        return *raised;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    static const std::map<std::string, std::pair<int, const char*>> oracleCodes{
        {"23505", {codes::UniqueConstraint, "unique constraint violated"}},
        {"23502", {1400, "cannot insert NULL"}},
        {"22003",
         {codes::ValueLargerThanPrecision, "value larger than specified precision allowed for this column"}},
        {"22001", {codes::ValueTooLarge, "value too large for column"}},
        {"22012", {1476, "divisor is equal to zero"}},
        {"22P02", {codes::InvalidNumber, "invalid number"}},
        {"42P01", {codes::TableDoesNotExist, "table or view does not exist"}},
        {"42703", {codes::InvalidIdentifier, "invalid identifier"}},
        {"42883", {codes::InvalidIdentifier, "invalid identifier"}},
        {"42601", {codes::InvalidSqlStatement, "invalid SQL statement"}},
        {"57014", {1013, "user requested cancel of current operation"}},
        {"40P01", {60, "deadlock detected while waiting for resource"}},
        {"55P03", {54, "resource busy and acquire with NOWAIT specified or timeout expired"}},
        {"28P01", {codes::InvalidLogin, "invalid username/password; logon denied"}},
        {"42501", {codes::InsufficientPrivileges, "insufficient privileges"}},
    };
    if (state) {
        if (const auto found = oracleCodes.find(state); found != oracleCodes.end()) {
            // The server's own words stay in the text: they name the column or object concerned.
            const auto& [code, text] = found->second;
            // Only division by zero and invalid number leave out the server's text; 23505, for
            // example, gives "unique constraint violated (<message>)".
            return Error(code, code == 1476 || code == codes::InvalidNumber
                                   ? text
                                   : std::string(text) + " (" + message + ")");
        }
        // SQLSTATE classes 08 (connection exception) and 57P (operator intervention) read as a
        // lost channel.
        if (std::string(state).rfind("08", 0) == 0 || std::string(state).rfind("57P", 0) == 0)
            return Error(codes::EndOfFileOnChannel, "end-of-file on communication channel (" + message + ")");
    }
    // Any other failure becomes code 604 and carries the server's message.
    return Error(604, "error occurred at recursive SQL level 1: " + message);
}

std::string quoteIdentifier(const std::string& name) {
    std::string result = "\"";
    // Each double quote is doubled; for example, a"b becomes "a""b".
    for (char c : name)
        result += c == '"' ? std::string("\"\"") : std::string(1, c);
    return result + "\"";
}

PgConnection logIn(const Login& login, const char* database) {
    // Oracle's user names are case-insensitive, as the server's unquoted role names are: VARNO is varno.
    std::string user = login.user;
    std::transform(user.begin(), user.end(), user.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // dbname appears twice. With expand_dbname set to 1, the first value, the server name, may be
    // expanded as a connection string, and the later plain dbname then sets the database over
    // whatever that string named.
    const char* keywords[] = {"dbname",          "user",   "password", "application_name",
                              "connect_timeout", "dbname", nullptr};
    // An empty user or password is passed as null, which libpq ignores so that its defaults apply.
    const char* values[] = {login.serverName.c_str(),
                            user.empty() ? nullptr : user.c_str(),
                            login.password.empty() ? nullptr : login.password.c_str(),
                            "varno",
                            "10",
                            database,
                            nullptr};
    PgConnection connection(PQconnectdbParams(keywords, values, 1));
    // A null connection means libpq could not allocate one.
    if (!connection)
        throw Error(12541, "TNS:no listener (out of memory)");
    if (PQstatus(connection.get()) == CONNECTION_OK)
        return connection;
    std::string message = PQerrorMessage(connection.get());
    // Trailing whitespace from libpq's message is trimmed before the message is matched and
    // quoted.
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())))
        message.pop_back();
    // A missing database is checked before the login cases, since both messages contain "does not
    // exist". A message such as role "x" does not exist then falls to invalid login.
    if (message.find("database \"") != std::string::npos &&
        message.find("does not exist") != std::string::npos)
        throw Error(12514,
                    "TNS:listener does not currently know of service requested in connect descriptor (" +
                        message + ")");
    if (message.find("password authentication failed") != std::string::npos ||
        message.find("no password supplied") != std::string::npos ||
        message.find("does not exist") != std::string::npos)
        throw Error(codes::InvalidLogin, "invalid username/password; logon denied");
    // Any other failure, such as a refused connection, reads as no listener and carries libpq's
    // message.
    throw Error(12541, "TNS:no listener (" + message + ")");
}

std::string databaseNamed(const std::string& url) {
    char* error = nullptr;
    // Parses the URL or key=value text without connecting. On failure libpq returns null and may
    // hand back an error text that must be freed.
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
    if (!options) {
        const std::string message = error ? error : "out of memory";
        PQfreemem(error);
        throw Error(12154, "TNS:could not resolve the connect identifier specified (" + message + ")");
    }
    std::string name;
    // If dbname is given more than once, the last value wins; a null value is skipped.
    for (const PQconninfoOption* option = options; option->keyword; ++option)
        if (std::string(option->keyword) == "dbname" && option->val)
            name = option->val;
    PQconninfoFree(options);
    if (name.empty())
        throw Error(12154, "TNS:could not resolve the connect identifier specified (" + url +
                               " names no database: write postgresql://HOST:PORT/DBNAME)");
    return name;
}

std::string timestampText(double days) {
    // The day count is split into date and time parts and written as YYYY-MM-DD HH:MM:SS, with no
    // fraction of a second.
    const sql::formats::DateParts parts = sql::formats::fromDayCount(days);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.year, parts.month, parts.day,
                  parts.hour, parts.minute, parts.second);
    return text;
}

} // namespace oracle::postgres
