/*
 * Assembles the 44-digit bar code of a slip and derives its 47-digit digitable line. buildBarCode
 * lays out the bank code, the digit 9, the due-date factor, ten digits of cents and the 25-digit
 * free field, then inserts the general check digit at index 4. digitableLineOf regroups those 44
 * digits into three mod-10-checked fields, the general digit, and the factor-and-amount block.
 * Out-of-range dates, amounts and malformed free fields or codes throw boleto::Error instead of
 * yielding a code.
 */
#include "boleto/engine/bar_code.h"

#include "boleto/engine/check_digits.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

namespace boleto {

namespace {

using namespace std::chrono;

constexpr sys_days kFirstFactorBase = sys_days(year(1997) / October / 7);
// From this base the factor restarts at 1000, so 22/02/2025 itself gives 1000 and 23/02/2025 gives
// 1001.
constexpr sys_days kSecondFactorBase = sys_days(year(2025) / February / 22);

std::string fourDigits(long long valor) {
    const std::string texto = std::to_string(valor);
    // Callers only pass 1 to 9999, so the pad count is never negative; 42 gives "0042".
    return std::string(4 - texto.size(), '0') + texto;
}

std::string groupWithCheckDigit(std::string_view digitos) {
    // Appends the group's own mod10 digit, turning the 9 or 10 digits of a field into 10 or 11.
    return std::string(digitos) + static_cast<char>('0' + mod10(digitos));
}

} // namespace

std::string dueDateFactor(const DateTime& vencimento) {
    if (vencimento.isZero())
        return "0000"; // a slip without a due date
    const sys_days dia = vencimento.date();
    // Dates before the second base count from the first: 08/10/1997 gives 1, and 24/02/2025 gives
    // 2 + 1000 = 1002.
    const long long fator = dia >= kSecondFactorBase ? (dia - kSecondFactorBase).count() + 1000
                                                     : (dia - kFirstFactorBase).count();
    // Factor 0000 means "no due date", so the first day the factor carries is the day after its base.
    if (fator < 1 || fator > 9999)
        throw Error("Data de vencimento " + vencimento.formatDate() +
                    " fora do intervalo do código de barras: informe uma data de " +
                    DateTime::fromDays(kFirstFactorBase + days(1)).formatDate() + " a " +
                    DateTime::fromDays(kSecondFactorBase + days(9999 - 1000)).formatDate());
    return fourDigits(fator);
}

std::string buildBarCode(std::string_view codigoBanco, const DateTime& vencimento, Currency valor,
                         std::string_view campoLivre) {
    std::string digitos = zeroPadded(codigoBanco, 3);
    digitos += '9';
    digitos += dueDateFactor(vencimento);
    // Ten cent digits hold at most 99.999.999,99.
    constexpr std::int64_t kMaiorValorEmCentavos = 9'999'999'999;
    if (valor.cents() < 0 || valor.cents() > kMaiorValorEmCentavos)
        throw Error("Valor do documento fora do limite do código de barras: " + valor.format());
    digitos += zeroPadded(std::to_string(valor.cents()), 10);
    if (campoLivre.size() != 25 || !isAllDigits(campoLivre))
        throw Error(formatMessage("Campo livre do código de barras do banco %s inválido: \"%s\" (25 dígitos "
                                  "esperados)",
                                  {codigoBanco, campoLivre}));
    digitos += campoLivre;
    // The check digit is computed over the 43 digits without it, then placed after bank code and
    // the digit 9, making 44.
    const char digitoGeral = static_cast<char>('0' + barCodeCheckDigit(digitos));
    digitos.insert(digitos.begin() + 4, digitoGeral);
    return digitos;
}

std::string digitableLineOf(std::string_view codigoBarra) {
    if (codigoBarra.size() != 44)
        throw Error("Código de barras inválido: \"" + std::string(codigoBarra) + "\"");
    // Field 1 joins positions 0-3 (bank code and digit 9) with the first five free-field digits
    // (19-23); fields 2 and 3 take the next ten each.
    const std::string campo1 =
        groupWithCheckDigit(std::string(codigoBarra.substr(0, 4)) + std::string(codigoBarra.substr(19, 5)));
    const std::string campo2 = groupWithCheckDigit(codigoBarra.substr(24, 10));
    const std::string campo3 = groupWithCheckDigit(codigoBarra.substr(34, 10));
    std::string linha;
    // 47 digits, three dots and four blanks make 54 characters.
    linha.reserve(54);
    linha += campo1.substr(0, 5);
    linha += '.';
    linha += campo1.substr(5);
    linha += ' ';
    linha += campo2.substr(0, 5);
    linha += '.';
    linha += campo2.substr(5);
    linha += ' ';
    linha += campo3.substr(0, 5);
    linha += '.';
    linha += campo3.substr(5);
    linha += ' ';
    // The general check digit and positions 5-18 (factor and amount) are copied as they are, with
    // no digit of their own.
    linha += codigoBarra[4];
    linha += ' ';
    linha += codigoBarra.substr(5, 14);
    return linha;
}

} // namespace boleto
