#include "backend_session.h"

#include "platform/oracle/postgres/postgres_engine.h"
#include "test_database.h"

#include <cstdio>
#include <cstdlib>

namespace varno::testing {

std::string postgresUrl() {
    const char* url = std::getenv("VARNO_TEST_POSTGRES");
    return url ? url : "";
}

namespace {

const TestDatabase& embeddedDatabase() {
    static const TestDatabase database;
    return database;
}

constexpr const char* kServerRolePassword = "SENHA0DO0PAPEL0NO0SERVIDOR0X1";

} // namespace

std::string rolePassword(BackEnd backEnd) {
    return backEnd == BackEnd::Embedded ? embeddedDatabase().credentials().rolePassword : kServerRolePassword;
}

std::unique_ptr<oracle::ServerSession> openSession(BackEnd backEnd) {
    std::unique_ptr<oracle::ServerSession> session;
    if (backEnd == BackEnd::Embedded) {
        const auto& login = embeddedDatabase().credentials();
        session = oracle::ServerSession::connect({embeddedDatabase().path(), login.user, login.password});
    } else {
        static const bool installed = [] {
            const oracle::Login administrator{postgresUrl(), "", ""};
            oracle::PostgresEngine::install(administrator);
            oracle::PostgresEngine::setRolePassword(administrator, "VARNO_USER", kServerRolePassword);
            return true;
        }();
        (void)installed;
        session = oracle::ServerSession::connect({postgresUrl(), "", ""});
    }
    session->execute("BEGIN VARNO.SET_NLS_PARAMETERS; END;", {});
    session->execute("BEGIN VARNO.PKG_VARNO.SET_EMPRESA(1); END;", {});
    return session;
}

std::string rendered(const oracle::Value& value) {
    char text[64];
    if (std::holds_alternative<std::monostate>(value))
        return "<null>";
    if (const auto* integer = std::get_if<std::int64_t>(&value))
        return std::to_string(*integer);
    if (const auto* number = std::get_if<double>(&value)) {
        std::snprintf(text, sizeof text, "%.15g", *number);
        return text;
    }
    if (const auto* date = std::get_if<oracle::Date>(&value)) {
        std::snprintf(text, sizeof text, "%.15g", date->days);
        return text;
    }
    if (const auto* blob = std::get_if<oracle::Blob>(&value))
        return std::to_string(blob->size()) + " bytes";
    return std::get<std::string>(value);
}

std::vector<std::vector<std::string>> rowsOf(oracle::ServerSession& session, const std::string& query,
                                             const oracle::Binds& binds) {
    auto cursor = session.open(query, binds);
    std::vector<std::vector<std::string>> rows;
    while (cursor->fetch()) {
        std::vector<std::string> row;
        for (std::size_t column = 0; column < cursor->columns().size(); ++column)
            row.push_back(rendered(cursor->value(column)));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace varno::testing
