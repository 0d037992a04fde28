/*
 * Records statements while enabled, masking role passwords before storing them.
 */
#include "platform/db/trace.h"

#include <regex>

namespace db {

namespace {
std::string maskSecrets(const std::string& text) {
    // Matches IDENTIFIED BY in any case and the quoted text or run of non-spaces after it, which
    // the replacement turns into eight asterisks.
    static const std::regex identifiedBy(R"((IDENTIFIED\s+BY\s+)("[^"]*"|\S+))", std::regex::icase);
    return std::regex_replace(text, identifiedBy, "$1********");
}
} // namespace

void StatementTrace::record(TraceEntry entry) {
    if (!m_enabled)
        return;
    entry.text = maskSecrets(entry.text);
    m_entries.push_back(std::move(entry));
}

std::vector<std::string> StatementTrace::texts() const {
    std::vector<std::string> texts;
    for (const TraceEntry& entry : m_entries)
        texts.push_back(entry.text);
    return texts;
}

} // namespace db
