#pragma once

// Internal to the bank files (varno_cnab); callers go through TBolCobranca and codecs.h.

#include "boleto/engine/cnab_codec.h"

#include <string>

namespace boleto::cnab {

// The CNAB 400 remittance and return files that banks 341 and 653 share; only the bank code and the bank
// name differ.
class CodecCnab400Itau : public CnabCodec {
public:
    explicit CodecCnab400Itau(std::string codigoBanco) : m_bankCode(std::move(codigoBanco)) {}

    bool GerarRemessa(TBolCobranca& cobranca, std::vector<std::string>& linhas) override;
    bool LerRetorno(TBolCobranca& cobranca, const std::vector<std::string>& linhas) override;

private:
    std::string m_bankCode;
};

} // namespace boleto::cnab
