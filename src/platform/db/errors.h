#pragma once

#include <stdexcept>
#include <string>

namespace db {

// An error of the database engine: a server error keeps the server's "ORA-nnnnn: text".
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, int serverCode = 0)
        : std::runtime_error(message), m_serverCode(serverCode) {}
    int serverCode() const noexcept { return m_serverCode; }

private:
    int m_serverCode;
};

// A value that cannot be converted to the type asked for.
class ConversionError : public Error {
public:
    using Error::Error;
};

} // namespace db
