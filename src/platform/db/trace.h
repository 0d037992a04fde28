#pragma once

#include <string>
#include <utility>
#include <vector>

namespace db {

// One statement as a query sent it: the connection's name, the exact text and the values
// bound to its parameters, as text.
struct TraceEntry {
    enum class Kind { Open, Execute };
    Kind kind = Kind::Open;
    std::string database;
    std::string text;
    std::vector<std::pair<std::string, std::string>> parameters;
};

// The statements a session sent, for support and tests. Off until enabled. A role password
// never enters the trace: the text after "IDENTIFIED BY" is masked.
class StatementTrace {
public:
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool enabled() const { return m_enabled; }
    void record(TraceEntry entry);
    const std::vector<TraceEntry>& entries() const { return m_entries; }
    std::vector<std::string> texts() const;
    void clear() { m_entries.clear(); }

private:
    bool m_enabled = false;
    std::vector<TraceEntry> m_entries;
};

} // namespace db
