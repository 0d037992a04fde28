#pragma once

#include "platform/oracle/sql/translator.h"

namespace oracle {

class ServerSession;

// The server's online accounting as one session meets it. VARNO_FIS.PKG_CONTABILIZACAO_ONLINE.AGENDA
// schedules it; it runs once, just before the session's next statement that reads or changes business
// data (tables of VARNO_FIN, VARNO_FIS, VARNO_GER or VARNO_MAT; the session's temporary tables and
// DUAL do not count). When documents of the session's user are still pending in
// VARNO_FIS.CTB_ONLINE_PENDENCIA, that statement fails with "ORA-20001: CTB_ONLINE - ..." and the
// documents stay pending until VARNO_FIS.PKG_INCONSISTENCIA_CONTABIL records and clears them.
class OnlineAccounting {
public:
    void schedule() { m_scheduled = true; }
    bool scheduled() const { return m_scheduled; }

    // Runs a scheduled accounting when `statement` touches business data.
    void beforeStatement(ServerSession& session, const sql::Statement& statement);

private:
    bool m_scheduled = false;
};

} // namespace oracle
