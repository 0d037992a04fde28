#pragma once

#include <cstdint>
#include <string>

namespace oracle::demo {

struct DemoOptions {
    std::int64_t movements = 5000; // bank movements to generate
    std::uint32_t seed = 1;        // same seed, same database
};

// The login and role passwords of a demo database, made at random when it is created.
struct DemoCredentials {
    std::string user = "VARNO";
    std::string password;
    std::string rolePassword; // 29 capitals and digits, as deployments use
};

// Writes a new demo database at path (replacing nothing: an existing file is refused) and
// returns its credentials. The data is deterministic for a seed; only the passwords are random.
DemoCredentials createDemoDatabase(const std::string& path, const DemoOptions& options);

} // namespace oracle::demo
