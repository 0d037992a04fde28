#pragma once

// Remittance and return files as lists of lines, one record per line.

#include <string>
#include <string_view>
#include <vector>

namespace boleto::cnab {

// Splits a file's contents at CR LF, LF or CR; a final line break does not start another line.
std::vector<std::string> separarLinhas(std::string_view conteudo);

// The lines of a file. Throws boleto::Erro when the file cannot be read.
std::vector<std::string> lerLinhas(const std::string& caminho);

// Writes the lines, each ended by CR LF. The file is first written under a temporary name beside its
// final one and then renamed over it, so that a failure leaves any earlier file as it was. Throws
// boleto::Erro on failure.
void gravarLinhas(const std::string& caminho, const std::vector<std::string>& linhas);

} // namespace boleto::cnab
