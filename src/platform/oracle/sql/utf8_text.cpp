/*
 * Converts between UTF-8 bytes and code points and maps the case of Latin letters. decode is
 * lenient: a byte that cannot start a complete sequence becomes the code point of its own value.
 * isCanonical is strict: it accepts only well-formed sequences in their shortest form. Those are
 * the texts that decode and then encode return byte for byte, so startsCharacter can find
 * character starts in them. upper and lower decode the text, map each code point and encode the
 * result.
 */
#include "platform/oracle/sql/utf8_text.h"

namespace oracle::sql::utf8 {

std::u32string decode(std::string_view text) {
    std::u32string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4. A continuation byte or 0xF8..0xFF gives 0, which marks the byte as
        // malformed.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // A sequence cut short by the end of the text is invalid here, so the loop below never
        // reads past the end.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // On failure only the lead byte is used up, and the next byte is tried as a new start. For
        // example, a lone 0xE9 becomes U+00E9.
        if (!valid) {
            result.push_back(lead);
            ++i;
        } else {
            result.push_back(c);
            i += length;
        }
    }
    return result;
}

// For example, U+00E9 is below 0x800 and becomes the bytes C3 A9.
std::string encode(char32_t c) {
    std::string result;
    if (c < 0x80) {
        result += static_cast<char>(c);
    } else if (c < 0x800) {
        result += static_cast<char>(0xC0 | (c >> 6));
        result += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        result += static_cast<char>(0xE0 | (c >> 12));
        result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        result += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        result += static_cast<char>(0xF0 | ((c >> 18) & 0x07));
        result += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        result += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        result += static_cast<char>(0x80 | (c & 0x3F));
    }
    return result;
}

std::string encode(std::u32string_view codePoints) {
    std::string result;
    // Each code point takes at least one byte, so the code-point count is a lower bound on the
    // encoded size.
    result.reserve(codePoints.size());
    for (char32_t c : codePoints)
        result += encode(c);
    return result;
}

bool isCanonical(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const int length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + std::size_t(length) > text.size())
            return false;
        char32_t c = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        // The smallest value each length exists for, so an overlong form such as C0 80 for U+0000
        // is rejected.
        const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (c < shortest)
            return false;
        i += std::size_t(length);
    }
    return true;
}

bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

char32_t toUpper(char32_t c) {
    if (c >= U'a' && c <= U'z')
        return c - 32;
    // Latin-1 lowercase letters sit exactly 32 above their capitals.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // à..þ without ÷
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
        // Latin Extended-A pairs: even upper, odd lower (shifted by one in 0x139..0x148, 0x179..0x17E)
        const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // Outside the shifted ranges odd values are lowercase, so 0x101 maps to 0x100. Inside them
        // even values are, so 0x13A maps to 0x139. The four excluded values are returned as they
        // are.
        const bool isLower = shifted ? (c % 2 == 0) : (c % 2 == 1);
        return isLower ? c - 1 : c;
    }
    return c;
}

char32_t toLower(char32_t c) {
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // À..Þ without ×
        return c + 32;
    // This check comes before the Latin Extended-A range below, which also contains 0x178.
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149) {
        const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isUpper = shifted ? (c % 2 == 1) : (c % 2 == 0);
        return isUpper ? c + 1 : c;
    }
    return c;
}

std::string upper(std::string_view text) {
    // Malformed bytes come back re-encoded as characters, so the output can be longer than the
    // input. For example, a lone 0xE9 byte is uppercased to U+00C9, which is written as C3 89.
    std::u32string codePoints = decode(text);
    for (char32_t& c : codePoints)
        c = toUpper(c);
    return encode(codePoints);
}

std::string lower(std::string_view text) {
    std::u32string codePoints = decode(text);
    for (char32_t& c : codePoints)
        c = toLower(c);
    return encode(codePoints);
}

} // namespace oracle::sql::utf8
