#pragma once

// Internal to the bank files (varno_cnab); callers go through TBolCobranca and codecs.h.
//
// Checks the writers and readers share.

#include "boleto/engine/model.h"

#include <string>
#include <string_view>
#include <vector>

namespace boleto::cnab {

// Refuses a batch without titles (the CNAB 400 writers' message).
void requireTitles(const TBolCobranca& cobranca);

// True when the title's account is at the bank of the three-digit code.
bool belongsToBank(const TBolTitulo& titulo, std::string_view codigoBanco);

// Refuses a return without lines.
void requireLines(const std::vector<std::string>& linhas);

} // namespace boleto::cnab
