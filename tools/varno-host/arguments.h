#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace varno::host {

// A command line error, reported as one line on standard error.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments of one command, taken option by option; whatever is left over is an error.
class Arguments {
public:
    Arguments(int argc, char** argv, int first);

    bool takeFlag(const std::string& name);
    std::optional<std::string> takeValue(const std::string& name);
    int takeInt(const std::string& name, int fallback);
    // The same for an option that also answers to an older spelling; giving both is an error.
    bool takeFlag(const std::string& name, const std::string& alias);
    std::optional<std::string> takeValue(const std::string& name, const std::string& alias);
    int takeInt(const std::string& name, const std::string& alias, int fallback);
    std::vector<std::string> takePositionals();
    // Raises UsageError naming the first argument nobody took.
    void expectEmpty() const;

private:
    std::vector<std::string> m_items;
};

} // namespace varno::host
