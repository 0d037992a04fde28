/*
 * Text helpers for printed fields and file records. normalizeText decodes UTF-8 and upper-cases
 * ASCII and Latin-1 letters. It maps accented capitals to plain letters and turns anything outside
 * a fixed set of ASCII letters, digits and punctuation into a blank. formatField and checkedNumber
 * build fixed-width fields from that result, and checkedNumber rejects values that would not fit.
 * stripBlanks, trim, isAllDigits and digitsOnly are the plain building blocks used across the
 * engine.
 */
#include "boleto/engine/formatting.h"

#include "boleto/engine/errors.h"

#include <algorithm>
#include <string_view>

namespace boleto {

namespace {

constexpr std::string_view kAllowedPunctuation = "`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>";

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Decodes one UTF-8 sequence at pos and advances pos; an invalid sequence reads as one unusable code point.
char32_t nextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    // The lead byte gives the length: 110xxxxx has one continuation byte, 1110xxxx two, 11110xxx
    // three. A lone continuation byte (10xxxxxx) is invalid.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // Keeps only the lead byte's payload bits: 0x3F >> 1 = 0x1F for two-byte sequences, 0x0F for
    // three, 0x07 for four.
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        // A truncated or broken sequence becomes U+FFFD, which plainLetter then prints as a blank.
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return cp;
}

char32_t upperCase(char32_t cp) {
    if (cp >= U'a' && cp <= U'z')
        return cp - 0x20;
    // Latin-1 lower-case letters sit 0x20 above their capitals, as in ASCII; 0xF7 is left
    // unchanged.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
        return cp - 0x20;
    return cp;
}

// The plain ASCII character a code point is written as.
char plainLetter(char32_t cp) {
    // Only capitals are mapped here, which is why normalizeText upper-cases each code point before
    // this call.
    if (cp >= 0xC0 && cp <= 0xC4)
        return 'A';
    if (cp == 0xC7)
        return 'C';
    if (cp >= 0xC8 && cp <= 0xCB)
        return 'E';
    if (cp >= 0xCC && cp <= 0xCF)
        return 'I';
    if (cp == 0xD1)
        return 'N';
    if (cp >= 0xD2 && cp <= 0xD6)
        return 'O';
    if (cp >= 0xD9 && cp <= 0xDC)
        return 'U';
    if (cp < 0x80) {
        const char c = static_cast<char>(cp);
        if (c == ' ' || isAsciiLetterOrDigit(c) || kAllowedPunctuation.find(c) != std::string_view::npos)
            return c;
    }
    // Everything unmapped prints as a blank, so the result has exactly one byte per decoded code
    // point.
    return ' ';
}

} // namespace

std::string_view stripBlanks(std::string_view texto) {
    std::size_t first = 0;
    std::size_t last = texto.size();
    // Every byte up to and including the space counts as blank, control characters included; UTF-8
    // multi-byte bytes are above 0x7F and stay.
    while (first < last && static_cast<unsigned char>(texto[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(texto[last - 1]) <= ' ')
        --last;
    return texto.substr(first, last - first);
}

std::string trim(std::string_view texto) {
    return std::string(stripBlanks(texto));
}

std::string normalizeText(std::string_view texto) {
    const std::string_view trimmed = stripBlanks(texto);
    std::string result;
    result.reserve(trimmed.size());
    for (std::size_t pos = 0; pos < trimmed.size();)
        result += plainLetter(upperCase(nextCodePoint(trimmed, pos)));
    return result;
}

std::string formatField(std::string_view texto, std::size_t largura, Alignment alinhamento, char pad) {
    std::string valor = normalizeText(texto);
    // A pad that is not a letter or digit becomes a blank, so '*' pads with spaces.
    if (!isAsciiLetterOrDigit(pad))
        pad = ' ';
    if (alinhamento == Alignment::Left) {
        // Left alignment cuts or pads on the right.
        valor.resize(largura, pad);
        return valor;
    }
    // Right alignment drops the leftmost characters when too long: "12345" in width 3 gives "345".
    if (valor.size() >= largura)
        valor.erase(0, valor.size() - largura);
    else
        valor.insert(0, largura - valor.size(), pad);
    return valor;
}

std::string checkedNumber(std::string_view valor, std::size_t largura, std::string_view campo,
                          std::string_view banco, FieldContent conteudo) {
    const std::string_view trimmed = stripBlanks(valor);
    const std::string larguraTexto = std::to_string(largura);
    // Empty text passes this check.
    if (conteudo == FieldContent::Digits && !trimmed.empty() && !isAllDigits(trimmed))
        throw Error(formatMessage("%s \"%s\" tem o que não é dígito: o banco %s aceita até %s dígitos, sem "
                                  "letras, espaços ou sinais",
                                  {campo, trimmed, banco, larguraTexto}));
    const std::string normalizado = normalizeText(trimmed);
    // Leading zeros do not count against the width: "000123" needs 3 positions, and all zeros need
    // 0.
    const std::size_t positions =
        normalizado.size() - std::min(normalizado.find_first_not_of('0'), normalizado.size());
    if (positions > largura)
        throw Error(formatMessage("%s \"%s\" tem %s %s: o banco %s aceita até %s",
                                  {campo, trimmed, std::to_string(positions),
                                   conteudo == FieldContent::Digits ? "dígitos" : "caracteres", banco,
                                   larguraTexto}));
    return zeroPadded(normalizado, largura);
}

bool isAllDigits(std::string_view texto) {
    // Empty text is not all digits, so callers using this also reject blanks.
    if (texto.empty())
        return false;
    for (char c : texto)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::string digitsOnly(std::string_view texto) {
    std::string result;
    for (char c : texto)
        if (c >= '0' && c <= '9')
            result += c;
    return result;
}

} // namespace boleto
