/*
 * Classifies a Pix key text as CPF, CNPJ, phone, e-mail or random key by testing each shape in a
 * fixed order. The check digits of CPF and CNPJ are verified through one weighted-sum helper.
 */
#include "platform/pixkit/pix_key.h"

#include <algorithm>
#include <cctype>

namespace pixkit {
namespace {

bool soDigitos(std::string_view texto) {
    return !texto.empty() &&
           std::all_of(texto.begin(), texto.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool todosIguais(std::string_view texto) {
    return std::all_of(texto.begin(), texto.end(), [&](char c) { return c == texto.front(); });
}

// Modulo-11 check digit over the digits with the weights given: 0 when the remainder is below 2.
int digitoModulo11(std::string_view digitos, std::initializer_list<int> pesos) {
    // The weights list must be at least as long as the digits. A sum of 295 leaves 9 and gives the
    // digit 2; remainders 0 and 1 give 0.
    int soma = 0;
    auto peso = pesos.begin();
    for (const char c : digitos)
        soma += (c - '0') * *peso++;
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

bool emailValido(std::string_view chave) {
    const auto arroba = chave.find('@');
    // The key needs exactly one '@', not in first place, and at most 77 characters. Its domain
    // needs a '.' after its first character and must not end with '.'; no whitespace is allowed
    // anywhere.
    if (arroba == std::string_view::npos || arroba == 0 ||
        chave.find('@', arroba + 1) != std::string_view::npos || chave.size() > 77)
        return false;
    const std::string_view dominio = chave.substr(arroba + 1);
    const auto ponto = dominio.find('.');
    const bool semEspacos =
        std::none_of(chave.begin(), chave.end(), [](unsigned char c) { return std::isspace(c); });
    return semEspacos && ponto != std::string_view::npos && ponto > 0 && dominio.back() != '.';
}

// 8-4-4-4-12 hexadecimal digits.
bool chaveAleatoriaValida(std::string_view chave) {
    if (chave.size() != 36)
        return false;
    for (std::size_t i = 0; i < chave.size(); ++i) {
        const bool hifen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hifen ? chave[i] != '-' : !std::isxdigit(static_cast<unsigned char>(chave[i])))
            return false;
    }
    return true;
}

} // namespace

bool cpfValido(std::string_view d) {
    // Repeated-digit numbers such as 11111111111 pass the digit test and are refused here.
    if (d.size() != 11 || !soDigitos(d) || todosIguais(d))
        return false;
    // The second digit's sum includes the first check digit, with the weights moved one place.
    return digitoModulo11(d.substr(0, 9), {10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[9] - '0' &&
           digitoModulo11(d.substr(0, 10), {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}) == d[10] - '0';
}

bool cnpjValido(std::string_view d) {
    if (d.size() != 14 || !soDigitos(d) || todosIguais(d))
        return false;
    return digitoModulo11(d.substr(0, 12), {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[12] - '0' &&
           digitoModulo11(d.substr(0, 13), {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) == d[13] - '0';
}

TipoChave detectarTipoChave(std::string_view chave) {
    // An 11- or 14-digit text whose check digits fail falls through to the later tests and ends as
    // nenhum.
    if (chave.size() == 11 && cpfValido(chave))
        return TipoChave::cpf;
    if (chave.size() == 14 && cnpjValido(chave))
        return TipoChave::cnpj;
    // A phone key is "+55" followed by eleven digits; it cannot be taken for a CNPJ, since '+' is
    // not a digit.
    if (chave.size() == 14 && chave.starts_with("+55") && soDigitos(chave.substr(3)))
        return TipoChave::celular;
    if (emailValido(chave))
        return TipoChave::email;
    if (chaveAleatoriaValida(chave))
        return TipoChave::aleatoria;
    return TipoChave::nenhum;
}

std::string nomeTipoChave(TipoChave tipo) {
    switch (tipo) {
    case TipoChave::email:
        return "E-mail";
    case TipoChave::cpf:
        return "CPF";
    case TipoChave::cnpj:
        return "CNPJ";
    case TipoChave::celular:
        return "Celular";
    case TipoChave::aleatoria:
        return "Aleatória";
    case TipoChave::nenhum:
        break;
    }
    // Reached for nenhum and for any value outside the enumerators.
    return {};
}

} // namespace pixkit
