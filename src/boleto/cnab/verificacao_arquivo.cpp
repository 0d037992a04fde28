/*
 * Checks a remittance or return file's lines against a layout chosen from the first line's length:
 * 240 characters means CNAB 240, 400 means CNAB 400, and any other length stops the check. Every
 * line must then match that length, and a line of the right length must carry a record type the
 * layout knows. Each failure is kept with its one-based line number, and the scan goes on.
 */
#include "boleto/cnab/verificacao_arquivo.h"

#include <string_view>

namespace boleto::cnab {

namespace {

// Record-type characters accepted at index 7 of a CNAB 240 record.
constexpr std::string_view tiposCnab240 = "0123459";

// The record type of a line, or an empty text when the layout knows it.
std::string tipoDesconhecido(const std::string& registro, TLayoutArquivo layout) {
    if (layout == laCNAB400) {
        if (registro.empty() || registro[0] < '0' || registro[0] > '9')
            return "Tipo de registro desconhecido na posição 1";
        return {};
    }
    if (registro.size() < 8 || tiposCnab240.find(registro[7]) == std::string_view::npos)
        return "Tipo de registro desconhecido na posição 8";
    // Type 3 must also name its segment with an upper-case letter at index 13.
    if (registro[7] == '3' && (registro.size() < 14 || registro[13] < 'A' || registro[13] > 'Z'))
        return "Segmento de detalhe desconhecido na posição 14";
    return {};
}

} // namespace

VerificacaoArquivo verificarArquivo(const std::vector<std::string>& linhas) {
    VerificacaoArquivo resultado;
    if (linhas.empty()) {
        resultado.problemas.push_back({1, "Arquivo vazio"});
        return resultado;
    }
    const std::size_t largura = linhas.front().size();
    if (largura != 240 && largura != 400) {
        resultado.problemas.push_back({1, "Layout desconhecido: registro de " + std::to_string(largura) +
                                              " caracteres (CNAB 240 ou 400 esperado)"});
        return resultado;
    }
    resultado.layout = largura == 240 ? laCNAB240 : laCNAB400;
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        const int linha = static_cast<int>(i) + 1;
        // A record of the wrong length skips the type check, so each line yields at most one
        // problem.
        if (linhas[i].size() != largura)
            resultado.problemas.push_back({linha, "Registro de " + std::to_string(linhas[i].size()) +
                                                      " caracteres; o layout pede " +
                                                      std::to_string(largura)});
        else if (const std::string tipo = tipoDesconhecido(linhas[i], resultado.layout); !tipo.empty())
            resultado.problemas.push_back({linha, tipo});
    }
    return resultado;
}

} // namespace boleto::cnab
