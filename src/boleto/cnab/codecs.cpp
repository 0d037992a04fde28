/*
 * Registers one factory per bank code, each building a fresh codec: the shared CNAB 400 codec for
 * 341 and 653, and CodecCaixa for 104.
 */
#include "boleto/cnab/codecs.h"

#include "boleto/cnab/codec_caixa.h"
#include "boleto/cnab/codec_cnab400_itau.h"

#include <memory>

namespace boleto::cnab {

void registerCodecs() {
    for (const char* codigo : {"341", "653"})
        CnabCodecRegistry::add(codigo, [codigo] { return std::make_unique<CodecCnab400Itau>(codigo); });
    CnabCodecRegistry::add(std::string(kCaixaCode), [] { return std::make_unique<CodecCaixa>(); });
}

} // namespace boleto::cnab
