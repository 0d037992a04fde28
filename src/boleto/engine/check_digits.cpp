/*
 * Check-digit arithmetic shared by the bar code and the bank rules. Every routine weights each
 * digit, sums, and reduces the sum modulo 10 or 11. The mod-11 variants all build on
 * mod11Remainder and differ only in how they map the remainder to a digit.
 */
#include "boleto/engine/check_digits.h"

namespace boleto {

namespace {

int digitValue(char c) {
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

} // namespace

int mod10(std::string_view digitos) {
    int soma = 0;
    int peso = 2;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
        const int produto = digitValue(*it) * peso;
        // The product's decimal digits are added: 2 * 7 = 14 contributes 1 + 4 = 5, the same as
        // Luhn's 14 - 9.
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    const int resto = soma % 10;
    return resto == 0 ? 0 : 10 - resto;
}

int mod10Luhn(std::string_view digitos) {
    int soma = 0;
    int peso = 2;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
        const int produto = digitValue(*it) * peso;
        soma += produto > 9 ? produto - 9 : produto;
        peso = peso == 2 ? 1 : 2;
    }
    const int resto = soma % 10;
    return resto == 0 ? 0 : 10 - resto;
}

int mod11Remainder(std::string_view digitos, int base) {
    int soma = 0;
    int peso = 2;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
        soma += digitValue(*it) * peso;
        // With base 9 the weights cycle 2 to 9, so the ninth digit from the right gets 2 again.
        peso = peso == base ? 2 : peso + 1;
    }
    return soma % 11;
}

int mod11(std::string_view digitos, int base) {
    const int resto = mod11Remainder(digitos, base);
    return resto > 1 ? 11 - resto : 0;
}

int mod11ZeroGivesOne(std::string_view digitos, int base) {
    const int resto = mod11Remainder(digitos, base);
    if (resto == 0)
        return 1;
    if (resto == 1)
        return 0;
    return 11 - resto;
}

int fixedWeights(std::string_view digitos) {
    constexpr std::string_view kPesos = "019731973197319731973";
    int soma = 0;
    for (std::size_t i = 0; i < digitos.size() && i < kPesos.size(); ++i)
        soma += digitValue(digitos[i]) * (kPesos[i] - '0');
    return soma % 10;
}

std::string ruleP(std::string_view digitos) {
    const int resto = mod11Remainder(digitos, 7);
    if (resto == 1)
        return "P";
    if (resto == 0)
        return "0";
    // Remainders 2 to 10 give digits 9 to 1.
    return std::to_string(11 - resto);
}

int barCodeCheckDigit(std::string_view digitos43) {
    const int digito = 11 - mod11Remainder(digitos43, 9);
    // Remainder 0 gives 11 and remainder 1 gives 10, both printed as 1, so the result is always 1
    // to 9.
    return digito == 0 || digito == 10 || digito == 11 ? 1 : digito;
}

} // namespace boleto
