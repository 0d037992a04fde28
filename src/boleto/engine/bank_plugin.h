#pragma once

// A bank plug-in holds one bank's rules. Each bank is registered under the class name "TBolBanco" followed
// by its three-digit code and reached by that name; a plug-in object is created for one call and freed
// after it.
//
// An operation that a plug-in does not publish keeps the default below, which raises the engine's message
// for a missing operation, naming the plug-in's bank code.

#include "boleto/engine/model.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace boleto {

// The five texts a bank prints on its slips.
struct TTextosBoleto {
    std::string AAgenciaCodigoCedente;
    std::string ANossoNumero;
    std::string ACarteira;
    std::string AEspecieDocumento;
    std::string AUsoBanco;
};

class BankPlugin {
public:
    explicit BankPlugin(std::string codigoBanco) : m_code(std::move(codigoBanco)) {}
    virtual ~BankPlugin() = default;

    const std::string& code() const { return m_code; }

    virtual std::string GetNomeBanco() const;
    // The 25-digit free field of the bar code.
    virtual std::string GetCampoLivreCodigoBarra(const TBolTitulo& titulo) const;
    virtual std::string CalcularDigitoNossoNumero(const TBolTitulo& titulo) const;
    // The printed texts, or nothing when the bank keeps the engine's defaults.
    virtual std::optional<TTextosBoleto> FormatarBoleto(const TBolTitulo& titulo) const;

    // Remittance and return files go to the CNAB codec registered for this bank's code. Banks whose
    // plug-in carries no file format answer false; a bank that carries one but has no codec registered
    // raises the missing-operation message.
    virtual bool GerarRemessa(TBolCobranca& cobranca, std::vector<std::string>& linhas) const;
    virtual bool LerRetorno(TBolCobranca& cobranca, const std::vector<std::string>& linhas) const;

protected:
    // True for the banks whose remittance and return files are exchanged through a codec.
    virtual bool exchangesFiles() const { return false; }

private:
    std::string m_code;
};

class BankRegistry {
public:
    using Factory = std::function<std::unique_ptr<BankPlugin>()>;

    static std::string className(std::string_view codigoBanco) {
        return "TBolBanco" + std::string(codigoBanco);
    }

    // Registers (or replaces) a plug-in class by name, e.g. "TBolBanco341".
    static void add(const std::string& nomeClasse, Factory factory);
    static void remove(const std::string& nomeClasse);
    static bool contains(std::string_view nomeClasse);

    // A new plug-in of the named class, or nullptr when the class is not registered.
    static std::unique_ptr<BankPlugin> create(std::string_view nomeClasse);
};

// The engine's texts for a missing plug-in or operation; "%s" stands for the bank code.
namespace messages {
inline constexpr std::string_view kBoletosIndisponiveis = "Os boletos para o banco %s não estão disponíveis";
inline constexpr std::string_view kBancoIndisponivel = "O banco %s não está disponível";
inline constexpr std::string_view kNomeIndisponivel = "O nome do banco %s não está disponível";
inline constexpr std::string_view kCodigoBarraIndisponivel =
    "A geração de código de barras para títulos do banco %s não está disponível";
inline constexpr std::string_view kDigitoIndisponivel =
    "O cálculo do dígito do nosso número para o banco %s não está disponível";
inline constexpr std::string_view kRemessaIndisponivel =
    "A geração de arquivo remessa para o banco %s não está disponível";
inline constexpr std::string_view kRetornoIndisponivel =
    "O processamento de arquivo retorno do banco %s não está disponível";
} // namespace messages

} // namespace boleto
