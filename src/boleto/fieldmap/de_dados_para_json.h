#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace boleto::fieldmap {

// JSON type the registration service expects for a field.
enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One mapping item: which dataset column feeds which JSON field of the service, with which type.
struct TDeDadosParaJSON {
    TDeDadosParaJSON(std::string nomeColunaDataSet, std::string nomeColunaAPI, TJSONTipoCampo tipoDoCampoJSON)
        : NomeColunaDataSet(std::move(nomeColunaDataSet)), NomeColunaAPI(std::move(nomeColunaAPI)),
          TipoDoCampoJSON(tipoDoCampoJSON) {}

    std::string NomeColunaDataSet;
    std::string NomeColunaAPI;
    TJSONTipoCampo TipoDoCampoJSON;
};

// An ordered list of text keys, each owning one mapping item. Keys may repeat (several items sit
// under the empty key); a lookup finds the first item whose key matches, letter case aside, as a
// dataset's column names are matched.
class FieldMap {
public:
    static constexpr int kNotFound = -1;

    void add(std::string chave, std::unique_ptr<TDeDadosParaJSON> item);

    int count() const { return static_cast<int>(m_entries.size()); }
    const std::string& key(int indice) const { return m_entries.at(indice).first; }
    TDeDadosParaJSON& item(int indice) const { return *m_entries.at(indice).second; }

    int indexOf(std::string_view chave) const;
    TDeDadosParaJSON* find(std::string_view chave) const;

private:
    std::vector<std::pair<std::string, std::unique_ptr<TDeDadosParaJSON>>> m_entries;
};

} // namespace boleto::fieldmap
