/*
 * Supplies the fallback behaviour each bank plug-in inherits and a process-wide table that maps
 * plug-in class names to factories. The three text operations raise the missing-operation message
 * with the plug-in's bank code, and FormatarBoleto answers nothing. The file operations go to a
 * CNAB codec found by bank code, but only for plug-ins whose exchangesFiles answers true.
 */
#include "boleto/engine/bank_plugin.h"

#include "boleto/engine/cnab_codec.h"
#include "boleto/engine/errors.h"

#include <map>

namespace boleto {

namespace {

// The function-local static is built on its first use, so registrations made during start-up find
// the table ready. The transparent comparator lets contains and create search with a string_view.
std::map<std::string, BankRegistry::Factory, std::less<>>& pluginClasses() {
    static std::map<std::string, BankRegistry::Factory, std::less<>> registradas;
    return registradas;
}

} // namespace

std::string BankPlugin::GetNomeBanco() const {
    throw Error(formatMessage(messages::kNomeIndisponivel, {m_code}));
}

std::string BankPlugin::GetCampoLivreCodigoBarra(const TBolTitulo&) const {
    throw Error(formatMessage(messages::kCodigoBarraIndisponivel, {m_code}));
}

std::string BankPlugin::CalcularDigitoNossoNumero(const TBolTitulo&) const {
    throw Error(formatMessage(messages::kDigitoIndisponivel, {m_code}));
}

std::optional<TTextosBoleto> BankPlugin::FormatarBoleto(const TBolTitulo&) const {
    return std::nullopt;
}

bool BankPlugin::GerarRemessa(TBolCobranca& cobranca, std::vector<std::string>& linhas) const {
    if (!exchangesFiles())
        return false;
    // The codec is found by the bank code, such as "104", not by the class name "TBolBanco104".
    const auto codec = CnabCodecRegistry::create(m_code);
    if (!codec)
        throw Error(formatMessage(messages::kRemessaIndisponivel, {m_code}));
    return codec->GerarRemessa(cobranca, linhas);
}

bool BankPlugin::LerRetorno(TBolCobranca& cobranca, const std::vector<std::string>& linhas) const {
    if (!exchangesFiles())
        return false;
    const auto codec = CnabCodecRegistry::create(m_code);
    if (!codec)
        throw Error(formatMessage(messages::kRetornoIndisponivel, {m_code}));
    return codec->LerRetorno(cobranca, linhas);
}

void BankRegistry::add(const std::string& nomeClasse, Factory factory) {
    // Indexing replaces any factory already stored under the name, so registering twice only
    // overwrites.
    pluginClasses()[nomeClasse] = std::move(factory);
}

void BankRegistry::remove(const std::string& nomeClasse) {
    pluginClasses().erase(nomeClasse);
}

bool BankRegistry::contains(std::string_view nomeClasse) {
    return pluginClasses().find(nomeClasse) != pluginClasses().end();
}

std::unique_ptr<BankPlugin> BankRegistry::create(std::string_view nomeClasse) {
    const auto found = pluginClasses().find(nomeClasse);
    return found == pluginClasses().end() ? nullptr : found->second();
}

} // namespace boleto
