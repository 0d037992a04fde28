#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace boleto {

// The general error of the bank-slip engine. Its text is the user-facing Portuguese message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces each "%s" of a message template by the next value, in order.
std::string formatMessage(std::string_view modelo, std::initializer_list<std::string_view> valores);

} // namespace boleto
