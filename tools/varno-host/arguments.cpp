/*
 * Parses one command's arguments by consumption: each take call removes what it matches from the
 * remaining list. Options therefore have to be taken before takePositionals, and expectEmpty,
 * called last, reports the first item no call claimed. The alias overloads take both spellings and
 * refuse the pair.
 */
#include "arguments.h"

#include <algorithm>

namespace varno::host {

Arguments::Arguments(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i)
        m_items.emplace_back(argv[i]);
}

// Only the first occurrence is removed, so a repeated flag stays behind and expectEmpty reports
// it.
bool Arguments::takeFlag(const std::string& name) {
    const auto found = std::find(m_items.begin(), m_items.end(), name);
    if (found == m_items.end())
        return false;
    m_items.erase(found);
    return true;
}

// Accepts "--out x" and "--out=x". A second "--out" stays in the list for expectEmpty to report,
// and a name that is the last item raises UsageError.
std::optional<std::string> Arguments::takeValue(const std::string& name) {
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (*it == name) {
            if (std::next(it) == m_items.end())
                throw UsageError(name + " needs a value");
            std::string value = *std::next(it);
            m_items.erase(it, std::next(it, 2));
            return value;
        }
        // rfind with position 0 is a prefix test.
        if (it->rfind(name + "=", 0) == 0) {
            std::string value = it->substr(name.size() + 1);
            m_items.erase(it);
            return value;
        }
    }
    return std::nullopt;
}

bool Arguments::takeFlag(const std::string& name, const std::string& alias) {
    // Both calls always run, so both spellings are removed before the duplicate check.
    const bool byName = takeFlag(name);
    const bool byAlias = takeFlag(alias);
    if (byName && byAlias)
        throw UsageError(name + " and " + alias + " are the same option: give it once");
    return byName || byAlias;
}

std::optional<std::string> Arguments::takeValue(const std::string& name, const std::string& alias) {
    auto value = takeValue(name);
    auto older = takeValue(alias);
    if (value && older)
        throw UsageError(name + " and " + alias + " are the same option: give it once");
    return value ? value : older;
}

namespace {

// Accepts only text that std::stoi consumes completely: "12x" stops after two characters, and an
// empty or out-of-range value makes stoi throw; each becomes a UsageError.
int wholeNumber(const std::string& name, const std::string& value) {
    std::size_t used = 0;
    try {
        const int number = std::stoi(value, &used);
        if (used == value.size())
            return number;
    } catch (const std::exception&) {
    }
    throw UsageError(name + " takes a whole number, not '" + value + "'");
}

} // namespace

int Arguments::takeInt(const std::string& name, int fallback) {
    const auto value = takeValue(name);
    return value ? wholeNumber(name, *value) : fallback;
}

// The error names the main spelling even when the value came under the alias.
int Arguments::takeInt(const std::string& name, const std::string& alias, int fallback) {
    const auto value = takeValue(name, alias);
    return value ? wholeNumber(name, *value) : fallback;
}

std::vector<std::string> Arguments::takePositionals() {
    std::vector<std::string> positionals;
    for (auto it = m_items.begin(); it != m_items.end();) {
        // Items starting with "--" are skipped, so the value of an option nobody took is collected
        // here as a positional.
        if (it->rfind("--", 0) == 0) {
            ++it;
            continue;
        }
        positionals.push_back(*it);
        it = m_items.erase(it);
    }
    return positionals;
}

void Arguments::expectEmpty() const {
    if (!m_items.empty())
        throw UsageError("unknown argument '" + m_items.front() + "' (see --help)");
}

} // namespace varno::host
