#pragma once

// The bar code and the digitable line of a slip, from their parts.

#include "boleto/engine/currency.h"
#include "boleto/engine/date_time.h"

#include <string>
#include <string_view>

namespace boleto {

// The due-date factor as four digits: days since 22/02/2025 plus 1000 for a date on or after it, days since
// 07/10/1997 for an earlier one.
std::string dueDateFactor(const DateTime& vencimento);

// The 44-digit bar code from the bank code carried, the due date, the amount and the 25-digit free field.
std::string buildBarCode(std::string_view codigoBanco, const DateTime& vencimento, Currency valor,
                         std::string_view campoLivre);

// The 47-digit digitable line of a 44-digit bar code, in five groups separated by blanks.
std::string digitableLineOf(std::string_view codigoBarra);

} // namespace boleto
