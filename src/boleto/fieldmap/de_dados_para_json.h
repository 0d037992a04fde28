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
class MapaCampos {
public:
    static constexpr int naoEncontrado = -1;

    void adicionar(std::string chave, std::unique_ptr<TDeDadosParaJSON> item);

    int quantidade() const { return static_cast<int>(entradas_.size()); }
    const std::string& chave(int indice) const { return entradas_.at(indice).first; }
    TDeDadosParaJSON& item(int indice) const { return *entradas_.at(indice).second; }

    int indiceDe(std::string_view chave) const;
    TDeDadosParaJSON* localizar(std::string_view chave) const;

private:
    std::vector<std::pair<std::string, std::unique_ptr<TDeDadosParaJSON>>> entradas_;
};

} // namespace boleto::fieldmap
