#pragma once

#include <string_view>

namespace oracle::schema {

// Shared server objects of the schema VARNO and the accounting package's tables:
// logins and roles, companies permitted per user, plain-language error texts and
// the pending inconsistencies of the online accounting.
std::string_view serverObjectsDdl();

// Objects private to one session (the server's temporary tables): the hand-over rows,
// the key list and the recorded accounting inconsistencies.
std::string_view sessionObjectsDdl();

} // namespace oracle::schema
