#include "boleto/fieldmap/de_dados_para_json.h"

#include <algorithm>

namespace boleto::fieldmap {

namespace {

char minuscula(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool mesmaChave(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return minuscula(x) == minuscula(y); });
}

} // namespace

void MapaCampos::adicionar(std::string chave, std::unique_ptr<TDeDadosParaJSON> item) {
    entradas_.emplace_back(std::move(chave), std::move(item));
}

int MapaCampos::indiceDe(std::string_view chave) const {
    for (int i = 0; i < quantidade(); ++i) {
        if (mesmaChave(entradas_[i].first, chave))
            return i;
    }
    return naoEncontrado;
}

TDeDadosParaJSON* MapaCampos::localizar(std::string_view chave) const {
    const int indice = indiceDe(chave);
    return indice == naoEncontrado ? nullptr : entradas_[indice].second.get();
}

} // namespace boleto::fieldmap
