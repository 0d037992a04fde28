#pragma once

// Check-digit routines over digit strings; digits are weighted from the right unless said otherwise.
// Non-digit characters count as zero.

#include <string>
#include <string_view>

namespace boleto {

// Weights 2, 1, 2, 1, ...; the decimal digits of each product are added; 10 - (sum mod 10), or 0.
int mod10(std::string_view digitos);

// Weights 2, 1, ...; a product above 9 counts as product - 9; 10 - (sum mod 10), or 0.
int mod10Luhn(std::string_view digitos);

// The weighted sum mod 11 with weights 2, 3, ..., base, 2, 3, ...
int mod11Remainder(std::string_view digitos, int base);

// 11 - r when r > 1, else 0.
int mod11(std::string_view digitos, int base);

// r = 0 gives 1, r = 1 gives 0, else 11 - r.
int mod11ZeroGivesOne(std::string_view digitos, int base);

// Weights "019731973197319731973" left to right against the digits left to right; the sum mod 10.
int fixedWeights(std::string_view digitos);

// Module-11 remainder r with weights 2 to 7: "P" when r = 1, "0" when r = 0, else 11 - r.
std::string ruleP(std::string_view digitos);

// The general check digit of a bar code: 11 - r with weights 2 to 9, and 1 when that gives 0, 10 or 11.
int barCodeCheckDigit(std::string_view digitos43);

} // namespace boleto
