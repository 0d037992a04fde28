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
std::string codigoTransportado(const std::string& codigoBanco) {
    return codigoBanco == "229" ? "237" : codigoBanco;
}

std::unique_ptr<BancoPlugin> pluginDoTitulo(const TBolTitulo& titulo) {
    const std::string& codigo = titulo.Cedente.ContaBancaria.Banco.Codigo();
    auto plugin = BancoRegistry::criar(BancoRegistry::nomeClasse(codigo));
    if (!plugin)
        throw Erro(formatarMensagem(mensagens::kBoletosIndisponiveis, {codigoTransportado(codigo)}));
    return plugin;
}

} // namespace

void TBolBanco::SetCodigo(std::string_view codigo) {
    const std::string_view trimmed = stripBlanks(codigo);
    const std::size_t inicio = std::min(trimmed.find_first_not_of('0'), trimmed.size());
    if ((!trimmed.empty() && !somenteDigitos(trimmed)) || trimmed.size() - inicio > 3)
        throw Erro("Código do banco \"" + std::string(trimmed) +
                   "\" inválido: informe os 3 dígitos do banco");
    codigo_ = numero(trimmed, 3);
    if (codigo_ == "000")
        codigo_.clear();
}

std::string TBolBanco::Digito() const {
    return std::to_string(modulo11(codigo_, 9));
}

std::string TBolBanco::Nome() const {
    const auto plugin = BancoRegistry::criar(BancoRegistry::nomeClasse(codigo_));
    if (!plugin)
        throw Erro(formatarMensagem(mensagens::kBancoIndisponivel, {codigo_}));
    return plugin->GetNomeBanco();
}

TBolTitulo::TBolTitulo() = default;

std::string TBolTitulo::CodigoBarra() {
    const std::string& codigo = Cedente.ContaBancaria.Banco.Codigo();
    const std::string campoLivre = pluginDoTitulo(*this)->GetCampoLivreCodigoBarra(*this);
    ChaveASBACE = codigo == "021" ? campoLivre : std::string();
    return montarCodigoBarra(codigoTransportado(codigo), DataVencimento, ValorDocumento, campoLivre);
}

std::string TBolTitulo::LinhaDigitavel() {
    return linhaDigitavelDe(CodigoBarra());
}

std::string TBolTitulo::CalcularDigitoNossoNumero() const {
    return pluginDoTitulo(*this)->CalcularDigitoNossoNumero(*this);
}

} // namespace boleto
