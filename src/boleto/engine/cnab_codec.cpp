#include "boleto/engine/cnab_codec.h"

#include <map>

namespace boleto {

namespace {

std::map<std::string, CnabCodecRegistry::Factory, std::less<>>& codecs() {
    static std::map<std::string, CnabCodecRegistry::Factory, std::less<>> registrados;
    return registrados;
}

} // namespace

void CnabCodecRegistry::registrar(const std::string& codigoBanco, Factory factory) {
    codecs()[codigoBanco] = std::move(factory);
}

void CnabCodecRegistry::remover(const std::string& codigoBanco) {
    codecs().erase(codigoBanco);
}

std::unique_ptr<CnabCodec> CnabCodecRegistry::criar(std::string_view codigoBanco) {
    const auto found = codecs().find(codigoBanco);
    return found == codecs().end() ? nullptr : found->second();
}

} // namespace boleto
