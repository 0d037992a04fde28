// Internal to the Pix client.
#pragma once

#include <string>

namespace pix {

// The text without the blanks, tabs and line breaks around it.
inline std::string trimmed(const std::string& texto) {
    const auto inicio = texto.find_first_not_of(" \t\r\n");
    if (inicio == std::string::npos)
        return {};
    return texto.substr(inicio, texto.find_last_not_of(" \t\r\n") - inicio + 1);
}

} // namespace pix
