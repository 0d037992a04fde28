/*
 * Masks header values whose names carry credentials, compared without case, and masks token and
 * secret values in JSON and form bodies with two regex passes in turn.
 */
#include "services/pix/secret_mask.h"

#include <regex>
#include <strings.h>

namespace pix {

std::string mascararCabecalho(const std::string& nome, const std::string& valor) {
    for (const char* sigiloso : {"Authorization", "Proxy-Authorization", "x-sandbox-token"})
        if (strcasecmp(nome.c_str(), sigiloso) == 0)
            return kMascara;
    return valor;
}

std::string mascararSegredos(const std::string& texto) {
    static const std::regex json(
        R"re(("(access_token|refresh_token|client_secret|id_token)"\s*:\s*")[^"]*")re", std::regex::icase);
    static const std::regex formulario(R"re(((^|&)(client_secret|password|refresh_token)=)[^&]*)re",
                                       std::regex::icase);
    // Group 1 keeps the key and its opening quote, so "access_token": "abc" becomes
    // "access_token": "********".
    const std::string semJson = std::regex_replace(texto, json, std::string("$1") + kMascara + "\"");
    return std::regex_replace(semJson, formulario, std::string("$1") + kMascara);
}

} // namespace pix
