// Feeds arbitrary text to the readers and formatters of the bank-slip model: amounts, dates, field
// formatting, check digits and the digitable line must either work or raise boleto::Error.

#include "boleto/engine/bar_code.h"
#include "boleto/engine/check_digits.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string texto(reinterpret_cast<const char*>(data), size);
    try {
        boleto::Currency::parse(texto).format();
    } catch (const boleto::Error&) {
    }
    try {
        boleto::DateTime::parse(texto).formatDateTime();
    } catch (const boleto::Error&) {
    }
    boleto::numero(texto, 25);
    boleto::texto(texto, 40);
    boleto::mod10(texto);
    boleto::mod11(texto, 9);
    boleto::ruleP(texto);
    try {
        boleto::digitableLineOf(texto);
    } catch (const boleto::Error&) {
    }
    return 0;
}
