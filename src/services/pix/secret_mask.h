#pragma once

// Internal to the Pix client (varno_pix).
//
// What the Pix log may show of headers and bodies: tokens, client secrets and passwords are replaced by
// a mask, so that a log file handed to support never carries a credential.

#include <string>

namespace pix {

constexpr const char* kMascara = "********";

// The header's value, or the mask for headers that carry credentials (Authorization, x-sandbox-token).
std::string mascararCabecalho(const std::string& nome, const std::string& valor);

// The text with the values of token and secret fields masked, in JSON ("access_token": "...") and in
// form bodies (client_secret=...).
std::string mascararSegredos(const std::string& texto);

} // namespace pix
