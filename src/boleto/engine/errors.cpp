/*
 * Builds user messages by filling "%s" placeholders left to right. Placeholders left once the
 * values run out stay literal, and surplus values are ignored.
 */
#include "boleto/engine/errors.h"

namespace boleto {

std::string formatMessage(std::string_view modelo, std::initializer_list<std::string_view> valores) {
    std::string result;
    auto valor = valores.begin();
    for (std::size_t i = 0; i < modelo.size(); ++i) {
        if (modelo[i] == '%' && i + 1 < modelo.size() && modelo[i + 1] == 's' && valor != valores.end()) {
            result += *valor++;
            ++i;
        } else {
            result += modelo[i];
        }
    }
    return result;
}

} // namespace boleto
