/*
 * Opens the host's session under the database name "VARNO_HOST" and runs the statements the module
 * expects on it. The constructor logs in with the settings' server, user and password. A one-shot
 * afterConnect hook then enables the role and sets the language settings and the current company.
 * writeSessionRows and scheduleOnlineAccounting each run a query on that same named session, so
 * they rely on the constructor having opened it.
 */
#include "host_connection.h"

#include "platform/db/query.h"

namespace varno::host {

HostConnection::HostConnection(const ModuleSettings& settings, int company) {
    m_database.setDatabaseName("VARNO_HOST");
    m_database.setParams({"SERVER NAME=" + settings.serverName, "USER NAME=" + settings.userName,
                          "PASSWORD=" + settings.password});
    // The hook runs during open below, so the role, language settings and company are in place
    // before any other statement reaches the session.
    m_database.afterConnect = [&settings, company](db::Database&) {
        db::Query query;
        query.setDatabaseName("VARNO_HOST");
        query.setSql({"SET ROLE VARNO_USER IDENTIFIED BY " + settings.rolePassword});
        query.execSQL();
        query.setSql({"BEGIN VARNO.SET_NLS_PARAMETERS; END;"});
        query.execSQL();
        query.setSql({"BEGIN VARNO.PKG_VARNO.SET_EMPRESA(:empresa); END;"});
        query.paramByName("empresa").setAsInteger(company);
        query.execSQL();
    };
    m_database.open();
    // The hook holds a reference to the caller's settings, so it is dropped once the connection is
    // open instead of being kept past the constructor.
    m_database.afterConnect = nullptr;
}

void HostConnection::writeSessionRows(const std::vector<std::pair<std::string, std::string>>& parameters) {
    db::Query query;
    query.setDatabaseName("VARNO_HOST");
    query.setSql(
        {"insert into varno.varno_session (name, c_value, n_value) values (:name, :valor, :posicao)"});
    // Positions start at 1 and follow the vector's order, e.g. LANGUAGE gets 1 and DEFAULT COMPANY
    // 2.
    int position = 1;
    for (const auto& [name, value] : parameters) {
        query.paramByName("name").setAsString("*BDE*" + name);
        query.paramByName("valor").setAsString(value);
        query.paramByName("posicao").setAsInteger(position++);
        query.execSQL();
    }
}

void HostConnection::scheduleOnlineAccounting() {
    db::Query query;
    query.setDatabaseName("VARNO_HOST");
    query.setSql({"BEGIN VARNO_FIS.PKG_CONTABILIZACAO_ONLINE.AGENDA; END;"});
    query.execSQL();
}

} // namespace varno::host
