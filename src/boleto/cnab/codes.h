#pragma once

// Internal to the bank files (varno_cnab); callers go through TBolCobranca and codecs.h.
//
// The code tables of the remittance and return files: occurrence, movement, document-kind and emission
// codes written, and the occurrence codes read back.

#include "boleto/engine/model.h"

#include <string>
#include <string_view>

namespace boleto::cnab {

// Remittance occurrence code of banks 341 and 653. Throws boleto::Error for an occurrence they do not take.
std::string remittanceOccurrence341(const TBolTitulo& titulo);

// Movement code of the bank 104 CNAB 240 remittance. Throws boleto::Error for an occurrence it does not take.
std::string remittanceMovement104(const TBolTitulo& titulo);

// The emission pair of the bank 104 CNAB 240 remittance. Throws boleto::Error for an unknown emission.
std::string slipEmissionPair104(const TBolTitulo& titulo);

// Document kind codes; kinds without a code write "99".
std::string documentKindCode341(TEspecieDocumento especie);
std::string documentKindCode104Cnab240(TEspecieDocumento especie);

// The document kind a bank 341 or 653 return reports by number; unknown numbers give edOutros.
TEspecieDocumento documentKindRead341(int codigo);

// Occurrence read from a return record; codes without a meaning give toRetornoOutrasOcorrencias.
TTipoOcorrencia returnOccurrence341(std::string_view codigo);
TTipoOcorrencia returnOccurrence104Cnab240(std::string_view codigo);
TTipoOcorrencia returnOccurrence104Cnab400(int codigo);

} // namespace boleto::cnab
