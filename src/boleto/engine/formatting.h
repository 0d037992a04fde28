#pragma once

// Field formatting for everything that enters a bar code, a check digit or a file record: upper case,
// accented capitals replaced by plain letters, characters outside the allowed set replaced by blanks,
// then cut and padded to a width.

#include <cstddef>
#include <string>
#include <string_view>

namespace boleto {

enum class Alignment { Left, Right };

// Left alignment cuts to the width and pads on the right; right alignment keeps the rightmost characters
// and pads on the left. A pad character that is not a letter or digit becomes a blank.
std::string formatField(std::string_view texto, std::size_t largura, Alignment alinhamento, char pad);

// Upper case, plain letters, blanks for characters outside the allowed set; no cutting or padding.
std::string normalizeText(std::string_view texto);

// A number field: right-aligned, zeros on the left.
inline std::string zeroPadded(std::string_view texto, std::size_t largura) {
    return formatField(texto, largura, Alignment::Right, '0');
}

// A text field: left-aligned, blanks on the right.
inline std::string blankPadded(std::string_view texto, std::size_t largura) {
    return formatField(texto, largura, Alignment::Left, ' ');
}

// What a number field of a bar code or file record may hold besides zeros on the left.
enum class FieldContent {
    Digits,       // an agency, account, nosso número: digits only
    Alphanumeric, // a code the bank takes right-aligned with zeros, letters allowed
};

// A number field as zeroPadded() writes it, refused instead of cut: throws boleto::Error naming the field,
// the bank and the width when the trimmed value needs more positions than the width (zeros on the left aside)
// or, for FieldContent::Digits, holds anything but digits. An empty value fills with zeros.
std::string checkedNumber(std::string_view valor, std::size_t largura, std::string_view campo,
                          std::string_view banco, FieldContent conteudo = FieldContent::Digits);

// Without the blanks and control characters at either end.
std::string_view stripBlanks(std::string_view texto);
std::string trim(std::string_view texto);
bool isAllDigits(std::string_view texto); // true for a non-empty run of 0-9
std::string digitsOnly(std::string_view texto);

} // namespace boleto
