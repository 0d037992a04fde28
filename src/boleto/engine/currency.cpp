#include "boleto/engine/currency.h"

#include "boleto/engine/errors.h"

#include <limits>

namespace boleto {

namespace {

[[noreturn]] void valorInvalido(std::string_view text) {
    throw Erro("Valor inválido: \"" + std::string(text) + "\"");
}

} // namespace

Currency Currency::parse(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    const std::string_view original = text;
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const bool commaDecimal = text.find(',') != std::string_view::npos;
    const char decimalSeparator = commaDecimal ? ',' : '.';
    std::int64_t units = 0;
    std::int64_t fraction = 0;
    int decimals = 0;
    bool inFraction = false;
    bool anyDigit = false;
    constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int64_t>::max() / kScale / 10;
    for (char c : text) {
        if (c == decimalSeparator) {
            if (inFraction)
                valorInvalido(original);
            inFraction = true;
        } else if (commaDecimal && c == '.' && !inFraction) {
            continue; // thousands grouping
        } else if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (inFraction) {
                if (++decimals > 4)
                    valorInvalido(original);
                fraction = fraction * 10 + (c - '0');
            } else {
                if (units > kMaxUnits)
                    valorInvalido(original);
                units = units * 10 + (c - '0');
            }
        } else {
            valorInvalido(original);
        }
    }
    if (!anyDigit)
        valorInvalido(original);
    for (int i = decimals; i < 4; ++i)
        fraction *= 10;
    const std::int64_t raw = units * kScale + fraction;
    return Currency(negative ? -raw : raw);
}

std::string Currency::format() const {
    const std::int64_t totalCents = cents();
    const std::uint64_t magnitude = totalCents < 0 ? -static_cast<std::uint64_t>(totalCents) : totalCents;
    std::string units = std::to_string(magnitude / 100);
    std::string grouped;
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
