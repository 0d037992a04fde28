/*
 * Keeps the process-wide map from bank code to codec factory. add overwrites an existing entry,
 * and create builds a fresh codec on each call. The map is a function-local static, so it exists
 * before the first registration.
 */
#include "boleto/engine/cnab_codec.h"

#include <map>

namespace boleto {

namespace {

std::map<std::string, CnabCodecRegistry::Factory, std::less<>>& registeredCodecs() {
    static std::map<std::string, CnabCodecRegistry::Factory, std::less<>> registrados;
    return registrados;
}

} // namespace

void CnabCodecRegistry::add(const std::string& codigoBanco, Factory factory) {
    registeredCodecs()[codigoBanco] = std::move(factory);
}

void CnabCodecRegistry::remove(const std::string& codigoBanco) {
    registeredCodecs().erase(codigoBanco);
}

std::unique_ptr<CnabCodec> CnabCodecRegistry::create(std::string_view codigoBanco) {
    // std::less<> lets a string_view search the map without building a std::string.
    const auto found = registeredCodecs().find(codigoBanco);
    return found == registeredCodecs().end() ? nullptr : found->second();
}

} // namespace boleto
