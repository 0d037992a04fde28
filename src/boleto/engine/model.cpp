/*
 * Implements the bank code and the title's bar-code entry points by handing work to the plug-in
 * found from the beneficiary account's bank code. CodigoBarra asks that plug-in for the free field
 * and then builds the bar code. LinhaDigitavel derives its line from a fresh CodigoBarra call, so
 * each call runs the plug-in again and rewrites ChaveASBACE.
 */
#include "boleto/engine/model.h"

#include "boleto/engine/bank_plugin.h"
#include "boleto/engine/bar_code.h"
#include "boleto/engine/check_digits.h"
#include "boleto/engine/errors.h"
#include "boleto/engine/formatting.h"

#include <algorithm>

namespace boleto {

namespace {

// The bank code the bar code carries: "229" travels as "237".
std::string carriedBankCode(const std::string& codigoBanco) {
    return codigoBanco == "229" ? "237" : codigoBanco;
}

std::unique_ptr<BankPlugin> pluginOfTitle(const TBolTitulo& titulo) {
    const std::string& codigo = titulo.Cedente.ContaBancaria.Banco.Codigo();
    auto plugin = BankRegistry::create(BankRegistry::className(codigo));
    if (!plugin)
        throw Error(formatMessage(messages::kBoletosIndisponiveis, {carriedBankCode(codigo)}));
    return plugin;
}

} // namespace

void TBolBanco::SetCodigo(std::string_view codigo) {
    const std::string_view trimmed = stripBlanks(codigo);
    // Counts only the digits after the leading zeros, whether the value is empty or all zeros:
    // "0001" has one significant digit and becomes "001", while "1234" has four and throws.
    const std::size_t inicio = std::min(trimmed.find_first_not_of('0'), trimmed.size());
    if ((!trimmed.empty() && !isAllDigits(trimmed)) || trimmed.size() - inicio > 3)
        throw Error("Código do banco \"" + std::string(trimmed) +
                    "\" inválido: informe os 3 dígitos do banco");
    m_code = zeroPadded(trimmed, 3);
    if (m_code == "000")
        m_code.clear();
}

std::string TBolBanco::Digito() const {
    return std::to_string(mod11(m_code, 9));
}

std::string TBolBanco::Nome() const {
    // Unlike pluginOfTitle, the message uses the stored code as it is.
    const auto plugin = BankRegistry::create(BankRegistry::className(m_code));
    if (!plugin)
        throw Error(formatMessage(messages::kBancoIndisponivel, {m_code}));
    return plugin->GetNomeBanco();
}

TBolTitulo::TBolTitulo() = default;

std::string TBolTitulo::CodigoBarra() {
    const std::string& codigo = Cedente.ContaBancaria.Banco.Codigo();
    const std::string campoLivre = pluginOfTitle(*this)->GetCampoLivreCodigoBarra(*this);
    ChaveASBACE = codigo == "021" ? campoLivre : std::string();
    return buildBarCode(carriedBankCode(codigo), DataVencimento, ValorDocumento, campoLivre);
}

std::string TBolTitulo::LinhaDigitavel() {
    return digitableLineOf(CodigoBarra());
}

std::string TBolTitulo::CalcularDigitoNossoNumero() const {
    return pluginOfTitle(*this)->CalcularDigitoNossoNumero(*this);
}

} // namespace boleto
