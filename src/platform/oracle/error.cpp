/*
 * Formats and parses errors in the server's "ORA-nnnnn: text" form.
 */
#include "platform/oracle/error.h"

#include <cstdio>
#include <cstdlib>

namespace oracle {

namespace {
std::string formatMessage(int code, const std::string& text) {
    char prefix[16];
    // Pads the code to five digits: 942 gives "ORA-00942: ".
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return prefix + text;
}
} // namespace

Error::Error(int code, const std::string& text)
    : std::runtime_error(formatMessage(code, text)), m_code(code), m_text(text) {}

std::optional<Error> parseServerMessage(const std::string& message) {
    // Needs "ORA-", five code characters and ':' at index 9; the text starts after ": ", or after
    // ':' alone.
    if (message.rfind("ORA-", 0) != 0 || message.size() < 11 || message[9] != ':')
        return std::nullopt;
    return Error(std::atoi(message.substr(4, 5).c_str()),
                 message.substr(message.size() > 10 && message[10] == ' ' ? 11 : 10));
}

} // namespace oracle
