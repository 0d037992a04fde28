#include "boleto/cnab/codecs.h"

#include "boleto/cnab/codec_caixa.h"
#include "boleto/cnab/codec_cnab400_itau.h"

#include <memory>

namespace boleto::cnab {

void registerCodecs() {
    for (const char* codigo : {"341", "653"})
        CnabCodecRegistry::registrar(codigo, [codigo] { return std::make_unique<CodecCnab400Itau>(codigo); });
    CnabCodecRegistry::registrar(std::string(codigoCaixa), [] { return std::make_unique<CodecCaixa>(); });
}

} // namespace boleto::cnab
