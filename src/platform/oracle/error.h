#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace oracle {

// An error as the server reports it: "ORA-nnnnn: text".
class Error : public std::runtime_error {
public:
    Error(int code, const std::string& text);

    int code() const noexcept { return m_code; }
    const std::string& text() const noexcept { return m_text; }

private:
    int m_code;
    std::string m_text;
};

// An error the server's own code raised as "ORA-nnnnn: text" and the engine handed on as its message.
std::optional<Error> parseServerMessage(const std::string& message);

// The server codes the stand-in raises.
namespace codes {
inline constexpr int UniqueConstraint = 1;             // ORA-00001
inline constexpr int InvalidSqlStatement = 900;        // ORA-00900
inline constexpr int MissingExpression = 936;          // ORA-00936
inline constexpr int InvalidIdentifier = 904;          // ORA-00904
inline constexpr int MissingKeyword = 905;             // ORA-00905
inline constexpr int MissingParenthesis = 907;         // ORA-00907
inline constexpr int SqlNotProperlyEnded = 933;        // ORA-00933
inline constexpr int TableDoesNotExist = 942;          // ORA-00942
inline constexpr int NotAllVariablesBound = 1008;      // ORA-01008
inline constexpr int InvalidNumber = 1722;             // ORA-01722
inline constexpr int NumericOverflow = 1426;           // ORA-01426
inline constexpr int ValueLargerThanPrecision = 1438;  // ORA-01438
inline constexpr int EndOfFileOnChannel = 3113;        // ORA-03113: the connection ended under a call
inline constexpr int NotConnected = 3114;              // ORA-03114
inline constexpr int ValueTooLarge = 12899;            // ORA-12899
inline constexpr int LiteralDoesNotMatchFormat = 1861; // ORA-01861
inline constexpr int PlsqlError = 6550;                // ORA-06550
inline constexpr int UserDefined = 20000;              // ORA-20000 (raise_application_error)
inline constexpr int OnlineAccountingFailed = 20001;   // ORA-20001, raised by the online accounting
inline constexpr int InvalidPassword = 1979;           // ORA-01979: missing or invalid password for role
inline constexpr int RoleNotGranted = 1924;            // ORA-01924: role not granted or does not exist
inline constexpr int InsufficientPrivileges = 1031;    // ORA-01031
inline constexpr int InvalidLogin = 1017;              // ORA-01017
inline constexpr int TemporarySpace = 1652;            // ORA-01652: unable to extend temp segment
inline constexpr int InternalError = 600;              // ORA-00600
} // namespace codes

} // namespace oracle
