#pragma once

#include "platform/oracle/session.h"

#include <cstdint>
#include <optional>
#include <string>

namespace varno::testing {

// The demo database on the test server (VARNO_TEST_POSTGRES) and the settings file of its demo user.
// Written once for all the test programs of a run against that server, under a lock, so that one demo
// database serves them all. Nothing without a test server.
struct ServerDemo {
    std::string settingsPath;
    std::string administratorUrl; // the administrator's URL of the demo database
    oracle::Login login;          // the demo user's, as its settings file gives it
    std::string rolePassword;     // of the role VARNO_USER
};
std::optional<ServerDemo> serverDemo();

// The size and seed of the server's demo database: a database file made with them holds the same rows.
inline constexpr std::int64_t kServerDemoMovements = 3000;
inline constexpr std::uint32_t kServerDemoSeed = 1;

} // namespace varno::testing
