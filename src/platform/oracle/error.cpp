#include "platform/oracle/error.h"

#include <cstdio>

namespace oracle {

namespace {
std::string formatMessage(int code, const std::string& text) {
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", code);
    return prefix + text;
}
} // namespace

Error::Error(int code, const std::string& text)
    : std::runtime_error(formatMessage(code, text)), m_code(code), m_text(text) {}

} // namespace oracle
