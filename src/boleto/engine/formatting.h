#pragma once

// Field formatting for everything that enters a bar code, a check digit or a file record: upper case,
// accented capitals replaced by plain letters, characters outside the allowed set replaced by blanks,
// then cut and padded to a width.

#include <cstddef>
#include <string>
#include <string_view>

namespace boleto {

enum class Alinhamento { Esquerda, Direita };

// Left alignment cuts to the width and pads on the right; right alignment keeps the rightmost characters
// and pads on the left. A pad character that is not a letter or digit becomes a blank.
std::string formatarCampo(std::string_view texto, std::size_t largura, Alinhamento alinhamento, char pad);

// Upper case, plain letters, blanks for characters outside the allowed set; no cutting or padding.
std::string normalizarTexto(std::string_view texto);

// A number field: right-aligned, zeros on the left.
inline std::string numero(std::string_view texto, std::size_t largura) {
    return formatarCampo(texto, largura, Alinhamento::Direita, '0');
}

// A text field: left-aligned, blanks on the right.
inline std::string texto(std::string_view texto, std::size_t largura) {
    return formatarCampo(texto, largura, Alinhamento::Esquerda, ' ');
}

// What a number field of a bar code or file record may hold besides zeros on the left.
enum class ConteudoCampo {
    Digitos,      // an agency, account, nosso número: digits only
    Alfanumerico, // a code the bank takes right-aligned with zeros, letters allowed
};

// A number field as numero() writes it, refused instead of cut: throws boleto::Erro naming the field, the
// bank and the width when the trimmed value needs more positions than the width (zeros on the left
// aside) or, for ConteudoCampo::Digitos, holds anything but digits. An empty value fills with zeros.
std::string numeroConferido(std::string_view valor, std::size_t largura, std::string_view campo,
                            std::string_view banco, ConteudoCampo conteudo = ConteudoCampo::Digitos);

// Without the blanks and control characters at either end.
std::string_view stripBlanks(std::string_view texto);
std::string trim(std::string_view texto);
bool somenteDigitos(std::string_view texto); // true for a non-empty run of 0-9
std::string apenasDigitos(std::string_view texto);

} // namespace boleto
