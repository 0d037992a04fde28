/*
 * Finds FieldMap entries by key without regard to letter case. indexOf scans in insertion order
 * and returns the first key that matches with ASCII A–Z folded to lower case; other bytes,
 * accented letters included, must match exactly. find turns kNotFound into nullptr.
 */
#include "boleto/fieldmap/de_dados_para_json.h"

#include <algorithm>

namespace boleto::fieldmap {

namespace {

char lowerCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameKey(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowerCase(x) == lowerCase(y); });
}

} // namespace

void FieldMap::add(std::string chave, std::unique_ptr<TDeDadosParaJSON> item) {
    m_entries.emplace_back(std::move(chave), std::move(item));
}

int FieldMap::indexOf(std::string_view chave) const {
    for (int i = 0; i < count(); ++i) {
        if (sameKey(m_entries[i].first, chave))
            return i;
    }
    return kNotFound;
}

TDeDadosParaJSON* FieldMap::find(std::string_view chave) const {
    const int indice = indexOf(chave);
    return indice == kNotFound ? nullptr : m_entries[indice].second.get();
}

} // namespace boleto::fieldmap
