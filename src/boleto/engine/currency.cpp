/*
 * Converts Brazilian money text to and from the four-decimal fixed-point Currency. parse strips
 * blanks and an optional sign, splits at the comma, checks the whole part's dot grouping and at
 * most two decimals, then accumulates units and cents into ten-thousandths. format rounds to cents
 * and writes the thousands dots and the comma. Invalid text always ends in valorInvalido's
 * boleto::Error quoting the stripped input.
 */
#include "boleto/engine/currency.h"

#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

#include <limits>

namespace boleto {

namespace {

[[noreturn]] void valorInvalido(std::string_view text) {
    throw Error("Valor inválido: \"" + std::string(text) +
                "\"; escreva o valor com vírgula antes dos centavos (no máximo duas casas) e pontos só entre "
                "grupos de três dígitos, como 1.234,56 ou 1234,56");
}

// The whole part: digits, or groups of three digits after a first group of one to three, joined by dots.
bool parteInteiraValida(std::string_view inteira) {
    if (inteira.empty())
        return false;
    // "1.234.567" passes: first group "1", then a dot and three digits at 1 and at 5. "12.34"
    // fails because the group at 2 would need six characters and only five exist.
    const std::size_t primeiroPonto = inteira.find('.');
    if (primeiroPonto == std::string_view::npos)
        return isAllDigits(inteira);
    if (primeiroPonto == 0 || primeiroPonto > 3 || !isAllDigits(inteira.substr(0, primeiroPonto)))
        return false;
    for (std::size_t grupo = primeiroPonto; grupo < inteira.size(); grupo += 4)
        if (inteira[grupo] != '.' || grupo + 4 > inteira.size() || !isAllDigits(inteira.substr(grupo + 1, 3)))
            return false;
    return true;
}

} // namespace

Currency Currency::parse(std::string_view text) {
    const std::string_view original = stripBlanks(text);
    text = original;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Without a comma, inteira is the whole text and decimais is empty. A trailing comma as in
    // "12," leaves empty decimals, which the check refuses.
    const std::size_t virgula = text.find(',');
    const std::string_view inteira = text.substr(0, virgula);
    const std::string_view decimais =
        virgula == std::string_view::npos ? std::string_view() : text.substr(virgula + 1);
    if (!parteInteiraValida(inteira) || (virgula != std::string_view::npos &&
                                         (decimais.empty() || decimais.size() > 2 || !isAllDigits(decimais))))
        valorInvalido(original);

    // A whole part too long for the int64 range is reported as invalid text; the bound is checked
    // before each further digit.
    constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max() / kScale / 10;
    std::int64_t units = 0;
    for (char c : inteira) {
        if (c == '.')
            continue;
        if (units > kMaxUnits)
            valorInvalido(original);
        units = units * 10 + (c - '0');
    }
    std::int64_t cents = 0;
    // A single decimal counts as tens of cents: "12,5" gives 50 cents, and raw becomes 12 * 10000
    // + 50 * 100 = 125000.
    for (std::size_t i = 0; i < 2; ++i)
        cents = cents * 10 + (i < decimais.size() ? decimais[i] - '0' : 0);
    const std::int64_t raw = units * kScale + cents * 100;
    return Currency(negative ? -raw : raw);
}

std::string Currency::format() const {
    const std::int64_t totalCents = cents();
    // Negating in unsigned arithmetic avoids overflow for the most negative value.
    const std::uint64_t magnitude = totalCents < 0 ? -static_cast<std::uint64_t>(totalCents) : totalCents;
    std::string units = std::to_string(magnitude / 100);
    std::string grouped;
    // A dot goes before each digit that starts a group of three counted from the right: "1234567"
    // becomes "1.234.567".
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (i > 0 && (units.size() - i) % 3 == 0)
            grouped += '.';
        grouped += units[i];
    }
    const unsigned centsPart = magnitude % 100;
    std::string result = totalCents < 0 ? "-" : "";
    result += grouped;
    result += ',';
    result += static_cast<char>('0' + centsPart / 10);
    result += static_cast<char>('0' + centsPart % 10);
    return result;
}

} // namespace boleto
