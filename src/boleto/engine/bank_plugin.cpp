#include "boleto/engine/bank_plugin.h"

#include "boleto/engine/cnab_codec.h"
#include "boleto/engine/errors.h"

#include <map>

namespace boleto {

namespace {

std::map<std::string, BancoRegistry::Factory, std::less<>>& classes() {
    static std::map<std::string, BancoRegistry::Factory, std::less<>> registradas;
    return registradas;
}

} // namespace

std::string BancoPlugin::GetNomeBanco() const {
    throw Erro(formatarMensagem(mensagens::kNomeIndisponivel, {codigo_}));
}

std::string BancoPlugin::GetCampoLivreCodigoBarra(const TBolTitulo&) const {
    throw Erro(formatarMensagem(mensagens::kCodigoBarraIndisponivel, {codigo_}));
}

std::string BancoPlugin::CalcularDigitoNossoNumero(const TBolTitulo&) const {
    throw Erro(formatarMensagem(mensagens::kDigitoIndisponivel, {codigo_}));
}

std::optional<TTextosBoleto> BancoPlugin::FormatarBoleto(const TBolTitulo&) const {
    return std::nullopt;
}

bool BancoPlugin::GerarRemessa(TBolCobranca& cobranca, std::vector<std::string>& linhas) const {
    if (!trocaArquivos())
        return false;
    const auto codec = CnabCodecRegistry::criar(codigo_);
    if (!codec)
        throw Erro(formatarMensagem(mensagens::kRemessaIndisponivel, {codigo_}));
    return codec->GerarRemessa(cobranca, linhas);
}

bool BancoPlugin::LerRetorno(TBolCobranca& cobranca, const std::vector<std::string>& linhas) const {
    if (!trocaArquivos())
        return false;
    const auto codec = CnabCodecRegistry::criar(codigo_);
    if (!codec)
        throw Erro(formatarMensagem(mensagens::kRetornoIndisponivel, {codigo_}));
    return codec->LerRetorno(cobranca, linhas);
}

void BancoRegistry::registrar(const std::string& nomeClasse, Factory factory) {
    classes()[nomeClasse] = std::move(factory);
}

void BancoRegistry::remover(const std::string& nomeClasse) {
    classes().erase(nomeClasse);
}

bool BancoRegistry::existe(std::string_view nomeClasse) {
    return classes().find(nomeClasse) != classes().end();
}

std::unique_ptr<BancoPlugin> BancoRegistry::criar(std::string_view nomeClasse) {
    const auto found = classes().find(nomeClasse);
    return found == classes().end() ? nullptr : found->second();
}

} // namespace boleto
