#pragma once

// Internal to the bank files (varno_cnab); callers go through TBolCobranca and codecs.h.
//
// Bank 104's remittance and return files, in the CNAB 240 and CNAB 400 layouts.

#include "boleto/engine/cnab_codec.h"

#include <string>
#include <vector>

namespace boleto::cnab {

inline constexpr std::string_view kCaixaCode = "104";

// Writes by the batch's LayoutArquivo (laOutro writes nothing and answers false); reads by the length of
// the return's first line.
class CodecCaixa : public CnabCodec {
public:
    bool GerarRemessa(TBolCobranca& cobranca, std::vector<std::string>& linhas) override;
    bool LerRetorno(TBolCobranca& cobranca, const std::vector<std::string>& linhas) override;
};

bool writeCaixaRemittance240(const TBolCobranca& cobranca, std::vector<std::string>& linhas);
bool writeCaixaRemittance400(const TBolCobranca& cobranca, std::vector<std::string>& linhas);
bool readCaixaReturn240(TBolCobranca& cobranca, const std::vector<std::string>& linhas);
bool readCaixaReturn400(TBolCobranca& cobranca, const std::vector<std::string>& linhas);

} // namespace boleto::cnab
