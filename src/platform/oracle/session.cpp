/*
 * Runs a client's statements on one engine, PostgreSQL or embedded SQLite, chosen from the server
 * name at connect. Each statement is translated by the engine's translator and gets the statement
 * time as an extra bind. It then passes the online accounting's beforeStatement hook before it is
 * opened or run. The session keeps the per-connection state that the server objects read: the
 * upper-cased user, the current company, the language settings and the enabled role. After sever
 * the engine is gone and every call that needs it raises not-connected, while the connection-loss
 * texts read at connect stay available.
 */
#include "platform/oracle/session.h"

#include "platform/oracle/error.h"
#include "platform/oracle/postgres/postgres_engine.h"
#include "platform/oracle/server_clock.h"
#include "platform/oracle/server_objects.h"
#include "platform/oracle/sqlite_engine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace oracle {

namespace {

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

Error notConnected() {
    return Error(codes::NotConnected, "TNS:not connected");
}

// The errors of a lost connection: the connection ended under a call, or a call came after its end.
std::array<Error, 2> connectionLossErrors() {
    return {Error(codes::EndOfFileOnChannel, "end-of-file on communication channel"), notConnected()};
}

} // namespace

std::unique_ptr<ServerSession> ServerSession::connect(const Login& login) {
    // On the PostgreSQL path the user is the name the engine reports, not the login's. Both paths
    // upper-case it, so "user1" becomes "USER1".
    if (PostgresEngine::names(login.serverName)) {
        auto engine = PostgresEngine::connect(login);
        std::string user = upper(engine->userName());
        return over(std::move(engine), std::move(user));
    }
    return over(SqliteEngine::connect(login), upper(login.user));
}

std::unique_ptr<ServerSession> ServerSession::over(std::unique_ptr<Engine> engine, std::string user) {
    std::unique_ptr<ServerSession> session(new ServerSession(std::move(engine), std::move(user)));
    // The engine is attached before anything runs on it. The loss texts are read at this point
    // because later, after a loss, nothing can be queried.
    session->m_engine->attach(*session);
    session->keepConnectionLossTexts();
    return session;
}

ServerSession::ServerSession(std::unique_ptr<Engine> engine, std::string user)
    : m_engine(std::move(engine)), m_user(std::move(user)) {}

ServerSession::~ServerSession() = default;

void ServerSession::sever() {
    m_engine.reset();
}

void ServerSession::keepConnectionLossTexts() {
    // Asks the database for the plain text of both loss errors. Only text results are kept, keyed
    // by error code.
    for (const Error& error : connectionLossErrors()) {
        try {
            const Value text =
                queryValueInternal("select varno.pkg_erro.mensagem_erro(:1) mensagem from dual",
                                   {{"1", std::string(error.what())}});
            if (const auto* plain = std::get_if<std::string>(&text))
                m_connectionLossTexts[error.code()] = *plain;
        } catch (const Error&) {
            // A database whose texts this login cannot read still serves it: after a lost connection the
            // error window then shows the technical message.
        }
    }
}

std::string ServerSession::connectionLossText(int code) const {
    const auto found = m_connectionLossTexts.find(code);
    // Returns empty text when no plain text was kept for the code.
    return found == m_connectionLossTexts.end() ? std::string() : found->second;
}

Engine& ServerSession::liveEngine() const {
    // After sever this raises not-connected instead of using a null engine.
    if (!m_engine)
        throw notConnected();
    return *m_engine;
}

sqlite3* ServerSession::connection() const {
    // Null after sever; otherwise whatever connection the engine reports.
    return m_engine ? m_engine->sqliteConnection() : nullptr;
}

double ServerSession::now() const {
    return ServerClock::instance().now();
}

void ServerSession::setCurrentCompany(Value company) {
    m_currentCompany = std::move(company);
    // The value is stored before the engine is told, so after sever it is kept even though this
    // call throws.
    liveEngine().settingChanged();
}

void ServerSession::setNlsParameters(char decimalSeparator, std::string dateFormat) {
    m_decimalSeparator = decimalSeparator;
    m_dateFormat = std::move(dateFormat);
    liveEngine().settingChanged();
}

std::shared_ptr<const sql::Statement> ServerSession::translate(std::string_view text) {
    return liveEngine().translator().translate(text);
}

Binds ServerSession::withStatementTime(const Binds& binds) const {
    Binds all = binds;
    // Every statement gets one now() reading as a Date bind under kStatementTimeParameter.
    all.push_back({std::string(sql::kStatementTimeParameter), Date{now()}});
    return all;
}

std::unique_ptr<Cursor> ServerSession::open(std::string_view text, const Binds& statementBinds) {
    const Binds binds = withStatementTime(statementBinds);
    auto statement = translate(text);
    // beforeStatement sees the translated statement before the kind check, so it runs even for a
    // non-query that is then refused.
    m_onlineAccounting.beforeStatement(*this, *statement);
    // Only queries may be opened here; DML, blocks and SET ROLE raise 24338 and belong in execute.
    if (!std::holds_alternative<sql::Query>(*statement))
        throw Error(24338, "statement handle not executed: the statement is not a query");
    return liveEngine().open(std::move(statement), binds);
}

std::int64_t ServerSession::execute(std::string_view text, const Binds& statementBinds) {
    const Binds binds = withStatementTime(statementBinds);
    auto statement = translate(text);
    m_onlineAccounting.beforeStatement(*this, *statement);
    struct Runner {
        ServerSession& session;
        const std::shared_ptr<const sql::Statement>& statement;
        const Binds& binds;
        // A query run through execute is fetched to its end, and the result is the number of rows
        // read.
        std::int64_t operator()(const sql::Query&) const {
            auto cursor = session.liveEngine().open(statement, binds);
            std::int64_t rows = 0;
            while (cursor->fetch())
                ++rows;
            return rows;
        }
        std::int64_t operator()(const sql::Dml& dml) const { return session.run(dml, binds); }
        std::int64_t operator()(const sql::Block& block) const {
            Engine& engine = session.liveEngine();
            // A block is one unit. All its steps commit together; on any failure the unit is
            // rolled back and the error rethrown.
            engine.beginUnit();
            try {
                for (const auto& step : block.steps) {
                    if (const auto* dml = std::get_if<sql::Dml>(&step))
                        session.run(*dml, binds);
                    else
                        session.call(std::get<sql::ProcedureCall>(step), binds);
                }
            } catch (...) {
                // A severed session has no engine, so liveEngine would throw not-connected in
                // place of the original error.
                if (!session.severed())
                    session.liveEngine().rollbackUnit();
                throw;
            }
            engine.commitUnit();
            // A block reports 1 whatever rows its steps changed.
            return 1;
        }
        std::int64_t operator()(const sql::SetRole& setRole) const {
            session.setRole(setRole);
            return 0;
        }
    };
    return std::visit(Runner{*this, statement, binds}, *statement);
}

std::int64_t ServerSession::executeInternal(std::string_view text, const Binds& binds) {
    const auto statement = translate(text);
    // Skips beforeStatement. Text that does not translate to DML makes std::get throw
    // std::bad_variant_access.
    return run(std::get<sql::Dml>(*statement), withStatementTime(binds));
}

Value ServerSession::queryValueInternal(std::string_view text, const Binds& binds) {
    auto cursor = liveEngine().open(translate(text), withStatementTime(binds));
    // Reads only the first column of the first row, and returns an empty Value when no row comes
    // back.
    return cursor->fetch() ? cursor->value(0) : Value{};
}

std::int64_t ServerSession::run(const sql::Dml& dml, const Binds& binds) {
    return liveEngine().run(dml, binds);
}

void ServerSession::call(const sql::ProcedureCall& call, const Binds& binds) {
    callServerProcedure(*this, call.qualifiedName, liveEngine().arguments(call, binds));
}

void ServerSession::setRole(const sql::SetRole& setRole) {
    // The engine checks the password first; the role is enabled and recorded only if that check
    // passes.
    if (!liveEngine().verifyRole(setRole.role, setRole.password))
        throw Error(codes::InvalidPassword, "missing or invalid password for role '" + setRole.role + "'");
    liveEngine().enableRole(setRole.role);
    m_enabledRole = setRole.role;
}

} // namespace oracle
