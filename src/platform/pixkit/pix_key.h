#pragma once

// Pix keys: which kind a key is (CPF, CNPJ, phone, e-mail or random key), with the check digits of CPF
// and CNPJ verified.

#include <string>
#include <string_view>

namespace pixkit {

enum class TipoChave { nenhum, email, cpf, cnpj, celular, aleatoria };

// The kind of the key as written (no trimming, no punctuation removed); nenhum when it is none.
TipoChave detectarTipoChave(std::string_view chave);

// The check digits of an 11-digit CPF or a 14-digit CNPJ text (digits only) match.
bool cpfValido(std::string_view digitos);
bool cnpjValido(std::string_view digitos);

// "E-mail", "CPF", "CNPJ", "Celular", "Aleatória", or "" for none.
std::string nomeTipoChave(TipoChave tipo);

} // namespace pixkit
