/*
 * Runs an online accounting that the session has scheduled, once, in front of the first statement
 * that touches business data. If the session's user then has pending documents, that statement
 * fails with an error that gives their count.
 */
#include "platform/oracle/online_accounting.h"

#include "platform/oracle/error.h"
#include "platform/oracle/session.h"

#include <string>

namespace oracle {

namespace {

std::int64_t pendingDocuments(ServerSession& session) {
    const Value count = session.queryValueInternal(
        "SELECT COUNT(*) FROM VARNO_FIS.CTB_ONLINE_PENDENCIA WHERE USUARIO = :usuario",
        {{"usuario", session.user()}});
    if (const auto* integer = std::get_if<std::int64_t>(&count))
        return *integer;
    if (const auto* number = std::get_if<double>(&count))
        return std::int64_t(*number);
    // A count of any other kind, such as NULL, reads as no pending documents.
    return 0;
}

std::string failureText(std::int64_t pending) {
    // For example, 1 gives the singular text and 3 gives "3 documentos com inconsistências
    // contábeis".
    const std::string documents = pending == 1
                                      ? "1 documento com inconsistência contábil"
                                      : std::to_string(pending) + " documentos com inconsistências contábeis";
    return "CTB_ONLINE - A contabilização online não foi concluída: " + documents +
           ". Consulte a relação de inconsistências e corrija os documentos.";
}

} // namespace

void OnlineAccounting::beforeStatement(ServerSession& session, const sql::Statement& statement) {
    if (!m_scheduled || !session.touchesBusinessData(statement))
        return;
    // The schedule is cleared before the count is checked, so a statement that fails here does not
    // make the next one fail too.
    m_scheduled = false;
    if (const std::int64_t pending = pendingDocuments(session); pending > 0)
        throw Error(codes::OnlineAccountingFailed, failureText(pending));
}

} // namespace oracle
